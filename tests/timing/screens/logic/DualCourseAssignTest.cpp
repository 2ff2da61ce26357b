// Starts and finishes on the dual-course screen, the minimum time, the
// outputs, and the false start and finish buttons with their undo.

#include <gtest/gtest.h>

#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/RaceStore.h"
#include "core/RunRecords.h"
#include "core/UndoStacks.h"
#include "scoring/AuditLines.h"
#include "scoring/LiveResultQueue.h"
#include "tests/timing/screens/logic/DualCourseFixture.h"

namespace {

// Drives a dual-course session from timing impulse to result: a test types a bib at a gate, sends
// start and finish impulses at fixed times of day, then compares rows, runs, log lines and
// outputs. Channels 1 and 2 start and finish the left (blue) course, timing run 1; channels 3 and
// 4 do so on the right (red) course, timing run 2. A start takes the gate's bib and moves the gate
// on by two, so 3 follows 1. A finish takes the bib in row 7, the earliest on course. Undo tests
// rely on that order, because each false start or finish is stacked and later replayed.
class DualAssignTest : public DualCourseTest {
protected:
    // The screen shown and competitor bib waiting at the course's gate.
    void ShowWithAtGate(int course, const QString& bib)
    {
        // The show comes first because Log() counts from it, so anything logged while the bib is
        // typed falls inside the lines a test reads.
        ShowScreen();
        TypeAtGate(course, bib);
    }
    int Slot(const QString& bib)
    {
        int slot = 0;
        FindCompetitorByBib(Half(), bib, slot);
        return slot;
    }
};

TEST_F(DualAssignTest, StartAndFinishOnEachCourse)
{
    ShowScreen();
    TypeAtGate(1, QStringLiteral("1"));
    TypeAtGate(2, QStringLiteral("2"));
    Impulse(1, Tod(10, 0, 0, 250000));
    Impulse(3, Tod(10, 0, 1));
    EXPECT_EQ(session->Left.StartBibKeep, "3");
    EXPECT_EQ(session->Right.StartBibKeep, "4");
    EXPECT_EQ(Run(1, 1).Status, 0);
    EXPECT_EQ(Run(1, 1).MicroStart, Tod(10, 0, 0, 250000));
    EXPECT_EQ(Action(1), "Blue St to 1");
    EXPECT_EQ(Action(2), "Red St to 2");

    Impulse(2, Tod(10, 0, 45, 750000));
    Impulse(4, Tod(10, 0, 47));
    EXPECT_EQ(Run(1, 1).Status, 1);
    EXPECT_EQ(Run(1, 1).MicroFinish, Tod(10, 0, 45, 750000));
    EXPECT_EQ(Run(2, 2).MicroFinish, Tod(10, 0, 47));
    EXPECT_EQ(Run(1, 2), TimeType{});  // the left course never touches run 2
    // The queue grid numbers its rows by impulse across both courses, so the two finishes are rows
    // 3 and 4 after the two starts.
    EXPECT_EQ(Action(3), "Blue Fin to 1");
    EXPECT_EQ(Action(4), "Red Fin to 2");
    EXPECT_EQ(Places(1), "- - - -");
    EXPECT_EQ(FinishedBibs(1), "1");
    EXPECT_EQ(FinishedBibs(2), "2");
    // No audit line from this screen.
    EXPECT_EQ(CountAuditLines(Run(1, 1)), 0);
    // The first three lines since the show precede the first impulse and are skipped. Elapsed is
    // finish less start, to the hundredth: 45.750000 - 0.250000 gives 45.50, and 47 - 1 gives
    // 46.00.
    EXPECT_EQ(Log().mid(3), QStringList({
                                "Blue Start 10:00:00.250000 bib 1   ",
                                "Red Start 10:00:01.000000 bib 2   ",
                                "Blue Fin 10:00:45.750000 bib 1   ",
                                "Blue Elapsed bib 1        45.50",
                                "Red Fin 10:00:47.000000 bib 2   ",
                                "Red Elapsed bib 2        46.00",
                            }));
}

TEST_F(DualAssignTest, FifthStartIsRefusedAndTheGateKeepsItsCompetitor)
{
    ShowWithAtGate(1, QStringLiteral("1"));
    for (int i = 0; i < 4; ++i)
        Impulse(1, Tod(10, 0, i * 10));
    EXPECT_EQ(Places(1), "1 3 5 7");
    // The starts at 0, 10, 20 and 30 seconds filled the four places and moved the gate to 9. This
    // fifth impulse finds no place, so bib 9 stays at the gate without a start time and queue row
    // 5 gets no action.
    Impulse(1, Tod(10, 0, 50));
    EXPECT_EQ(Log().last(), "Blue Start 10:00:50.000000 not assigned, too many on course");
    EXPECT_EQ(session->Left.StartBibKeep, "9");
    EXPECT_EQ(Run(9, 1).MicroStart, 0);
    EXPECT_EQ(Action(5), "");
}

TEST_F(DualAssignTest, FinishWithNobodyOnCourse)
{
    ShowScreen();
    // No place holds a bib, so there is no run to receive the time: the impulse leaves a log line
    // and an empty action.
    Impulse(4, Tod(10, 1, 0));
    EXPECT_EQ(Log().last(), "Red Finish at 10:01:00.000000 not assigned, nobody on course");
    EXPECT_EQ(Action(1), "");
}

TEST_F(DualAssignTest, AStartWhoseGateBibHasNoCompetitorIsNotAssigned)
{
    ShowWithAtGate(2, QStringLiteral("6"));
    // The bib is typed while its competitor still exists and cleared afterwards, so the gate still
    // holds 6 when the impulse arrives.
    ClearCompetitor(Comp(6));
    // Taken after the clear, so that the comparison below covers the impulse alone: an equal stamp
    // means the refused start marked no change.
    const int64_t stamp = LastChangeStamp();
    Impulse(3, Tod(10, 0, 0));
    EXPECT_EQ(Log().last(), "Red Start 10:00:00.000000 not assigned (no competitor at start)");
    EXPECT_EQ(Action(1), "");
    EXPECT_EQ(Places(2), "- - - -");
    EXPECT_EQ(LastChangeStamp(), stamp);
    EXPECT_EQ(Run(1, 2), TimeType{});
}

TEST_F(DualAssignTest, AFinishForADeletedBibNeverCreatesIt)
{
    ShowWithAtGate(1, QStringLiteral("4"));
    // Bibs 4 and 6 both start on the left course; the step of two applies to even bibs here too.
    Impulse(1, Tod(10, 0, 0));
    Impulse(1, Tod(10, 0, 5));
    ClearCompetitor(Comp(4));
    // This finish belongs to row 7, bib 4, which is gone. The row is given up all the same: if bib
    // 4 stayed there, the next finish, at 41 seconds, would meet it again instead of reaching bib
    // 6.
    Impulse(2, Tod(10, 0, 40));
    EXPECT_EQ(Log().last(), "Blue Finish at 10:00:40.000000 not assigned (bib 4 not found)");
    EXPECT_EQ(Places(1), "6 - - -");
    Impulse(2, Tod(10, 0, 41));
    EXPECT_EQ(Run(6, 1).MicroFinish, Tod(10, 0, 41));
    // The count is still the ten of the fixture, so the failed lookup of bib 4 appended nobody.
    EXPECT_EQ(Half().NumberComps, 10);
}

TEST_F(DualAssignTest, MinimumTimeRefusesEarlyFinishesOnBothCourses)
{
    ShowScreen();
    ASSERT_TRUE(session->SetMinimumTimeText(QStringLiteral("20")));
    TypeAtGate(1, QStringLiteral("1"));
    TypeAtGate(2, QStringLiteral("2"));
    Impulse(1, Tod(10, 0, 0));
    Impulse(3, Tod(10, 0, 0));
    Run(1, 1).Status = 4;  // disqualified on course
    // Elapsed times of 15 and 15.5 seconds are both under 20, so both bibs stay on course and can
    // finish later. The log wording differs by course: the red line gives the elapsed time and the
    // blue one does not.
    Impulse(2, Tod(10, 0, 15));
    Impulse(4, Tod(10, 0, 15, 500000));
    const QStringList log = Log();
    EXPECT_EQ(log[log.size() - 2], "BlueFin 10:00:15.000000 ignored,  less than minimum of 20.00");
    EXPECT_EQ(log.last(), "Red Fin 10:00:15.500000 ignored, elapsed (15.500000) less than minimum of 20.00");
    EXPECT_EQ(Places(1), "1 - - -");
    EXPECT_EQ(Places(2), "2 - - -");
    EXPECT_EQ(Action(3), "");

    Impulse(2, Tod(10, 0, 21));
    EXPECT_EQ(Run(1, 1).MicroFinish, Tod(10, 0, 21));
    // An ordinary finish turns status 0 into 1, but a run already at 4 keeps it and still receives
    // its finish time.
    EXPECT_EQ(Run(1, 1).Status, 4);
    EXPECT_EQ(FinishedBibs(1), "1");
}

TEST_F(DualAssignTest, MinimumTimeTexts)
{
    struct Case {
        const char* text;
        bool taken;
        int32_t ms;  // the minimum afterwards
        bool warned;
    };
    // Whole seconds or minutes and seconds are taken, with blanks around them allowed: 1:30 is 60
    // + 30 = 90 seconds, held as 90000 ms. A fraction, letters or a minus sign bring a warning.
    const Case cases[] = {
        {"45", true, 45000, false},      {"1:30", true, 90000, false},      {" 0 ", true, 0, false},
        {"1:30.5", false, 0, true},      {"abc", false, 0, true},           {"-5", false, 0, true},
        {"", false, 0, true},            {"99999999999", false, 0, false},  // out of range: logged only
    };
    ShowScreen();
    for (const Case& c : cases) {
        // Set back for each case, so a refused text must show 0 afterwards and cannot pass on the
        // minimum left by the case before.
        session->MinimumTime = 0;
        const size_t before = prompt.shown.size();
        // Announced before the call because TearDown compares the number of prompts shown with the
        // number expected.
        if (c.warned)
            ExpectNotice();
        EXPECT_EQ(session->SetMinimumTimeText(QString::fromLatin1(c.text)), c.taken) << c.text;
        EXPECT_EQ(session->MinimumTime, c.ms) << c.text;
        EXPECT_EQ(prompt.shown.size() - before, c.warned ? 1u : 0u) << c.text;
    }
    // A refused text keeps the minimum held.
    session->SetMinimumTimeText(QStringLiteral("1:30"));
    ExpectNotice();
    session->SetMinimumTimeText(QStringLiteral("1:3x"));
    EXPECT_EQ(session->MinimumTime, 90000);
    EXPECT_EQ(session->MinimumTimeText, "Minimum Time:  1:30");
    EXPECT_TRUE(prompt.Texts("warning").last().startsWith("'1:3x' is not a minimum time."));
    session->SetMinimumTimeText(QStringLiteral("0"));
    EXPECT_EQ(session->MinimumTimeText, "Minimum Time: none");
}

TEST_F(DualAssignTest, TheFinishedGridKeepsTheNewestNineAndOneRowPerBib)
{
    ShowWithAtGate(1, QStringLiteral("1"));
    // Ten finishers, one at a time: bibs 1, 3, 5, 7, 9, 1, 3, ... would
    // repeat, so each is typed at the gate.
    for (int i = 1; i <= 10; ++i) {
        TypeAtGate(1, QString::number(i));
        Impulse(1, Tod(10, i, 0));
        Impulse(2, Tod(10, i, 30));
    }
    // Ten finishes meet a list of nine, newest first, so bib 1, the oldest, has dropped off.
    EXPECT_EQ(FinishedBibs(1), "10 9 8 7 6 5 4 3 2");

    // A finisher already shown finishes again: one row, on top.
    TypeAtGate(1, QStringLiteral("5"));
    Impulse(1, Tod(10, 20, 0));
    Impulse(2, Tod(10, 20, 30));
    // Bib 5 leaves its old row for the top. The list stays at nine, so bib 2 at the end is not
    // pushed out.
    EXPECT_EQ(FinishedBibs(1), "5 10 9 8 7 6 4 3 2");
}

TEST_F(DualAssignTest, PrinterAndScoreboardLinesOfAFinish)
{
    outputs.printer = true;
    outputs.boards = 2;
    // A second run of 50.00 is given beforehand, so that the first-run finish completes a total:
    // 45.00 + 50.00 = 1:35.00.
    SetRunMs(Comp(1), 2, 50000);
    ShowWithAtGate(1, QStringLiteral("1"));
    Impulse(1, Tod(10, 0, 0));
    // Drops what the show and the start sent, leaving just the calls made by the finish.
    outputs.calls.clear();
    Impulse(2, Tod(10, 0, 45));
    EXPECT_EQ(outputs.With("print"), QStringList({
                                         "print 1   Name 1              ",
                                         "print    1st Run   45.00 (1)",
                                         "print    2nd Run   50.00 (1)",
                                         "print            1:35.00 (1)",
                                         "print ",
                                     }));
    // Two results go out for one finish, first the run's 45000 ms and then the total of 95000 ms.
    EXPECT_EQ(outputs.With("board"), QStringList({"board 1 bib 1 place 1 ms 45000 course 1",
                                                  "board 1 bib 1 place 1 ms 95000 course 1"}));
    EXPECT_EQ(outputs.With("clear count"), QStringList({"clear count 1", "clear count 2"}));

    // The right course: run 1 printed only when it has a time, run 2 always.
    TypeAtGate(2, QStringLiteral("2"));
    Impulse(3, Tod(10, 1, 0));
    outputs.calls.clear();
    outputs.boards = 1;
    Impulse(4, Tod(10, 1, 40));
    // Bib 2 has no first run, so neither a first-run line nor a total is printed, and the board
    // below likewise gets the run's 40000 ms alone.
    EXPECT_EQ(outputs.With("print"),
              QStringList({"print 2   Name 2              ", "print    2nd Run   40.00 (1)", "print "}));
    EXPECT_EQ(outputs.With("board"), QStringList({"board 2 bib 2 place 1 ms 40000 course 2"}));
}

TEST_F(DualAssignTest, RunningTimesFollowRowSevenOnTwoBoards)
{
    outputs.boards = 2;
    ShowWithAtGate(2, QStringLiteral("3"));
    // 36001 seconds is 10:00:01, the time of the impulse as well, so the count's starting value of
    // 36001000 ms agrees with both.
    clock.Ms = 36001 * 1000;
    outputs.calls.clear();
    Impulse(3, Tod(10, 0, 1));
    EXPECT_EQ(outputs.With("count"), QStringList({"count 2 bib 3 from 36001000 course 2"}));
    // The count runs on board 2 for the right course, while board 1 is cleared.
    EXPECT_EQ(outputs.With("clear count"), QStringList({"clear count 1"}));
}

TEST_F(DualAssignTest, LiveResultsOnlyWhileRegisteredAndNeverForForerunners)
{
    ShowScreen();
    // No bib was typed, so the gate still offers the forerunner that the show put there.
    Impulse(1, Tod(10, 0, 0));  // forerunner FA
    Impulse(2, Tod(10, 0, 30));
    Half().NonComp.RTData.RTRaceID = 0;
    TypeAtGate(1, QStringLiteral("1"));
    Impulse(1, Tod(10, 1, 0));
    // A count of 1 is the empty queue: entries begin at index 1 and end below the count, as the
    // loop further down reads them. Neither the forerunner's two impulses nor bib 1's start with a
    // race ID of 0 added one.
    EXPECT_EQ(LiveResultQueueCount(), 1);

    Half().NonComp.RTData.RTRaceID = 77;
    TypeAtGate(2, QStringLiteral("2"));
    Impulse(1, Tod(10, 2, 0));  // bib 3 on the left
    Impulse(3, Tod(10, 2, 0));
    Impulse(2, Tod(10, 2, 40));
    QStringList sent;
    for (int i = 1; i < LiveResultQueueCount(); ++i)
        sent << QString::number(LiveResultQueue()[i].RTWho) + QLatin1Char(' ') + LiveResultQueue()[i].RTToSend;
    // Starts are sent as A and finishes as R, followed by the digit 1 for the left course or 2 for
    // the right. Bib 1 started while the ID was 0, so its start is absent, yet its finish is sent
    // because the ID is set by then.
    EXPECT_EQ(sent, QStringList({"3 A1", "2 A2", "1 R1"}));
}

TEST_F(DualAssignTest, FalseStartAndItsUndo)
{
    ShowWithAtGate(1, QStringLiteral("1"));
    clock.Ms = 36000 * 1000;
    Impulse(1, Tod(10, 0, 0, 111));
    clock.Ms = 36010 * 1000;
    Impulse(1, Tod(10, 0, 10, 222));
    // A reference, so the checks below see what the clicks do to the stored run.
    TimeType& run = Run(3, 1);
    run.DSQRule = QStringLiteral("611");
    run.GateNumber = 12;
    run.AssStart = 36010 * 1000;
    AddAuditLine(run, QStringLiteral("DSQ"), QStringLiteral("Judge"));
    // A copy taken before the click, needed because the false start zeroes the times that the undo
    // must bring back.
    const TimeType kept = run;

    session->FalseStartButtonClick(1);
    EXPECT_EQ(Places(1), "1 - - -");
    // The gate had moved on to 5; the false start brings bib 3 back to it.
    EXPECT_EQ(session->Left.StartBibKeep, "3");
    EXPECT_EQ(Log().last(), "False start,  bib 3");
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.MicroStart, 0);
    EXPECT_EQ(run.SystemStart, 0);
    // Only the timing is cleared. The disqualification details, the assigned start and the audit
    // line belong to the run and outlast a false start.
    EXPECT_EQ(run.DSQRule, "611");
    EXPECT_EQ(run.GateNumber, 12);
    EXPECT_EQ(run.AssStart, 36010 * 1000);
    EXPECT_EQ(CountAuditLines(run), 1);
    EXPECT_EQ(session->FSStack(1).Count, 1);

