// The dual-course pop-up: what it offers, what each action does, the DNF
// list's undo, and the course colours.

#include <gtest/gtest.h>

#include "core/ChangeStamps.h"
#include "scoring/AuditLines.h"
#include "tests/timing/screens/logic/DualCourseFixture.h"

namespace {

// Sets up a small race and tries the pop-up on it, from the choices offered to the effect of each.
// A call names a source grid, a row, its bib and an action. Sources 1 to 3 are the left start,
// on-course and finished grids, and 4 to 6 the same on the right. Actions are 0 cancel, 1 DNF, 2
// edit, 3 passed, 4 was passed by, 5 swap with start and 6 swap with finisher. A DNF also enters a
// list shared by both courses, from which it can be undone.
class DualPopUpTest : public DualCourseTest {
protected:
    // Left course: bibs 1, 3, 5 on course (rows 7, 5, 3), 7 at the gate;
    // right course: 2 finished, 4 on course, 6 at the gate.
    void SetUpRace()
    {
        ShowScreen();
        TypeAtGate(1, QStringLiteral("1"));
        TypeAtGate(2, QStringLiteral("2"));
        Impulse(1, Tod(10, 0, 0));
        Impulse(1, Tod(10, 0, 10));
        Impulse(1, Tod(10, 0, 20));
        Impulse(3, Tod(10, 0, 0));
        Impulse(3, Tod(10, 0, 15));
        // The finish takes bib 2, the earlier of the two starters on the right, after 40 seconds.
        Impulse(4, Tod(10, 0, 40));
    }
};

// Packs the six flags into one string in a fixed order, so a failed comparison shows the whole
// menu at once: D---SF means DNF and both swaps.
std::string Offered(const DualPopUpItems& items)
{
    std::string out;
    out += items.DNF ? "D" : "-";
    out += items.Edit ? "E" : "-";
    out += items.Passed ? "P" : "-";
    out += items.WasPassedBy ? "W" : "-";
    out += items.SwapWithStart ? "S" : "-";
    out += items.SwapWithFinisher ? "F" : "-";
    return out;
}

struct OfferCase {
    int source;
    int row;
    const char* bib;
    const char* offered;  // D E P W S F
    const char* passed;
    const char* wasPassedBy;
};

// Each case runs as its own test on a newly built race, so no case sees another's changes.
class DualPopUpOffers : public DualPopUpTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(DualPopUpOffers, EnablingTable)
{
    SetUpRace();
    const OfferCase& c = GetParam();
    const DualPopUpItems items = session->PopUpItems(c.source, c.row, QString::fromLatin1(c.bib));
    EXPECT_EQ(Offered(items), c.offered);
    EXPECT_EQ(items.PassedCaption, QString::fromLatin1(c.passed));
    EXPECT_EQ(items.WasPassedByCaption, QString::fromLatin1(c.wasPassedBy));
}

// The captions when there is no bib to name; with a neighbour, its bib replaces the dots. The
// ampersand marks the shortcut letter.
const char* const NoPass = "&Passed bib . . .";
const char* const NoWasPassed = "&Was passed by bib . . .";

INSTANTIATE_TEST_SUITE_P(
    Sources, DualPopUpOffers,
    ::testing::Values(
        // Start grids: only swap with finisher, and only with a finisher.
        OfferCase{1, 1, "7", "------", NoPass, NoWasPassed}, OfferCase{4, 1, "6", "-----F", NoPass, NoWasPassed},
        // On course: row 7 passed nobody; row 3 (the latest) was passed by nobody.
        OfferCase{2, 7, "1", "D--WS-", NoPass, "&Was passed by bib 3"},
        OfferCase{2, 5, "3", "D-PWS-", "&Passed bib 1", "&Was passed by bib 5"},
        OfferCase{2, 3, "5", "D-P-S-", "&Passed bib 3", NoWasPassed},
        OfferCase{5, 7, "4", "D---SF", NoPass, NoWasPassed},
        // Finished grids; forerunners never offer Edit either.
        OfferCase{6, 1, "2", "D---S-", NoPass, NoWasPassed}, OfferCase{3, 1, "FA", "D---S-", NoPass, NoWasPassed}));

TEST_F(DualPopUpTest, PassingExchangesTheTwoRows)
{
    SetUpRace();
    session->PopUpAction(2, 5, QStringLiteral("3"), 3);
    EXPECT_EQ(Places(1), "3 1 5 -");
    EXPECT_EQ(Log().last(), "Bib 3 passed bib 1");
    // Row 5 now holds bib 1, so the call names that bib. It changes places with bib 5 behind it in
    // row 3.
    session->PopUpAction(2, 5, QStringLiteral("1"), 4);
    EXPECT_EQ(Places(1), "3 5 1 -");
    EXPECT_EQ(Log().last(), "Bib 1 was passed by bib 5");
}

TEST_F(DualPopUpTest, DNFAndItsUndoPutTheCompetitorBackInStartOrder)
{
    SetUpRace();
    session->PopUpAction(2, 5, QStringLiteral("3"), 1);
    EXPECT_EQ(Places(1), "1 5 - -");
    ASSERT_EQ(session->Trash.size(), 1u);
    EXPECT_EQ(session->Trash[0].Course, "L");
    EXPECT_EQ(session->Trash[0].Bib, "3");
    EXPECT_EQ(session->Trash[0].Name, "Name 3");
    EXPECT_EQ(Run(3, 1).Status, 2);
    // The start time survives the DNF, and the undo needs it to find the place: 10:00:10 lies
    // between bib 1 at 10:00:00 and bib 5 at 10:00:20.
    EXPECT_EQ(Run(3, 1).MicroStart, Tod(10, 0, 10));
    EXPECT_EQ(Log().last(), "DNF bib 3");

    // The right course's finisher DNF'd from the finished grid heads the list.
    session->PopUpAction(6, 1, QStringLiteral("2"), 1);
    EXPECT_EQ(session->Trash[0].Course, "R");
    EXPECT_EQ(FinishedBibs(2), "");

    ExpectPrompt(true);
    // List rows count from 1 with the newest first, so row 2 is bib 3, below bib 2 whose DNF came
    // later.
    session->TrashClick(2);
    EXPECT_EQ(prompt.Texts("confirm").last(), "Bib 3\r\rUndo DNF and put back on course ?");
    EXPECT_EQ(Places(1), "1 3 5 -");
    EXPECT_EQ(Run(3, 1).Status, 0);
    EXPECT_EQ(Log().last(), "Undo DNF bib 3");
    ASSERT_EQ(session->Trash.size(), 1u);
    EXPECT_EQ(session->Trash[0].Bib, "2");
}

TEST_F(DualPopUpTest, UndoDNFAsksNothingWithFourOnCourseAndKeepsAnUnstartedCompetitor)
{
    SetUpRace();
    session->PopUpAction(2, 5, QStringLiteral("3"), 1);
    Impulse(1, Tod(10, 0, 30));
    Impulse(1, Tod(10, 0, 40));
    EXPECT_EQ(Places(1), "1 5 7 9");
    // All four places are taken, so there is nowhere to put bib 3 back. No prompt is announced
    // here, and a question would fail the test in TearDown.
    session->TrashClick(1);  // no question
    EXPECT_EQ(session->Trash.size(), 1u);

    // A DNF of the competitor at the gate has no start time: it stays listed.
    session->PopUpAction(2, 7, QStringLiteral("1"), 1);
    session->AddToTrash(QStringLiteral("R"), QStringLiteral("6"));
    ExpectPrompt(true);
    session->TrashClick(1);
    // Bib 6 is the newest entry and so row 1. The answer is yes, but without a start time it has
    // no place in the start order, so bibs 6, 1 and 3 all stay listed.
    EXPECT_EQ(session->Trash.size(), 3u);
    EXPECT_EQ(Run(6, 2).Status, 2);
}

TEST_F(DualPopUpTest, DNFOfABibOfNoCompetitorOnlyClearsItsRow)
{
    SetUpRace();
    // Index 3 is row 1, the last place. The bib is written directly because no competitor has it
    // and no start could put it there.
    session->Left.OnCourse[3] = QStringLiteral("77");
    session->PopUpAction(2, 1, QStringLiteral("77"), 1);
    EXPECT_EQ(Places(1), "1 3 5 -");
    EXPECT_TRUE(session->Trash.empty());
    EXPECT_EQ(Log().last(), "DNF bib 77");
}

TEST_F(DualPopUpTest, SwapWithStartMovesTheTimingAndKeepsTheAuditTrail)
{
    SetUpRace();
    TimeType& clicked = Run(3, 1);
    clicked.DSQRule = QStringLiteral("611");
    AddAuditLine(clicked, QStringLiteral("DSQ"), QStringLiteral("Judge"));
    // Both stamps are taken before the swap, since it alters the runs of both competitors.
    const int64_t stamp3 = Comp(3).ChangeStamp, stamp7 = Comp(7).ChangeStamp;

    session->PopUpAction(2, 5, QStringLiteral("3"), 5);
    EXPECT_EQ(Log().last(), "Starter, bib 7 swapped with bib 3");
    EXPECT_EQ(Places(1), "1 7 5 -");
    EXPECT_EQ(session->Left.StartBibKeep, "3");
    EXPECT_EQ(Run(7, 1).MicroStart, Tod(10, 0, 10));
    EXPECT_EQ(clicked.MicroStart, 0);
    EXPECT_EQ(clicked.Status, 0);
    // The start time moves to bib 7, but the rule and the audit line stay with bib 3, the
    // competitor they were recorded for.
    EXPECT_EQ(clicked.DSQRule, "611");
    EXPECT_EQ(CountAuditLines(clicked), 1);
    EXPECT_EQ(CountAuditLines(Run(7, 1)), 0);
    EXPECT_GT(Comp(3).ChangeStamp, stamp3);
    EXPECT_GT(Comp(7).ChangeStamp, stamp7);
}

TEST_F(DualPopUpTest, SwapWithFinisher)
{
    SetUpRace();
    AddAuditLine(Run(2, 2), QStringLiteral("46.00"), QStringLiteral("Manual"));
    // From the right start grid: the finisher's run goes to the competitor
    // at the gate and the finisher's is cleared.
    session->PopUpAction(4, 1, QStringLiteral("6"), 6);
    EXPECT_EQ(Log().last(), "Finisher, bib 2 swapped with bib 6");
    EXPECT_EQ(FinishedBibs(2), "6");
    EXPECT_EQ(session->Right.StartBibKeep, "2");
    EXPECT_EQ(Run(6, 2).MicroFinish, Tod(10, 0, 40));
    EXPECT_EQ(Run(6, 2).Status, 1);
    EXPECT_EQ(Run(2, 2).MicroStart, 0);
    // The audit line stays with bib 2 although its times have moved to bib 6.
    EXPECT_EQ(CountAuditLines(Run(2, 2)), 1);
    EXPECT_EQ(CountAuditLines(Run(6, 2)), 0);

    // From an on-course grid the two runs are exchanged.
    session->PopUpAction(5, 7, QStringLiteral("4"), 6);
    EXPECT_EQ(Places(2), "6 - - -");
    EXPECT_EQ(FinishedBibs(2), "4");
    // Bib 4 takes over the finish at 10:00:40, and bib 6 gets bib 4's start at 10:00:15 with no
    // finish, so bib 6 is the one still on course.
    EXPECT_EQ(Run(4, 2).MicroFinish, Tod(10, 0, 40));
    EXPECT_EQ(Run(6, 2).MicroStart, Tod(10, 0, 15));
    EXPECT_EQ(Run(6, 2).MicroFinish, 0);
}

TEST_F(DualPopUpTest, CancelAndEditOnlyConfirmTheGate)
{
    SetUpRace();
    session->Left.StartCell = QStringLiteral("9");  // typed, not yet confirmed
    const QStringList log = Log();
    session->PopUpAction(2, 7, QStringLiteral("1"), 0);
    session->PopUpAction(2, 7, QStringLiteral("1"), 2);
    // The pop-up takes the typed 9 as the gate's bib even when cancelled. Rows and log stay as
    // they were.
    EXPECT_EQ(session->Left.StartBibKeep, "9");
    EXPECT_EQ(Places(1), "1 3 5 -");
    EXPECT_EQ(Log(), log);
}

TEST_F(DualPopUpTest, ThePopUpStopsThePollAndImpulsesWait)
{
    SetUpRace();
    session->StopPoll();
    // The tick inside finds polling stopped, so the finish waits in the queue and bib 1 stays in
    // row 7.
    Impulse(2, Tod(10, 1, 0));
    EXPECT_EQ(Places(1), "1 3 5 -");
    session->PopUpAction(2, 3, QStringLiteral("5"), 0);
    session->RestartPoll();
    session->Tick();
    EXPECT_EQ(Places(1), "3 5 - -");
    // The waiting impulse keeps its own time, so the delay of the pop-up does not enter the
    // result.
    EXPECT_EQ(Run(1, 1).MicroFinish, Tod(10, 1, 0));
}

TEST(DualColours, NamesAndCaptions)
{
    struct Case {
        const char* name;
        DualColour colour;
        bool black;
    };
    // Letter case does not matter, and a name outside the four colours, such as Purple, falls back
    // to ButtonFace. Yellow and ButtonFace take a black caption; the other three do not.
    const Case cases[] = {
        {"Red", DualColour::Red, false},       {"blue", DualColour::Blue, false},
        {"GREEN", DualColour::Green, false},   {"Yellow", DualColour::Yellow, true},
        {"Purple", DualColour::ButtonFace, true}, {"", DualColour::ButtonFace, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DualColourOf(QString::fromLatin1(c.name)), c.colour) << c.name;
        EXPECT_EQ(DualCaptionBlack(DualColourOf(QString::fromLatin1(c.name))), c.black) << c.name;
    }
}

}  // namespace
