// The ALGE Timy on USB in the timing set-up window, offscreen, over a
// simulated Timy driver: a Timy plugged in while USB is chosen opens within a
// second and its lines become queue rows; Close stops the automatic opening
// until USB is chosen again; the USB window with and without the driver; the
// USB panel's handlers; the web links (settings) and the quick-start guide.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "platform/SettingsStore.h"
#include "platform/TimyUsbDriver.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TempConfigHome.h"
#include "tests/support/TimingSetupStartUp.h"
#include "timing/devices/TIMY3GuideForm.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/TimyWebLinks.h"
#include "timing/devices/USBTimyForm.h"
#include "timing/devices/input/LanUsbTimerTypes.h"
#include "timing/devices/input/TimingQueue.h"

namespace {

const QString TimingLine = QStringLiteral("0042 1  10:20:30.4567####");  // channel 1: input 2, the finish

// Shared set-up for the USB tests: a simulated driver stands in for the real one, and web pages
// that would open are only noted in a list. StartUpWithUsbTimy is called by the tests that need
// the Timy already chosen; the others set up their windows themselves.
class TimingTestFormUsbTest : public GlobalsTest {
protected:
    // The page opener, the simulated driver and the serial port are in place before the form is
    // built, so its constructor already meets the simulated surroundings. If an ASSERT fails here,
    // gtest skips the test body but still runs TearDown; resetting the window pointers that are
    // still null then does nothing.
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        ASSERT_TRUE(config.isValid());
        SetTimyWebPageOpener([this](const QString& address) { opened << address; });
        SetTimyUsbDriver(&timy);
        ASSERT_TRUE(pty.OpenAsOnlySerialPort());
        form = std::make_unique<TTimingTestForm>();
    }
    // The windows go first, while the driver is still installed. The driver and the opener's
    // lambda both point into this fixture, so they are taken out before the fixture itself is
    // destroyed.
    void TearDown() override
    {
        usbForm.reset();
        form.reset();
        SetTimyUsbDriver(nullptr);
        SetTimyWebPageOpener({});
        GlobalsTest::TearDown();
    }

    // Start-up as the main window does it, with the USB Timy saved as the kind.
    void StartUpWithUsbTimy()
    {
        // SerialLAN 2 means USB and index 1 the ALGE Timy. The three defaults must be written
        // before LoadTimingSetup and Initialize run, as the form is expected to come up with this
        // choice.
        Defaults().TimingData.SerialLAN = 2;
        Defaults().TimingData.USBTimerIndex = 1;
        Defaults().TimingData.TimerMapping = USBTimers[1].DefaultMapping;
        LoadTimingSetup(*form);
        form->Initialize();
        usbForm = std::make_unique<TUSBTimyForm>();
    }

    TempConfigHome config;
    // Addresses handed to the page opener, in order of the clicks; nothing reaches a browser.
    QStringList opened;
    SimulatedTimyUsbDriver timy;
    PtyPair pty;
    std::unique_ptr<TTimingTestForm> form;
    std::unique_ptr<TUSBTimyForm> usbForm;
};

