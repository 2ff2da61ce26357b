/*
 * Runs a timing session through starts, finishes and net times, and checks what each impulse
 * leaves behind: the run data, the queue row's action, the log, the on-course list and the
 * messages to the outputs. A test writes its settings and earlier run times into the half, shows
 * the run, types a bib to the start and then queues impulses one at a time. Impulses are numbered
 * from 1 in each test in the order queued, refused ones included, and that number is what the
 * action checks look up. Two parameterised tables cover the limits of the minimum time and the
 * texts accepted for it.
 */
#include <gtest/gtest.h>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/AuditLines.h"
#include "scoring/LiveResultQueue.h"
#include "tests/timing/screens/logic/SessionFixture.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

class StartFinishTest : public SessionTest {};

// Two overlapping runs from one typed bib: after bib 1 starts, bib 2 moves up by itself, and each
// finish goes to the competitor who has been on course longest.
TEST_F(StartFinishTest, AScriptedRunGivesTheLogAndActionsItShould)
{
    Half().NonComp.RTData.RTRaceID = 12;
    ShowRun(1);
    // The bib has to be typed because a forerunner waits at the start once the run shows.
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(10, 0, 0, 120000));    // seq 1
    StartNow(Tod(10, 0, 30, 5));        // seq 2
    FinishNow(Tod(10, 0, 52, 460000));  // seq 3
    Impulse(13, Tod(10, 0, 55));        // seq 4: a channel nobody handles
    FinishNow(Tod(10, 1, 20, 5));       // seq 5

    // The first three lines since the show come before any start, so they are skipped. The elapsed
    // times are finish minus start: 52.460000 - 0.120000 = 52.34 s, and 80.000005 - 30.000005 =
    // 50.00 s.
    EXPECT_EQ(Log().mid(3), (QStringList{
                                QStringLiteral("Bib 1    start assigned 10:00:00.120000 run 1"),
                                QStringLiteral("Bib 2    start assigned 10:00:30.000005 run 1"),
                                QStringLiteral("Bib 1    finish assigned 10:00:52.460000 run 1"),
                                QStringLiteral("Bib 1    elapsed    52.34"),
                                QStringLiteral("Bib 2    finish assigned 10:01:20.000005 run 1"),
                                QStringLiteral("Bib 2    elapsed    50.00"),
                            }));
    EXPECT_EQ(Action(1), QStringLiteral("Start  to 1"));
    EXPECT_EQ(Action(2), QStringLiteral("Start  to 2"));
    EXPECT_EQ(Action(3), QStringLiteral("Finish  to 1"));
    // An impulse that nobody takes leaves its row's action empty but still uses up number 4, so
    // bib 2's finish is number 5.
    EXPECT_EQ(Action(4), QString());
    EXPECT_EQ(Action(5), QStringLiteral("Finish  to 2"));

    const TimeType& r1 = Run(1);
    EXPECT_EQ(r1.Status, 1);
    EXPECT_EQ(r1.StartSequence, 1);
    EXPECT_EQ(r1.FinishSequence, 3);
    // The start also stores the session clock's reading, separate from the impulse's own time of
    // day.
    EXPECT_EQ(r1.SystemStart, clock.Ms);
    EXPECT_EQ(AuditLineSource(r1, 1).trimmed(), QString::fromLatin1(AuditSourceSingleCourse));
    EXPECT_EQ(AuditLineResult(r1, 1), QStringLiteral("52.34"));
    EXPECT_NE(Comp(1).ChangeStamp, 0);
    // The latest finisher comes first.
    EXPECT_EQ(session->Finished, (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(session->StartBibKeep, QStringLiteral("3"));
    EXPECT_EQ(OnCourseText(), "- - - -");

    // Live results: "A1" at each start, "R1" at each finish.
    QStringList live;
    // The queue is a ring with slots 1 to LiveResultQueueSize: from the last slot, i % size + 1
    // gives 0 + 1 = 1. The count marks the slot after the last entry, so the loop stops there
    // without reading it.
    for (int i = LiveResultQueueOut(); i != LiveResultQueueCount(); i = i % LiveResultQueueSize + 1)
        live << QString::number(LiveResultQueue()[i].RTWho) + LiveResultQueue()[i].RTToSend;
    EXPECT_EQ(live, (QStringList{QStringLiteral("1A1"), QStringLiteral("2A1"), QStringLiteral("1R1"),
                                 QStringLiteral("2R1")}));
    // Both show place 1 because the place is the one held at the moment of the finish: 52.34 led
    // until 50.00 came in.
    EXPECT_EQ(outputs.With(QStringLiteral("board")),
              (QStringList{QStringLiteral("board 1 bib 1 place 1 ms 52340 course 1"),
                           QStringLiteral("board 1 bib 2 place 1 ms 50000 course 1")}));
}

// One finish after a start at 10:00:00. The status before is written between the start and the
// finish, so the case shows what the finish itself does to it.
struct MinimumCase {
    const char* name;
    int64_t elapsedMicro;
    int statusBefore;
    bool accepted;
    int statusAfter;
};

class MinimumTimeTest : public SessionTest, public ::testing::WithParamInterface<MinimumCase> {};

TEST_P(MinimumTimeTest, FinishesUnderTheMinimumStayOnCourse)
{
    const MinimumCase& c = GetParam();
    // The minimum is in milliseconds while impulses are in microseconds, so 20000 here matches an
    // elapsed time of 20000000.
    Half().NonComp.RunData[1].MinimumTime = 20000;
    ShowRun(1);
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(10, 0, 0));
    Run(1).Status = c.statusBefore;
    FinishNow(Tod(10, 0, 0) + c.elapsedMicro);
    EXPECT_EQ(Run(1).Status, c.statusAfter);
    if (c.accepted) {
        EXPECT_EQ(Action(2), QStringLiteral("Finish  to 1"));
        EXPECT_EQ(OnCourseText(), "- - - -");
        EXPECT_EQ(Run(1).MicroFinish, Tod(10, 0, 0) + c.elapsedMicro);
        EXPECT_EQ(session->Finished, QStringList{QStringLiteral("1")});
    } else {
        EXPECT_EQ(Action(2), QString());
        EXPECT_EQ(OnCourseText(), "1 - - -");
        EXPECT_EQ(Log().last(),
                  QStringLiteral("Finish 10:00:19.500000 ignored, elapsed (19.50) less than minimum of 20"));
        // The refused impulse is never offered again.
        session->Tick();
        EXPECT_EQ(Run(1).MicroFinish, 0);
    }
}

