/*
 * Sends impulses from a simulator whose clock, random digits and link are replaced by test values,
 * and checks the text line it makes and what becomes of it. A line travels through the port
 * controller's simulator link, is added to the raw data and ends as a row of the timing queue,
 * where TimeAvailable reads it back. The fixture maps inputs 1 to 16 onto themselves, so the input
 * sent is the channel read. The port controller must exist before an impulse is sent, because the
 * link lambda dereferences it.
 */
#include <gtest/gtest.h>

#include "core/RaceLogs.h"
#include "tests/support/GlobalsFixture.h"
#include "timing/devices/input/TimerLineParser.h"
#include "timing/devices/input/TimerPorts.h"
#include "timing/devices/input/TimerSimulator.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

class TimerSimulatorTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // A TAG Heuer PTB 605 with its own (identity) mapping.
        WorkingTimingData().TimerIndex = 2;
        for (int n = 1; n <= 16; ++n) {
            WorkingTimingData().TimerMapping[1][n] = static_cast<int8_t>(n);
            WorkingTimingData().TimerMapping[2][n] = 0;
        }
        ports = std::make_unique<TimerPortController>(WorkingTimingData());
        // The lambdas read the members when they are called, so a test changes the next impulse
        // just by assigning now or random.
        sim.Clock = [this] { return now; };
        sim.Random = [this] { return random; };
        sim.Link = [this] { return &ports->SimulatorLink; };
    }
    void TearDown() override
    {
        // Destroyed before the base class takes the globals down, since the controller was built
        // on WorkingTimingData().
        ports.reset();
        GlobalsTest::TearDown();
    }
    QString Raw() const { return ports->RawDataText.Text(); }

    std::unique_ptr<TimerPortController> ports;
    TimerSimulator sim;
    QTime now = QTime(10, 20, 30, 456);
    int random = 7;
};

TEST_F(TimerSimulatorTest, LineIsTheTagHeuerTimeLine)
{
    EXPECT_EQ(SimulatedTimeText(QTime(10, 20, 30, 456), 7), QStringLiteral("10:20:30.456007"));
    EXPECT_EQ(SimulatedTimeText(QTime(0, 0, 0, 5), 998), QStringLiteral("00:00:00.005998"));
    EXPECT_EQ(sim.SimulatedTimeText(), QStringLiteral("10:20:30.456007"));
    const QString line = SimulatedImpulseLine(3, QStringLiteral("10:20:30.456007"));
    EXPECT_EQ(line, QStringLiteral("T     00000 03 10:20:30.456007\r"));
    // 15 characters up to the blank after the input number, 15 for the time and 1 for the CR.
    EXPECT_EQ(line.size(), 31);
}

TEST_F(TimerSimulatorTest, AnImpulseBecomesAQueueRowThroughTheParser)
{
    sim.SimulateImpulse(3);
    // The raw data get the line once, as received bytes (CR as CR LF).
    EXPECT_EQ(Raw(), QStringLiteral("T     00000 03 10:20:30.456007\r\n"));
    EXPECT_TRUE(TimerInString1().isEmpty());

    int32_t seq = 0;
    int32_t channel = 0;
    int64_t micro = 0;
    int32_t stime = 0;
    ASSERT_TRUE(TimeAvailable(seq, channel, micro, stime));
    EXPECT_EQ(channel, 3);
    // Only the first of the three extra digits is read, as ten-thousandths.
    EXPECT_EQ(micro, ((10 * 60 + 20) * 60 + 30) * 1000000LL + 456000 + 0);
    SetTimeAction(seq, QStringLiteral("used"));

    // The time text now ends in .456512, of which the 5 counts as 500 microseconds: 456000 + 500 =
    // 456500.
    random = 512;
    sim.SimulateImpulse(8);
    ASSERT_TRUE(TimeAvailable(seq, channel, micro, stime));
    EXPECT_EQ(channel, 8);
    EXPECT_EQ(micro, ((10 * 60 + 20) * 60 + 30) * 1000000LL + 456500);
    EXPECT_FALSE(TimeAvailable(seq, channel, micro, stime));
}

TEST_F(TimerSimulatorTest, TwoPressesInOneMillisecondDifferAtRandom)
{
    // Random is not set here, so the simulator supplies the last three digits itself; the test
    // fails only if all 20 draws are equal.
    TimerSimulator real;
    real.Clock = [this] { return now; };
    QStringList texts;
    for (int i = 0; i < 20; ++i)
        texts << real.SimulatedTimeText();
    texts.removeDuplicates();
    EXPECT_GT(texts.size(), 1);
    for (const QString& t : texts) {
        EXPECT_TRUE(t.startsWith(QStringLiteral("10:20:30.456")));
        EXPECT_EQ(t.size(), 15);
        // The first 12 characters are 10:20:30.456, so mid(12) is the random part alone.
        EXPECT_LE(t.mid(12).toInt(), 998);
    }
}

TEST_F(TimerSimulatorTest, LinkFeedsTheProgramsFirstTimer)
{
    TimerSimulator plain;
    plain.Clock = [this] { return now; };
    plain.Random = [] { return 0; };
    plain.Link = [this] { return &ports->SimulatorLink; };
    RawDataList().clear();
    plain.SimulateImpulse(1);
    EXPECT_EQ(TimingQueue().TimesGrid().EventCount(), 1);
    EXPECT_EQ(TimingQueue().TimesGrid().Row(1).Channel, 1);
    EXPECT_EQ(RawDataList().join(QLatin1Char('\n')), QStringLiteral("T     00000 01 10:20:30.456000\n"));
}

}  // namespace
