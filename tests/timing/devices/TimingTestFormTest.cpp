// The timing set-up window offscreen: start-up, the queue filling from a
// pseudo-terminal, the tick, the connection kind, the options button and the
// small handlers. With TINDREL_SCREENSHOT set to a file name, one test also
// saves a picture of the window with the queue filling (run it under Xvfb).

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/RaceLogs.h"
#include "platform/PtbBoxLibrary.h"
#include "platform/SRT1000Library.h"
#include "platform/SerialPortList.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/LoopbackTimerPeer.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TimingSetupStartUp.h"
#include "timing/devices/PortListItems.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

// Fixture that puts a real form on one end of a pseudo-terminal, with the test holding the other
// end. Tests write bytes as a timer would, or call the form's handlers and emit its signals as an
// operator would cause them, then check the queue, the lists, the prompt's texts and the bytes
// sent back. Bytes take time to cross the terminal, so results that depend on them are awaited
// with WaitFor, not read at once.
class TimingTestFormTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // The terminal is opened before the form is built, so the port already exists when the
        // form's constructor runs. If this assertion fails, SetUp returns with the form still
        // null; GoogleTest then skips the test body but still runs TearDown, where resetting a
        // null pointer does nothing.
        ASSERT_TRUE(pty.OpenAsOnlySerialPort());
        form = std::make_unique<TTimingTestForm>();
    }
    void TearDown() override
    {
        // The form goes before the base fixture cleans up, because it works on the shared setup:
        // its TimingData is the very object that WorkingTimingData() returns.
        form.reset();
        GlobalsTest::TearDown();
    }

    // Start-up as the main window does it, with timer 1 of the type on port 65.
    void StartUp(int type)
    {
        // The defaults must be filled before LoadTimingSetup, which brings the stored setup to the
        // form, and Initialize comes last. The type is used as an index into ExternalTimers, so it
        // has to be an entry of that table, and it must fit in an int8_t.
        Defaults().TimingData.TimerSerialPort = 65;
        Defaults().TimingData.TimerIndex = static_cast<int8_t>(type);
        Defaults().TimingData.TimerMapping = ExternalTimers[type].DefaultMapping;
        LoadTimingSetup(*form);
        form->Initialize();
    }

    // Declared before the form, so that member destruction, which runs in reverse order, also
    // takes the form down first.
    PtyPair pty;
    std::unique_ptr<TTimingTestForm> form;
};

TEST_F(TimingTestFormTest, StartUpOpensThePortAndTheQueueFillsFromThePseudoTerminal)
{
    // The addresses are compared, not the contents: a change made through form->TimingData is a
    // change to the working setup itself, which other tests here rely on when they set fields
    // directly.
    EXPECT_EQ(&form->TimingData, &WorkingTimingData());
    EXPECT_EQ(TimingTestForm(), form.get());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Setup and Test Timing"));
    StartUp(1);
    EXPECT_TRUE(form->Ports.TimerSerial.IsOpen());
    EXPECT_EQ(PortListValue(form->TimerPort), QStringLiteral("65"));
    EXPECT_EQ(form->TimerPort->currentText(), QStringLiteral("65  ") + pty.slavePath);
    EXPECT_EQ(form->TimerType->currentText(), QStringLiteral("TAG Heuer CP 520/705"));
    EXPECT_EQ(form->TimerBaudLabel->text(), QStringLiteral("9600"));
    EXPECT_EQ(form->TimerParityLabel->text(), QStringLiteral("N"));
    EXPECT_TRUE(form->MappingButton->isEnabled());
    EXPECT_TRUE(form->TimerType->isEnabled());
    EXPECT_EQ(form->StartDelay->text(), QStringLiteral("2.50"));
    EXPECT_TRUE(form->TimerSet());
    EXPECT_TRUE(PortSetupDone());
    EXPECT_TRUE(form->PageControl->isTabEnabled(form->PageControl->indexOf(form->ScoreboardPage)));
    EXPECT_TRUE(form->TimerLANRadio->isEnabled());

    form->show();
    // Showing a TAG Heuer box sends XON.
    ASSERT_TRUE(WaitFor([&]() { return pty.ReadMaster() == QByteArray("\x11"); }));

    pty.Write("T     00000 01 09:15:00.012500\r");
    // Each line is awaited before the next is written, so the sequence number tells exactly which
    // line has arrived and the row checks below cannot run too early.
    ASSERT_TRUE(WaitFor([]() { return TimingQueue().TimeSequence() == 1; }));
    pty.Write("T     00000 02 09:15:31.250000\r");
    ASSERT_TRUE(WaitFor([]() { return TimingQueue().TimeSequence() == 2; }));
    QTableView* grid = form->TimesGrid;
    EXPECT_EQ(grid->model()->rowCount(), 2);
    // Model rows count from 0, so row 1 is the second line. Its channel 02 has become a Finish
    // numbered 2, and its time 09:15:31.250000 is shown without the leading zero of the hour.
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("Finish         2"));
    EXPECT_EQ(grid->model()->index(1, 2).data().toString(), QStringLiteral("9:15:31.250000"));
    EXPECT_EQ(grid->currentIndex().row(), 1);  // the new row is selected
    EXPECT_TRUE(form->RawData->toPlainText().contains(QStringLiteral("T     00000 02 09:15:31.250000")));
    EXPECT_EQ(form->TimerDataForErrorLog(), QStringLiteral("Timer: Serial, TAG Heuer CP 520/705\r"));

    // No column cuts its title or its entries.
    QApplication::processEvents();
    // Titles are measured with the header's font and entries with the grid's own, as the two can
    // differ. The comparison is strict: a column exactly as wide as its text would fail.
    const QFontMetrics metrics = grid->horizontalHeader()->fontMetrics();
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_GT(grid->columnWidth(c), metrics.horizontalAdvance(title)) << title.toStdString();
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QString entry = grid->model()->index(r, c).data().toString();
            EXPECT_GT(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(entry)) << entry.toStdString();
        }
    }
}

