// The dual-course screen's life cycle, poll, gates and rows.

#include <gtest/gtest.h>

#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "core/RunRecords.h"
#include "core/TextHelpers.h"
#include "core/UndoStacks.h"
#include "tests/timing/screens/logic/DualCourseFixture.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

// Drives one dual-course session through its fixture: a test shows the screen, sends timer
// impulses, types bibs at the gates, then reads back the gates, places, run records, log and
// prompts. Queue leaves an impulse waiting for a Tick, while Impulse is used where the effect is
// checked at once. Course 1 is the left, blue gate, started by channel 1 and stored in Time[1];
// course 2 is the right, red gate, with channel 3 and Time[2]. The clock is set by hand, so
// seconds on course are exact. Expected prompts are announced before the step that raises them.
TEST_F(DualCourseTest, ShowLogsTakesNoEarlierImpulseAndPutsTheFirstForerunnersAtTheGates)
{
    // Both start impulses are waiting before the screen is shown. The Tick below must not hand
    // them to FA and FB, so the courses stay empty and both queue rows keep a blank action.
    Queue(1, Tod(9, 59, 0));
    Queue(3, Tod(9, 59, 1));
    ShowScreen();
    session->Tick();

    EXPECT_EQ(session->Left.StartBibKeep, "FA");
    EXPECT_EQ(session->Right.StartBibKeep, "FB");
    EXPECT_EQ(Places(1), "- - - -");
    EXPECT_EQ(Places(2), "- - - -");
    EXPECT_EQ(Action(1), "");
    EXPECT_EQ(Action(2), "");
    const QStringList log = Log();
    // A fresh show writes exactly three lines, blank, banner, blank. Tests that check later lines
    // skip them with mid(3).
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0], "");
    EXPECT_EQ(log[1], "1/17/2026 10:00:00 am Starting Timing - Dual Course");
    EXPECT_EQ(log[2], "");
    // The forerunners have their slots, made without a question.
    int slot = 0;
    EXPECT_TRUE(FindCompetitorByBib(Half(), QStringLiteral("FB"), slot));
    EXPECT_EQ(session->MinimumTimeText, "Minimum Time: none");
    EXPECT_FALSE(session->RTMessageEnabled);
}

TEST_F(DualCourseTest, ShowWithTheNetTimeTimerGivesItsNotice)
{
    Defaults().TimingData.TimerIndex = 12;  // "ALGE TdC4000"
    // Announced before ShowScreen, because the notice is raised while the screen is being shown.
    ExpectNotice();
    ShowScreen();
    ASSERT_EQ(prompt.Texts("information").size(), 1);
    EXPECT_TRUE(prompt.Texts("information")[0].startsWith("ALGE TdC4000\r\rThis simply expects elapsed times"));
}

TEST_F(DualCourseTest, SimultaneousStartStartsBothGatesWithOneImpulse)
{
    WorkingTimingData().DualSimultaneousStart = true;
    ShowScreen();
    // The clock reads 36,000,400 ms, yet SystemStart is expected to be the whole second 36,000,000
    // on both courses. MicroStart keeps the impulse's full fraction, 123456 microseconds.
    clock.Ms = 36000 * 1000 + 400;
    Impulse(1, Tod(10, 0, 0, 123456));

    int fa = 0, fb = 0;
    ASSERT_TRUE(FindCompetitorByBib(Half(), QStringLiteral("FA"), fa));
    ASSERT_TRUE(FindCompetitorByBib(Half(), QStringLiteral("FB"), fb));
    EXPECT_EQ(Half().Comps[fa].Time[1].MicroStart, Tod(10, 0, 0, 123456));
    EXPECT_EQ(Half().Comps[fb].Time[2].MicroStart, Tod(10, 0, 0, 123456));
    EXPECT_EQ(Half().Comps[fa].Time[1].SystemStart, Half().Comps[fb].Time[2].SystemStart);
    EXPECT_EQ(Half().Comps[fa].Time[1].SystemStart, 36000 * 1000);
    EXPECT_EQ(Places(1), "FA - - -");
    EXPECT_EQ(Places(2), "FB - - -");
    // One queue row serves two starts and keeps the text written last. The left impulse starts FA
    // and then FB, so the row ends up naming FB.
    EXPECT_EQ(Action(1), "Red St to FB");
    EXPECT_EQ(Log().mid(3),
              QStringList({"Blue Start 10:00:00.123456 bib FA  ", "Red Start 10:00:00.123456 bib FB  "}));
    // Both gates move on, each by two codes, so the next pair is FC and FD.
    EXPECT_EQ(session->Left.StartBibKeep, "FC");
    EXPECT_EQ(session->Right.StartBibKeep, "FD");

    // The right start's twin takes the left's text last.
    Impulse(3, Tod(10, 0, 30));
    EXPECT_EQ(Action(2), "Blue St to FC");
}

