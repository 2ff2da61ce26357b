// The set-up window's "Scoreboard" page offscreen, with the board on a
// pseudo-terminal: the type table, "none", the test and its ending, the
// option windows and the setting handlers. With TINDREL_SCREENSHOT_DIR set,
// a picture of the page mid-test (run it under Xvfb).

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "platform/SerialPortList.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TimingSetupStartUp.h"
#include "timing/devices/RTNMCustomForm.h"
#include "timing/devices/RTNMDefineForm.h"
#include "timing/devices/TAG980Form.h"
#include "timing/devices/TextScoreboardFormatForm.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/TimerPorts.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

// Lets the expected bytes be written in spaced groups; the spaces are taken out before the
// conversion.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(QByteArray(hex).replace(' ', "")); }

// The four blank texts of a Micrograph (lines A to D, 20 blanks each).
QByteArray MicrographBlank()
{
    return Hex(
        "1B 41 53 30 30 2020202020202020202020202020202020202020 03 12"
        "1B 42 53 30 30 2020202020202020202020202020202020202020 03 13"
        "1B 43 53 30 30 2020202020202020202020202020202020202020 03 14"
        "1B 44 53 30 30 2020202020202020202020202020202020202020 03 15");
}

// Runs the set-up window against a pseudo-terminal that is the only serial port, so what the board
// would receive can be read back byte for byte. The form is declared last and reset first, as it
// writes to the terminal.
class ScoreboardPageTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        // The data path is set to a temporary folder before the window is built, so the defaults
        // file that some tests save and load stays inside it.
        AssignDataPath(tmp.path());
        ASSERT_TRUE(pty.OpenAsOnlySerialPort());
        form = std::make_unique<TTimingTestForm>();
    }
    void TearDown() override
    {
        form.reset();
        GlobalsTest::TearDown();
    }

    // Start-up as the main window does it, with the board of the type on
    // port 65 and no timer.
    void StartUp(int type, int baud)
    {
        // The defaults are filled before LoadTimingSetup copies them into the window; Initialize
        // then sets up the page and the port from that copy.
        Defaults().TimingData.SBSerialPort = 65;
        Defaults().TimingData.SBIndex = static_cast<int8_t>(type);
        Defaults().TimingData.SBBaud = static_cast<uint16_t>(baud);
        LoadTimingSetup(*form);
        form->Initialize();
    }

    void ChooseType(int item)
    {
        // Setting the index in code does not emit activated, which stands for a choice by the
        // user, so the signal is sent by hand to run the page's handler.
        form->SBType->setCurrentIndex(item);
        emit form->SBType->activated(item);
    }

    // What reaches the board within ms.
    QByteArray ReadFor(int ms)
    {
        QByteArray all;
        // Takes the full time even when bytes arrive early, so it serves both to collect output
        // and to prove silence. The waiting runs the event loop, without which the window's timers
        // and serial writes would stand still. Reading takes the bytes away, so a second call
        // returns only newer ones.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QTest::qWait(20);
            all += pty.ReadMaster();
        }
        return all;
    }

    QTemporaryDir tmp;
    PtyPair pty;
    std::unique_ptr<TTimingTestForm> form;
};