TEST_F(TimingTestFormTest, TimerTypeChosenByTheUserAndListsIgnoreKeys)
{
    StartUp(1);
    form->show();
    const int before = form->TimerType->currentIndex();
    // The list ignores the key, so a stray arrow press cannot switch the timer type; a choice has
    // to come through the activated signal, as below.
    QTest::keyClick(form->TimerType, Qt::Key_Down);
    EXPECT_EQ(form->TimerType->currentIndex(), before);

    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex. The test
    // therefore sets the index and then emits the signal itself; without the emit the form's
    // handler would not run.
    form->TimerType->setCurrentIndex(19);
    emit form->TimerType->activated(19);
    EXPECT_EQ(form->TimingData.TimerIndex, 19);
    EXPECT_EQ(form->TimingData.TimerMapping, ExternalTimers[19].DefaultMapping);
    EXPECT_EQ(form->TimerBitsLabel->text(), QStringLiteral("7"));
    EXPECT_TRUE(form->Ports.TimerSerial.IsOpen());

    // The port list on "none" closes the port.
    form->TimerPort->setCurrentIndex(0);
    emit form->TimerPort->activated(0);
    EXPECT_FALSE(form->Ports.TimerSerial.IsOpen());
    EXPECT_EQ(form->TimingData.TimerSerialPort, 0);
    EXPECT_FALSE(form->TimerType->isEnabled());

    // Without their makers' libraries the types they serve are not offered.
    auto* model = qobject_cast<QStandardItemModel*>(form->TimerType->model());
    // The cast gives null if the list has some other kind of model, so this stops the test before
    // item() is called through it. Items are addressed by timer type; type 16, between the two
    // that are barred, shows that the bar applies to single entries and not to a range.
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(15)->isEnabled());
    EXPECT_FALSE(model->item(17)->isEnabled());
    EXPECT_TRUE(model->item(16)->isEnabled());
    // The 2nd timer never takes the box (polled for timer 1 only) nor the
    // units.
    auto* model2 = qobject_cast<QStandardItemModel*>(form->TimerType2->model());
    ASSERT_NE(model2, nullptr);
    EXPECT_FALSE(model2->item(15)->isEnabled());
    EXPECT_FALSE(model2->item(17)->isEnabled());
    EXPECT_TRUE(model2->item(16)->isEnabled());
}