TEST_F(DualCourseTest, OtherChannelsAndNetTimesArePassedOver)
{
    ShowScreen();
    // These two rows wait ahead of the real start. They must be consumed without an action and
    // without blocking the third row, which still starts FA.
    Queue(7, Tod(10, 0, 0));
    Queue(1005, 61230000);
    Impulse(1, Tod(10, 0, 1));
    EXPECT_EQ(Places(1), "FA - - -");
    EXPECT_EQ(Action(1), "");
    EXPECT_EQ(Action(2), "");
    EXPECT_EQ(Action(3), "Blue St to FA");
    // Bib 5's first run stays empty: the value queued on 1005 leaves neither a status nor a finish
    // there.
    EXPECT_EQ(Run(5, 1).Status, 0);
    EXPECT_EQ(Run(5, 1).MicroFinish, 0);
}

TEST_F(DualCourseTest, NextStarterFollowsTheCourseThroughTheList)
{
    struct Case {
        const char* bib;
        const char* next;
    };
    const Case cases[] = {
        {"FA", "FC"}, {"FB", "FD"}, {"FW", "FY"},
        {"FX", "FB"},  // wraps by parity, never to "FZ"
        {"FY", "FA"}, {"3", "5"},   {"9", "1"}, {"10", "2"}, {"99", "FA"}, {"", "FA"},
    };
    // The step is two places, which keeps a gate on its own parity: FA gives FC and 3 gives 5.
    // With ten competitors 9 wraps to 1 and 10 to 2. A bib that is not in the list, or an empty
    // one, begins again at FA.
    for (const Case& c : cases)
        EXPECT_EQ(session->NextStarter(QString::fromLatin1(c.bib)), QString::fromLatin1(c.next)) << c.bib;

    // With a single competitor a step of two has nowhere to go, so bib 1 follows itself.
    Half().NumberComps = 1;
    EXPECT_EQ(session->NextStarter(QStringLiteral("1")), "1");
}

TEST_F(DualCourseTest, ForerunnersAlternateBetweenTheCourses)
{
    ShowScreen();
    QStringList left, right;
    for (int i = 0; i < 3; ++i) {
        // The gates are read before the impulses, since each start moves its gate to the next
        // forerunner.
        left << session->Left.StartBibKeep;
        right << session->Right.StartBibKeep;
        Impulse(1, Tod(10, 0, i * 10));
        Impulse(3, Tod(10, 0, i * 10 + 1));
    }
    EXPECT_EQ(left, QStringList({"FA", "FC", "FE"}));
    EXPECT_EQ(right, QStringList({"FB", "FD", "FF"}));
    EXPECT_TRUE(prompt.shown.empty());
}

// A forerunner at the right gate is named from the second run's forerunner
// list, one at the left gate from the first run's.
TEST_F(DualCourseTest, ForerunnersTakeTheNamesOfTheirCoursesRun)
{
    // The list index is the place of the code's second letter in the alphabet, so FC reads entry 3
    // and FD entry 4. The names are filled in before the codes are typed, because typing is what
    // gives these forerunners their slots.
    Half().NonComp.RunData[1].Forunner[3].Name = QStringLiteral("FIRST RUN, C");
    Half().NonComp.RunData[2].Forunner[4].Name = QStringLiteral("SECOND RUN, D");
    ShowScreen();
    TypeAtGate(1, QStringLiteral("FC"));
    TypeAtGate(2, QStringLiteral("FD"));
    int left = 0, right = 0;
    ASSERT_TRUE(session->FindSlot(QStringLiteral("FC"), left));
    ASSERT_TRUE(session->FindSlot(QStringLiteral("FD"), right));
    EXPECT_EQ(Half().Comps[left].Name, "FIRST RUN, C");
    EXPECT_EQ(Half().Comps[right].Name, "SECOND RUN, D");
}