// 19.5 s is refused and exactly 20 s is accepted, so the limit itself counts as long enough. An
// accepted finish turns status 0 into 1 but leaves a status of 4 alone.
INSTANTIATE_TEST_SUITE_P(Table, MinimumTimeTest,
                         ::testing::Values(MinimumCase{"Under", 19500000, 0, false, 0},
                                           MinimumCase{"Exactly", 20000000, 0, true, 1},
                                           MinimumCase{"DSQKept", 45000000, 4, true, 4}),
                         [](const ::testing::TestParamInfo<MinimumCase>& info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and hold only characters that GoogleTest accepts there.
                             return std::string(info.param.name);
                         });

// A second start replaces the first one: bib 1 loses its old place in the order and goes behind
// bib 2. The next finish at 10:01:00 therefore belongs to bib 2, and bib 1 gets the one at
// 10:01:30, measured from 10:00:40.
TEST_F(StartFinishTest, ARestartOfABibOnCourseLeavesOneRow)
{
    ShowRun(1);
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(10, 0, 0));
    StartNow(Tod(10, 0, 20));
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(10, 0, 40));
    EXPECT_EQ(OnCourseText(), "2 1 - -");
    EXPECT_EQ(Run(1).MicroStart, Tod(10, 0, 40));
    FinishNow(Tod(10, 1, 0));
    FinishNow(Tod(10, 1, 30));
    EXPECT_EQ(Run(2).MicroFinish, Tod(10, 1, 0));
    EXPECT_EQ(Run(1).MicroFinish, Tod(10, 1, 30));
    EXPECT_EQ(OnCourseText(), "- - - -");
}