TEST_F(ScoreboardPageTest, TypeChangeSetsBaudsFramingAndThePortAndNoneStopsOutput)
{
    StartUp(13, 9600);
    form->show();
    form->PageControl->setCurrentWidget(form->ScoreboardPage);
    ASSERT_TRUE(form->Ports.SBSerial.IsOpen());
    EXPECT_TRUE(form->PageControl->isTabEnabled(form->PageControl->indexOf(form->ScoreboardPage)));
    // isHidden asks about the control itself, so it gives the right answer even while the page or
    // window around it is not showing.
    EXPECT_FALSE(form->TAG980Button->isHidden());
    EXPECT_EQ(form->SBBaud->currentText(), QStringLiteral("9600"));

    // This type fixes the line at 7 bits, even parity and 1200 baud. The 9600 of the type before
    // cannot stay, as it is no longer in the list.
    ChooseType(9);
    EXPECT_EQ(form->SBType->currentText(), QStringLiteral("Electronumerics"));
    EXPECT_EQ(form->SBParityLabel->text(), QStringLiteral("E"));
    EXPECT_EQ(form->SBBitsLabel->text(), QStringLiteral("7"));
    EXPECT_EQ(form->SBStopBitsLabel->text(), QStringLiteral("1"));
    ASSERT_EQ(form->SBBaud->count(), 1);
    EXPECT_EQ(form->SBBaud->currentText(), QStringLiteral("1200"));
    EXPECT_EQ(form->TimingData.SBIndex, 9);
    EXPECT_TRUE(form->TAG980Button->isHidden());
    // The port is set as the page shows it.
    ASSERT_TRUE(form->Ports.SBSerial.IsOpen());
    EXPECT_EQ(form->Ports.SBSerial.Device().baudRate(), 1200);
    EXPECT_EQ(form->Ports.SBSerial.Device().dataBits(), QSerialPort::Data7);
    EXPECT_EQ(form->Ports.SBSerial.Device().parity(), QSerialPort::EvenParity);

    // A Microgate display while the window shows: 1200 baud, its controls.
    ChooseType(16);
    // Four speeds are offered now. 1200 is among them, so the speed in use is kept through the
    // change of type.
    EXPECT_EQ(form->SBBaud->count(), 4);
    EXPECT_EQ(form->SBBaud->currentText(), QStringLiteral("1200"));
    EXPECT_EQ(form->Ports.SBSerial.Device().baudRate(), 1200);
    EXPECT_EQ(form->Ports.SBSerial.Device().dataBits(), QSerialPort::Data8);
    EXPECT_EQ(form->SBParityLabel->text(), QStringLiteral("N"));
    EXPECT_FALSE(form->MicrotabButton->isHidden());
    EXPECT_FALSE(form->MicrotabSBScrollSpeedCombo->isHidden());
    ChooseType(2);
    EXPECT_TRUE(form->MicrotabButton->isHidden());
    EXPECT_FALSE(form->ALGEradio->isHidden());
    EXPECT_EQ(form->SBBaud->currentText(), QStringLiteral("2400"));  // 1200 is not offered

    // "none": the stored type stays, the board gets nothing, the type can be
    // chosen again.
    ChooseType(9);
    // Takes away whatever choosing the type sent, so the silence checked below is not disturbed by
    // older bytes.
    ReadFor(300);
    ChooseType(0);
    // The page shows "none", while the working set-up still holds 9 from the choice before.
    EXPECT_EQ(form->TimingData.SBIndex, 9);
    EXPECT_FALSE(form->SBBaud->isEnabled());
    EXPECT_EQ(form->SBBaud->currentText(), QString());
    EXPECT_TRUE(form->SBType->isEnabled());
    EXPECT_FALSE(form->Ports.SBSerial.IsOpen());
    form->Scoreboard().ResultToScoreboard(1, QStringLiteral("5"), 1, 65430, 1);
    EXPECT_EQ(ReadFor(400), QByteArray());
    // Nor is there a test to run: it would preview what never goes out.
    EXPECT_FALSE(form->TestSB->isEnabled());
    // A click on a disabled button does nothing, so the handler is called directly to show that it
    // refuses as well.
    form->TestSBClick();
    EXPECT_FALSE(form->TestingScoreboard);
    ChooseType(9);
    EXPECT_TRUE(form->TestSB->isEnabled());
    ASSERT_TRUE(form->Ports.SBSerial.IsOpen());
    // The same result that was held back now goes out. The bib 5 takes three places and 65430 ms
    // is 1:05.43, sent as 10543, which together give "  510543". Only containment is checked,
    // since choosing the type may send bytes of its own first.
    form->Scoreboard().ResultToScoreboard(1, QStringLiteral("5"), 1, 65430, 1);
    EXPECT_TRUE(WaitFor([&]() { return pty.ReadMaster().contains("#  510543\r"); }));
}

