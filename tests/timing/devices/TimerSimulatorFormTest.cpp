#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "core/ErrorLog.h"
#include "core/RaceLogs.h"
#include "tests/support/GlobalsFixture.h"
#include "timing/devices/TimerSimulatorForm.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/TimerLineParser.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

class TimerSimulatorFormTest : public GlobalsTest {};

TEST_F(TimerSimulatorFormTest, TypedImpulsesBecomeQueueRows)
{
    // Timer 1: a TAG Heuer PTB 605 with its default mapping (inputs 1 and 2
    // to start and finish, dual 1..4 to 1..4) and input 3 as intermediate 1.
    WorkingTimingData().TimerIndex = 2;
    WorkingTimingData().TimerMapping = ExternalTimers[2].DefaultMapping;
    WorkingTimingData().TimerMapping[1][3] = 3;

    TTimingTestForm timing;
    TTimerSimulatorForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Input"));
    int tick = 0;
    form.Simulator.Clock = [&] { return QTime(10, 20, 30, 456).addMSecs(tick++); };
    form.Simulator.Random = [] { return 7; };
    form.show();

    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(form.SpeedButtons[n]->text(), QString::number(n));
    QTest::mouseClick(form.SpeedButtons[1], Qt::LeftButton);
    QTest::mouseClick(form.SpeedButtons[2], Qt::LeftButton);
    form.SpeedButton3Click();

    TimingQueueModel& grid = TimingQueue().TimesGrid();
    ASSERT_EQ(grid.EventCount(), 3);
    EXPECT_EQ(grid.Row(1).Channel, 1);
    EXPECT_EQ(grid.Row(1).Input(), QStringLiteral("Start          1"));
    EXPECT_EQ(grid.Row(2).Channel, 2);
    EXPECT_EQ(grid.Row(3).Channel, 3);
    EXPECT_EQ(grid.Row(3).MicroTime, ((10 * 60 + 20) * 60 + 30) * 1000000LL + 458000);
    EXPECT_EQ(grid.Row(3).FromTimer(), QStringLiteral("10:20:30.458000"));
    // Inputs 1..3 are dual channels 1..3 too.
    EXPECT_EQ(TimingQueue().DualGrid().EventCount(), 3);
    EXPECT_EQ(timing.Ports.RawDataText.Text(), QStringLiteral("T     00000 01 10:20:30.456007\r\n"
                                                              "T     00000 02 10:20:30.457007\r\n"
                                                              "T     00000 03 10:20:30.458007\r\n"));
    EXPECT_TRUE(TimerInString1().isEmpty());
}

// Without the set-up window there is no link: nothing is queued, the error
// is logged.
TEST_F(TimerSimulatorFormTest, WithoutTheSetUpWindowNothingIsFed)
{
    SetErrorLoggingOn(true);
    TTimerSimulatorForm form;
    form.SpeedButton1Click();
    EXPECT_EQ(TimingQueue().TimesGrid().EventCount(), 0);
    EXPECT_EQ(ErrorCount(), 1);
}

// In the program the simulated bytes are received bytes of the 1st timer:
// the set-up window's raw-data text (CR as CR LF), the raw-data lines its
// view shows, once each, and the diagnostics.
TEST_F(TimerSimulatorFormTest, SimulatedLineIsTheSetUpWindowsRawData)
{
    WorkingTimingData().TimerIndex = 2;
    WorkingTimingData().TimerMapping = ExternalTimers[2].DefaultMapping;
    TTimingTestForm timing;
    TTimerSimulatorForm form;
    form.Simulator.Clock = [] { return QTime(10, 20, 30, 456); };
    form.Simulator.Random = [] { return 7; };
    QStringList diagnostics;
    SetTimerDiagnosticsHooks({[]() { return true; }, [&](const QString& line) { diagnostics << line; }});

    form.SpeedButton2Click();

    EXPECT_EQ(timing.Ports.RawDataText.Text(), QStringLiteral("T     00000 02 10:20:30.456007\r\n"));
    EXPECT_EQ(RawDataList(), (QStringList{QStringLiteral("T     00000 02 10:20:30.456007"), QString()}));
    ASSERT_EQ(TimingQueue().TimesGrid().EventCount(), 1);
    EXPECT_EQ(TimingQueue().TimesGrid().Row(1).Channel, 2);
    ASSERT_EQ(diagnostics.size(), 2 * 31);
    EXPECT_EQ(diagnostics.first(), QStringLiteral("Rx B T"));
    EXPECT_EQ(diagnostics.last(), QStringLiteral("Rx E 13"));
}

}  // namespace