    session->UndoFSButtonClick(1);
    EXPECT_EQ(Places(1), "1 3 - -");
    EXPECT_EQ(run.MicroStart, kept.MicroStart);
    EXPECT_EQ(run.SystemStart, kept.SystemStart);
    EXPECT_EQ(session->Left.StartBibKeep, "5");
    EXPECT_EQ(session->FSStack(1).Count, 0);
    const QStringList log = Log();
    // The undo's own line is second to last because applying it logs one more line after it.
    EXPECT_EQ(log[log.size() - 2], "Left Undo false start");
}

TEST_F(DualAssignTest, UndoFalseStartIsKeptWhileAnotherCompetitorIsAtTheGate)
{
    ShowWithAtGate(2, QStringLiteral("2"));
    Impulse(3, Tod(10, 0, 0));
    session->FalseStartButtonClick(2);
    // Bib 8 replaces bib 2 at the gate. Applying the undo now would give bib 2's start time to bib
    // 8, so it is refused and its entry stays on the stack for another try.
    TypeAtGate(2, QStringLiteral("8"));
    session->UndoFSButtonClick(2);
    EXPECT_EQ(Log().last(), "Right Undo false start not applied, bib 2 is not at the start");
    EXPECT_EQ(Run(8, 2).MicroStart, 0);
    EXPECT_EQ(Places(2), "- - - -");
    EXPECT_EQ(session->FSStack(2).Count, 1);

    // Back at the gate, the undo applies.
    TypeAtGate(2, QStringLiteral("2"));
    session->UndoFSButtonClick(2);
    EXPECT_EQ(Run(2, 2).MicroStart, Tod(10, 0, 0));
    EXPECT_EQ(Places(2), "2 - - -");
}