TEST_F(ScoreboardPageTest, TestStoppedMidWaitSendsNothingMoreAndBlanksOnce)
{
    StartUp(20, 9600);
    form->show();
    form->PageControl->setCurrentWidget(form->ScoreboardPage);
    ReadFor(300);  // the start-up blank

    form->TestSB->click();
    // During a test the stop button takes the place of the test button, and the panel shows what
    // the board is being sent.
    EXPECT_TRUE(form->TestingScoreboard);
    EXPECT_TRUE(form->TestSB->isHidden());
    EXPECT_FALSE(form->StopTestButton->isHidden());
    EXPECT_FALSE(form->SBDisplayingPanel->isHidden());
    EXPECT_FALSE(form->Label37->isHidden());
    EXPECT_TRUE(form->SB3Label->isHidden());
    // The preview shows the second row as the board gets it: rank 1, bib 8 and 41.73, whose last
    // bytes below are 34 31 2E 37 33.
    EXPECT_EQ(form->SB2Label->text(), QStringLiteral(" 1   8   41.73"));
    // The first step at once: row 1 (rank 0, "123", 1 s running) and row 2.
    const QByteArray row2 =
        Hex("1B 40 53 00 00 10 00 00 02 31 20 03 14"
            "1B 40 53 1A 00 10 00 00 02 20 20 38 03 55"
            "1B 40 53 47 00 10 00 00 02 20 FF 34 31 2E 37 33 03 26");
    // Only the end is compared. Row 1 comes before it and holds a running time.
    const QByteArray first = ReadFor(300);
    EXPECT_TRUE(first.endsWith(row2));

    // Stopped in the middle of the 1 s wait.
    form->StopTestButton->click();
    EXPECT_FALSE(form->TestingScoreboard);
    EXPECT_FALSE(form->TestSB->isHidden());
    EXPECT_EQ(form->TestSB->text(), QStringLiteral("&Test Scoreboard"));
    EXPECT_TRUE(form->StopTestButton->isHidden());
    EXPECT_TRUE(form->SBDisplayingPanel->isHidden());
    EXPECT_FALSE(form->SBTestTimer->isActive());
    // Reading for 1.5 s outlasts the step that was still waiting. The equality is exact, so
    // neither that step nor a second blanking may have been sent.
    EXPECT_EQ(ReadFor(1500), MicrographBlank());
}