// A bib being typed at a gate when a pop-up is used is confirmed as typed:
// the create question comes, and declining it keeps the gate's bib.
TEST_F(DualCourseTest, APopUpOverABibBeingTypedStillAsksToCreateIt)
{
    ShowScreen();
    session->BeginStartEdit(1);
    // Writing the cell without confirming it leaves the edit open, so PopUpAction meets a bib that
    // is still being typed.
    session->Lane(1).StartCell = QStringLiteral("77");
    ExpectPrompt(true);
    session->PopUpAction(1, 1, QStringLiteral("77"), 0);
    ASSERT_EQ(prompt.Texts("confirm"), QStringList{"77\r\rBib not found, create ?"});
    EXPECT_EQ(session->Left.StartBibKeep, "77");
    EXPECT_FALSE(session->Left.EditingStart);
}

TEST_F(DualCourseTest, StartKeyFilter)
{
    struct Case {
        char16_t typed;
        bool kept;
        char16_t becomes;
    };
    const Case cases[] = {
        {u'a', true, u'A'}, {u'z', true, u'Z'}, {u'7', true, u'7'}, {u'\b', true, u'\b'}, {u'\t', true, u'\t'},
        {u'-', false, u'-'}, {u' ', false, u' '}, {u'\r', false, u'\r'}, {u'\u00e9', false, u'\u00e9'},
    };
    for (const Case& c : cases) {
        QChar key(c.typed);
        // The key goes in by reference and is changed in place: small letters come back as
        // capitals, refused keys come back as they were. Backspace and tab pass, while carriage
        // return and the accented letter do not. Failures print the key's number because some of
        // these keys are not printable.
        EXPECT_EQ(DualCourseSession::FilterStartKey(key), c.kept) << int(c.typed);
        EXPECT_EQ(key, QChar(c.becomes)) << int(c.typed);
    }
}

TEST_F(DualCourseTest, TypedGateBibIsKeptAndTheFocusMovesOn)
{
    ShowScreen();
    // Bib 7 is one of the ten competitors, so no question comes. Confirming ends the edit and
    // moves the focus to the other gate.
    TypeAtGate(1, QStringLiteral("7"));
    EXPECT_EQ(session->Left.StartBibKeep, "7");
    EXPECT_EQ(session->Left.StartCell, "7");
    EXPECT_FALSE(session->Left.EditingStart);
    EXPECT_EQ(session->ActiveCourse, 2);

    // A forerunner code gets its slot without a question.
    TypeAtGate(2, QStringLiteral("fk"));
    // The code was typed in small letters and is kept in capitals.
    EXPECT_EQ(session->Right.StartBibKeep, "FK");
    EXPECT_EQ(session->ActiveCourse, 1);
}

TEST_F(DualCourseTest, DecliningToCreateATypedBibGivesTheKeptBibBack)
{
    ShowScreen();
    // The answer has to be ready first, since the question opens inside TypeAtGate.
    ExpectPrompt(false);
    const int before = Half().NumberComps;
    TypeAtGate(1, QStringLiteral("77"));
    ASSERT_EQ(prompt.Texts("confirm").size(), 1);
    EXPECT_EQ(prompt.Texts("confirm")[0], "77\r\rBib not found, create ?");
    // The kept bib and the visible cell go back together; otherwise the gate would show one bib
    // and start another.
    EXPECT_EQ(session->Left.StartBibKeep, "FA");
    EXPECT_EQ(session->Left.StartCell, "FA");
    EXPECT_EQ(Half().NumberComps, before);
}