TEST_F(TimingTestFormUsbTest, ATimyPluggedInWhileUsbIsChosenOpensWithinASecondAndItsLinesBecomeRows)
{
    // The Timy is not plugged in yet, so the USB window starts with an empty device list and its
    // Open button disabled.
    StartUpWithUsbTimy();
    form->show();
    EXPECT_TRUE(form->TimerUSBRadio->isEnabled());
    EXPECT_TRUE(form->TimerUSBRadio->isChecked());
    EXPECT_TRUE(form->USBTimerType->isEnabled());
    EXPECT_EQ(form->USBTimerType->currentText(), QStringLiteral("ALGE Timy"));
    EXPECT_TRUE(form->USBTimyStatusLabel->isVisible());
    EXPECT_EQ(form->USBTimyStatusLabel->text(), QStringLiteral("ALGE Timy Status : not connected"));
    EXPECT_TRUE(form->USBTimyControl->isVisible());
    EXPECT_TRUE(form->TIMY3GuideButton->isVisible());
    EXPECT_TRUE(form->MappingButton->isEnabled());
    EXPECT_EQ(form->TimerDataForErrorLog(), QStringLiteral("Timer: USB, ALGE Timy\r"));
    EXPECT_EQ(usbForm->ComboBox1->count(), 0);
    EXPECT_FALSE(usbForm->OpenButton->isEnabled());

    // The timer's step comes once a second (the wait allows for a busy
    // machine).
    EXPECT_TRUE(form->LANUSBTimer->isActive());
    EXPECT_EQ(form->LANUSBTimer->interval(), 1000);
    // Nobody presses Open from here on: the opening has to come from the form's own timer. With a
    // step every 1000 ms, the 2500 ms allow two steps and some delay.
    timy.PlugIn();
    ASSERT_TRUE(WaitFor([&]() { return form->Ports.UsbLink.IsOpen(); }, 2500));
    EXPECT_EQ(form->USBTimyStatusLabel->text(), QStringLiteral("ALGE Timy Status : connected"));
    EXPECT_EQ(usbForm->ComboBox1->currentText(), QStringLiteral("Timy1"));
    EXPECT_FALSE(usbForm->OpenButton->isEnabled());
    EXPECT_TRUE(usbForm->CloseButton->isEnabled());

    // The Timy talking about itself is shown, not decoded; its time lines
    // are queued.
    timy.ScriptLine(QStringLiteral("TIMY V1.9 2026"));
    // The finish line arrives before the start line, and the rows must keep that order: channel 1
    // becomes row 0 as input 2, channel 0 becomes row 1 as a start.
    timy.ScriptLine(TimingLine);
    timy.ScriptLine(QStringLiteral("0043 0  10:20:31.0001####"));
    ASSERT_EQ(timy.DeliverScriptedLines(), 3);
    // Three lines were delivered but the sequence stands at 2, because the Timy's own version line
    // takes no number.
    EXPECT_EQ(TimingQueue().TimeSequence(), 2);
    QTableView* grid = form->TimesGrid;
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("Finish         2"));
    // The Timy sends four decimals and the queue shows six, so .4567 reads as .456700.
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QStringLiteral("10:20:30.456700"));
    EXPECT_TRUE(grid->model()->index(1, 1).data().toString().startsWith(QStringLiteral("Start")));
    EXPECT_EQ(grid->model()->index(1, 2).data().toString(), QStringLiteral("10:20:31.000100"));
    // The USB window shows the lines as they came, the closing #### included. Only the beginning
    // is compared, since the third line follows.
    EXPECT_TRUE(usbForm->USBInput->toPlainText().startsWith(QStringLiteral("TIMY V1.9 2026\n") + TimingLine));

    // Close: no automatic opening, also when the Timy comes back.
    usbForm->CloseButton->click();
    EXPECT_FALSE(form->Ports.UsbLink.IsOpen());
    EXPECT_EQ(form->USBTimyStatusLabel->text(), QStringLiteral("ALGE Timy Status : not connected"));
    // Unplugging and plugging in gives the timer a fresh device to find, which makes this stricter
    // than just leaving the Timy connected.
    timy.Unplug();
    timy.PlugIn();
    // The wait is longer than the 1000 ms interval, so at least one timer step falls into it with
    // the Timy present. The call count after it would also show an opening that was closed again
    // between two polls.
    EXPECT_FALSE(WaitFor([&]() { return form->Ports.UsbLink.IsOpen(); }, 1300));
    EXPECT_EQ(timy.Calls().filter(QStringLiteral("OpenConnection")).size(), 1);

    // Choosing USB again opens it again.
    form->TimerSerialRadio->click();
    form->TimerUSBRadio->click();
    EXPECT_TRUE(WaitFor([&]() { return form->Ports.UsbLink.IsOpen(); }, 2000));
}

TEST_F(TimingTestFormUsbTest, WithoutTheDriverTheUsbWindowShowsTheFiveLinesAndOffersNoDevice)
{
    // The form was built in SetUp with the simulated driver; taking the driver out before the
    // start-up means that the USB window is built without one.
    SetTimyUsbDriver(nullptr);
    StartUpWithUsbTimy();
    TUSBTimyForm& w = *usbForm;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("USB Timy Control - courtesy of ALGE"));
    EXPECT_EQ(w.Messages->toPlainText(), TimyDriverMissingLines().join(QLatin1Char('\n')));
    EXPECT_EQ(w.ComboBox1->count(), 0);
    for (QPushButton* b : {w.OpenButton, w.CloseButton, w.SendCommandButton, w.FlashButton})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_EQ(w.CommandEdit->text(), QStringLiteral("NSF?"));
    EXPECT_EQ(w.FlashFileEdit->text(), QStringLiteral("Timy.bin"));
    // The window is not shown here, so isVisible would be false for every child. isVisibleTo asks
    // whether the bar would appear once the window is shown.
    EXPECT_FALSE(w.ProgressBar1->isVisibleTo(&w));
    EXPECT_EQ(w.LogButton->toolTip(), QStringLiteral("Toggles Timy Logfile"));
    EXPECT_EQ(w.WithCRCheckBox->toolTip(), QStringLiteral("Send Command with Carrage Return"));

    // The set-up window's timer finds nothing to open.
    form->show();
    // One timer step at least passes in 1200 ms; it must neither open anything nor fail for want
    // of a driver.
    QTest::qWait(1200);
    EXPECT_FALSE(form->Ports.UsbLink.IsOpen());
    EXPECT_EQ(form->USBTimyStatusLabel->text(), QStringLiteral("ALGE Timy Status : not connected"));
    // click() does nothing on a disabled button, so the logged message also proves that the log
    // button, unlike the four above, stays enabled without a driver.
    w.LogButton->click();
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("TimyUSB1 is not initialized.")));
}