// A box whose library fails while it is polled.
class FailingBox final : public SimulatedPtbBoxLibrary {
public:
    // The count is the first thing a tick asks of the box, so throwing here fails the tick before
    // a message is fetched and before the scoreboard step.
    int32_t PTB_GetMessageCount(int32_t) override { throw ERangeError("poll"); }
};

TEST_F(TimingTestFormTest, TickPollsTimerOnesLinkFirstAndIsNeverReentered)
{
    SimulatedPtbBoxLibrary box;
    SimulatedSrtTimerLibrary units;
    SetPtbBoxLibrary(&box);
    SetSrtTimerLibrary(&units);
    QStringList steps;
    // With the real timer stopped, the only ticks are the direct calls to Timer1Timer below, which
    // makes the exact call lists and error counts predictable.
    form->Timer1->stop();
    // Takes the place of the scoreboard step and only notes that it was reached. An empty list
    // after a tick therefore means that the tick ended early or returned at once.
    form->CheckScoreboard = [&]() { steps << QStringLiteral("SB"); };
    form->TimingData.TimerMapping = ExternalTimers[15].DefaultMapping;

    // Type 15: the box's three waiting messages in one tick, in order, then
    // the scoreboard; the units are left alone.
    form->TimingData.TimerIndex = 15;
    form->Ports.PtbLink.SetPort(65);
    ASSERT_TRUE(form->Ports.PtbLink.Open());
    // Clears whatever opening the link recorded, so the list compared below holds the calls of the
    // tick alone.
    box.ClearCalls();
    for (const char* m : {"T     00000 01 10:20:30.100000", "T     00000 02 10:20:31.200000",
                          "T     00000 01 10:20:32.300000"})
        box.AddMessage(m);
    form->Timer1Timer();
    // The count is asked once and then one message is fetched for each it reported: three waiting
    // messages give 1 + 3 = 4 calls. They enter the queue in that order as rows 1 to 3, since
    // Row() counts from 1.
    EXPECT_EQ(box.Calls(), (QStringList{QStringLiteral("PTB_GetMessageCount(1)"), QStringLiteral("PTB_GetMessage(1)"),
                                        QStringLiteral("PTB_GetMessage(1)"), QStringLiteral("PTB_GetMessage(1)")}));
    EXPECT_TRUE(units.Calls().isEmpty());
    EXPECT_EQ(steps, QStringList{QStringLiteral("SB")});
    TimingQueueModel& grid = TimingQueue().TimesGrid();
    ASSERT_EQ(grid.EventCount(), 3);
    EXPECT_EQ(grid.Row(1).FromTimer(), QStringLiteral("10:20:30.100000"));
    EXPECT_EQ(grid.Row(2).FromTimer(), QStringLiteral("10:20:31.200000"));
    EXPECT_EQ(grid.Row(3).FromTimer(), QStringLiteral("10:20:32.300000"));

    // A negative count skips the rest of that tick only.
    SetErrorLoggingOn(true);
    steps.clear();
    // Forces the count to -1. That tick logs one error and does not reach the scoreboard. Once the
    // forced value is taken away with nullopt, the next tick runs through again, so the failure
    // leaves no lasting state.
    box.SetMessageCount(-1);
    form->Timer1Timer();
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(ErrorCount(), 1);
    box.SetMessageCount(std::nullopt);
    form->Timer1Timer();
    EXPECT_EQ(steps, QStringList{QStringLiteral("SB")});

    // Re-entered: returns at once, nothing polled.
    steps.clear();
    box.ClearCalls();
    // Setting the flag by hand imitates a tick that is still running. It has to be cleared again
    // afterwards, or the later ticks of this test would return at once as well.
    form->InTimerTimer = true;
    form->Timer1Timer();
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_TRUE(box.Calls().isEmpty());
    form->InTimerTimer = false;

    // An error in step 1 ends that tick only.
    FailingBox failing;
    SetPtbBoxLibrary(&failing);
    form->Timer1Timer();
    EXPECT_TRUE(steps.isEmpty());
    // The flag must be cleared even when the tick ends in an exception; if it stayed set, one
    // failed poll would stop all later ticks. The error total goes from 1 to 2, one for each
    // failed tick so far.
    EXPECT_FALSE(form->InTimerTimer);
    EXPECT_EQ(ErrorCount(), 2);
    SetPtbBoxLibrary(&box);
    form->Timer1Timer();
    EXPECT_EQ(steps, QStringList{QStringLiteral("SB")});

    // Type 17: one record of the units a tick, none while the keypads are
    // open (their records belong to the keypad log); the box is not polled.
    steps.clear();
    box.ClearCalls();
    form->TimingData.TimerIndex = 17;
    SrtRecord record;
    record.SetInteger(3, 1);
    record.SetInteger(7, 2);
    record.SetText(8, "10:20:33.400x");
    // The same record is queued twice and two ticks follow, the second with the keypads open. Only
    // the first fetches, so one record is left pending and the queue grows from 3 to 4 rows, while
    // the scoreboard step runs in both ticks. The text 10:20:33.400x arrives as 10:20:33.400000:
    // the trailing letter is dropped and the fraction filled to six digits.
    units.AddRecord(record);
    units.AddRecord(record);
    form->Timer1Timer();
    SetKeyPadWindowOpen(true);
    form->Timer1Timer();
    SetKeyPadWindowOpen(false);
    EXPECT_TRUE(box.Calls().isEmpty());
    EXPECT_EQ(units.Calls(), QStringList{QStringLiteral("dll_get_next_timer_record(1)")});
    EXPECT_EQ(units.PendingRecords(), 1);
    ASSERT_EQ(grid.EventCount(), 4);
    EXPECT_EQ(grid.Row(4).FromTimer(), QStringLiteral("10:20:33.400000"));
    EXPECT_EQ(steps, (QStringList{QStringLiteral("SB"), QStringLiteral("SB")}));
    // Closed here because the simulated box is a local of this test, while the form lives on until
    // TearDown.
    form->Ports.PtbLink.Close();
}

