// The timing screens' raw scoreboard output as the program wires it: the
// Micrograph question, the board type and the text all go through the
// timing set-up window's scoreboard engine to its port.
#include <gtest/gtest.h>

#include <QTest>

#include "app/ProgramTimingSeams.h"
#include "core/Defaults.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TimingSetupStartUp.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

using ProgramScoreboardOutputTest = GlobalsTest;

TEST_F(ProgramScoreboardOutputTest, TextsReachTheSetUpWindowsBoardPort)
{
    ResetWorkingTimingData();
    ProgramTimingOutputs outputs;
    // No set-up window: no board.
    EXPECT_FALSE(outputs.MicroGraphScoreboard());
    EXPECT_EQ(outputs.ScoreboardType(), 0);
    outputs.SendToScoreboard("nobody");

    PtyPair pty;
    ASSERT_TRUE(pty.OpenAsOnlySerialPort());
    Defaults().TimingData.SBSerialPort = 65;
    Defaults().TimingData.SBIndex = 22;
    Defaults().TimingData.SBBaud = 9600;
    {
        TTimingTestForm timing;
        LoadTimingSetup(timing);
        timing.Initialize();
        ASSERT_TRUE(timing.Ports.SBSerial.IsOpen());
        EXPECT_TRUE(outputs.MicroGraphScoreboard());
        EXPECT_EQ(outputs.ScoreboardType(), 22);
        outputs.SendToScoreboard("\x1b" "BS00page\x03");
        QByteArray received;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                received += pty.ReadMaster();
                return received.contains("BS00page\x03");
            },
            5000))
            << received.toStdString();

        timing.TimingData.SBIndex = 14;
        timing.SyncScoreboardSettings();
        EXPECT_FALSE(outputs.MicroGraphScoreboard());
        EXPECT_EQ(outputs.ScoreboardType(), 14);
    }
    ResetWorkingTimingData();
}

}  // namespace