TEST_F(DualCourseTest, TheGatesQuestionHoldsThePollAndTheUndoButtons)
{
    ShowScreen();
    Impulse(1, Tod(10, 0, 0));
    // A false start puts one entry on the left undo stack, which gives the undo button something
    // to take back.
    session->FalseStartButtonClick(1);
    ASSERT_EQ(session->FSStack(1).Count, 1);
    // While the create question of a typed bib is open, an impulse arrives
    // and the operator clicks the undo button: neither acts until it closes.
    Queue(3, Tod(10, 0, 5));
    bool heldWhileAsking = false;
    prompt.whileAsking = [&] {
        session->Tick();
        session->UndoFSButtonClick(1);
        // Sampled while the question is open, because Busy drops once it closes. The flag is true
        // when the poll started nobody on the right and the undo entry is still on its stack.
        heldWhileAsking = session->Busy() && Places(2) == "- - - -" && session->FSStack(1).Count == 1;
    };
    ExpectPrompt(false);
    TypeAtGate(2, QStringLiteral("77"));
    EXPECT_TRUE(heldWhileAsking);
    EXPECT_FALSE(session->Busy());

    // The held impulse was not lost: it is still queued, and the next poll gives it to FB, the bib
    // the declined question put back at the right gate.
    session->Tick();
    EXPECT_EQ(Places(2), "FB - - -");
}

TEST_F(DualCourseTest, ACompetitorStartedInsideTheConfirmationStillHoldsTheGuard)
{
    // The start confirms the gate inside itself; the guard stays held for
    // the rest of the start and the poll.
    ShowScreen();
    int depthInsideRedraw = -1;
    session->OnRedraw = [&](const DualRedraw& what) {
        // Keeps the deepest level seen in redraws that cover both the on-course and trash grids.
        // If no such redraw came, the -1 stays and the check below fails.
        if (what.OnCourse && what.Trash)
            depthInsideRedraw = std::max(depthInsideRedraw, session->BusyDepth);
    };
    Impulse(1, Tod(10, 0, 0));
    // Two levels at least are needed here. With a plain flag, the end of the nested confirmation
    // would release the guard while the start was still at work.
    EXPECT_GE(depthInsideRedraw, 2);
    EXPECT_EQ(session->BusyDepth, 0);
}

TEST_F(DualCourseTest, CloseRules)
{
    ShowScreen();
    // FB starts from the right gate and is still on course when the first Close is tried.
    Impulse(3, Tod(10, 0, 0));
    ExpectNotice();
    EXPECT_FALSE(session->Close());
    EXPECT_EQ(prompt.Texts("error"),
              QStringList({"There are still competitors on course\r\rYou cannot exit the timing screen until the "
                           "course is cleared"}));
    EXPECT_TRUE(session->Showing);

    // Channel 4 finishes FB. The refused Close left the session running, so this impulse still
    // arrives and clears the course.
    Impulse(4, Tod(10, 0, 40));
    // A forerunner code below the first empty top slot keeps its record.
    Half().Comps[451].Bib = QStringLiteral("FQ");
    // The slots are looked up before Close, which blanks these bibs and would make a later search
    // fail.
    int fa = 0, fb = 0;
    ASSERT_TRUE(FindCompetitorByBib(Half(), QStringLiteral("FA"), fa));
    ASSERT_TRUE(FindCompetitorByBib(Half(), QStringLiteral("FB"), fb));
    EXPECT_TRUE(session->Close());
    EXPECT_FALSE(session->TimerRunning);
    // FA never started in this test, yet its record is cleared just like that of FB, which ran.
    EXPECT_EQ(Half().Comps[fa].Bib, "");
    EXPECT_EQ(Half().Comps[fb].Bib, "");
    EXPECT_EQ(Half().Comps[451].Bib, "FQ");
    EXPECT_EQ(Comp(1).Bib, "1");
}

TEST_F(DualCourseTest, CloseNeverClearsARegularCompetitorInATopSlot)
{
    // A half of 460: slot 460 is a competitor, however its bib reads.
    while (Half().NumberComps < 460)
        Add();
    Half().Comps[460].Bib = QStringLiteral("FA");
    Half().Comps[460].Name = QStringLiteral("Real");
    ShowScreen();
    EXPECT_TRUE(session->Close());
    EXPECT_EQ(Half().Comps[460].Name, "Real");
}

