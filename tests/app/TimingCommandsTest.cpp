// The main window's ways to the timing hardware windows and the timing
// screens: Timing > "&Setup and Test" and its link on the intermediates
// sheet, the manual timer button, the runs' screens, the timing log's clear,
// the companion server's port and the input mapping of the intermediates
// sheet.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/LongLivedWindows.h"
#include "app/MainForm.h"
#include "competitors/DefaultsForm.h"
#include "core/CoreHooks.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/RaceLogs.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "platform/SerialPortList.h"
#include "tests/support/GlobalsFixture.h"
#include "timing/devices/InputMappingForm.h"
#include "timing/devices/TimerSimulatorForm.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/TimingSetup.h"
#include "timing/screens/DualCourseForm.h"
#include "timing/screens/SingleCourseForm.h"
#include "timing/screens/ThreeRunTimingForm.h"
#include "timing/screens/TimingScreenRegistry.h"
#include "timing/screens/XCTiming2StartForm.h"
#include "timing/screens/XCTimingForm.h"

namespace {

// Gives each test its own temporary data folder, no serial ports, and a main window standing
// beside the timing set-up and simulator windows. The tests fire the main window's actions and
// handlers, then read the result from the shared state (Defaults(), the logs, the prompts recorded
// by the base fixture) or from those two windows.
class TimingCommandsTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // The data path must point to the temporary folder before the windows are built, so that
        // nothing they load or save by it touches a real data folder.
        AssignDataPath(dir.path());
        UseNoSerialPorts();
        timing = std::make_unique<TTimingTestForm>();
        simulator = std::make_unique<TTimerSimulatorForm>();
        form = std::make_unique<TMainForm>();
    }
    void TearDown() override
    {
        // Reverse of the building order: the main window goes while the windows its commands open
        // still exist, and the base fixture's state goes last.
        form.reset();
        simulator.reset();
        timing.reset();
        GlobalsTest::TearDown();
    }
    // While the set-up window is open, the user chooses the 1st timer and
    // closes the window.
    void ChooseTimerWhenShown(int timerIndex)
    {
        // Must be called before the command that opens the window. The zero-delay shot only waits
        // in the event queue; it runs inside the window's own event loop, while the command is
        // blocked there, and accept() lets the command return. With the window as context, the
        // shot is dropped if the window dies first.
        QTimer::singleShot(0, timing.get(), [this, timerIndex] {
            EXPECT_TRUE(timing->isModal() || timing->isVisible());
            timing->TimingData.TimerIndex = static_cast<int8_t>(timerIndex);
            timing->TimingData.TimerSerialPort = 65;
            // The fields were written directly, without a control being used, so the rule that
            // depends on them is run by hand.
            timing->MappingButtonRule();
            timing->accept();
        });
    }
    QPushButton* SheetMappingButton() const
    {
        // Null when the sheet has no control of that name or when it is not a push button; the
        // test asserts on this before using it.
        return qobject_cast<QPushButton*>(form->HeaderControl(QStringLiteral("MappingButton")));
    }

    // Declared first and so destroyed last: the folder outlives the windows even if TearDown did
    // not reset them.
    QTemporaryDir dir;
    std::unique_ptr<TTimingTestForm> timing;
    std::unique_ptr<TTimerSimulatorForm> simulator;
    std::unique_ptr<TMainForm> form;
};

TEST_F(TimingCommandsTest, SetupAndTestSavesTheSetUpAndKeepsTheLinkOnTheSheet)
{
    ASSERT_NE(SheetMappingButton(), nullptr);
    // The two openings use different indexes, 1 and then 2, so the second check cannot pass on the
    // value the first one saved.
    ChooseTimerWhenShown(1);
    form->SetupAndTest1->trigger();
    EXPECT_EQ(Defaults().TimingData.TimerIndex, 1);
    EXPECT_EQ(Defaults().TimingData.TimerSerialPort, 65);
    EXPECT_TRUE(QFileInfo::exists(DefaultsFileName()));
    // A timer is set: the sheet's input mapping is usable, and the link
    // back to the set-up stays.
    EXPECT_TRUE(SheetMappingButton()->isEnabled());
    EXPECT_TRUE(form->Label146->isHidden());
    EXPECT_FALSE(form->Label196->isHidden());

    // The link opens the same window.
    ChooseTimerWhenShown(2);
    form->Label196Click();
    EXPECT_EQ(Defaults().TimingData.TimerIndex, 2);
    EXPECT_FALSE(form->Label196->isHidden());
}

