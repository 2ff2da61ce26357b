// What the program puts behind the timing screens' seams: the timer's
// printer and the scoreboards through the timing set-up window and the
// competitor editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <memory>

#include "app/ProgramStart.h"
#include "app/ProgramTimingSeams.h"
#include "competitors/EditCompForm.h"
#include "core/RaceStore.h"
#include "exchange/windows/RTMessageForm.h"
#include "platform/PtbBoxLibrary.h"
#include "scoring/LiveResultQueue.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TimingSetupStartUp.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

// The base fixture supplies prompt, which the first test hands to the program's window services.
// Removal sits in TearDown because that also runs after a failed ASSERT, so the next test does not
// inherit the program's outputs or editors.
class ProgramTimingSeamsTest : public GlobalsTest {
protected:
    void TearDown() override
    {
        // Removed before the base fixture is torn down, while the prompt that was passed to the
        // services still exists.
        RemoveWindowServices();
        GlobalsTest::TearDown();
    }
};

TEST_F(ProgramTimingSeamsTest, InstalledAtStartUpAndResetAtTheEnd)
{
    InstallWindowServices(&prompt);
    // A dynamic_cast on a pointer gives null for another type instead of throwing, so this line
    // and its counterpart after the removal tell which implementation stands behind the seam.
    EXPECT_NE(dynamic_cast<ProgramTimingOutputs*>(&TimingOutputs()), nullptr);
    EXPECT_TRUE(TimingEditors().Available(TimingEditor::Competitor));
    EXPECT_TRUE(TimingEditors().Available(TimingEditor::TimeOfDay));
    EXPECT_TRUE(TimingEditors().Available(TimingEditor::ImpulseFix));
    EXPECT_FALSE(FisLive().Active());
    // TearDown calls this again, so removing the services has to tolerate being repeated.
    RemoveWindowServices();
    EXPECT_EQ(dynamic_cast<ProgramTimingOutputs*>(&TimingOutputs()), nullptr);
    EXPECT_FALSE(TimingEditors().Available(TimingEditor::Competitor));
}

TEST_F(ProgramTimingSeamsTest, ThePrinterIsTheTimingSetUpsForTimersThatPrint)
{
    ResetWorkingTimingData();
    ProgramTimingOutputs outputs;
    // No set-up window: no printer.
    EXPECT_FALSE(outputs.TimerHasPrinter());
    outputs.SendToPrinter(QStringLiteral("nobody"));

    // A CP 545 on a pseudo-terminal, set up as at start-up.
    PtyPair pty;
    ASSERT_TRUE(pty.OpenAsOnlySerialPort());
    // The port and type go into the defaults before the window is loaded and initialized. Once the
    // port is open, the test changes the window's own TimingData instead, and the outputs answer
    // from that at the next call.
    Defaults().TimingData.TimerSerialPort = 65;
    Defaults().TimingData.TimerIndex = 24;
    TTimingTestForm timing;
    LoadTimingSetup(timing);
    timing.Initialize();
    ASSERT_TRUE(timing.Ports.TimerSerial.IsOpen());
    struct Case {
        int index;
        bool prints;
    };
    // The answer follows the timer type at once, without a new Initialize: 1 gives no printer, 23
    // and 24 do. SerialLAN is put at 0 in each pass so that only the type varies.
    for (const Case c : {Case{1, false}, Case{23, true}, Case{24, true}}) {
        SCOPED_TRACE(c.index);
        timing.TimingData.SerialLAN = 0;
        timing.TimingData.TimerIndex = static_cast<int8_t>(c.index);
        EXPECT_EQ(outputs.TimerHasPrinter(), c.prints);
    }
    {
        // The printing timer box, while open, is a printer whatever the type.
        SimulatedPtbBoxLibrary box;
        // The library keeps being reached through this pointer, so it is set before the link opens
        // and taken back at the end of the block, where box is destroyed.
        SetPtbBoxLibrary(&box);
        // Type 1 has just been shown not to print, so a true answer below can come only from the
        // open link, and closing the link must turn it false again.
        timing.TimingData.TimerIndex = 1;
        timing.Ports.PtbLink.SetPort(3);
        ASSERT_TRUE(timing.Ports.PtbLink.Open());
        EXPECT_TRUE(outputs.TimerHasPrinter());
        timing.Ports.PtbLink.Close();
        EXPECT_FALSE(outputs.TimerHasPrinter());
        SetPtbBoxLibrary(nullptr);
    }
    // The block above left type 1 behind; a printing type is needed again before a line is sent.
    timing.TimingData.TimerIndex = 24;
    outputs.SendToPrinter(QStringLiteral("  7 SMITH, Ann"));
    timing.Ports.TimerSerial.Device().waitForBytesWritten(1000);
    // The 14 characters of text keep their leading spaces. With "#PL " before them, and a tab,
    // four characters and CR LF after them, the line is 25 bytes long.
    const QByteArray line("#PL   7 SMITH, Ann\t0441\r\n");
    QByteArray printed;
    // One read may return only part of the line, so the pieces are added up. The wait ends on
    // length rather than content, which lets the comparison below show the wrong bytes if the text
    // differs.
    WaitFor(
        [&]() {
            printed += pty.ReadMaster();
            return printed.size() >= line.size();
        },
        2000);
    EXPECT_EQ(printed, line);
    ResetWorkingTimingData();
}

