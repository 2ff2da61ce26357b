// The Summit SRT1000 units' windows offscreen, over the simulated units: the
// initialisation window the set-up shows modally for type 17 (captions,
// port, "Running", "No Timer or Different Timer"), the options window's clock
// synchronisation from the set-up window's options button, and type 17's item
// in the timer type lists with and without the units' library.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimer>

#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "platform/SRT1000Library.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TimingSetupStartUp.h"
#include "tests/support/WhileModal.h"
#include "timing/devices/SRT1000OptionsForm.h"
#include "timing/devices/SummitSRT1000Form.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/LanUsbTimerTypes.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

// Simulated units that note the initialisation button's caption as each
// step's call arrives, so the captions are seen in order with the calls.
class Units : public SimulatedSrtTimerLibrary {
public:
    // Null until the fixture sets it after building the window; while it is null, calls still
    // reach the simulation but no caption is noted.
    QPushButton* button = nullptr;
    // Gets one entry for each of the four overridden calls. The task initialisation call is not
    // overridden, so a run that logs four calls leaves three captions here.
    QStringList captionsSeen;

    // The caption is noted before the call is forwarded, here and in the three overrides below. It
    // is therefore the text the window had set before it made that step's call, not one set
    // afterwards.
    void setNumberOfTimers(int32_t count) override
    {
        see();
        SimulatedSrtTimerLibrary::setNumberOfTimers(count);
    }
    void setCommPort(int32_t port) override
    {
        see();
        SimulatedSrtTimerLibrary::setCommPort(port);
    }
    void startCommunicatingWithTimers() override
    {
        see();
        SimulatedSrtTimerLibrary::startCommunicatingWithTimers();
    }
    void resetTimers() override
    {
        see();
        SimulatedSrtTimerLibrary::resetTimers();
    }

private:
    void see()
    {
        if (button)
            captionsSeen << button->text();
    }
};

// Holds one set-up window and the two units' windows it can show, all over the same simulated
// units. The set-up window starts as type 17 on port 3, without anything having been picked in its
// lists.
class SummitSRT1000FormTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        // The library is set globally and comes before the windows are built, because the set-up
        // window's type list differs with and without it.
        SetSrtTimerLibrary(&units);
        setUp = std::make_unique<TTimingTestForm>();
        // Keeps the set-up window's periodic work out of the event loops that the modal windows
        // run.
        setUp->Timer1->stop();
        init = std::make_unique<TSummitSRT1000Form>();
        options = std::make_unique<TSRT1000OptionsForm>();
        units.button = init->InitializeButton;
        // The version in the initialisation window's title is expected from a label inside a
        // widget of this object name. The label is a child of the widget and is deleted with it.
        about.setObjectName(QStringLiteral("AboutBox"));
        new QLabel(QStringLiteral("Version 27.01"), &about);
        // The port is held twice, as text here and as a number in TimingData, and the type is held
        // twice as well. The tests check both copies, so both start out in agreement.
        setUp->Ports.TimerPort = QStringLiteral("3");
        setUp->Ports.TimerType = 17;
        setUp->TimingData.TimerIndex = 17;
        setUp->TimingData.TimerSerialPort = 3;
    }
    void TearDown() override
    {
        // The windows go before the base fixture tears down, while the units they call still
        // exist.
        options.reset();
        init.reset();
        setUp.reset();
        GlobalsTest::TearDown();
    }

    // Declared before the windows, so it is destroyed after them.
    Units units;
    QWidget about;
    std::unique_ptr<TTimingTestForm> setUp;
    std::unique_ptr<TSummitSRT1000Form> init;
    std::unique_ptr<TSRT1000OptionsForm> options;
};