TEST_F(TimingCommandsTest, ManualTimerShowsTheSimulatorOnlyForAPrintingTimerOnAPort)
{
    ASSERT_TRUE(form->ManualTimerButton->isEnabled());
    struct Case {
        int port;
        int index;
        bool shown;
    };
    // Each refusal breaks one condition: port 0 with index 2 lacks the port, port 65 with index 1
    // has the wrong index. Only 65 with 2 meets both.
    for (const Case c : {Case{0, 2, false}, Case{65, 1, false}, Case{65, 2, true}}) {
        SCOPED_TRACE(testing::Message() << c.port << " " << c.index);
        // The window and the prompt record carry over between cases, so both are reset before the
        // click.
        simulator->hide();
        prompt.shown.clear();
        Defaults().TimingData.TimerSerialPort = static_cast<int8_t>(c.port);
        Defaults().TimingData.TimerIndex = static_cast<int8_t>(c.index);
        form->ManualTimerButton->click();
        EXPECT_EQ(simulator->isVisible(), c.shown);
        // The simulator opens without blocking, so click() returns while it is visible and no
        // queued helper is needed to close it.
        EXPECT_FALSE(simulator->isModal());
        if (c.shown) {
            EXPECT_TRUE(prompt.shown.empty());
        } else {
            // Asserted, not just expected, because front() on an empty list is undefined.
            ASSERT_EQ(prompt.shown.size(), 1u);
            EXPECT_EQ(prompt.shown.front().kind, QStringLiteral("warning"));
            EXPECT_EQ(prompt.shown.front().text,
                      QStringLiteral("Need to have a timer serial port selected and timer index must be 2 (PTB605)"));
        }
    }
}

// ---------------------------------------------------------------- the runs' screens

// The run a timing screen has at the moment it shows.
class ShowSpy : public QObject {
public:
    // Reads the run number during the Show event itself, so a command that showed the window first
    // and set the run afterwards would be recorded with the old number. Windows of other types
    // leave no entry.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* three = qobject_cast<TThreeRunTimingForm*>(watched))
                shows << QStringLiteral("three-run %1").arg(three->RunNumber);
            else if (auto* single = qobject_cast<TSingleCourseForm*>(watched))
                shows << QStringLiteral("single-course %1").arg(single->RunNumber);
        }
        // False lets the event go on to its window; the spy only watches.
        return false;
    }
    QStringList shows;
};