// A net time comes on channel 1000 plus the bib and carries the elapsed time, not a time of day.
// It names its competitor, so the order on course does not matter.
TEST_F(StartFinishTest, ANetTimeTakesTheCompetitorOffTheCourse)
{
    ShowRun(1);
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(10, 0, 0));
    StartNow(Tod(10, 0, 30));
    Impulse(1001, 52340000);  // seq 3: bib 1, 52.34 s
    EXPECT_EQ(OnCourseText(), "2 - - -");
    EXPECT_EQ(Run(1).Status, 1);
    // The difference is checked because a net time has no finish time of day of its own; start and
    // finish must still be 52.34 s apart.
    EXPECT_EQ(Run(1).MicroFinish - Run(1).MicroStart, 52340000);
    // The net time is used, yet its queue row gets no action text, unlike an assigned start or
    // finish.
    EXPECT_EQ(Action(3), QString());
    EXPECT_EQ(Log().last(), QStringLiteral("Bib 1    elapsed    52.34 run 1"));
    EXPECT_EQ(AuditLineSource(Run(1), 1).trimmed(), QString::fromLatin1(AuditSourceSingleCourse));
    // With bib 1 gone from the course this finish falls to bib 2, and bib 1's net time must stay
    // as it was.
    FinishNow(Tod(10, 1, 20));
    EXPECT_EQ(Action(4), QStringLiteral("Finish  to 2"));
    EXPECT_EQ(Run(1).MicroFinish - Run(1).MicroStart, 52340000);

    // Bib 99 is not in the field. The net time is logged and dropped, and no competitor is created
    // for it, so the count stays at six.
    Impulse(1099, 50000000);
    EXPECT_EQ(Log().last(), QStringLiteral("Bib 99 net time not assigned (bib not found)"));
    EXPECT_EQ(Half().NumberComps, 6);
    // A net time of -1 means did not finish: bib 3 gets status 2 and goes to the front of the DNF
    // list, though it never started.
    Impulse(1003, -1);
    EXPECT_EQ(Run(3).Status, 2);
    EXPECT_EQ(session->DNFList.front().Bib, QStringLiteral("3"));
    EXPECT_EQ(Log().last(), QStringLiteral("Bib 3    DNF run 1"));
}

// A finish before the start and one at the very same time are both refused, as the elapsed time
// must be above zero. Neither takes bib 1 off the course, so the later finish still finds it.
TEST_F(StartFinishTest, AFinishNotAfterTheStartIsRefusedAndTheCompetitorStaysOnCourse)
{
    ShowRun(1);
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(10, 0, 0));
    FinishNow(Tod(9, 59, 59));
    EXPECT_EQ(Log().last(), QStringLiteral("Finish  9:59:59.000000 not assigned (not after the start)"));
    EXPECT_EQ(Action(2), QString());
    EXPECT_EQ(OnCourseText(), "1 - - -");
    FinishNow(Tod(10, 0, 0));
    EXPECT_EQ(Action(3), QString());
    FinishNow(Tod(10, 0, 51));
    EXPECT_EQ(Action(4), QStringLiteral("Finish  to 1"));
}

// Each click on a block button switches the block on or off. An impulse that comes while blocked
// is logged and lost, not held back until the block is lifted.
TEST_F(StartFinishTest, BlocksRefuseImpulsesUntilTheyAreLifted)
{
    ShowRun(1);
    TypeStartBib(QStringLiteral("1"));
    session->BlockStartButtonClick();
    EXPECT_EQ(session->StartBlockCaption, QStringLiteral("START is BLOCKED - click here to unblock"));
    StartNow(Tod(10, 0, 0));
    EXPECT_EQ(Log().last(), QStringLiteral("Start  10:00:00.000000 not assigned (start blocked)"));
    EXPECT_EQ(OnCourseText(), "- - - -");
    session->BlockStartButtonClick();
    EXPECT_EQ(session->StartBlockCaption, QStringLiteral("block"));
    // The blocked start did not use up the bib: 1 is still waiting and takes this second impulse.
    StartNow(Tod(10, 0, 10));
    EXPECT_EQ(Action(2), QStringLiteral("Start  to 1"));

    session->BlockFinishButtonClick();
    FinishNow(Tod(10, 1, 0));
    EXPECT_EQ(Log().last(), QStringLiteral("Finish 10:01:00.000000 not assigned (finish blocked)"));
    EXPECT_EQ(OnCourseText(), "1 - - -");
    session->BlockFinishButtonClick();
    FinishNow(Tod(10, 1, 5));
    EXPECT_EQ(Action(4), QStringLiteral("Finish  to 1"));
    FinishNow(Tod(10, 1, 9));
    EXPECT_EQ(Log().last(), QStringLiteral("Finish 10:01:09.000000 not assigned (nobody on course)"));
}