// A prompt whose boxes run the event loop like a modal box does.
class ModalPrompt final : public UserPrompt {
public:
    // Runs inside each box, before the box returns, in place of the event loop a modal box would
    // spin. It may be left empty.
    std::function<void()> whileShown;
    QStringList shown;
    void Information(const QString& t) override { box(t); }
    void Warning(const QString& t) override { box(t); }
    void Error(const QString& t) override { box(t); }
    // This and the other questions are all declined with false or Cancel, and InputQuery leaves
    // the caller's text as it was.
    bool Confirm(const QString& t) override
    {
        box(t);
        return false;
    }
    bool WarningOkCancel(const QString& t) override
    {
        box(t);
        return false;
    }
    bool InformationOkCancel(const QString& t) override
    {
        box(t);
        return false;
    }
    bool ConfirmOkCancel(const QString& t) override
    {
        box(t);
        return false;
    }
    bool WarningRetryCancel(const QString& t) override
    {
        box(t);
        return false;
    }
    PromptAnswer ConfirmYesNoCancel(const QString& t) override
    {
        box(t);
        return PromptAnswer::Cancel;
    }
    bool InputQuery(const QString&, const QString& t, QString&) override
    {
        box(t);
        return false;
    }
    void Beep() override {}

private:
    void box(const QString& t)
    {
        // The text is noted before the callback runs, so it is already listed while the box counts
        // as open. The check below matters because calling an empty std::function throws.
        shown << t;
        if (whileShown)
            whileShown();
    }
};

// The tick may find a problem but must not show a box itself: InTimerTimer would stay set while
// the box was open, and every later tick would return at once. The warning has to come from the
// event loop, after the tick has finished.
TEST_F(TimingTestFormTest, WarningOfTheTickDoesNotHoldUpLaterTicks)
{
    StartUp(1);
    form->Timer1->stop();
    ModalPrompt modal;
    SetPrompt(&modal);
    int boards = 0;
    form->CheckScoreboard = [&]() { ++boards; };
    bool tickRanWhileShown = false;
    modal.whileShown = [&]() {
        // Counted just before the nested tick, so that only a scoreboard step made while the box
        // is open can raise it by one.
        const int before = boards;
        form->Timer1Timer();  // the next tick, while the box is open
        tickRanWhileShown = boards == before + 1;
    };
    // The port goes away: the tick reports it.
    form->Ports.TimerSerial.Close();
    form->Timer1Timer();
    // The closed port has been noticed by now, but nothing is shown until processEvents runs.
    // Exactly one warning must come, even though another tick runs while it is open.
    EXPECT_TRUE(modal.shown.isEmpty());  // not inside the tick
    QApplication::processEvents();
    ASSERT_EQ(modal.shown, QStringList{QStringLiteral("Serial Port for Timer (65) could not be opened!")});
    EXPECT_TRUE(tickRanWhileShown);
    EXPECT_EQ(PortListValue(form->TimerPort), QStringLiteral("none"));
    // The modal prompt is a local object, and the form is destroyed only later in TearDown, so the
    // fixture's own prompt goes back in before this one goes out of scope.
    SetPrompt(&prompt);
}