// Adds what the run commands need: a timer that counts as set, a screen registry holding just the
// single-course window, and a spy on the whole application. The three-run, cross-country and dual
// windows are left for the commands to create.
class TimingRunsTest : public TimingCommandsTest {
protected:
    void SetUp() override
    {
        TimingCommandsTest::SetUp();
        Race().CurrentSex = 1;
        // A timer is set up, so the screens open without the practice-mode box.
        timing->TimingData.TimerIndex = 3;
        timing->TimingData.TimerSerialPort = 65;
        // A fatal failure in SetUp makes Google Test skip the test body, so no test goes on to
        // meet the practice-mode box.
        ASSERT_TRUE(timing->TimerSet());
        single = std::make_unique<TSingleCourseForm>();
        // The registry outlives a single test, so it is emptied before this test's window is
        // entered.
        TimingScreenWindows().Clear();
        TimingScreenWindows().SetWindow(TimingScreen::SingleCourse, single.get());
        SetTimingScreens(&TimingScreenWindows());
        // Installed on the application, not on a window, because some of the screens do not exist
        // yet and are made by the command under test.
        qApp->installEventFilter(&spy);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&spy);
        // Windows the commands made go first, while the registry is still in place. The registry
        // is then emptied before the single-course window is freed, so it never holds a dangling
        // pointer.
        DestroyLongLivedWindows();
        SetTimingScreens(nullptr);
        TimingScreenWindows().Clear();
        single.reset();
        TimingCommandsTest::TearDown();
    }
    // A half of three competitors, shown on the sheets (the commands copy
    // the sheets into the header first).
    void Competitors(int runs, bool para = false, bool snowboard = false, bool xc = false)
    {
        // A reference: the writes below go straight into the stored race. Competitors are counted
        // from 1.
        SexType& half = CurrentHalf();
        half.NumberComps = 3;
        for (int i = 1; i <= 3; ++i)
            half.Comps[i].Bib = QString::number(i);
        HeaderDataType& h = half.NonComp.Header;
        h.NumRuns = runs;
        if (runs == 3)
            h.RaceType = 2;  // "3 Run Slalom"
        h.ParaEvent = para;
        h.Snowboard = snowboard;
        h.XC = xc;
        form->HeaderToScreen(half.NonComp);
        // Filling the sheets can fire control handlers that write back to the header, so the
        // values are checked again afterwards. A failure here leaves only this helper; the calling
        // test still goes on.
        ASSERT_EQ(h.NumRuns, runs);
        ASSERT_EQ(h.ParaEvent, para);
        ASSERT_EQ(h.Snowboard, snowboard);
        ASSERT_EQ(h.XC, xc);
    }

    std::unique_ptr<TSingleCourseForm> single;
    ShowSpy spy;
};

TEST_F(TimingRunsTest, NoCompetitorsWarnsAndOpensNothing)
{
    form->FirstRunTiming->trigger();
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("Sorry, can't time a race without any competitors")});
    EXPECT_EQ(prompt.shown.front().kind, QStringLiteral("warning"));
    EXPECT_TRUE(spy.shows.isEmpty());
}

TEST_F(TimingRunsTest, ThreeRunAlpineOpensTheThreeRunScreenMadeWhenNeeded)
{
    Competitors(3);
    ASSERT_EQ(ThreeRunTimingForm(), nullptr);
    form->SecondRunTiming->trigger();
    TThreeRunTimingForm* three = ThreeRunTimingForm();
    ASSERT_NE(three, nullptr);
    // Comparing the whole list proves three things: one show, of the right screen, with run 2
    // already set.
    EXPECT_EQ(spy.shows, QStringList{QStringLiteral("three-run 2")});
    EXPECT_TRUE(three->isVisible());
    EXPECT_FALSE(single->isVisible());
    EXPECT_EQ(TimingScreenWindows().Window(TimingScreen::ThreeRun), three);

    // Already timing: told, brought forward, the run kept.
    form->ThirdRunTimingMenuOption->trigger();
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("Already Timing!")});
    EXPECT_EQ(prompt.shown.front().kind, QStringLiteral("information"));
    EXPECT_EQ(three->RunNumber, 2);
    EXPECT_EQ(spy.shows.size(), 1);

    // Closed and opened again: the same window, with the new run.
    three->hide();
    form->ThirdRunTimingMenuOption->trigger();
    EXPECT_EQ(ThreeRunTimingForm(), three);
    EXPECT_EQ(spy.shows.last(), QStringLiteral("three-run 3"));

    // It goes with the long-lived windows at shut-down, once.
    EXPECT_EQ(LongLivedWindowsCreated(), QStringList{QStringLiteral("TThreeRunTimingForm")});
    three->hide();
    // Destroying clears the accessor, the registry entry and the created list together, so the
    // second call in TearDown finds nothing left to free.
    DestroyLongLivedWindows();
    EXPECT_EQ(ThreeRunTimingForm(), nullptr);
    EXPECT_FALSE(TimingScreenWindows().Exists(TimingScreen::ThreeRun));
    EXPECT_TRUE(LongLivedWindowsCreated().isEmpty());
}

