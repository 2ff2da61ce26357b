// The TAG Heuer boxes' windows offscreen: the type's hint, the options window
// on the printing box (the simulated library) and on a serial box (a
// pseudo-terminal), the report window printing on the box, and a board
// sharing the box's line.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "platform/PtbBoxLibrary.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TimingSetupStartUp.h"
#include "timing/devices/PTBOptionsForm.h"
#include "timing/devices/PTBReportForm.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

// Each test gets a pseudo-terminal as the only serial port, a simulated box library that is not
// installed until a test asks for it, and an empty form pointer. The form is the last member
// because it uses the other two and has to go first.
class PtbWindowsTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // Logging has to be on for the tests to count errors, both where one is expected and where
        // none may occur.
        SetErrorLoggingOn(true);
        ASSERT_TRUE(pty.OpenAsOnlySerialPort());
    }
    void TearDown() override
    {
        // The window goes first, while the library its link may have open is still installed; only
        // then is the library pointer taken away.
        form.reset();
        SetPtbBoxLibrary(nullptr);
        GlobalsTest::TearDown();
    }
    // The set-up window with the simulated box installed and open on port 3,
    // timer 1 of type 15.
    void OpenBox()
    {
        SetPtbBoxLibrary(&box);
        form = std::make_unique<TTimingTestForm>();
        form->TimingData.TimerIndex = 15;
        form->Ports.PtbLink.SetPort(3);
        ASSERT_TRUE(form->Ports.PtbLink.Open());
        // Opening the link makes calls of its own. They are dropped here, so a test sees only what
        // its own actions cause.
        box.ClearCalls();
    }
    // Start-up as the main window does it, with timer 1 of the type on port 65.
    void StartUp(int type)
    {
        form = std::make_unique<TTimingTestForm>();
        // The defaults are filled before LoadTimingSetup, which carries them into the window;
        // Initialize then works from what was loaded.
        Defaults().TimingData.TimerSerialPort = 65;
        Defaults().TimingData.TimerIndex = static_cast<int8_t>(type);
        Defaults().TimingData.TimerMapping = ExternalTimers[type].DefaultMapping;
        LoadTimingSetup(*form);
        form->Initialize();
    }
    // Runs act on the options window the set-up window's button shows, then
    // closes it.
    void WithOptions(const std::function<void(TPTBOptionsForm&)>& act)
    {
        // The options window is modal, so the button's handler does not return until it closes.
        // The work is therefore queued first and runs inside the modal loop, where reject ends it.
        // A failed ASSERT leaves only the lambda, which is why the flag is checked again after the
        // handler returns.
        bool shown = false;
        QTimer::singleShot(0, form.get(), [&]() {
            auto* options = qobject_cast<TPTBOptionsForm*>(QApplication::activeModalWidget());
            ASSERT_NE(options, nullptr);
            shown = true;
            act(*options);
            options->reject();
        });
        form->PTBOptionsButtonClick();
        EXPECT_TRUE(shown);
    }
    // Today's date as the box is sent it, two digits for each part: 5 March 2031 gives
    // BDMY05.03.31.
    static QString Bdmy() { return QStringLiteral("BDMY") + QDate::currentDate().toString(QStringLiteral("dd.MM.yy")); }

    PtyPair pty;
    SimulatedPtbBoxLibrary box;
    std::unique_ptr<TTimingTestForm> form;
};

// The row in the list is the type number itself. The result is null when the list has another kind
// of model or no such row, so a test asserts on it before using the item.
QStandardItem* TypeItem(QComboBox* combo, int type)
{
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    return model ? model->item(type) : nullptr;
}

}  // namespace

TEST_F(PtbWindowsTest, ThePrintingBoxTypeNeedsItsLibraryAndIsTimerOnesOnly)
{
    form = std::make_unique<TTimingTestForm>();
    ASSERT_NE(TypeItem(form->TimerType, 15), nullptr);
    EXPECT_FALSE(TypeItem(form->TimerType, 15)->isEnabled());
    EXPECT_EQ(TypeItem(form->TimerType, 15)->toolTip(), PtbLibraryNotAvailableText);
    EXPECT_TRUE(PtbLibraryNotAvailableText.contains(QStringLiteral("library")));

    // With a library installed timer 1 may choose it; timer 2 never.
    form.reset();
    SetPtbBoxLibrary(&box);
    // This window is built with the library already installed, so its type lists are set up with
    // the library present.
    form = std::make_unique<TTimingTestForm>();
    EXPECT_TRUE(TypeItem(form->TimerType, 15)->isEnabled());
    EXPECT_TRUE(TypeItem(form->TimerType, 15)->toolTip().isEmpty());
    EXPECT_FALSE(TypeItem(form->TimerType2, 15)->isEnabled());
}