TEST_F(DualAssignTest, FalseFinishAndItsUndoUnderTheMinimumTime)
{
    ShowWithAtGate(1, QStringLiteral("1"));
    Impulse(1, Tod(10, 0, 0));
    Impulse(2, Tod(10, 0, 45));
    session->FalseFinishButtonClick(1);
    EXPECT_EQ(Places(1), "1 - - -");
    EXPECT_EQ(FinishedBibs(1), "");
    EXPECT_EQ(Run(1, 1).MicroFinish, 0);
    EXPECT_EQ(Run(1, 1).Status, 0);
    EXPECT_EQ(Log().last(), "False finish, bib 1");

    // The undo is a finish again: the minimum time applies.
    session->SetMinimumTimeText(QStringLiteral("50"));
    // The stacked finish is replayed with its old time: 45 seconds is under 50, so it is ignored
    // like a fresh impulse. Its entry is used up even so, unlike an undo refused because the wrong
    // bib is in place.
    session->UndoFFButtonClick(1);
    EXPECT_EQ(Log().last(), "BlueFin 10:00:45.000000 ignored,  less than minimum of 50.00");
    EXPECT_EQ(session->FFStack(1).Count, 0);
    EXPECT_EQ(Places(1), "1 - - -");

    session->SetMinimumTimeText(QStringLiteral("0"));
    // The used entry cannot be replayed, so a new finish at 46 seconds and a new false finish
    // supply one for the undo that succeeds.
    Impulse(2, Tod(10, 0, 46));
    session->FalseFinishButtonClick(1);
    session->UndoFFButtonClick(1);
    EXPECT_EQ(Run(1, 1).MicroFinish, Tod(10, 0, 46));
    EXPECT_EQ(Run(1, 1).Status, 1);
    EXPECT_EQ(FinishedBibs(1), "1");
}