TEST_F(DualCourseTest, RowTexts)
{
    ShowScreen();
    // Bib 3 gets a stored first run of 45.00 s and then starts on the right course, so its row has
    // to show a finished run in cell 2 and running seconds in cell 3.
    SetRunMs(Comp(3), 1, 45000);
    TypeAtGate(2, QStringLiteral("3"));
    clock.Ms = 36000 * 1000;
    Impulse(3, Tod(10, 0, 0));

    // On course for 75 s: whole seconds as m:ss in the right course's column.
    clock.Ms = 36000 * 1000 + 75 * 1000 + 300;
    DualRowText row = session->RowText(2, DualGrid::OnCourse, QStringLiteral("3"));
    EXPECT_TRUE(row.Known);
    EXPECT_EQ(row.Cells[0], "3");
    EXPECT_EQ(row.Cells[1], "Name 3");
    // The clock is 75.3 s past the start; the 300 ms are dropped and 75 s reads 1:15, padded with
    // leading blanks.
    EXPECT_EQ(row.Cells[3], "    1:15");
    EXPECT_EQ(TrimText(row.Cells[2]).left(5), "45.00");
    EXPECT_FALSE(row.KeepRunColumns);

    // 59 s plain seconds; a DSQ run says so.
    clock.Ms = 36000 * 1000 + 59 * 1000;
    // The status is set while bib 3 is still on course, so the text is appended to the running
    // seconds and does not replace them.
    Comp(3).Time[2].Status = 4;
    row = session->RowText(2, DualGrid::OnCourse, QStringLiteral("3"));
    EXPECT_EQ(row.Cells[3], "59 DSQ");

    // Not a whole second yet: the window keeps what it showed.
    clock.Ms = 36000 * 1000 + 900;
    EXPECT_TRUE(session->RowText(2, DualGrid::OnCourse, QStringLiteral("3")).KeepRunColumns);

    // Other grids: run 1, run 2, combined.
    row = session->RowText(1, DualGrid::Finished, QStringLiteral("3"));
    EXPECT_EQ(TrimText(row.Cells[2]).left(5), "45.00");
    // Off the on-course grid the status stands alone in place of a time, and with no second time
    // there is nothing to combine, so cell 4 is empty.
    EXPECT_EQ(TrimText(row.Cells[3]), "DSQ");
    EXPECT_EQ(row.Cells[4], "");
}

TEST_F(DualCourseTest, ARedrawOfAnUnknownBibNeverAsksAndLogsOnce)
{
    ShowScreen();
    // Errors are compared as a difference, so anything logged while the screen was shown does not
    // count.
    const int errors = ErrorCount();
    for (int i = 0; i < 3; ++i) {
        const DualRowText row = session->RowText(1, DualGrid::OnCourse, QStringLiteral("77"));
        EXPECT_FALSE(row.Known);
        EXPECT_EQ(row.Cells[0], "77");
        EXPECT_EQ(row.Cells[1], "");
        EXPECT_EQ(row.Cells[2], "");
    }
    // Three redraws add one error. A row that is redrawn again and again would otherwise flood the
    // log.
    EXPECT_EQ(ErrorCount(), errors + 1);
    EXPECT_EQ(Half().NumberComps, 10);
    // Nothing for an empty row.
    EXPECT_EQ(session->RowText(1, DualGrid::Finished, QString()).Cells[0], "");
}

TEST_F(DualCourseTest, ARowFollowsABibThatMovedToAnotherSlot)
{
    ShowScreen();
    // This first lookup finds bib 4 in slot 4. After the swap below a remembered slot would point
    // at bib 5, so the session has to notice the change and search again.
    EXPECT_EQ(session->RowText(1, DualGrid::Finished, QStringLiteral("4")).Cells[1], "Name 4");
    std::swap(Comp(4).Name, Comp(5).Name);
    std::swap(Comp(4).Bib, Comp(5).Bib);
    StampCompetitorChange(Comp(4));
    EXPECT_EQ(session->RowText(1, DualGrid::Finished, QStringLiteral("4")).Cells[1], "Name 4");
    // Bib 4 now sits in slot 5; clearing that slot removes the bib, and the row must turn unknown
    // instead of showing old text.
    ClearCompetitor(Comp(5));
    EXPECT_FALSE(session->RowText(1, DualGrid::Finished, QStringLiteral("4")).Known);
}

}  // namespace