TEST_F(TimingTestFormUsbTest, TheUsbWindowsButtonsReachTheDriver)
{
    // Plugged in before the start-up, so the USB window finds the device while it is being built
    // and lists it at once.
    timy.PlugIn();
    StartUpWithUsbTimy();
    TUSBTimyForm& w = *usbForm;
    EXPECT_EQ(w.Messages->toPlainText(), QStringLiteral("Init done"));
    ASSERT_EQ(w.ComboBox1->count(), 1);
    // Open is disabled while a connection stands, so an enabled button shows that nothing has
    // opened the Timy yet and that the click below does it.
    ASSERT_TRUE(w.OpenButton->isEnabled());
    w.OpenButton->click();
    ASSERT_TRUE(form->Ports.UsbLink.IsOpen());
    EXPECT_TRUE(w.SendCommandButton->isEnabled());

    // Calls made while opening are forgotten, which leaves only those of the buttons pressed from
    // here on.
    timy.ClearCalls();
    w.WithCRCheckBox->setChecked(true);
    w.SendCommandButton->click();
    w.WithCRCheckBox->setChecked(false);
    w.CommandEdit->setText(QStringLiteral("PROG"));
    w.SendCommandButton->click();
    // The simulated driver records a carriage return as the two characters \r, hence the doubled
    // backslash. Only the first command was sent with the box checked, so only it carries the
    // return.
    EXPECT_EQ(timy.Calls().filter(QStringLiteral("SendCommand")),
              (QStringList{QStringLiteral("SendCommand(\"NSF?\\r\")"), QStringLiteral("SendCommand(\"PROG\")")}));
    EXPECT_TRUE(w.Messages->toPlainText().endsWith(QStringLiteral("Send Complete\nSend Complete")));

    w.LogButton->click();
    EXPECT_EQ(w.LogButton->text(), QStringLiteral("Timy Log OFF"));
    w.LogButton->click();
    EXPECT_EQ(w.LogButton->text(), QStringLiteral("Timy Log ON"));

    w.ConnectionStateButton->click();
    w.FlashStateButton->click();
    EXPECT_TRUE(w.Messages->toPlainText().endsWith(
        QStringLiteral("Simulated Timy 1 connected\nSimulated firmware up to date")));
}

TEST_F(TimingTestFormUsbTest, TheUsbTypeChangeSetsTheMappingAndTheControls)
{
    // No USB timer is put into the defaults here: the choice is made by hand through the controls,
    // and the USB window is created only for the last part.
    LoadTimingSetup(*form);
    form->Initialize();
    form->show();
    form->TimerUSBRadio->click();
    EXPECT_TRUE(form->TimerUSBPanel->isVisible());
    EXPECT_EQ(form->TimingData.SerialLAN, 2);

    form->USBTimerType->setCurrentIndex(1);
    // The handler is called directly, so the result does not depend on which combo box signal the
    // form listens to.
    form->USBTimerTypeChange();
    EXPECT_EQ(form->TimingData.USBTimerIndex, 1);
    EXPECT_EQ(form->TimingData.TimerMapping, USBTimers[1].DefaultMapping);
    EXPECT_TRUE(form->USBTimyStatusLabel->isVisible());
    EXPECT_TRUE(form->USBTimyControl->isVisible());
    EXPECT_TRUE(form->TIMY3GuideButton->isVisible());
    EXPECT_TRUE(form->MappingButton->isEnabled());
    EXPECT_TRUE(form->TimerSet());

    // A mapping changed by hand does not survive a change of type: the handler replaces the whole
    // table with the default of the type chosen.
    form->TimingData.TimerMapping[1][1] = 5;
    form->USBTimerType->setCurrentIndex(0);
    form->USBTimerTypeChange();
    EXPECT_EQ(form->TimingData.USBTimerIndex, 0);
    EXPECT_EQ(form->TimingData.TimerMapping, USBTimers[0].DefaultMapping);
    EXPECT_FALSE(form->USBTimyStatusLabel->isVisible());
    EXPECT_FALSE(form->USBTimyControl->isVisible());
    EXPECT_FALSE(form->TIMY3GuideButton->isVisible());
    EXPECT_FALSE(form->MappingButton->isEnabled());
    EXPECT_FALSE(form->TimerSet());
    EXPECT_EQ(form->TimerDataForErrorLog(), QStringLiteral("Timer: USB, none\r"));

    // "Timy Control" shows the USB window modally.
    usbForm = std::make_unique<TUSBTimyForm>();
    bool shownModally = false;
    // The click handler blocks in the modal window until it is closed, so the check is queued
    // beforehand and runs inside that window's event loop. Without the reject() the test would
    // hang; the locals captured by reference are still alive, as the handler has not returned yet.
    QTimer::singleShot(0, usbForm.get(), [&]() {
        shownModally = usbForm->isVisible() && usbForm->isModal();
        usbForm->reject();
    });
    form->USBTimyControlClick();
    EXPECT_TRUE(shownModally);
}

