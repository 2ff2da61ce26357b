// The speed traps on the alpine timing screens: who gets a trap's start and
// end impulse, the speed's limits, and what a speed that stands sends out.
#include <gtest/gtest.h>

#include "core/ErrorLog.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "scoring/LiveResultQueue.h"
#include "tests/timing/screens/logic/SessionFixture.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

// The outputs with the CODI's settings and its speed display.
class TrapOutputs : public RecordingOutputs {
public:
    CodiTimingSettings codi;
    CodiTimingSettings CodiSettings() const override { return codi; }
    void CodiShowSpeed(const QString& speed) override { calls << QStringLiteral("codi speed ") + speed; }
};

// FIS Live with its speed messages: "speed <bib> <trap> <speed> <rank>".
class TrapFisLive : public RecordingFisLive {
public:
    void Speed(const QString& bib, const QString& trap, const QString& speed, const QString& rank, bool,
               int64_t) override
    {
        messages << QStringLiteral("speed ") + bib + QLatin1Char(' ') + trap + QLatin1Char(' ') + speed +
                        QLatin1Char(' ') + rank;
    }
};

// The live-results entries queued, as slot + text ("1I1").
QStringList LiveEntries()
{
    QStringList live;
    for (int i = LiveResultQueueOut(); i != LiveResultQueueCount(); i = i % LiveResultQueueSize + 1)
        live << QString::number(LiveResultQueue()[i].RTWho) + LiveResultQueue()[i].RTToSend;
    return live;
}

// Trap 1 (100 ft, mph) starts on input 5 and ends on input 6, neither an
// intermediate; the race is registered with the live results, FIS Live is
// on, the Dak box shows and the CODI follows bib 1, freezing on trap 1.
template <typename Base>
class TrapFixture : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        TimingDataType& data = WorkingTimingData();
        data.STStart[1] = 5;
        data.STEnd[1] = 6;
        data.TimerMapping[1][5] = 0;
        data.TimerMapping[1][6] = 0;
        this->Half().NonComp.RTData.RTRaceID = 12;
        SetTimingOutputs(&out);
        SetFisLive(&fisLive);
        fisLive.active = true;
        out.codi.FreezeSpeed = 1;
    }
    // Bibs 1 and 2 start 10 s apart in the run (bib 1 at 10:00:00).
    void StartTwo(int run = 1)
    {
        this->ShowRun(run);
        this->session->DakBoxVisible = true;
        this->session->BibToCodi = QStringLiteral("1");
        this->TypeStartBib(QStringLiteral("1"));
        this->StartNow(Base::Tod(10, 0, 0));
        this->StartNow(Base::Tod(10, 0, 10));
        live0 = LiveEntries().size();
        this->logStart = TimingLogCount();
    }
    // A trap impulse from the timer, through the timing hub.
    static void Cell(int input, int64_t micro) { TimingQueue().AddTime(0, 0, micro, input); }
    QStringList NewLive() const { return LiveEntries().mid(live0); }

    TrapOutputs out;
    TrapFisLive fisLive;
    qsizetype live0 = 0;
};

class SpeedTrapsTest : public TrapFixture<SessionTest> {};
class ThreeRunSpeedTrapsTest : public TrapFixture<ThreeRunSessionTest> {};

TEST_F(SpeedTrapsTest, TheEarliestStarterWithoutATrapStartGetsIt)
{
    StartTwo();
    session->CodiToBeatDisplayed = true;
    session->CodiIntToBeatDisplayed = true;
    clock.Ms += 5000;
    Cell(5, Tod(10, 0, 20));
    Cell(6, Tod(10, 0, 21, 708800));  // 1.7088 s over 100 ft
    // Bib 1 is through: the next start belongs to the later starter.
    Cell(5, Tod(10, 0, 30));
    Cell(6, Tod(10, 0, 31));
    Cell(6, Tod(10, 0, 40));  // nobody has a start without an end
    EXPECT_EQ(Log(), (QStringList{
                         QStringLiteral("Bib 1    start of speed trap 1 10:00:20.000000 run 1"),
                         QStringLiteral("Bib 1    end  of speed trap 1 10:00:21.708800 run 1"),
                         QStringLiteral("Bib 1    speed 1 =  39.90 mph"),
                         QStringLiteral("Bib 2    start of speed trap 1 10:00:30.000000 run 1"),
                         QStringLiteral("Bib 2    end  of speed trap 1 10:00:31.000000 run 1"),
                         QStringLiteral("Bib 2    speed 1 =  68.18 mph"),
                         QStringLiteral("End of speed trap 1 at 10:00:40.000000 not assigned"),
                     }));
    EXPECT_EQ(Run(1).MicroStartOfSpeed[1], Tod(10, 0, 20));
    EXPECT_EQ(Run(2).MicroEndOfSpeed[1], Tod(10, 0, 31));
    EXPECT_EQ(NewLive(), (QStringList{QStringLiteral("1I1"), QStringLiteral("2I1")}));
    // The CODI follows bib 1 only, and stays on its speed for the freeze time.
    EXPECT_EQ(out.With(QStringLiteral("codi speed")), QStringList{QStringLiteral("codi speed  39.90 mph")});
    EXPECT_FALSE(session->CodiToBeatDisplayed);
    EXPECT_FALSE(session->CodiIntToBeatDisplayed);
    EXPECT_EQ(session->CodiIntFreezeTime, clock.Ms);
    EXPECT_EQ(fisLive.Sent().filter(QStringLiteral("speed")),
              (QStringList{QStringLiteral("speed 1 1 39.90 1"), QStringLiteral("speed 2 1 68.18 1")}));
}