TEST_F(TimingTestFormTest, ConnectionKindReplacesTheMappingOnlyWhileShowing)
{
    StartUp(1);
    // A mark in the mapping that shows whether the handler has replaced it. The hidden form must
    // leave it alone, or a stored mapping would be lost when the connection kind is set without
    // the operator; the visible form puts back the default of type 1.
    form->TimingData.TimerMapping[1][5] = 7;
    form->TimerSerialRadioClick();  // not showing: kept
    EXPECT_EQ(form->TimingData.TimerMapping[1][5], 7);
    form->show();
    form->TimerSerialRadioClick();
    EXPECT_EQ(form->TimingData.TimerMapping, ExternalTimers[1].DefaultMapping);
    EXPECT_EQ(form->TimingData.SerialLAN, 0);
    EXPECT_TRUE(form->TimerSerialPanel->isVisible());

    // No connection chosen at all.
    form->TimerSerialRadio->setAutoExclusive(false);
    form->TimerSerialRadio->setChecked(false);
    EXPECT_EQ(form->TimerDataForErrorLog(), QStringLiteral("Timer : none!?\r"));
}

TEST_F(TimingTestFormTest, S4BaudChangeSendsItsCode)
{
    // Each case gives the timer type, the operator's answer, the bytes expected on the line and
    // the baud rate offered. Type 7 is offered 4800 and sends its code with a carriage return;
    // type 6 is offered 2400. The last case repeats type 6 with a refusal, so nothing may be sent.
    const struct {
        int type;
        bool ok;
        QByteArray sent;
        QString other;
    } cases[] = {
        {7, true, QByteArray("\x89\r"), QStringLiteral("4800")},
        {6, true, QByteArray("\x8a\r"), QStringLiteral("2400")},
        {6, false, QByteArray(), QStringLiteral("2400")},
    };
    for (const auto& c : cases) {
        StartUp(c.type);
        (void)pty.ReadMaster();
        // The form and prompt are shared by all the cases, so texts from the previous one are
        // removed before this one's answer is queued. The checks below count boxes: two when the
        // change is accepted, one when it is refused.
        prompt.shown.clear();
        prompt.QueueAnswer(c.ok);
        ASSERT_TRUE(form->PTBOptionsButton->isEnabled());
        EXPECT_EQ(form->PTBOptionsButton->text(), QStringLiteral("Change S4 Baud Rate"));
        // The 2nd timer's options button acts on timer 1 too.
        form->PTBOptionsButton2->click();
        form->Ports.TimerSerial.Device().waitForBytesWritten(500);
        QByteArray got;
        WaitFor(
            [&]() {
                got += pty.ReadMaster();
                return got.size() >= c.sent.size();
            },
            300);
        EXPECT_EQ(got, c.sent) << c.type;
        // A fatal check, since the next line reads the first entry and must not do so on an empty
        // list.
        ASSERT_GE(prompt.shown.size(), 1u);
        EXPECT_TRUE(prompt.shown[0].text.contains(QStringLiteral(" to ") + c.other + QStringLiteral(".")));
        EXPECT_EQ(prompt.shown.size(), c.ok ? 2u : 1u);
        if (c.ok) {
            EXPECT_TRUE(prompt.shown[1].text.startsWith(QStringLiteral("The S4 should now be at ") + c.other));
        }
    }
}