// The earlier times of bibs 1 and 2 give the finish something to rank against. In run 1, 49.00 is
// 1.00 behind the best time of 48.00 and ranks second of three.
TEST_F(StartFinishTest, FisLiveGetsEachStartAndNextStartOnce)
{
    fis.active = true;
    SetRunMs(Comp(1), 1, 50000);
    SetRunMs(Comp(2), 1, 48000);
    ShowRun(1);
    TypeStartBib(QStringLiteral("3"));
    StartNow(Tod(10, 0, 0));
    // Typing another bib over the one waiting reports the waiting one as not started, before the
    // new bib is announced.
    TypeStartBib(QStringLiteral("6"));  // 4 waited and did not start
    session->CommitStartBib();          // a pop-up's closing commit: nothing new
    FinishNow(Tod(10, 0, 49));
    EXPECT_EQ(fis.Sent(), (QStringList{QStringLiteral("nextstart 3"), QStringLiteral("start 3"),
                                       QStringLiteral("nextstart 4"), QStringLiteral("dns 4"),
                                       QStringLiteral("nextstart 6"), QStringLiteral("finish 3 49.00 +1.00 2")}));

    // Run 2 sends the total.
    fis.messages.clear();
    // The first session is closed before the fixture shows another run.
    session->Close();
    SetRunMs(Comp(1), 2, 51000);
    SetRunMs(Comp(3), 1, 49000);
    ShowRun(2);
    TypeStartBib(QStringLiteral("2"));
    StartNow(Tod(11, 0, 0));
    FinishNow(Tod(11, 0, 50));
    // Bib 2 totals 48 + 50 = 98 s, sent as 1:38.00. Bib 1's total is 50 + 51 = 101 s, which gives
    // -3.00 and rank 1. Bib 3 has no second run and so no total to compare.
    EXPECT_EQ(fis.Sent(), (QStringList{QStringLiteral("nextstart 2"), QStringLiteral("start 2"),
                                       QStringLiteral("nextstart 3"), QStringLiteral("finish 2 1:38.00 -3.00 1")}));
}

TEST_F(StartFinishTest, TheWorldCupOptionSendsOnlyTheCombinedResultInRunTwo)
{
    SetRunMs(Comp(1), 1, 50000);
    SetRunMs(Comp(2), 1, 48000);
    ShowRun(2);
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(11, 0, 0));
    FinishNow(Tod(11, 0, 51));
    // Without the option a finish in run 2 sends two results: the run itself as course 2, then the
    // total of both runs, 50 + 51 = 101 s, as course 3.
    EXPECT_EQ(outputs.With(QStringLiteral("board")),
              (QStringList{QStringLiteral("board 1 bib 1 place 1 ms 51000 course 2"),
                           QStringLiteral("board 1 bib 1 place 1 ms 101000 course 3")}));

    outputs.calls.clear();
    WorkingTimingData().SBWorldCupFormat = true;
    Defaults().TimingData.SBWorldCupFormat = true;
    outputs.boards = 2;
    StartNow(Tod(11, 1, 0));  // 2, whose first run was 48 s
    // The count begins 48 s before the clock's present time, so the running time on board 1
    // already includes the first run.
    EXPECT_EQ(outputs.With(QStringLiteral("count")),
              QStringList{QStringLiteral("count 1 bib 2 from %1 course 2").arg(clock.Ms - 48000)});
    FinishNow(Tod(11, 1, 50));
    // Only the total goes out, to the second board: 48 + 50 = 98 s, which beats bib 1's 101 s.
    EXPECT_EQ(outputs.With(QStringLiteral("board")),
              QStringList{QStringLiteral("board 2 bib 2 place 1 ms 98000 course 3")});
}