TEST_F(SpeedTrapsTest, AStartTooSoonForTheLinkedIntermediateGoesOn)
{
    // Trap 1 starts on input 4, which is also intermediate 2 (30 s minimum).
    WorkingTimingData().STStart[1] = 4;
    WorkingTimingData().TimerMapping[1][4] = 4;
    Half().NonComp.RunData[1].IntervalMinTime[2] = 30;
    StartTwo();
    EXPECT_EQ(session->SpeedTrapIntermediate(1), 2);
    // Bib 2's start was corrected to 9:59:00.
    Run(2).MicroStart = Tod(9, 59, 0);
    Cell(4, Tod(10, 0, 25));  // bib 1 is 25 s out: too soon; bib 2 is not
    Cell(4, Tod(10, 0, 30));  // exactly the minimum is still too soon
    Cell(4, Tod(10, 0, 30, 1000));
    EXPECT_EQ(Log(), (QStringList{
                         QStringLiteral("Bib 2    start of speed trap 1 10:00:25.000000 run 1"),
                         QStringLiteral("Start of speed trap 1 at 10:00:30.000000 not assigned"),
                         QStringLiteral("Bib 1    start of speed trap 1 10:00:30.001000 run 1"),
                     }));
}

TEST_F(SpeedTrapsTest, ASpeedOutsideTheLimitsLosesItsEndOnly)
{
    struct Case {
        int minSpeed, maxSpeed;
        int64_t exitMicro;  // after the entry at 10:00:20
        const char* removed;
    };
    const Case cases[] = {
        {0, 0, 1000000, nullptr},
        {40, 0, 1708800, "Bib 1    end of speed removed, speed below min (40)"},
        {0, 60, 1000000, "Bib 1    end of speed removed, speed above max (60)"},
        {40, 60, 1500000, nullptr},
    };
    StartTwo();
    STDataType& st = Half().NonComp.Header.STData;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minSpeed << "-" << c.maxSpeed);
        st.STMinSpeed[1] = c.minSpeed;
        st.STMaxSpeed[1] = c.maxSpeed;
        Run(1).MicroStartOfSpeed[1] = 0;
        Run(1).MicroEndOfSpeed[1] = 0;
        out.calls.clear();
        fisLive.messages.clear();
        live0 = LiveEntries().size();
        logStart = TimingLogCount();
        const int64_t stamp = Comp(1).ChangeStamp;

        session->SpeedTrapStartReceived(1, Tod(10, 0, 20));
        const int64_t afterStart = Comp(1).ChangeStamp;
        session->SpeedTrapEndReceived(1, Tod(10, 0, 20) + c.exitMicro);
        EXPECT_GT(afterStart, stamp);
        EXPECT_EQ(Run(1).MicroStartOfSpeed[1], Tod(10, 0, 20));
        if (c.removed) {
            EXPECT_EQ(Log().last(), QString::fromLatin1(c.removed));
            EXPECT_EQ(Run(1).MicroEndOfSpeed[1], 0);
            EXPECT_EQ(Comp(1).ChangeStamp, afterStart);
            EXPECT_TRUE(NewLive().isEmpty());
            EXPECT_TRUE(out.With(QStringLiteral("codi")).isEmpty());
            EXPECT_TRUE(fisLive.Sent().isEmpty());
        } else {
            EXPECT_EQ(Log().size(), 3);
            EXPECT_EQ(Run(1).MicroEndOfSpeed[1], Tod(10, 0, 20) + c.exitMicro);
            EXPECT_GT(Comp(1).ChangeStamp, afterStart);
            EXPECT_EQ(NewLive(), QStringList{QStringLiteral("1I1")});
            EXPECT_EQ(out.With(QStringLiteral("codi speed")).size(), 1);
            EXPECT_EQ(fisLive.Sent().size(), 1);
        }
    }
}