TEST_F(TimingTestFormUsbTest, TheWebLinksAreSettings)
{
    StartUpWithUsbTimy();
    TTIMY3GuideForm guide;
    struct Case {
        const char* name;
        std::function<void()> click;
        QString setting;
        QString builtIn;
    };
    // Each link has its own setting, so what one case writes does not disturb the next.
    const std::vector<Case> cases = {
        {"driver page", [&]() { usbForm->Label8Click(); }, TimyWebLinks::DriverPageSetting,
         TimyWebLinks::BuiltInDriverPage},
        {"Timy3 help", [&]() { form->Label39Click(); }, TimyWebLinks::Timy3HelpSetting, TimyWebLinks::BuiltInTimy3Help},
        {"guide PDF", [&]() { guide.GuidePdfClick(); }, TimyWebLinks::GuidePdfSetting, TimyWebLinks::BuiltInGuidePdf},
        {"reseller", [&]() { guide.ResellerClick(); }, TimyWebLinks::ResellerSetting, TimyWebLinks::BuiltInReseller},
        {"maker", [&]() { guide.MakerClick(); }, TimyWebLinks::MakerSetting, TimyWebLinks::BuiltInMaker},
        {"FAQ", [&]() { guide.FaqClick(); }, TimyWebLinks::FaqSetting, TimyWebLinks::BuiltInFaq},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        // The setting does not exist yet, so the built-in address is used. This differs from the
        // empty setting further down, which opens nothing.
        c.click();
        ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, c.setting, QStringLiteral(" https://example.test/x ")));
        c.click();
        ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, c.setting, QString()));
        c.click();  // an empty setting switches the link off
        for (const QString& notWeb : {QStringLiteral("file:///tmp/x"), QStringLiteral("/usr/bin/xterm"),
                                      QStringLiteral("javascript:alert(1)")}) {
            ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, c.setting, notWeb));
            c.click();  // only web pages open
        }
        // Six clicks, two pages: the built-in one and the one from the setting, with the blanks
        // around it removed. The empty setting and the three other addresses add nothing.
        EXPECT_EQ(opened, (QStringList{c.builtIn, QStringLiteral("https://example.test/x")}));
    }
}

TEST_F(TimingTestFormUsbTest, TheGuidesPagesAreOursAndItsInstallersRunNothing)
{
    TTIMY3GuideForm guide;
    EXPECT_EQ(guide.windowTitle(), QStringLiteral("TIMY3 Quickstart Guide"));
    QStringList titles;
    for (int i = 0; i < guide.PageControl->count(); ++i)
        titles << guide.PageControl->tabText(i);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Introduction"), QStringLiteral("Page 1"), QStringLiteral("Page 2"),
                                   QStringLiteral("Page 3"), QStringLiteral("Page 4"), QStringLiteral("Page 5"),
                                   QStringLiteral("Page 6"), QStringLiteral("Page 7"), QStringLiteral("Page 8")}));
    EXPECT_EQ(guide.PageControl->currentIndex(), 0);
    EXPECT_TRUE(guide.RunDriverLabel->text().contains(QStringLiteral("Run TimyUSBDriver.exe to install the driver")));
    EXPECT_TRUE(guide.RunComfLabel->text().contains(QStringLiteral("Run comf.exe to install")));

    // Each click must end in a message and nothing else; the texts are compared in click order,
    // and no page may have been opened either.
    guide.RunDriverInstallerClick();
    guide.RunComfClick();
    EXPECT_EQ(prompt.Texts(),
              (QStringList{Timy3GuideTexts::DriverInstallerNotRun, Timy3GuideTexts::ComfInstallerNotRun}));
    EXPECT_TRUE(opened.isEmpty());
}

}  // namespace