TEST_F(DualAssignTest, UndoFalseFinishOnlyWhileItsCompetitorIsNextToFinish)
{
    ShowWithAtGate(1, QStringLiteral("1"));
    Impulse(1, Tod(10, 0, 0));
    Impulse(2, Tod(10, 0, 45));
    session->FalseFinishButtonClick(1);
    // The competitor goes out of row 7 (a DNF): the undo is kept.
    session->PopUpAction(2, 7, QStringLiteral("1"), 1);
    session->UndoFFButtonClick(1);
    EXPECT_EQ(Log().last(), "Left Undo false finish not applied, bib 1 is not the next to finish");
    EXPECT_EQ(session->FFStack(1).Count, 1);
    EXPECT_EQ(Run(1, 1).MicroFinish, 0);
}

TEST_F(DualAssignTest, UndoEntriesAgeOutAfterThirtySeconds)
{
    ShowWithAtGate(1, QStringLiteral("1"));
    Impulse(1, Tod(10, 0, 0));
    session->FalseStartButtonClick(1);
    // The limit is exact: after 29 ticks the entry is still there, and the 30th removes it.
    for (int i = 0; i < 29; ++i)
        session->SecondTick();
    EXPECT_EQ(session->FSStack(1).Count, 1);
    session->SecondTick();
    EXPECT_EQ(session->FSStack(1).Count, 0);
    // With the stack empty the click changes nothing, so bib 1 does not return to the course.
    session->UndoFSButtonClick(1);
    EXPECT_EQ(Places(1), "- - - -");
}