// (Para and snowboard halves are in the rule table of the screen choice.)
TEST_F(TimingRunsTest, OtherRacesOpenTheSingleCourseScreen)
{
    struct Case {
        const char* name;
        int runs;
        bool para, snowboard;
        // A pointer to member lets the table name an action without a window; the loop applies it
        // to this test's form.
        QAction* TMainForm::*command;
        const char* shown;  // empty: nothing opens
    };
    for (const Case& c : {
             // The run asked for is passed on even when it exceeds the race's count: run 3 of a
             // two-run race still opens the single-course screen, as run 3.
             Case{"two-run alpine, run 2", 2, false, false, &TMainForm::SecondRunTiming, "single-course 2"},
             Case{"two-run alpine, run 3", 2, false, false, &TMainForm::ThirdRunTimingMenuOption, "single-course 3"},
             Case{"one-run alpine, run 1", 1, false, false, &TMainForm::FirstRunTiming, "single-course 1"},
         }) {
        SCOPED_TRACE(c.name);
        // The case before left the screen open, and an open screen would answer "Already Timing!"
        // instead of showing again.
        single->hide();
        spy.shows.clear();
        prompt.shown.clear();
        Competitors(c.runs, c.para, c.snowboard);
        (form.get()->*c.command)->trigger();
        EXPECT_EQ(spy.shows, c.shown[0] ? QStringList{QString::fromLatin1(c.shown)} : QStringList{});
        EXPECT_TRUE(prompt.shown.empty());
    }
    EXPECT_EQ(ThreeRunTimingForm(), nullptr);

    // The single-course screen shows: a second run is told and keeps run 1.
    single->hide();
    Competitors(2);
    form->FirstRunTiming->trigger();
    form->SecondRunTiming->trigger();
    EXPECT_EQ(single->RunNumber, 1);
    // The loop's last case cleared the prompts and raised none, so this single text comes from the
    // second command here.
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("Already Timing!")});
}

// The cross-country runs open the one-lane screen for their run, "1st Run
// (Dual Starts)" the two-lane one; while either shows, a second opening is
// told "Already Timing!"; every opening after a close is a fresh window.
TEST_F(TimingRunsTest, CrossCountryRunsOpenTheCrossCountryScreens)
{
    // Only the last flag, cross-country, is on. The window set-up that follows applies it to the
    // menu before the actions are tested.
    Competitors(2, false, false, true);
    form->SetupMainWindowForRaceType();
    EXPECT_TRUE(form->FirstRunTiming->isEnabled());
    EXPECT_TRUE(form->N1stRunDualStarts1->isEnabled());
    form->SecondRunTiming->trigger();
    // A QPointer turns null when its window is deleted, which is how the checks below tell a freed
    // window from one that is merely hidden.
    QPointer<TXCTimingForm> xc = XCTimingForm();
    ASSERT_FALSE(xc.isNull());
    EXPECT_EQ(xc->RunNumber, 2);
    EXPECT_TRUE(xc->isVisible());
    // The spy records only the three-run and single-course screens, so an empty list means that
    // neither of them opened.
    EXPECT_TRUE(spy.shows.isEmpty());
    EXPECT_EQ(TimingScreenWindows().Window(TimingScreen::XCTiming), xc.data());

    form->N1stRunDualStarts1->trigger();
    form->FirstRunTiming->trigger();
    EXPECT_EQ(prompt.Texts(), (QStringList{QStringLiteral("Already Timing!"), QStringLiteral("Already Timing!")}));
    EXPECT_EQ(XCTiming2StartForm(), nullptr);
    EXPECT_EQ(xc->RunNumber, 2);

    // Each command frees only a hidden window of its own screen.
    xc->hide();
    prompt.shown.clear();
    form->N1stRunDualStarts1->trigger();
    // The dual-start command left the hidden one-lane window alone. Further down, "1st Run" frees
    // that window and makes a new one, but leaves the hidden two-lane window alive.
    EXPECT_FALSE(xc.isNull());
    QPointer<TXCTiming2StartForm> two = XCTiming2StartForm();
    ASSERT_FALSE(two.isNull());
    EXPECT_EQ(two->RunNumber, 1);
    EXPECT_TRUE(two->isVisible());
    form->FirstRunTiming->trigger();
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("Already Timing!")});
    two->hide();
    form->FirstRunTiming->trigger();
    EXPECT_TRUE(xc.isNull());
    EXPECT_FALSE(two.isNull());
    ASSERT_NE(XCTimingForm(), nullptr);
    EXPECT_EQ(XCTimingForm()->RunNumber, 1);
    XCTimingForm()->hide();

    // No competitors: the warning and no window.
    delete XCTimingForm();
    delete two.data();
    CurrentHalf().NumberComps = 0;
    prompt.shown.clear();
    form->N1stRunDualStarts1->trigger();
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("Sorry, can't time a race without any competitors")});
    EXPECT_EQ(XCTiming2StartForm(), nullptr);
}