TEST_F(SummitSRT1000FormTest, TypeSeventeenShowsTheInitialisationWindowThatStartsTheUnits)
{
    // With the box off, initialising makes no reset call, which leaves three captioned steps
    // instead of four.
    init->ResetTimersCheckBox->setChecked(false);
    // The first function opens the window and the second acts on it while it is modal. The checks
    // inside would be skipped silently if the window never appeared, so the result is asserted
    // afterwards.
    const bool shown = WhileModal<TSummitSRT1000Form>(
        [&]() { emit setUp->Ports.SRT1000SetupWanted(); },
        [&](TSummitSRT1000Form& w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Tindrel, Version 27.01"));
            EXPECT_EQ(w.SerialPortCombo->currentText(), QStringLiteral("3"));
            // Both boxes list 1 to 9, so an entry's index is one less than its number: index 4 is
            // port 5 and index 3 is four units.
            for (QComboBox* c : {w.NumberOfTimersCombo, w.SerialPortCombo}) {
                EXPECT_FALSE(c->isEditable());
                ASSERT_EQ(c->count(), 9);
                EXPECT_EQ(c->itemText(0), QStringLiteral("1"));
                EXPECT_EQ(c->itemText(8), QStringLiteral("9"));
            }
            EXPECT_EQ(w.TitleLabel->text(), QStringLiteral("Initialize Summit Systems SRT1000 Timer(s)"));
            EXPECT_EQ(w.ResetNoteLabel->text(),
                      QStringLiteral("'Reset Timers' will clear the timer(s) and sync them to 0. Use the option on the "
                                     "'Setup and Test' screen to sync to any other time."));
            // OK is off until the units have been initialised; the No Timer button works the other
            // way round and goes off once they run.
            EXPECT_FALSE(w.OKButton->isEnabled());
            EXPECT_TRUE(w.NoTimerButton->isEnabled());

            // A port picked becomes the set-up's timer port.
            w.SerialPortCombo->setCurrentIndex(4);
            // Qt emits activated for a user's pick, not for setCurrentIndex, so the test has to
            // emit it for the window to take over the port.
            emit w.SerialPortCombo->activated(4);
            EXPECT_EQ(setUp->Ports.TimerPort, QStringLiteral("5"));
            EXPECT_EQ(setUp->TimingData.TimerSerialPort, 5);

            w.NumberOfTimersCombo->setCurrentIndex(3);
            w.InitializeButton->click();
            // The steps run inside click(), so the final caption can be checked as soon as it
            // returns.
            EXPECT_EQ(w.InitializeButton->text(), QStringLiteral("Running"));
            EXPECT_TRUE(w.OKButton->isEnabled());
            EXPECT_FALSE(w.NoTimerButton->isEnabled());
            w.OKButton->click();
        });
    ASSERT_TRUE(shown);
    EXPECT_FALSE(init->isVisible());
    EXPECT_EQ(init->result(), QDialog::Accepted);
    // The list is compared whole, so an extra call, such as a reset, or a different order fails
    // the test. The 4 comes from index 3 and the 5 from the port picked above.
    EXPECT_EQ(
        units.Calls(),
        (QStringList{QStringLiteral("dll_initialize_dll_task(0, \"\")"), QStringLiteral("dll_set_number_of_timers(4)"),
                     QStringLiteral("dll_set_comm_port(5)"), QStringLiteral("dll_start_communicating_with_timers()")}));
    // Each step's caption shows before the next step runs; no reset step.
    EXPECT_EQ(units.captionsSeen,
              (QStringList{QStringLiteral("Step 1"), QStringLiteral("Step 2"), QStringLiteral("Step 3")}));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SummitSRT1000FormTest, TheNumberOfUnitsIsTheOneSavedAndIsSavedAgain)
{
    // The window was already built in SetUp, so the box can match only if the saved number is read
    // when the window is shown.
    PeripheralSettings().SRTNumDevices = QStringLiteral("4");
    const bool shown = WhileModal<TSummitSRT1000Form>(
        [&]() { emit setUp->Ports.SRT1000SetupWanted(); },
        [&](TSummitSRT1000Form& w) {
            EXPECT_EQ(w.NumberOfTimersCombo->currentText(), QStringLiteral("4"));
            // Index 5 is the entry "6", which must reach both the units and the saved setting.
            w.NumberOfTimersCombo->setCurrentIndex(5);
            w.InitializeButton->click();
            w.OKButton->click();
        });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(units.Calls().contains(QStringLiteral("dll_set_number_of_timers(6)")));
    EXPECT_EQ(PeripheralSettings().SRTNumDevices, QStringLiteral("6"));
}