TEST_F(ScoreboardPageTest, ClosingTheWindowEndsTheTest)
{
    // Two ways of closing have to end the test alike. They share one window, so the second case
    // also shows that it can be reopened and a new test started after the first.
    struct Case {
        const char* how;
        std::function<void(TTimingTestForm&)> close;
    };
    const Case cases[] = {
        {"close box", [](TTimingTestForm& f) { f.close(); }},
        {"Esc", [](TTimingTestForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
    };
    StartUp(9, 1200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        form->show();
        // The key press in the second case needs a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ReadFor(200);
        form->TestSB->click();
        // The first step for this type is a single line, which goes out at once. The eight ones
        // take up the same width as the eight blanks sent when the test ends.
        EXPECT_EQ(ReadFor(200), QByteArray("#11111111\r"));
        c.close(*form);
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(form->TestingScoreboard);
        EXPECT_FALSE(form->SBTestTimer->isActive());
        EXPECT_FALSE(form->TestSB->isHidden());
        // One line of blanks and nothing else: closing clears the board once.
        EXPECT_EQ(ReadFor(300), QByteArray("#        \r"));
    }
}

TEST_F(ScoreboardPageTest, TextOutputShowsItsLineInThePreviewAndItsHelp)
{
    StartUp(14, 9600);
    form->show();
    form->PageControl->setCurrentWidget(form->ScoreboardPage);
    EXPECT_FALSE(form->TextOutputPanel->isHidden());
    EXPECT_FALSE(form->DefineRTNMButton->isHidden());
    form->TestSB->click();
    EXPECT_FALSE(form->RTNMpanel->isHidden());
    EXPECT_TRUE(form->SBDisplayingPanel->isHidden());
    // The output line is too long for one label, so it is split: the first 50 characters here, the
    // rest in the second label.
    EXPECT_TRUE(form->Text1to50Label->text().startsWith(QStringLiteral("1234Competitor Name     NZL")));
    EXPECT_EQ(form->Text1to50Label->text().size(), 50);
    EXPECT_TRUE(form->Text51to99Label->text().endsWith(QStringLiteral("12:34:45.67 123Club ")));
    form->StopTestButton->click();
    EXPECT_TRUE(form->RTNMpanel->isHidden());

    QString title, text;
    // The help is modal, so the reading is queued before the click. Title and text are copied out
    // and checked after it closes; if it never opens, both stay empty and the checks fail.
    QTimer::singleShot(0, form.get(), [&]() {
        if (auto* help = qobject_cast<TTextScoreboardFormatForm*>(QApplication::activeModalWidget())) {
            title = help->windowTitle();
            text = help->Memo1->toPlainText();
            help->accept();
        }
    });
    form->TextOutputHelpButton->click();
    EXPECT_EQ(title, QStringLiteral("Scoreboard Text Formats"));
    EXPECT_TRUE(text.contains(QStringLiteral("Text Output 1 (ALGE RTNM): 96 characters and CR")));
    EXPECT_TRUE(text.contains(QStringLiteral("Text Output 2 (ALGE RTNM): 79 characters and CR")));
}

TEST_F(ScoreboardPageTest, SettingHandlersStoreIntoTheWorkingSetUp)
{
    // Set before start-up, because the page takes its first state from the defaults.
    Defaults().TimingData.SBDisplayTime = 0;
    Defaults().TimingData.SBAlgeFormat = 1;
    Defaults().TimingData.SBWorldCupFormat = true;
    StartUp(2, 2400);
    // Start-up fills the page: the freeze time 0 becomes 10.
    EXPECT_EQ(form->SBDelayEdit->value(), 10);
    EXPECT_EQ(form->TimingData.SBDisplayTime, 10);
    EXPECT_TRUE(form->ALGEAlternateRadio->isChecked());
    EXPECT_TRUE(form->WorldCupCheckBox->isChecked());
    EXPECT_FALSE(form->SBOnly2ndRunCheckBox->isChecked());

    // A click has to reach both places: the working set-up, which is what gets stored, and the
    // formats of the engine, which decide what goes out next.
    form->ALGEUsualRadio->click();
    EXPECT_EQ(form->TimingData.SBAlgeFormat, 0);
    EXPECT_EQ(form->Scoreboard().Formats.Options.AlgeFormat, 0);
    form->WorldCupCheckBox->click();
    EXPECT_FALSE(form->TimingData.SBWorldCupFormat);
    form->SBOnly2ndRunCheckBox->click();
    EXPECT_TRUE(form->TimingData.SBOnly2ndRun);
    form->SBDelayEdit->setValue(25);
    // The spin box writes into the working set-up at once, as the check boxes do.
    EXPECT_EQ(form->TimingData.SBDisplayTime, 25);
    // The engine keeps the saved freeze time (still 0 here) until the window
    // closes.
    form->SyncScoreboardSettings();
    EXPECT_EQ(form->Scoreboard().Settings.FreezeSeconds, 0);
}

TEST_F(ScoreboardPageTest, MicrotabMessageGoesOutWithTheChosenScrollSpeed)
{
    StartUp(16, 1200);
    form->show();
    ReadFor(300);
    // As with the type list, choosing in code emits nothing, so activated is sent by hand to store
    // the speed.
    form->MicrotabSBScrollSpeedCombo->setCurrentText(QStringLiteral("15"));
    emit form->MicrotabSBScrollSpeedCombo->activated(form->MicrotabSBScrollSpeedCombo->currentIndex());
    EXPECT_EQ(PeripheralSettings().MicrotabHundreds, QStringLiteral("15"));
    QString asked;
    // Takes the place of the input window and keeps what it would have asked. The returned text
    // "Hi" appears in the bytes below as 48 69, and the chosen speed 15 as 31 35.
    form->MicrotabMessageBox = [&](const QString& title, const QString& label) -> std::optional<QString> {
        asked = title + QLatin1Char('|') + label;
        return QStringLiteral("Hi");
    };
    form->MicrotabButton->click();
    EXPECT_EQ(asked, QStringLiteral("Microgate Quorvane Display|Message to send (leave empty to clear):"));
    // Stop scrolling on line A, then scroll "Hi" on line A, one board wide.
    EXPECT_EQ(ReadFor(300), Hex("1B 41 72 03 51 1B 41 4F 30 30 30 39 30 31 35 48 69 20 20 20 03 1E"));
    // No value means that the question was cancelled, which differs from an empty text: nothing at
    // all may be sent, not even a clearing message.
    form->MicrotabMessageBox = [](const QString&, const QString&) -> std::optional<QString> { return std::nullopt; };
    form->MicrotabButton->click();
    EXPECT_EQ(ReadFor(200), QByteArray());
}

TEST_F(ScoreboardPageTest, TAG980ChoiceIsStoredAtOnceEvenWhenClosedByTheCloseBox)
{
    StartUp(13, 9600);
    form->TimingData.TAG980intensity = 2;
    // Start values that the checks below reject, in case the options window never opens.
    int shownIntensity = -1;
    bool outputHidden = false;
    QTimer::singleShot(0, form.get(), [&]() {
        auto* options = qobject_cast<TTAG980Form*>(QApplication::activeModalWidget());
        if (!options)
            return;
        shownIntensity = options->IntensityCombo->currentIndex();
        outputHidden = options->OutputCombo->isHidden() && options->OutputLabel->isHidden();
        options->IntensityCombo->setCurrentIndex(options->IntensityCombo->findText(QStringLiteral("2 Medium")));
        // Closed without any confirming button; the choice must already have been stored when the
        // combo box changed.
        options->close();
    });
    form->TAG980ButtonClick();
    EXPECT_EQ(shownIntensity, 2);
    EXPECT_TRUE(outputHidden);
    // The stored value is the position in the list, counted from 0, so "2 Medium" is 1.
    EXPECT_EQ(form->TimingData.TAG980intensity, 1);
    // The board's brightness follows: G = 3 - 1.
    EXPECT_EQ(form->Scoreboard().Formats.Options.TAG980intensity, 1);
}

TEST_F(ScoreboardPageTest, RTNMScreenTextsSavedOnOkOnly)
{
    StartUp(14, 9600);
    // The button's handler shows this very window, so it has to exist for as long as the handler
    // is being called.
    TRTNMDefineForm define;
    // Texts count from 1 and grid rows from 0, so text 5 sits in row 4, with its number in the
    // first column.
    Defaults().RTNM[5] = QStringLiteral("Leaders");
    // Opens the window through the button's handler, puts a text into row 5 and leaves by OK or by
    // closing. It returns what the cell held on opening, which shows whether an edit given up
    // earlier was left behind in the grid.
    auto editRow5 = [&](const QString& text, bool ok) {
        QString shown;
        QTimer::singleShot(0, &define, [&define, &shown, text, ok]() {
            shown = define.StringGrid1->item(4, 1)->text();
            EXPECT_EQ(define.StringGrid1->item(4, 0)->text(), QStringLiteral("5"));
            define.StringGrid1->item(4, 1)->setText(text);
            if (ok)
                define.OKButton->click();
            else
                define.close();
        });
        form->DefineRTNMButtonClick();
        return shown;
    };
    EXPECT_EQ(define.StringGrid1->rowCount(), 30);
    EXPECT_EQ(editRow5(QStringLiteral("Not kept"), false), QStringLiteral("Leaders"));
    EXPECT_EQ(Defaults().RTNM[5], QStringLiteral("Leaders"));
    // The cell has to hold "Leaders" again and not "Not kept", so the grid is filled from the
    // defaults at each opening.
    EXPECT_EQ(editRow5(QStringLiteral("Slalom top 10"), true), QStringLiteral("Leaders"));
    EXPECT_EQ(Defaults().RTNM[5], QStringLiteral("Slalom top 10"));
    // The defaults file has it.
    Defaults().RTNM[5].clear();
    // The text in memory was cleared just before, so it can only come back from the file.
    ASSERT_TRUE(LoadDefaultsFile());
    EXPECT_EQ(Defaults().RTNM[5], QStringLiteral("Slalom top 10"));
}

TEST_F(ScoreboardPageTest, RTNMCustomLinesTakeSixteenCharactersAndClear)
{
    TRTNMCustomForm custom;
    custom.show();
    // Twenty letters are typed and the edit takes 16, so Q to T are dropped.
    QTest::keyClicks(custom.Line1Edit, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(custom.Line1Edit->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    custom.Line2Edit->setText(QStringLiteral("Two"));
    EXPECT_EQ(custom.Lines(), (QStringList{"ABCDEFGHIJKLMNOP", "Two"}));
    custom.ClearButton->click();
    // Clear leaves two empty lines, not an empty list.
    EXPECT_EQ(custom.Lines(), (QStringList{"", ""}));
}

TEST_F(ScoreboardPageTest, ViewShowsExactlyOneQueueGrid)
{
    // No board is needed here. The window has to be shown, though, because isVisible is false for
    // a control in a hidden window.
    StartUp(0, 0);
    form->show();
    // Items 0, 1, 2 in the group's order.
    QStringList captions;
    // Items of the layout that hold something other than a radio button, such as a spacer, fail
    // the cast and are passed over.
    for (int i = 0; i < form->ViewGroup->layout()->count(); ++i)
        if (auto* r = qobject_cast<QRadioButton*>(form->ViewGroup->layout()->itemAt(i)->widget()))
            captions << r->text();
    EXPECT_EQ(captions, (QStringList{"Start / Fin / Int", "Speed Trap", "Dual Timing"}));
    // The times view comes last, so going back to it from another view is checked too.
    const std::pair<QRadioButton*, QWidget*> cases[] = {
        {form->ViewSpeedRadio, form->SpeedGrid},
        {form->ViewDualRadio, form->DualGrid},
        {form->ViewTimesRadio, form->TimesGrid},
    };
    for (const auto& [radio, grid] : cases) {
        radio->click();
        EXPECT_TRUE(grid->isVisible()) << radio->text().toStdString();
        // The three grids are brought to one pointer type so that each can be compared with the
        // one that should show.
        for (QWidget* other : {static_cast<QWidget*>(form->TimesGrid), static_cast<QWidget*>(form->SpeedGrid),
                               static_cast<QWidget*>(form->DualGrid)}) {
            if (other != grid) {
                EXPECT_FALSE(other->isVisible()) << radio->text().toStdString();
            }
        }
    }
}

TEST_F(ScoreboardPageTest, Screenshot)
{
    // Runs only when a folder is given in the environment; otherwise it counts as skipped.
    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    StartUp(22, 9600);
    form->show();
    form->PageControl->setCurrentWidget(form->ScoreboardPage);
    form->TestSB->click();
    // Waiting runs the event loop, so the test goes on through its steps and the picture is taken
    // while it is still running.
    QTest::qWait(2300);
    ASSERT_TRUE(form->grab().save(folder + QStringLiteral("/timing-setup-scoreboard.png")));
    form->StopTestButton->click();
}

}  // namespace
