// What the competitor and DNF pop-ups offer, the speed trap an intermediate
// shares its input with, and where a dragged pop-up may go.

#include <gtest/gtest.h>

#include "core/ErrorLog.h"
#include "tests/timing/screens/logic/FakeEditors.h"
#include "tests/timing/screens/logic/SessionFixture.h"
#include "timing/devices/input/TimingSetup.h"
#include "timing/screens/logic/PopUpRules.h"

namespace {

class PopUpRulesTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        ShowRun(1);
        SetTimingEditors(&editors);
    }
    FakeEditors editors;
};

// DNF is refused only at the start. Swapping with the starter is offered on course and in the
// finished list. Swapping with the finisher also needs somebody in the finished list, and is never
// offered from that list itself or from the leaders.
TEST_F(PopUpRulesTest, EntriesFollowTheGridClicked)
{
    session->OnCourse = {QStringLiteral("2"), QString(), QString(), QString()};
    struct Case {
        int kind;
        bool finisher;
        bool dnf, swapStart, swapFinisher;
    };
    const Case cases[] = {
        {1, true, false, false, true},    // at the start: no DNF, no swap with itself
        {2, true, true, true, true},      // on course
        {3, true, true, true, false},     // finished
        {4, true, true, false, false},    // leaders: neither swap
        {1, false, false, false, false},  // nobody finished yet
        {2, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " finisher " << c.finisher);
        // The finished list is replaced for every case, so no case depends on the one before it.
        session->Finished = c.finisher ? QStringList{QStringLiteral("1")} : QStringList{};
        const CompetitorPopUpEntries p = CompetitorPopUpFor(*session, c.kind, 7, QStringLiteral("2"));
        EXPECT_EQ(p.Caption, QStringLiteral("Bib - 2"));
        EXPECT_EQ(p.DNF.Enabled, c.dnf);
        EXPECT_EQ(p.SwapWithStart.Enabled, c.swapStart);
        EXPECT_EQ(p.SwapWithFinisher.Enabled, c.swapFinisher);
        // The captions are the same whether an entry is enabled or not. The ampersand marks the
        // letter that works as the keyboard shortcut.
        EXPECT_EQ(p.DNF.Caption, QStringLiteral("DN&F"));
        EXPECT_EQ(p.SwapWithStart.Caption, QStringLiteral("Swap with &Start"));
        EXPECT_EQ(p.SwapWithFinisher.Caption, QStringLiteral("Swap with F&inisher"));
    }
}

// On-course competitors stand in rows 7, 5, 3 and 1, the earliest starter in row 7. The bib that
// was passed is looked up at row + 2, the one that did the passing at row - 2. From row 5 that
// gives bib 1 in row 7, while row 3 is empty, so its caption shows dots and the entry is disabled.
TEST_F(PopUpRulesTest, PassingEntriesNameTheNeighbourTwoRowsAwayOnCourse)
{
    session->OnCourse = {QStringLiteral("1"), QStringLiteral("2"), QString(), QString()};
    struct Case {
        int row;
        const char* passed;
        bool passedOn;
        const char* passedBy;
        bool passedByOn;
    };
    const Case cases[] = {
        {7, "&Passed bib . . .", false, "&Was passed by bib 2", true},  // the earlier starter
        {5, "&Passed bib 1", true, "&Was passed by bib . . .", false},  // the later one
        {3, "&Passed bib 2", true, "&Was passed by bib . . .", false},  // an empty row's neighbours
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The bib given is on no row, which shows that the neighbours are found from the row
        // alone.
        const CompetitorPopUpEntries p = CompetitorPopUpFor(*session, 2, c.row, QStringLiteral("x"));
        EXPECT_EQ(p.PassedBib.Caption, QString::fromUtf8(c.passed));
        EXPECT_EQ(p.PassedBib.Enabled, c.passedOn);
        EXPECT_EQ(p.PassedBy.Caption, QString::fromUtf8(c.passedBy));
        EXPECT_EQ(p.PassedBy.Enabled, c.passedByOn);
    }
    // Other grids never offer them.
    const CompetitorPopUpEntries finished = CompetitorPopUpFor(*session, 3, 5, QStringLiteral("2"));
    EXPECT_FALSE(finished.PassedBib.Enabled);
    EXPECT_FALSE(finished.PassedBy.Enabled);

    // The log is cleared first, so the message found afterwards can only come from the call with
    // the bad row.
    ClearErrorLogText();
    // Row 9 lies beyond the last row of the course. Both entries come back disabled and the
    // problem is logged, so a stray click does not fail.
    const CompetitorPopUpEntries outside = CompetitorPopUpFor(*session, 2, 9, QStringLiteral("2"));
    EXPECT_FALSE(outside.PassedBib.Enabled);
    EXPECT_FALSE(outside.PassedBy.Enabled);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Row index out of bounds")));
}