TEST_F(PtbWindowsTest, OptionsOnTheBoxSetItsClockAndClearItsMemory)
{
    OpenBox();
    WithOptions([&](TPTBOptionsForm& options) {
        EXPECT_EQ(options.windowTitle(), QStringLiteral("PTB605 / CP705"));
        EXPECT_EQ(options.Label->text(), QStringLiteral("Send the time you want to synchronize to, then when an "
                                                        "input is received the timer will start from that time."));
        // Shown with the current time, without leading zeros.
        EXPECT_EQ(options.HourEdit->text().toInt(), QTime::currentTime().hour());
        // Fails for "05" but lets "0" and "5" through: a zero in front is wrong only when another
        // digit follows.
        EXPECT_FALSE(options.MinuteEdit->text().startsWith(QLatin1Char('0')) && options.MinuteEdit->text().size() > 1);
        // Typed without padding; the record below must hold them as the plain numbers 9 and 5.
        options.HourEdit->setText(QStringLiteral("9"));
        options.MinuteEdit->setText(QStringLiteral("5"));
        options.SendButton->click();
        options.ClearMemoryButton->click();
        // A value the record cannot hold is logged and nothing is sent.
        options.HourEdit->setText(QStringLiteral("300"));
        options.SendButton->click();
    });
    const QDate today = QDate::currentDate();
    // One record for two clicks on Send: 300 does not fit the byte for the hour, so the second
    // click added none. The year is cut to two digits to fit its byte as well, 2031 becoming 31.
    ASSERT_EQ(box.DateTimes().size(), 1);
    EXPECT_EQ(box.DateTimes()[0], (PtbDateTimeRecord{static_cast<uint8_t>(today.year() % 100),
                                                     static_cast<uint8_t>(today.month()),
                                                     static_cast<uint8_t>(today.day()), 9, 5, 255}));
    // The filter leaves out the other library calls, so this says only that the memory was cleared
    // once, with argument 1.
    EXPECT_EQ(box.Calls().filter(QStringLiteral("PTB_ClearMemory")), QStringList{"PTB_ClearMemory(1)"});
    // The one error is the refused hour of 300.
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("PTBOptions")));
    // Nothing went to the serial port.
    EXPECT_TRUE(pty.ReadMaster().isEmpty());
}

TEST_F(PtbWindowsTest, OptionsOnASerialBoxSendBdmyAndC)
{
    StartUp(1);
    // Type 1 talks over the serial port, so no library is installed in this test and the port has
    // to be open before anything can be sent.
    ASSERT_TRUE(form->Ports.TimerSerial.IsOpen());
    ASSERT_TRUE(form->PTBOptionsButton->isEnabled());
    bool shown = false;
    // Queued ahead of the click for the same reason as in WithOptions. Here the button itself is
    // clicked, not its handler called, so it must be enabled too.
    QTimer::singleShot(0, form.get(), [&]() {
        auto* options = qobject_cast<TPTBOptionsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(options, nullptr);
        shown = true;
        options->HourEdit->setText(QStringLiteral("9"));
        options->MinuteEdit->setText(QStringLiteral("5"));
        options->SendButton->click();
        options->ClearMemoryButton->click();
        options->reject();
    });
    form->PTBOptionsButton->click();
    ASSERT_TRUE(shown);
    // On the serial line the edits 9 and 5 are padded to 09h05, and a carriage return ends the
    // time. The C of the clear button follows directly and has no ending of its own.
    const QByteArray expected = Bdmy().toLatin1() + " 09h05\rC";
    EXPECT_TRUE(WaitFor([&]() { return pty.ReadMaster() == expected; })) << Bdmy().toStdString();
    EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();
}