TEST_F(SummitSRT1000FormTest, NoTimerSetsTheTimerToNoneAndSaysSo)
{
    const bool shown = WhileModal<TSummitSRT1000Form>([&]() { setUp->ShowSRT1000Setup(); },
                                                      [](TSummitSRT1000Form& w) { w.NoTimerButton->click(); });
    ASSERT_TRUE(shown);
    EXPECT_FALSE(init->isVisible());
    // Both copies of the port and of the type are cleared, and the type list in the set-up window
    // follows them to its first entry.
    EXPECT_EQ(setUp->Ports.TimerPort, QStringLiteral("none"));
    EXPECT_EQ(setUp->Ports.TimerType, 0);
    EXPECT_EQ(setUp->TimingData.TimerIndex, 0);
    EXPECT_EQ(setUp->TimingData.TimerSerialPort, 0);
    EXPECT_EQ(setUp->TimerType->currentIndex(), 0);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("information"));
    EXPECT_EQ(prompt.shown[0].text,
              QStringLiteral("The Timer and Serial Port have been set to 'none'\rTo set to a different timer use the "
                             "menu and go to Timer | Setup and Test"));
    // Initialise was not pressed, so leaving through this button must not touch the units.
    EXPECT_TRUE(units.Calls().isEmpty());
}

TEST_F(SummitSRT1000FormTest, WithoutTheLibraryInitialisingSaysSoAndCallsNothing)
{
    // The units stay alive but are no longer the library in use, so their empty call list shows
    // that nothing reached them by another way.
    SetSrtTimerLibrary(nullptr);
    init->InitializeButton->click();
    EXPECT_EQ(init->InitializeButton->text(), QStringLiteral("Initialize SRT 1000 Timer(s)"));
    EXPECT_FALSE(init->OKButton->isEnabled());
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, SrtLibraryNotAvailableText);
    EXPECT_TRUE(units.Calls().isEmpty());
}

TEST_F(SummitSRT1000FormTest, OptionsButtonSyncsTheUnitsClocks)
{
    // A fixed clock makes the start values predictable: 9:07:31 fills the boxes with 9 and 7,
    // without leading zeros. It must be set before the window is shown.
    options->Clock = []() { return QTime(9, 7, 31); };
    const bool shown =
        WhileModal<TSRT1000OptionsForm>([&]() { setUp->PTBOptionsButtonClick(); },
                                        [&](TSRT1000OptionsForm& w) {
                                            EXPECT_EQ(w.windowTitle(), QStringLiteral("SRT 1000 Options"));
                                            EXPECT_EQ(w.HourEdit->text(), QStringLiteral("9"));
                                            EXPECT_EQ(w.MinuteEdit->text(), QStringLiteral("7"));
                                            // 7 and 5 differ from the clock's 9 and 7, so the time
                                            // sent can come only from the boxes.
                                            w.HourEdit->setValue(7);
                                            w.MinuteEdit->setValue(5);
                                            w.SendButton->click();
                                            w.SyncToComputerButton->click();
                                            // The arrows wrap around.
                                            w.HourEdit->setValue(23);
                                            w.HourEdit->stepBy(1);
                                            EXPECT_EQ(w.HourEdit->value(), 0);
                                            w.MinuteEdit->setValue(0);
                                            w.MinuteEdit->stepBy(-1);
                                            EXPECT_EQ(w.MinuteEdit->value(), 59);
                                            w.OKButton->click();
                                        });
    ASSERT_TRUE(shown);
    EXPECT_FALSE(options->isVisible());
    // Send passes 1 with the boxes' time, unpadded and with seconds at 00, while the computer sync
    // passes 0. The arrow steps between the clicks and OK add no call.
    EXPECT_EQ(units.Calls(), (QStringList{QStringLiteral("dll_synch_timers(1, \"7:5:00\")"),
                                          QStringLiteral("dll_synch_timers(0, \"\")")}));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SummitSRT1000FormTest, TypeSeventeenIsOfferedToTimerOneOnlyWithTheLibrary)
{
    struct Case {
        // Printed with a failed check to tell which round of the loop failed.
        const char* name;
        bool library;
        bool timer1Enabled;
        QString timer1Hint;
    };
    const Case cases[] = {
        {"the units' library installed", true, true, QString()},
        {"no library", false, false, Srt1000LibraryMissingHint},
    };
    setUp.reset();  // one set-up window at a time
    for (const Case& c : cases) {
        // Set before the form is built, since the form's lists are checked straight after
        // construction.
        SetSrtTimerLibrary(c.library ? &units : nullptr);
        TTimingTestForm form;
        // Enabled state and tool tip belong to the list's model items, and the row number is the
        // timer type.
        auto* one = qobject_cast<QStandardItemModel*>(form.TimerType->model());
        auto* two = qobject_cast<QStandardItemModel*>(form.TimerType2->model());
        ASSERT_TRUE(one && two);
        EXPECT_EQ(one->item(17)->isEnabled(), c.timer1Enabled) << c.name;
        EXPECT_EQ(one->item(17)->toolTip(), c.timer1Hint) << c.name;
        // The second timer is refused type 17 even when the library is there. Type 16 stays
        // enabled in both rounds, which shows that the hint disables one row and not the list.
        EXPECT_FALSE(two->item(17)->isEnabled()) << c.name;
        EXPECT_TRUE(one->item(16)->isEnabled()) << c.name;
    }
}