TEST_F(TimingTestFormTest, TimerPrinterControlsAndDelayEdits)
{
    StartUp(23);
    form->show();
    EXPECT_TRUE(form->CP540());
    EXPECT_TRUE(form->TimerPrinterButton->isVisible());
    // What the CP 540 on the pseudo-terminal printed, up to a marker written
    // after the action.
    const auto printed = [&](const std::function<void()>& action) {
        action();
        // The port keeps bytes in order, so whatever the action wrote stands before the marker. An
        // action that writes nothing is thus recognised as soon as the marker arrives, with no
        // need to wait for a timeout.
        form->Ports.TimerSerial.WriteText("<end>");
        form->Ports.TimerSerial.Device().waitForBytesWritten(1000);
        QByteArray got;
        WaitFor(
            [&]() {
                got += pty.ReadMaster();
                return got.endsWith("<end>");
            },
            2000);
        // Takes off the five characters of the marker, leaving only what the action wrote.
        got.chop(5);
        return got;
    };
    // The input box below captures this by reference, so changing it changes the next reply. An
    // empty optional stands for a cancelled box, after which nothing may be printed.
    std::optional<QString> answer = QStringLiteral("Hello");
    QString asked;
    form->InputBox = [&](const QString& title, const QString& label, const QString& text) {
        asked = title + u'|' + label + u'|' + text;
        return answer;
    };
    // The hex digits after the tab equal the sum of the character codes of "PL Hello": 80 + 76 +
    // 32 + 500 = 688, which is 02B0. A change to the text means working them out again.
    EXPECT_EQ(printed([&]() { form->TimerPrinterButton->click(); }), QByteArray("#PL Hello\t02B0\r\n"));
    EXPECT_EQ(asked, QStringLiteral("Send to Timer Printer|To send :|Test Message"));
    answer.reset();
    EXPECT_EQ(printed([&]() { form->TimerPrinterButton->click(); }), QByteArray());
    form->TimerPrinterCheckBox->click();
    EXPECT_FALSE(form->TimerPrinterButton->isEnabled());
    EXPECT_FALSE(PeripheralSettings().TimerPrintingEnabled);
    // The timing screens' lines stop too.
    EXPECT_EQ(printed([&]() { form->SendToPrinter(QStringLiteral("Hello")); }), QByteArray());

    form->FinishDelay->setText(QStringLiteral("0.5"));
    // The handler is called directly, with the field being left as its argument. Delays are typed
    // in seconds and kept in thousandths, so 0.5 is stored as 500. The 60 is refused: the field
    // returns to 2.50 and the stored 2500 stays.
    form->StartDelayExit(form->FinishDelay);
    EXPECT_EQ(InputDelayElement(form->TimingData, 2), 500);
    form->StartDelay->setText(QStringLiteral("60"));
    form->StartDelayExit(form->StartDelay);
    EXPECT_EQ(form->StartDelay->text(), QStringLiteral("2.50"));
    EXPECT_EQ(InputDelayElement(form->TimingData, 1), 2500);
}

TEST_F(TimingTestFormTest, ThePrinterTestLineReachesACP540OnTheNetwork)
{
    LoopbackTimerPeer peer;
    // The peer must be listening before the defaults are filled, because the port number stored
    // there is the one it reports.
    ASSERT_TRUE(peer.Listen());
    TimingDataType& d = Defaults().TimingData;
    d.SerialLAN = 1;
    d.LANTimerIndex = 1;
    d.LANTimerIP = QStringLiteral("127.0.0.1");
    d.LANTimerPort = peer.Port();
    LoadTimingSetup(*form);
    form->Initialize();
    form->show();
    ASSERT_TRUE(form->TimerPrinterButton->isVisible());
    form->LANConnectButton->click();
    // Both ends are awaited: the form's link may be open before the peer has taken the client, and
    // the line sent next must have a receiver.
    ASSERT_TRUE(WaitFor([&]() { return form->Ports.LanLink.IsOpen() && peer.HasClient(); }));
    // The operator takes the offered text.
    form->InputBox = [](const QString&, const QString&, const QString& text) { return std::optional<QString>(text); };
    form->TimerPrinterButton->click();
    // The whole line is 19 bytes: 4 for "#PL ", 12 for the text, 1 for the tab and 2 for the line
    // end. On the network no digits follow the tab, unlike the serial line.
    EXPECT_TRUE(WaitFor([&]() { return peer.received.size() >= 19; }, 2000));
    EXPECT_EQ(peer.received, QByteArray("#PL Test Message\t\r\n"));
}