TEST_F(StartFinishTest, TheSpeedTrapsSeeOnlyAssignedStartsOnTheirOwnInput)
{
    WorkingTimingData().STStart[1] = 5;
    WorkingTimingData().STEnd[1] = 6;
    ShowRun(1);
    TypeStartBib(QStringLiteral("1"));
    session->BlockStartButtonClick();
    // Channel 1 makes this a start and input 5 is also where trap 1 begins. The block must keep it
    // from the trap as well, so the speed grid stays empty.
    Impulse(1, Tod(10, 0, 0), 5);
    EXPECT_EQ(TimingQueue().SpeedGrid().EventCount(), 0);
    session->BlockStartButtonClick();
    Impulse(1, Tod(10, 0, 1), 5);
    Impulse(2, Tod(10, 0, 1, 500), 6);
    EXPECT_EQ(TimingQueue().SpeedGrid().EventCount(), 2);
    // The start opened bib 1's trap; the finish, on the trap's end input,
    // closed it for the finisher.
    EXPECT_EQ(Run(1).MicroStartOfSpeed[1], Tod(10, 0, 1));
    EXPECT_EQ(Run(1).MicroEndOfSpeed[1], Tod(10, 0, 1, 500));
}

// Committing the same bib again sends no second event. When bib 2 starts, bib 3 moves up first, so
// its StartGate event goes out ahead of bib 2's Start.
TEST_F(StartFinishTest, StartGateEventsGoOutWhenTheBibAtTheStartChanges)
{
    outputs.video = true;
    ShowRun(1);
    TypeStartBib(QStringLiteral("2"));
    session->CommitStartBib();
    StartNow(Tod(10, 0, 0));
    EXPECT_EQ(outputs.With(QStringLiteral("event")),
              (QStringList{QStringLiteral("event 2 1 StartGate"), QStringLiteral("event 3 1 StartGate"),
                           QStringLiteral("event 2 1 Start")}));
}

// The question is answered yes here, so the new competitor is added after the six in the field and
// waits at the start.
TEST_F(StartFinishTest, TypingAnUnknownBibCreatesItOnlyWhenTheOperatorSaysSo)
{
    ShowRun(1);
    ExpectPrompt(true);
    TypeStartBib(QStringLiteral("77"));
    EXPECT_EQ(session->StartBibKeep, QStringLiteral("77"));
    EXPECT_EQ(Half().NumberComps, 7);
    EXPECT_EQ(Comp(7).Bib, QStringLiteral("77"));
}

// Showing the run without a timer set puts the session in practice mode, and finishes by impulse
// are then marked as practice in the audit line.
TEST_F(StartFinishTest, PracticeFinishesCarryThePracticeSource)
{
    ShowRun(1, false);
    EXPECT_TRUE(session->PracticeMode);
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(10, 0, 0));
    FinishNow(Tod(10, 0, 50));
    EXPECT_EQ(AuditLineSource(Run(1), 1).trimmed(), QString::fromLatin1(AuditSourcePracticeSingleCourse));
    // A net time is the timer's own: electronic.
    Impulse(1002, 49000000);
    EXPECT_EQ(AuditLineSource(Run(2), 1).trimmed(), QString::fromLatin1(AuditSourceSingleCourse));
}

// A single-course screen whose race has three runs, where the fixture's default is two.
class SingleCourseRunThreeTest : public SessionTest {
protected:
    SingleCourseRunThreeTest() : SessionTest(ScreenKind::SingleCourse, 3) {}
};

// The printer gets the total of all runs; the board, as in run 2, the run and
// then runs 1 and 2 together with the rank of the total.
TEST_F(SingleCourseRunThreeTest, PrintsEveryRunAndSendsTheRunThenRunsOneAndTwo)
{
    H().ParaEvent = true;
    outputs.printer = true;
    SetRunMs(Comp(1), 1, 50000);
    SetRunMs(Comp(1), 2, 51000);
    ShowRun(3);
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(12, 0, 0));
    FinishNow(Tod(12, 0, 52));
    // The printed total covers all three runs: 50 + 51 + 52 = 153 s, or 2:33.00.
    EXPECT_EQ(
        outputs.With(QStringLiteral("print")),
        (QStringList{QStringLiteral("print 1  Name 1             T1"), QStringLiteral("print    1st Run   50.00 (1)"),
                     QStringLiteral("print    2nd Run   51.00 (1)"), QStringLiteral("print    3rd Run   52.00 (1)"),
                     QStringLiteral("print   Combined 2:33.00 (1)"), QStringLiteral("print ")}));
    // The second line is 50 + 51 = 101 s, so the 52 s just run is not part of it although it is
    // sent with this finish.
    EXPECT_EQ(outputs.With(QStringLiteral("board")),
              (QStringList{QStringLiteral("board 1 bib 1 place 1 ms 52000 course 3"),
                           QStringLiteral("board 1 bib 1 place 1 ms 101000 course 3")}));
}