TEST_F(SummitSRT1000FormTest, ChoosingTypeSeventeenShowsTheWindowAndOffersTheUnitsOptions)
{
    // The fixture's window has to go first, because this test builds its own once the pseudo
    // terminal is the only serial port.
    setUp.reset();
    PtyPair pty;
    ASSERT_TRUE(pty.OpenAsOnlySerialPort());
    setUp = std::make_unique<TTimingTestForm>();
    setUp->Timer1->stop();
    // The saved settings are filled in before LoadTimingSetup brings them into the window. Type 1
    // is a timer read over the serial port, unlike type 17.
    Defaults().TimingData.TimerSerialPort = 65;
    Defaults().TimingData.TimerIndex = 1;
    Defaults().TimingData.TimerMapping = ExternalTimers[1].DefaultMapping;
    LoadTimingSetup(*setUp);
    setUp->Initialize();
    setUp->show();
    // The port must be open at this point, or finding it closed after the pick would prove
    // nothing.
    ASSERT_TRUE(setUp->Ports.TimerSerial.IsOpen());

    // The user picks type 17: the initialisation window shows modally, its
    // port box empty for a port outside 1..9; the units get port 65.
    const bool shown = WhileModal<TSummitSRT1000Form>(
        [&]() {
            setUp->TimerType->setCurrentIndex(17);
            emit setUp->TimerType->activated(17);
        },
        [](TSummitSRT1000Form& w) {
            EXPECT_EQ(w.SerialPortCombo->currentIndex(), -1);
            w.InitializeButton->click();
            w.OKButton->click();
        });
    ASSERT_TRUE(shown);
    EXPECT_EQ(setUp->TimingData.TimerIndex, 17);
    EXPECT_TRUE(units.Calls().contains(QStringLiteral("dll_set_comm_port(65)")));
    // Picking type 17 makes the set-up window let go of its own serial port, whose number has been
    // passed to the units' library.
    EXPECT_FALSE(setUp->Ports.TimerSerial.IsOpen());
    EXPECT_TRUE(setUp->PTBOptionsButton->isEnabled());
    EXPECT_EQ(setUp->PTBOptionsButton->text(), QStringLiteral("SRT 1000 &Options"));
    setUp->hide();
}

}  // namespace