TEST_F(TimingTestFormTest, PresencePollUpdatesEveryPortList)
{
    StartUp(1);
    form->show();
    // The poll is handed its list of ports, so the result does not depend on the computer. 65 was
    // known already and 101 is new, which is why just one message appears.
    form->Ports.PortManagerTimerTimer({QStringLiteral("COM65"), QStringLiteral("COM101")});
    EXPECT_EQ(form->TimerPort2Items,
              (QStringList{QStringLiteral("none"), QStringLiteral("65"), QStringLiteral("101")}));
    EXPECT_EQ(form->TimerPort2->count(), 3);
    EXPECT_EQ(form->CustomSBPortComboItems, form->TimerPortItems);
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("Serial port 101 has been added!")});
    // Each port with its device beside it; one that cannot be found now, by
    // its number alone. The value stays the number.
    EXPECT_EQ(form->TimerPort2->itemText(1), QStringLiteral("65  ") + pty.slavePath);
    EXPECT_EQ(form->TimerPort2->itemText(2), QStringLiteral("101"));
    EXPECT_EQ(PortListValue(form->SBPort, 1), QStringLiteral("65"));
    EXPECT_EQ(FindPortListValue(form->CustomSBPortCombo, QStringLiteral("101")), 2);
}

TEST_F(TimingTestFormTest, BoardPortListsReachTheControllerAndATypeOfNoneSendsNothing)
{
    StartUp(1);
    form->TimingData.SBIndex = 2;
    form->show();
    // Showing the form sends a byte on the line that the board will share. It is read away here,
    // so that any byte seen later comes from the board.
    ASSERT_TRUE(WaitFor([&]() { return !pty.ReadMaster().isEmpty(); }));  // the XON

    // The scoreboard on the timer's port: allowed, written through the timer.
    const int shared = FindPortListValue(form->SBPort, QStringLiteral("65"));
    ASSERT_GE(shared, 0);
    form->SBPort->setCurrentIndex(shared);
    emit form->SBPort->activated(shared);
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(form->Ports.SBPort, QStringLiteral("65"));
    EXPECT_EQ(form->TimingData.SBSerialPort, 65);
    EXPECT_TRUE(form->Ports.SharesTimerNoteVisible);

    // While the type list shows "none" the board gets nothing (each phase
    // starts from fresh boards, so no freeze holds its text back).
    form->Scoreboard().ResetScoreboardBoards();
    form->Ports.SBType = 0;
    form->Scoreboard().ResultToScoreboard(1, QStringLiteral("7"), 2, 5430, 1);
    // Several rounds give the board repeated chances to send, and the 300 ms wait after them must
    // stay silent. The same result with type 2 then does reach the line, which shows that the type
    // held it back.
    for (int i = 0; i < 3; ++i)
        form->CheckScoreboard();
    EXPECT_FALSE(WaitFor([&]() { return !pty.ReadMaster().isEmpty(); }, 300));
    form->Scoreboard().ResetScoreboardBoards();
    form->Ports.SBType = 2;
    form->Scoreboard().ResultToScoreboard(1, QStringLiteral("7"), 2, 5430, 1);
    form->CheckScoreboard();
    QByteArray sent;
    ASSERT_TRUE(WaitFor([&]() {
        sent += pty.ReadMaster();
        // The text can arrive in pieces, so they are gathered until a carriage return ends them; a
        // carriage return alone is not enough.
        return sent.endsWith('\r') && sent.size() > 1;
    }));
    EXPECT_TRUE(sent.contains("  7")) << sent.toStdString();

    // The custom scoreboard's list refuses the timer's port and shows "none".
    const int taken = FindPortListValue(form->CustomSBPortCombo, QStringLiteral("65"));
    ASSERT_GE(taken, 0);
    form->CustomSBPortCombo->setCurrentIndex(taken);
    emit form->CustomSBPortCombo->activated(taken);
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("Sorry, that serial port is already\rassigned to the Timer")});
    // The refusal has to reach both the visible list and the value the port controller holds; if
    // only one went back to "none", the two would disagree about the port.
    EXPECT_EQ(PortListValue(form->CustomSBPortCombo), QStringLiteral("none"));
    EXPECT_EQ(form->Ports.CustomSBPortCombo, QStringLiteral("none"));
}

