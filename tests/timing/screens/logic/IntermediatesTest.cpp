// Intermediate, hand-timing and System B impulses on a session fed by the
// real queue.

#include <gtest/gtest.h>

#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TimeTexts.h"
#include "scoring/LiveResultQueue.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "tests/timing/screens/logic/SessionFixture.h"
#include "timing/devices/input/TimingQueue.h"

namespace {

// Sends intermediate and backup impulses through the timing queue into a shown run and checks
// which competitor gets each one. StartNow and FinishNow build the situation, Impulse sends the
// channel under test, and the outcome is read from the run record, the queue row's action and the
// end of the log. Channels 3 and 4 carry intermediates 1 and 2, channels 9 and 10 the hand-timing
// start and finish, 11 and 12 those of System B. Intermediates go by starting order and a minimum
// time, backups by closeness to the latest start or finish.
class IntermediatesTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        ShowRun(1);
        TypeStartBib(QStringLiteral("1"));
    }
    // Uses the same width as the log lines, so expected lines can be put together from text and
    // time.
    static QString T(int64_t micro) { return FormatMicroseconds(micro, 15); }
};

TEST_F(IntermediatesTest, TheEarliestStarterWithoutItPastTheMinimumTakesAnIntermediate)
{
    struct Pulse {
        int64_t at;          // after 10:00:00, microseconds
        const char* action;  // the queue row's action
        int bib;             // who holds it, 0 nobody
    };
    struct Case {
        const char* name;
        int minimum;              // seconds, intermediate 1
        std::vector<int> starts;  // seconds after 10:00 of bibs 1, 2, ...
        std::vector<Pulse> impulses;
    };
    // The minimum is strict: with 20 s, an intermediate at 15 s or at exactly 20 s is refused and
    // one at 20.001 s is taken. In the last case both impulses come at 26 s. Bib 1 has run 26 s
    // and takes the first; bib 2, started at 5 s, has run 21 s and takes the second because bib 1
    // already holds one.
    const std::vector<Case> cases = {
        {"rows 7 then 5", 0, {0, 10}, {{30000000, "Int 1 to bib 1", 1}, {40000000, "Int 1 to bib 2", 2}}},
        {"under the minimum", 20, {0}, {{15000000, "Int 1 not used", 0}}},
        {"exactly the minimum", 20, {0}, {{20000000, "Int 1 not used", 0}, {20001000, "Int 1 to bib 1", 1}}},
        {"the later starter is past it",
         20,
         {0, 5},
         {{26000000, "Int 1 to bib 1", 1}, {26000000, "Int 1 to bib 2", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls these once per test, not per table row, so each row rebuilds the
        // fixture by hand and begins with no runs and bib 1 at the start.
        TearDown();
        SetUp();
        // Set after SetUp, so that the rebuilt fixture carries this row's minimum before anyone
        // starts.
        Half().NonComp.RunData[1].IntervalMinTime[1] = c.minimum;
        for (int s : c.starts)
            StartNow(Tod(10, 0, s));
        for (const Pulse& i : c.impulses) {
            Impulse(3, Tod(10, 0, 0) + i.at);
            EXPECT_EQ(Action(TimingQueue().TimeSequence()), QString::fromUtf8(i.action));
            if (i.bib != 0)
                EXPECT_EQ(Run(i.bib).MicroInterval[1], Tod(10, 0, 0) + i.at);
            else
                EXPECT_EQ(Log().last(), QStringLiteral("Intermediate 1 at ") + T(Tod(10, 0, 0) + i.at) +
                                            QStringLiteral(" not assigned"));
        }
    }
}

TEST_F(IntermediatesTest, AnAssignedIntermediateIsLoggedStampedAndPublished)
{
    Half().NonComp.RTData.RTRaceID = 3;
    fis.active = true;
    StartNow(Tod(10, 0, 0));
    // The stamp and queue count are taken after the start, and the messages are cleared there too,
    // so what is checked below comes from the intermediate alone.
    const int64_t stamp = Comp(1).ChangeStamp;
    const int live = LiveResultQueueCount();
    fis.messages.clear();

    Impulse(4, Tod(10, 0, 31, 250000));  // intermediate 2
    const QStringList log = Log();
    ASSERT_GE(log.size(), 2);
    // Two lines are written, first the time of day and then the split, so the assignment is the
    // last but one.
    EXPECT_EQ(log[log.size() - 2],
              QStringLiteral("Bib 1    intermediate 2 ") + T(Tod(10, 0, 31, 250000)) + QStringLiteral(" run 1"));
    EXPECT_EQ(log.last(), QStringLiteral("Bib 1    split 2 ") + RunResultText(Comp(1), 12));
    EXPECT_GT(Comp(1).ChangeStamp, stamp);
    ASSERT_EQ(LiveResultQueueCount(), live + 1);
    // The count before the impulse is also the index of the entry it added.
    EXPECT_EQ(LiveResultQueue()[live].RTToSend, QStringLiteral("I1"));
    // The message carries elapsed time, not time of day: 10:00:31.25 less the 10:00:00 start is
    // 31,250 ms.
    EXPECT_EQ(fis.Sent(), QStringList{QStringLiteral("int 2 1 ") + FormatMilliseconds(31250, 10).trimmed()});
}

TEST_F(IntermediatesTest, AMissedIntermediateShiftsTheNextOnesUntilItIsMarked)
{
    StartNow(Tod(10, 0, 0));     // bib 1 misses intermediate 1
    StartNow(Tod(10, 0, 20));    // bib 2
    Impulse(3, Tod(10, 0, 45));  // bib 2's impulse
    // An impulse does not say who crossed the beam. It goes to the earliest starter without this
    // intermediate, so bib 1 receives bib 2's time.
    EXPECT_EQ(Run(1).MicroInterval[1], Tod(10, 0, 45));
    EXPECT_EQ(Run(2).MicroInterval[1], 0);

    // Marked missed, bib 1 no longer takes bib 2's impulses.
    session->IntervalPopUpAction(QStringLiteral("1"), 2, 1);
    // The mark overwrites the wrong time with -1. As that is not 0, bib 1 no longer counts as
    // waiting for this intermediate.
    EXPECT_EQ(Run(1).MicroInterval[1], -1);
    Impulse(3, Tod(10, 0, 46));
    EXPECT_EQ(Run(2).MicroInterval[1], Tod(10, 0, 46));
}

TEST_F(IntermediatesTest, BackupImpulsesGoToTheRunTheyAreCloseTo)
{
    struct Case {
        int channel;
        int64_t after;  // after the latest start (starts) or finish (finishes)
        int bib;        // who gets it; 0 nobody
        const char* line;
    };
    // Bib 1 finished at 10:01:00, bib 2 started at 10:00:30 and is on
    // course, bib 3 waits at the start.
    const Case cases[] = {
        {9, 1500000, 2, "Bib 2    Hand Timing Start assigned "},
        {9, -1500000, 2, "Bib 2    Hand Timing Start assigned "},
        {9, 3000000, 3, "Bib 3    Hand Timing Start assigned "},
        {9, 2000000, 3, "Bib 3    Hand Timing Start assigned "},  // the window is strictly below 2 s
        {11, 1000000, 2, "Bib 2    System B Start assigned "},
        {10, 500000, 1, "Bib 1    Hand Timing Finish assigned "},
        {10, 5000000, 2, "Bib 2    Hand Timing Finish assigned "},
        {12, -1900000, 1, "Bib 1    System B Finish assigned "},
    };
    // Starts are measured from bib 2's at 10:00:30: 1.5 s before or after belongs to bib 2, while
    // 2 s or more after belongs to bib 3 at the gate. Finishes are measured from bib 1's at
    // 10:01:00: 0.5 s after or 1.9 s before belongs to bib 1, and 5 s after goes to bib 2, still
    // on course.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " +" << c.after);
        TearDown();
        SetUp();
        StartNow(Tod(10, 0, 0));
        StartNow(Tod(10, 0, 30));
        FinishNow(Tod(10, 1, 0));
        const bool finish = c.channel == 10 || c.channel == 12;
        // The offset counts from the finish for channels 10 and 12 and from the latest start for
        // the others; channel 12 with -1.9 s gives 10:00:58.1.
        const int64_t at = (finish ? Tod(10, 1, 0) : Tod(10, 0, 30)) + c.after;
        Impulse(c.channel, at);
        const TimeType& run = Run(c.bib);
        // Hand timing is kept in the Alt1 fields and System B in the Alt2 fields, apart from the
        // main start and finish.
        const int64_t stored = c.channel == 9    ? run.Alt1Start
                               : c.channel == 10 ? run.Alt1Fini
                               : c.channel == 11 ? run.Alt2Start
                                                 : run.Alt2Fini;
        EXPECT_EQ(stored, at);
        EXPECT_TRUE(Log().last().startsWith(QString::fromUtf8(c.line))) << Log().last().toStdString();
        EXPECT_EQ(Action(TimingQueue().TimeSequence()), QString());  // logged only
    }
}

TEST_F(IntermediatesTest, ASecondBackupImpulseIsRefusedAndNobodyLeftIsLogged)
{
    StartNow(Tod(10, 0, 0));
    FinishNow(Tod(10, 1, 0));
    Impulse(10, Tod(10, 1, 0, 300000));
    Impulse(10, Tod(10, 1, 0, 600000));
    // Both impulses are close to bib 1's finish, but the first one holds the field. The later one
    // is logged with the bib and dropped, not passed on.
    EXPECT_EQ(Run(1).Alt1Fini, Tod(10, 1, 0, 300000));
    EXPECT_EQ(Log().last(), QStringLiteral("Bib 1    Hand Timing Finish not assigned ") + T(Tod(10, 1, 0, 600000)));

    Impulse(12, Tod(10, 5, 0));  // far from the finish, nobody on course
    EXPECT_EQ(Log().last(), QStringLiteral("System B Finish ") + T(Tod(10, 5, 0)) + QStringLiteral(" not assigned"));
}

class ParaThirdRunTest : public SessionTest {
protected:
    ParaThirdRunTest() : SessionTest(ScreenKind::SingleCourse, 3) {}
};

TEST_F(ParaThirdRunTest, TheThirdRunSendsItsCumulativeIntermediate)
{
    // The event type and both earlier runs are in place before run 3 is shown, since the
    // cumulative time is built from them.
    H().ParaEvent = true;
    SetRunMs(Comp(1), 1, 50000);
    SetRunMs(Comp(1), 2, 52000);
    fis.active = true;
    ShowRun(3);
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(11, 0, 0));
    fis.messages.clear();
    Impulse(3, Tod(11, 0, 20));
    const int code = IntermediateCode(3, 1);
    // Pins the code first, so a change in the numbering fails here and not as a puzzling time
    // below.
    ASSERT_EQ(code, 401);
    // The earlier runs count in full: 50 s and 52 s plus 20 s on course make 122 s, and this sum
    // is also what is sent live.
    EXPECT_EQ(GetRunTime(Comp(1), code), 50000 + 52000 + 20000);
    EXPECT_EQ(fis.Sent(), QStringList{QStringLiteral("int 1 1 ") + FormatMilliseconds(122000, 10).trimmed()});
    // The log's split is the run's own.
    EXPECT_EQ(Log().last(), QStringLiteral("Bib 1    split 1 ") + RunResultText(Comp(1), 31));
}

}  // namespace
