// The program's serial video output: active only for a collegiate event with
// "Use for USCSA data output for video" checked and the timing log's port
// open, and its lines going out on that port.
#include <gtest/gtest.h>

#include "app/ProgramTimingSeams.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "timing/devices/LogSerialOutputForm.h"

namespace {

class ProgramVideoOutputTest : public GlobalsTest {};

TEST_F(ProgramVideoOutputTest, LinesGoToTheLogPortWhileTheOutputIsOn)
{
    PtyPair pty;
    ASSERT_TRUE(pty.OpenAsOnlySerialPort());
    Race().CurrentSex = 1;
    SexType& half = CurrentHalf();
    half.NumberComps = 1;
    half.Comps[1].Bib = QStringLiteral("7");

    TLogSerialOutputForm window;
    ProgramTimingOutputs outputs;
    half.NonComp.Header.USCSAEvent = true;
    SetUSCSAVideoOutput(true);
    EXPECT_FALSE(outputs.VideoOutputActive());  // no log port yet
    window.OpenLogSerialPort(65);
    EXPECT_TRUE(outputs.VideoOutputActive());
    half.NonComp.Header.USCSAEvent = false;
    EXPECT_FALSE(outputs.VideoOutputActive());
    half.NonComp.Header.USCSAEvent = true;
    SetUSCSAVideoOutput(false);
    EXPECT_FALSE(outputs.VideoOutputActive());
    SetUSCSAVideoOutput(true);

    outputs.SendSerialEvent(1, 2, QStringLiteral("Start"));
    const QByteArray line("EVENT=StartRun2|Bib=7\r\n");
    QByteArray sent;
    WaitFor([&] {
        sent += pty.ReadMaster();
        return sent.size() >= line.size();
    });
    EXPECT_EQ(sent, line);
}

}  // namespace