TEST_F(TimingTestFormTest, SerialPortMissingExplainsThePortsOfThisComputer)
{
    form->SerialMissingButton->click();
    ASSERT_EQ(prompt.Texts().size(), 1);
    const QString text = prompt.Texts().front();
    for (const char* gone : {"Windows", "Device Manager", "&&", "COM", "restart"})
        EXPECT_FALSE(text.contains(QLatin1String(gone))) << gone;
    for (const char* named : {"dialout", "TINDREL_EXTRA_SERIAL_PORTS", "Extra%20Serial%20Ports"})
        EXPECT_TRUE(text.contains(QLatin1String(named))) << named;
    // The numbers it gives are the ones the ports get.
    const QStringList lines = text.split(QLatin1Char('\r'));
    for (const char* device : {"/dev/ttyS0", "/dev/ttyACM0", "/dev/ttyUSB0"}) {
        const QString path = QLatin1String(device);
        // The explanation separates its lines with carriage returns. The wanted line is the one
        // where the device is followed by " to ", which passes over other mentions of it. Its
        // expected number comes from SerialPortNumberForDevice, so the text fails here if it stops
        // matching the real numbering.
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const QString& l) { return l.contains(path + QStringLiteral(" to ")); });
        ASSERT_NE(line, lines.end()) << device;
        EXPECT_TRUE(line->contains(QStringLiteral(": ") + QString::number(SerialPortNumberForDevice(path)) +
                                   QStringLiteral(" to ")))
            << line->toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("65 to 100")));
}

TEST_F(TimingTestFormTest, Screenshot)
{
    const QString target = qEnvironmentVariable("TINDREL_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT not set";
    StartUp(1);
    form->TimingData.TimerMapping[1][3] = 3;
    form->show();
    const char* lines[] = {
        "T     00000 01 09:15:00.012500\r", "T     00000 03 09:15:21.800300\r", "T     00000 02 09:15:48.330100\r",
        "T     00000 01 09:16:00.004200\r", "T     00000 03 09:16:22.512000\r", "T     00000 02 09:16:47.901700\r",
        "T     00000 01 09:17:00.020000\r",
    };
    int n = 0;
    for (const char* line : lines) {
        pty.Write(line);
        ++n;
        // n counts the lines written so far and is compared with the queue's sequence number, so
        // each line is in the queue before the next goes out.
        ASSERT_TRUE(WaitFor([n]() { return TimingQueue().TimeSequence() == n; }));
        QTest::qWait(50);
    }
    QTest::qWait(200);
    ASSERT_TRUE(form->grab().save(target));
}

}  // namespace

TEST_F(TimingTestFormTest, QueueGridColumnsWidenToTheirWidestEntryAndNeverShrink)
{
    StartUp(5);
    QHeaderView* header = form->TimesGrid->horizontalHeader();
    const QFontMetrics metrics(form->TimesGrid->font());
    AddTime(2, 0, 37230456780, 2);
    const int actionBefore = header->sectionSize(TimingQueueModel::ActionColumn);
    const QString longAction = QStringLiteral("Finish  to 1234 and a good deal more text than a column holds");
    // The action is set by queue row, counted from 1, while the model index used below counts from
    // 0, so both mean the single time added above.
    SetTimeAction(1, longAction);
    EXPECT_GE(header->sectionSize(TimingQueueModel::ActionColumn), metrics.horizontalAdvance(longAction));
    EXPECT_GT(header->sectionSize(TimingQueueModel::ActionColumn), actionBefore);
    for (int column = 0; column < TimingQueueModel::ColumnCount; ++column)
        EXPECT_GE(header->sectionSize(column),
                  metrics.horizontalAdvance(TimingQueue().TimesGrid().data(TimingQueue().TimesGrid().index(0, column)).toString()))
            << column;
    // A shorter entry later keeps the width.
    const int wide = header->sectionSize(TimingQueueModel::ActionColumn);
    AddTime(1, 0, 37231000000, 1);
    // Equality, not just "at least", is checked: the shorter entry may neither narrow the column
    // nor widen it further.
    EXPECT_EQ(header->sectionSize(TimingQueueModel::ActionColumn), wide);
}