TEST_F(PtbWindowsTest, TheTimeEditsUpDownsWrapAround)
{
    // One step past either end lands on the other: 23 + 1 gives 0 with a maximum of 23, and 0 - 1
    // gives 59 with a maximum of 59. An empty edit counts as 0, so one step up gives 1.
    const struct {
        const char* text;
        int step, max, want;
    } cases[] = {
        {"23", 1, 23, 0}, {"0", -1, 23, 23}, {"59", 1, 59, 0}, {"0", -1, 59, 59}, {"7", 1, 23, 8}, {"", 1, 23, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PtbWrappedStep(QLatin1String(c.text), c.step, c.max), c.want) << c.text << " " << c.step;

    OpenBox();
    // Built by the test and shown without a modal loop, so its buttons can be clicked directly,
    // with no queued call.
    TPTBOptionsForm options(form->Ports);
    options.show();
    options.HourEdit->setText(QStringLiteral("23"));
    options.HourUp->click();
    EXPECT_EQ(options.HourEdit->text(), QStringLiteral("0"));
    options.MinuteEdit->setText(QStringLiteral("0"));
    options.MinuteDown->click();
    EXPECT_EQ(options.MinuteEdit->text(), QStringLiteral("59"));
}

TEST_F(PtbWindowsTest, TheReportWindowPrintsEveryLineOnTheBoxForEachCopy)
{
    OpenBox();
    // The start list is built from the race data of sex 1, whose heading is MEN. One competitor is
    // enough, and competitors count from 1.
    Race().CurrentSex = 1;
    SexType& half = Race().Sexes[1];
    half.NonComp.Header.RaceName = QStringLiteral("Cup");
    half.NumberComps = 1;
    half.Comps[1].StartNumber = QStringLiteral("1");
    half.Comps[1].Bib = QStringLiteral("5");
    half.Comps[1].Name = QStringLiteral("Eva");

    TPTBReportForm report(&form->Ports);
    EXPECT_EQ(report.windowTitle(), QStringLiteral("Report to PTB - Preview"));
    // The list is written into the memo before the window is shown; the line count on the label is
    // taken from it.
    report.PTBStartList(1, 1, false);
    report.show();
    // The eight are a blank, the race name, the title, a blank, the headings, the one competitor
    // and two blanks.
    EXPECT_EQ(report.LinesLabel->text(), QStringLiteral("8 lines per copy"));
    EXPECT_EQ(report.CopiesEdit->text(), QStringLiteral("1"));
    report.CopiesUp->click();
    EXPECT_EQ(report.CopiesEdit->text(), QStringLiteral("2"));

    // The memo as edited is what prints.
    report.Memo->setPlainText(report.Memo->toPlainText().replace(QStringLiteral("Eva"), QStringLiteral("Eve")));
    report.OKButton->click();
    EXPECT_FALSE(report.isVisible());
    // The printer takes lines of exactly 24 characters with a closing zero byte. Centred text puts
    // an odd blank on the right: Cup leaves 21 blanks, 10 before it and 11 after.
    const QByteArray blank = QByteArray(24, ' ') + '\0';
    const QList<QByteArray> once{
        blank,
        QByteArray("          Cup           ") + '\0',
        QByteArray("    Start List - MEN    ") + '\0',
        blank,
        QByteArray("St Bib Team   Name      ") + '\0',
        QByteArray("1  5        Eve         ") + '\0',
        blank,
        blank,
    };
    // Two copies are the full eight lines twice, one after the other, with nothing in between.
    EXPECT_EQ(box.PrinterLines(), once + once);

    // No copies: nothing printed.
    TPTBReportForm none(&form->Ports);
    none.PTBStartList(1, 1, false);
    none.show();
    none.CopiesEdit->setText(QStringLiteral("0"));
    none.OKButton->click();
    // Still the 16 lines of the first report, so zero copies printed none.
    EXPECT_EQ(box.PrinterLines().size(), 16);
    EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();
}

TEST_F(PtbWindowsTest, ABoardSharingTheBoxLineWritesTheBoxDisplayLine)
{
    OpenBox();
    ScoreboardEngine* engine = &form->Scoreboard();
    // Both settings are needed for the board's text to take the box's line: the sharing flag and
    // the type of the printing box.
    engine->Settings.SharesTimerLine = true;
    engine->Settings.TimerType = 15;
    engine->SendToScoreboard("  12  45.67");
    // A new engine (another clock) writes there too.
    form->SetScoreboardClock(nullptr);
    // The pointer is fetched again because the earlier one belongs to the engine just replaced,
    // and the settings are given to the new one.
    engine = &form->Scoreboard();
    engine->Settings.SharesTimerLine = true;
    engine->Settings.TimerType = 15;
    engine->SendToScoreboard(QByteArray(30, 'x'));
    // A display line is a line feed, 23 characters and a zero byte. The first text has 11
    // characters and gets 12 blanks; of the 30 x only 23 are kept.
    EXPECT_EQ(box.DisplayLines(), (QList<QByteArray>{
                                      QByteArray("\n  12  45.67") + QByteArray(12, ' ') + '\0',
                                      QByteArray("\n") + QByteArray(23, 'x') + '\0',
                                  }));
    // A closed box gets nothing.
    form->Ports.PtbLink.Close();
    engine->SendToScoreboard("1");
    // Still the two lines from before the link was closed.
    EXPECT_EQ(box.DisplayLines().size(), 2);
}