TEST_F(DualAssignTest, TheButtonsWaitWhileTheGuardIsHeld)
{
    ShowWithAtGate(1, QStringLiteral("1"));
    Impulse(1, Tod(10, 0, 0));
    session->FalseStartButtonClick(1);
    // Bib 1 came back to the gate with the false start, so it starts and finishes again. After the
    // false finish below, each stack holds one entry and bib 1 is on course, which gives all four
    // buttons something to act on.
    Impulse(1, Tod(10, 0, 10));
    Impulse(2, Tod(10, 0, 40));
    session->FalseFinishButtonClick(1);
    {
        // Holds the guard until the closing brace. A click that got through would change a stack
        // count or a row checked after it.
        BusyScope held(session->BusyDepth);
        session->UndoFSButtonClick(1);
        session->UndoFFButtonClick(1);
        session->FalseStartButtonClick(1);
        session->FalseFinishButtonClick(1);
    }
    EXPECT_EQ(session->FSStack(1).Count, 1);
    EXPECT_EQ(session->FFStack(1).Count, 1);
    EXPECT_EQ(Places(1), "1 - - -");
    EXPECT_EQ(FinishedBibs(1), "");
}

TEST_F(DualAssignTest, EveryChangeToARunStampsItsCompetitor)
{
    ShowWithAtGate(1, QStringLiteral("1"));
    // The stamp must grow strictly with each step. The steps build on one another and cannot be
    // reordered: an undo needs the false start or finish before it, and the DNF needs bib 1 in the
    // finished grid.
    const auto stamped = [&](const char* what, const std::function<void()>& step) {
        const int64_t before = Comp(1).ChangeStamp;
        step();
        EXPECT_GT(Comp(1).ChangeStamp, before) << what;
    };
    stamped("start", [&] { Impulse(1, Tod(10, 0, 0)); });
    stamped("false start", [&] { session->FalseStartButtonClick(1); });
    stamped("undo false start", [&] { session->UndoFSButtonClick(1); });
    stamped("finish", [&] { Impulse(2, Tod(10, 0, 40)); });
    stamped("false finish", [&] { session->FalseFinishButtonClick(1); });
    stamped("undo false finish", [&] { session->UndoFFButtonClick(1); });
    stamped("DNF", [&] { session->PopUpAction(3, 1, QStringLiteral("1"), 1); });
    ExpectPrompt(true);
    // The DNF is the one entry in the list, so row 1 is it; the undo asks first, hence the queued
    // yes.
    stamped("undo DNF", [&] { session->TrashClick(1); });
}

}  // namespace