TEST_F(SpeedTrapsTest, ARemovedEndIsCompletedByTheNextEnd)
{
    Half().NonComp.Header.STData.STMinSpeed[1] = 40;
    StartTwo();
    Cell(5, Tod(10, 0, 20));
    Cell(6, Tod(10, 0, 21, 708800));  // 39.90: removed
    Cell(5, Tod(10, 0, 21));          // bib 2's start
    Cell(6, Tod(10, 0, 21, 500000));  // bib 2's end, taken by bib 1
    EXPECT_EQ(Run(1).MicroEndOfSpeed[1], Tod(10, 0, 21, 500000));
    EXPECT_EQ(Run(2).MicroStartOfSpeed[1], Tod(10, 0, 21));
    EXPECT_EQ(Run(2).MicroEndOfSpeed[1], 0);
    EXPECT_EQ(Log().mid(5), (QStringList{QStringLiteral("Bib 1    end  of speed trap 1 10:00:21.500000 run 1"),
                                         QStringLiteral("Bib 1    speed 1 =  45.45 mph")}));
}

TEST_F(SpeedTrapsTest, AMissedStartCountsAsAStart)
{
    StartTwo();
    Run(1).MicroStartOfSpeed[1] = -1;  // marked missed from the pop-up
    Cell(5, Tod(10, 0, 20));
    Cell(6, Tod(10, 0, 21));
    EXPECT_EQ(Run(2).MicroStartOfSpeed[1], Tod(10, 0, 20));
    EXPECT_EQ(Run(1).MicroEndOfSpeed[1], Tod(10, 0, 21));
    EXPECT_EQ(Log().last(), QStringLiteral("Bib 1    speed 1 =     ? "));
    // No speed: nothing for FIS Live.
    EXPECT_TRUE(fisLive.Sent().filter(QStringLiteral("speed")).isEmpty());
}

TEST_F(SpeedTrapsTest, AnAssignedStartReachesTheTrapOnItsOwnInput)
{
    // Input 3 is the start; input 1 is not used.
    TimingDataType& data = WorkingTimingData();
    data.TimerMapping[1][1] = 0;
    data.TimerMapping[1][3] = 1;
    data.STStart[1] = 3;
    ShowRun(1);
    TypeStartBib(QStringLiteral("1"));
    Impulse(1, Tod(10, 0, 0), 3);
    EXPECT_EQ(Run(1).MicroStartOfSpeed[1], Tod(10, 0, 0));
}

TEST_F(SpeedTrapsTest, AForerunnerGetsItsTimesAndLogLinesOnly)
{
    ShowRun(1);  // FA waits at the start
    StartNow(Tod(10, 0, 0));
    live0 = LiveEntries().size();
    logStart = TimingLogCount();
    Cell(5, Tod(10, 0, 20));
    Cell(6, Tod(10, 0, 21));
    int slot = 0;
    ASSERT_TRUE(session->FindSlot(QStringLiteral("FA"), slot));
    EXPECT_EQ(Half().Comps[slot].Time[1].MicroEndOfSpeed[1], Tod(10, 0, 21));
    EXPECT_EQ(Log().size(), 3);
    EXPECT_EQ(Log().first(), QStringLiteral("Bib FA   start of speed trap 1 10:00:20.000000 run 1"));
    EXPECT_TRUE(NewLive().isEmpty());
    EXPECT_TRUE(fisLive.Sent().filter(QStringLiteral("speed")).isEmpty());
}

TEST_F(SpeedTrapsTest, FisLiveHearsSpeedsOfTheFirstRunOnly)
{
    StartTwo(2);
    Cell(5, Tod(10, 0, 20));
    Cell(6, Tod(10, 0, 21));
    EXPECT_EQ(Run(1, 2).MicroEndOfSpeed[1], Tod(10, 0, 21));
    EXPECT_EQ(NewLive(), QStringList{QStringLiteral("1I2")});
    EXPECT_TRUE(fisLive.Sent().filter(QStringLiteral("speed")).isEmpty());
}

TEST_F(ThreeRunSpeedTrapsTest, FisLiveHearsSpeedsOfEveryRunItAccepts)
{
    StartTwo(2);
    Cell(5, Tod(10, 0, 20));
    Cell(6, Tod(10, 0, 21));
    EXPECT_EQ(fisLive.Sent().filter(QStringLiteral("speed")), QStringList{QStringLiteral("speed 1 1 68.18 1")});
    fisLive.active = false;
    Cell(5, Tod(10, 0, 30));
    Cell(6, Tod(10, 0, 31));
    EXPECT_EQ(Run(2, 2).MicroEndOfSpeed[1], Tod(10, 0, 31));
    EXPECT_EQ(fisLive.Sent().filter(QStringLiteral("speed")).size(), 1);
}

}  // namespace