// One text typed for the minimum time; stored is the value the call returns.
struct MinimumTextCase {
    const char* text;
    bool stored;
    int32_t minimum;  // the run's minimum afterwards (it starts at 7000)
    bool warned;
};

class MinimumTextTest : public SessionTest, public ::testing::WithParamInterface<MinimumTextCase> {};

TEST_P(MinimumTextTest, ReadsZeroSecondsOrMinutesAndSecondsOnly)
{
    const MinimumTextCase& c = GetParam();
    // A starting value other than zero shows that a refused text leaves the minimum as it was, and
    // sets it apart from "0", which clears it.
    Half().NonComp.RunData[1].MinimumTime = 7000;
    ShowRun(1);
    if (c.warned)
        ExpectWarning();
    EXPECT_EQ(session->SetMinimumTimeText(QString::fromLatin1(c.text)), c.stored);
    EXPECT_EQ(Half().NonComp.RunData[1].MinimumTime, c.minimum);
}

// Blanks around the number are ignored, and 1:30 becomes 90 s, stored as 90000 ms. An empty text,
// a fraction or missing seconds bring a warning. The last text is all digits but far too large; it
// is refused without a warning.
INSTANTIATE_TEST_SUITE_P(
    Table, MinimumTextTest,
    ::testing::Values(MinimumTextCase{"0", true, 0, false}, MinimumTextCase{" 20 ", true, 20000, false},
                      MinimumTextCase{"1:30", true, 90000, false}, MinimumTextCase{"", false, 7000, true},
                      MinimumTextCase{"abc", false, 7000, true}, MinimumTextCase{"19.5", false, 7000, true},
                      MinimumTextCase{"1:", false, 7000, true}, MinimumTextCase{"99999999999", false, 7000, false}));

TEST_F(StartFinishTest, MinimumAndIntervalLabelsFollowTheSettings)
{
    Half().NonComp.RunData[1].IntervalMinTime[2] = 9;
    ShowRun(1);
    EXPECT_EQ(session->MinimumTimeText, QStringLiteral("Minimum Time: none"));
    session->SetMinimumTimeText(QStringLiteral("1:30"));
    EXPECT_EQ(session->MinimumTimeText, QStringLiteral("Minimum Time:  1:30"));
    EXPECT_TRUE(ErrorLogText().isEmpty());
    session->SetMinimumTimeText(QStringLiteral("99999999999"));
    // The number that is too large goes to the error log instead of a warning; the log was empty
    // just before.
    EXPECT_FALSE(ErrorLogText().isEmpty());

    // Fifteen texts in a fixed order: the first ones are the intermediates' minimum seconds, and
    // positions 7 and 8, counted from 0, are trap 1's lowest and highest speed. The loop writes
    // each position's own number as its text, so a value read from the wrong place shows at once.
    QStringList texts{QStringLiteral("15"), QStringLiteral("x"), QString()};
    for (int i = 3; i < 15; ++i)
        texts << QString::number(i);
    session->SetIntervalMinTimes(texts);
    EXPECT_EQ(Half().NonComp.RunData[1].IntervalMinTime[1], 15);
    // The text "x" is not a number, so intermediate 2 keeps its 9; the empty text after it leaves
    // intermediate 3 at 0.
    EXPECT_EQ(Half().NonComp.RunData[1].IntervalMinTime[2], 9);
    EXPECT_EQ(Half().NonComp.RunData[1].IntervalMinTime[3], 0);
    EXPECT_EQ(H().STData.STMinSpeed[1], 7);
    EXPECT_EQ(H().STData.STMaxSpeed[1], 8);
    // The labels list just the two intermediates and the one speed trap the fixture has, not all
    // the texts passed in.
    EXPECT_EQ(session->IntervalMinTimesText1, QStringLiteral("Int: 15,9"));
    EXPECT_EQ(session->IntervalMinTimesText2, QStringLiteral("Spd: 7-8"));
}

}  // namespace