TEST_F(TimingRunsTest, DualQualifierOpensAFreshDualScreenEachTime)
{
    Competitors(2);
    form->PGSDualQualifier1Click();
    QPointer<TDualCourseForm> dual = DualCourseForm();
    ASSERT_FALSE(dual.isNull());
    EXPECT_TRUE(dual->isVisible());
    // The block follows the screen's visibility: on while it shows, lifted by hiding, before the
    // window is freed.
    EXPECT_TRUE(IsSexChangeBlocked());
    form->PGSDualQualifier1Click();
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("Already Timing!")});
    EXPECT_EQ(DualCourseForm(), dual.data());
    dual->hide();
    EXPECT_FALSE(IsSexChangeBlocked());
    form->PGSDualQualifier1Click();
    EXPECT_TRUE(dual.isNull());
    ASSERT_NE(DualCourseForm(), nullptr);
    // Hidden before deletion, so the block on changing sex is lifted and does not reach later
    // tests.
    DualCourseForm()->hide();
    delete DualCourseForm();
}

// ---------------------------------------------------------------- logs, port and mapping

TEST_F(TimingCommandsTest, TimingLogClearEmptiesTheLogAndTheRawData)
{
    AddToTimingLog(QStringLiteral("Bib 1    start assigned"), false);
    RawDataList() << QStringLiteral("raw line");
    timing->RawData->setPlainText(QStringLiteral("raw line"));

    // Cancel keeps everything.
    form->Clear2->trigger();
    EXPECT_EQ(prompt.shown.front().kind, QStringLiteral("confirmokcancel"));
    EXPECT_EQ(prompt.shown.front().text,
              QStringLiteral("Clear the timing log and the raw data list?\r\r(this cannot be undone!)"));
    EXPECT_EQ(TimingLogCount(), 1);
    EXPECT_EQ(RawDataList().size(), 1);

    prompt.shown.clear();
    prompt.QueueAnswer(true);
    form->Clear2->trigger();
    EXPECT_EQ(TimingLogCount(), 0);
    EXPECT_TRUE(RawDataList().isEmpty());
    EXPECT_TRUE(timing->RawData->toPlainText().isEmpty());
    // The confirmation and then the notice; the cancelled attempt's prompt was cleared above.
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown.back().kind, QStringLiteral("information"));
    EXPECT_EQ(prompt.shown.back().text, QStringLiteral("Timing Log Cleared"));
}