TEST_F(PopUpRulesTest, DakEntriesShowOnlyWithTheDakBoxAndTheEditorsWithTheirWindows)
{
    // With no editor windows and no Dak box, those entries are off. WidenDNFAndEdit is always the
    // opposite of the Dak entries' visibility here, so it turns false once the box is shown.
    CompetitorPopUpEntries p = CompetitorPopUpFor(*session, 2, 7, QStringLiteral("1"));
    EXPECT_FALSE(p.ToDak.Visible);
    EXPECT_FALSE(p.ToCodi.Visible);
    EXPECT_TRUE(p.WidenDNFAndEdit);
    EXPECT_FALSE(p.Edit.Enabled);
    EXPECT_FALSE(p.TODEdit.Enabled);
    EXPECT_FALSE(p.TODFix.Enabled);

    session->DakBoxVisible = true;
    p = CompetitorPopUpFor(*session, 2, 7, QStringLiteral("1"));
    EXPECT_TRUE(p.ToDak.Visible);
    EXPECT_TRUE(p.ToCodi.Visible);
    EXPECT_TRUE(p.ToDak.Enabled);
    EXPECT_TRUE(p.ToCodi.Enabled);
    EXPECT_FALSE(p.WidenDNFAndEdit);
    EXPECT_EQ(p.ToDak.Caption, QStringLiteral("To &Dak"));
    EXPECT_EQ(p.ToCodi.Caption, QStringLiteral("To CODI"));

    // Each editor entry is there exactly when its window is; the third run
    // has no impulse fix, its entry opens the time-of-day editor.
    struct Case {
        // The first four fields are the run and the windows that exist; the last three are the
        // entries expected to be enabled. In run 3 the time-of-day window enables two entries,
        // while an impulse-fix window alone enables none.
        int run;
        bool competitor, timeOfDay, impulseFix;
        bool edit, todEdit, todFix;
    };
    const Case cases[] = {
        {1, true, false, false, true, false, false},  {1, false, true, false, false, true, false},
        {2, false, false, true, false, false, true},  {3, false, true, false, false, true, true},
        {3, false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "run " << c.run << " " << c.competitor << c.timeOfDay << c.impulseFix);
        session->RunNumber = c.run;
        editors.competitor = c.competitor;
        editors.timeOfDay = c.timeOfDay;
        editors.impulseFix = c.impulseFix;
        const CompetitorPopUpEntries e = CompetitorPopUpFor(*session, 3, 0, QStringLiteral("1"));
        EXPECT_EQ(e.Edit.Enabled, c.edit);
        EXPECT_EQ(e.TODEdit.Enabled, c.todEdit);
        EXPECT_EQ(e.TODFix.Enabled, c.todFix);
        // The DNF list's pop-up must follow the same rule, so it is checked against the same
        // expectations.
        const DNFPopUpEntries d = DNFPopUpFor(*session, QStringLiteral("1"));
        EXPECT_EQ(d.Edit.Enabled, c.edit);
        EXPECT_EQ(d.TODEdit.Enabled, c.todEdit);
        EXPECT_EQ(d.TODFix.Enabled, c.todFix);
    }
}

// The course holds four. Undoing a DNF puts a competitor back there, so with all four places taken
// the entry is disabled; with an empty course it is enabled.
TEST_F(PopUpRulesTest, UndoDNFWaitsForRoomOnCourse)
{
    DNFPopUpEntries d = DNFPopUpFor(*session, QStringLiteral("4"));
    EXPECT_EQ(d.Caption, QStringLiteral("Bib - 4"));
    EXPECT_EQ(d.UndoDNF.Caption, QStringLiteral("&Undo DNF (put back on course)"));
    EXPECT_EQ(d.TODFix.Caption, QStringLiteral("TOD &Fix"));
    EXPECT_TRUE(d.UndoDNF.Enabled);
    session->OnCourse = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5")};
    d = DNFPopUpFor(*session, QStringLiteral("4"));
    EXPECT_FALSE(d.UndoDNF.Enabled);
}

// The intermediate is traced to its input, and the traps are then searched for one that starts
// there; 0 means none. Traps 1 and 2 both start on input 4, so with two traps in use intermediate
// 2 gives 2, and with only one it gives 1.
TEST_F(PopUpRulesTest, SpeedTrapForIntermediateIsTheHighestTrapStartingOnItsInput)
{
    TimingDataType& data = WorkingTimingData();
    data.TimerIndex = 1;
    // The mapping below uses inputs 3 and 4, so the test stops here if the chosen timer has fewer.
    ASSERT_GE(ExternalTimers[1].NumInputs, 4);
    data.TimerMapping[1][3] = 3;  // input 3: intermediate 1
    data.TimerMapping[1][4] = 4;  // input 4: intermediate 2
    data.STStart[1] = 4;
    data.STStart[2] = 4;
    data.STStart[3] = 3;

    struct Case {
        int traps, k, trap;
    };
    const Case cases[] = {
        {1, 2, 1},             // trap 1 starts at intermediate 2
        {1, 1, 0},             // trap 3 does, but the half has one trap
        {3, 1, 3}, {2, 2, 2},  // two traps on one input: the higher
        {0, 2, 0},             // no traps at all
        {3, 3, 0},             // intermediate 3 is on no input
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.traps << " traps, intermediate " << c.k);
        // The number of traps limits the search, so a start entry beyond it is ignored: trap 3 is
        // set up for intermediate 1 but counts only when this is 3.
        H().STData.STNumSTs = c.traps;
        EXPECT_EQ(SpeedTrapForIntermediate(c.k), c.trap);
    }
}

// The limits are measured from where the pop-up opened and each axis is cut on its own. From (500,
// 300) x may run from 100 to 900 and y from 100 to 700, because the reach is 400 to the left,
// right and below but only 200 above. A move to (-2000, 2000) therefore ends at (100, 700).
TEST(PopUpPositionTest, AMovedPopUpIsPulledBackNearWhereItOpened)
{
    const QPoint opened(500, 300);
    struct Case {
        QPoint moved, kept;
    };
    const Case cases[] = {
        {{600, 350}, {600, 350}},     // within reach
        {{1000, 300}, {900, 300}},    // 400 to the right at most
        {{0, 300}, {100, 300}},       // 400 to the left
        {{500, 0}, {500, 100}},       // 200 up
        {{500, 800}, {500, 700}},     // 400 down
        {{-2000, 2000}, {100, 700}},  // both
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampPopUpPosition(opened, c.moved), c.kept) << c.moved.x() << "," << c.moved.y();
}

}  // namespace