TEST_F(ProgramTimingSeamsTest, TheCompetitorEditorGivesTheEditedCopyOnOkOnly)
{
    Race().CurrentSex = 1;
    CompetitorType copy;
    copy.Bib = QStringLiteral("7");
    copy.Name = QStringLiteral("SMITH, Ann");
    ProgramTimingEditors editors;
    const auto run = [&](bool ok) {
        // EditCompetitor does not return until the editor is closed, so the typing and the click
        // are queued beforehand and run from the editor's own event loop.
        QTimer::singleShot(0, [ok] {
            if (TEditCompForm* editor = EditCompForm()) {
                EXPECT_EQ(editor->EditWho, 3);
                editor->Edit5->setText(QStringLiteral("SMITH, Anna"));
                if (ok)
                    editor->OKButton->click();
                else
                    editor->reject();
            }
        });
        // Starts as true so that the false checked afterwards proves the call wrote it, after OK
        // as well as after a cancel.
        bool wantTOD = true;
        const std::optional<CompetitorType> edited = editors.EditCompetitor(copy, 3, wantTOD);
        EXPECT_FALSE(wantTOD);
        return edited;
    };
    const std::optional<CompetitorType> ok = run(true);
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->Name, QStringLiteral("SMITH, Anna"));
    EXPECT_EQ(ok->Bib, QStringLiteral("7"));
    // The name is typed in this run too, but rejecting the editor must give no value at all rather
    // than the changed copy.
    EXPECT_FALSE(run(false).has_value());
    // The editor wrote nothing itself.
    EXPECT_TRUE(CurrentHalf().Comps[3].Name.isEmpty());
}

TEST_F(ProgramTimingSeamsTest, TheScoreboardCallsReachTheSetUpWindowsEngine)
{
    ResetWorkingTimingData();
    ProgramTimingOutputs outputs;
    // No set-up window: one board, and the calls go nowhere.
    EXPECT_EQ(outputs.NumberOfBoards(), 1);
    // These three calls have no window to reach; the test only needs them to return without harm.
    outputs.ResultToScoreboard(1, QStringLiteral("7"), 1, 51000, 1);
    outputs.ScoreboardCountFrom(1, QStringLiteral("7"), 36000000, 1);
    outputs.ClearScoreboardCount(1);

    TTimingTestForm timing;
    timing.TimingData.SBIndex = 12;  // two ALGE boards
    // A changed SBIndex is followed by this call before the board count is read, the same order
    // the scoreboard output test uses.
    timing.SyncScoreboardSettings();
    ScoreboardEngine& engine = timing.Scoreboard();
    EXPECT_EQ(outputs.NumberOfBoards(), 2);
    // Boards are numbered from 1 and the number is used directly as the index, so board 2 is
    // SBDisplays[2] and its bib is CountingBib[2].
    outputs.ScoreboardCountFrom(2, QStringLiteral("9"), 36000000, 2);
    EXPECT_EQ(engine.SBDisplays[2].CurrentMode, ScoreboardEngine::ModeCounting);
    EXPECT_EQ(engine.SBDisplays[2].RunningTime, 36000000);
    EXPECT_EQ(engine.CountingBib[2], QStringLiteral("9"));
    outputs.ClearScoreboardCount(2);
    EXPECT_EQ(engine.SBDisplays[2].RunningTime, 0);
    EXPECT_EQ(engine.SBDisplays[2].CurrentMode, ScoreboardEngine::ModeIdle);
    // 62340 is in milliseconds: 60000 make the minute and 2340 the rest, giving 1:02.340, followed
    // by the rank 3. The window was never initialized here, so the bytes are read from the board's
    // queue instead of a port.
    outputs.ResultToScoreboard(1, QStringLiteral("7"), 3, 62340, 1);
    ASSERT_EQ(engine.SBDisplays[1].Queue.size(), 1);
    EXPECT_EQ(engine.SBDisplays[1].Queue[0], QByteArray("\rB  7       : 1:02.340 3\r"));
    ResetWorkingTimingData();
}

TEST_F(ProgramTimingSeamsTest, TheMessageWindowShowsWithoutWaitingAndClearsWhenTimingResumes)
{
    Race().CurrentSex = 1;
    ProgramTimingOutputs outputs;
    // No window: both calls go nowhere.
    outputs.ShowLiveResultsMessage();
    outputs.ClearMessageWhenTimingResumes();
    EXPECT_TRUE(LiveResultQueueEmpty());

    TRTMessageForm message;
    outputs.ShowLiveResultsMessage();
    EXPECT_TRUE(message.isVisible());
    EXPECT_FALSE(message.isModal());

    message.RadioButton4->click();
    message.MessageCombo->setEditText(QStringLiteral("Course hold, racing will resume shortly"));
    message.SendButtonClick();
    // Sending queues two entries, so the clearing message becomes the third, at index 2. The
    // counts are asserted because the queue is indexed right after.
    ASSERT_EQ(LiveResultQueueCount(), 2);
    outputs.ClearMessageWhenTimingResumes();
    ASSERT_EQ(LiveResultQueueCount(), 3);
    // Clearing is itself a message: an 'M' task with empty text. It also moves the window's choice
    // from RadioButton4 back to RadioButton1.
    EXPECT_EQ(LiveResultQueue()[2].RTTask, QLatin1Char('M'));
    EXPECT_EQ(LiveResultQueue()[2].RTToSend, QString());
    EXPECT_TRUE(message.RadioButton1->isChecked());
}

}  // namespace