TEST_F(TimingCommandsTest, PortChangeAsksAgainUntilAPortAndEndsOnTooLarge)
{
    ASSERT_NE(form->PortButton, nullptr);
    EXPECT_EQ(PeripheralSettings().BrackwinPort, 7511);
    // "0" and "abc" are refused and asked again, and 8080 is taken, which makes the three prompts
    // counted below.
    for (const char* typed : {"0", "abc", "8080"})
        prompt.QueueInput(QString::fromLatin1(typed));
    form->PortButton->click();
    EXPECT_EQ(prompt.inputCaptions, QStringList(3, QStringLiteral("Give port number")));
    EXPECT_EQ(prompt.Texts(), QStringList(3, QStringLiteral("Port")));
    // The first prompt offers the port in use as its default.
    EXPECT_EQ(prompt.inputDefaults.front(), QStringLiteral("7511"));
    EXPECT_EQ(PeripheralSettings().BrackwinPort, 8080);
    EXPECT_EQ(form->PortLabel->text(), QStringLiteral("Port : 8080"));
    // Spoils the value in memory, so the 8080 read next must have come from the defaults file.
    PeripheralSettings().BrackwinPort = 1;
    ASSERT_TRUE(LoadDefaultsFile());
    EXPECT_EQ(PeripheralSettings().BrackwinPort, 8080);

    // Above 65535: logged, the port unchanged; Cancel: unchanged.
    SetErrorLoggingOn(true);
    // 70000 is above the largest port number, 65535. The second click has no input queued, which
    // counts as Cancel.
    prompt.QueueInput(QStringLiteral("70000"));
    form->PortButton->click();
    EXPECT_EQ(PeripheralSettings().BrackwinPort, 8080);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("5603")));
    form->PortButton->click();
    EXPECT_EQ(PeripheralSettings().BrackwinPort, 8080);
    EXPECT_EQ(form->PortLabel->text(), QStringLiteral("Port : 8080"));
}

TEST_F(TimingCommandsTest, InputMappingKeepsTheDefaultsAndSurvivesARestart)
{
    // A defaults window that shows other values than Defaults holds.
    TDefaultsForm defaultsWindow;
    // Marker values that the open defaults window does not show. If saving the mapping also
    // gathered that window's fields, these would be overwritten and the checks at the end would
    // fail.
    Defaults().FFactors.FNumber[1] = 1234;
    Defaults().FFactors.USSAMaxSeed[2] = 77;
    TimingDataType& working = WorkingTimingData();
    working.SerialLAN = 0;
    working.TimerIndex = 1;
    working.TimerSerialPort = 65;
    // Both copies start equal, so a later difference can only come from the mapping window.
    Defaults().TimingData = working;
    // Copied as a number because working refers to the live data, which the window is about to
    // change.
    const int before = working.TimerMapping[1][3];

    // The mapping window is made by the command and not held by the fixture, so it is looked up
    // among the top-level windows once its event loop runs.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* mapping = qobject_cast<TInputMappingForm*>(w); mapping && mapping->isVisible()) {
                QComboBox* combo = mapping->MyComboBox[1][3];
                // Picks an item that differs from the present one: 2 when item 1 is selected,
                // otherwise 1.
                const int item = combo->currentIndex() == 1 ? 2 : 1;
                combo->setCurrentIndex(item);
                // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is
                // sent by hand to reach a handler tied to it.
                emit combo->activated(item);
                mapping->OKButton->click();
            }
    });
    form->MappingButtonClick();
    const int after = WorkingTimingData().TimerMapping[1][3];
    // Without a real change, the comparisons that follow would hold even if nothing had been
    // saved.
    ASSERT_NE(after, before);
    EXPECT_EQ(Defaults().TimingData.TimerMapping[1][3], after);
    EXPECT_EQ(Defaults().FFactors.FNumber[1], 1234);
    EXPECT_EQ(Defaults().FFactors.USSAMaxSeed[2], 77);

    // The next start reads the defaults file.
    Defaults() = DefaultsType{};
    ASSERT_TRUE(LoadDefaultsFile());
    EXPECT_EQ(Defaults().TimingData.TimerMapping[1][3], after);
    EXPECT_EQ(Defaults().FFactors.FNumber[1], 1234);
}

}  // namespace
