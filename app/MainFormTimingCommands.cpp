// The main window's timing commands: the runs' timing screens, the timing
// and keypad logs, the log's serial echo and the companion server's window
// and port; the judges' score entry and the judges' keypads.
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/LongLivedWindows.h"
#include "app/MainForm.h"
#include "app/logic/HeaderRules.h"
#include "app/logic/TimingCommands.h"
#include "core/CompetitorLists.h"
#include "core/CoreHooks.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceLogs.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "platform/SRT1000Library.h"
#include "scoring/KeyPadSeams.h"
#include "scoring/windows/AssignJudgesScoresForm.h"
#include "scoring/windows/KeyPadForm.h"
#include "scoring/windows/KeyPadLogTimerForm.h"
#include "timing/devices/BrackwinServerForm.h"
#include "timing/devices/DakForm.h"
#include "timing/devices/KeyPadLogForm.h"
#include "timing/devices/LogSerialOutputForm.h"
#include "timing/devices/ShowModeless.h"
#include "timing/devices/TimingLogForm.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/screens/SingleCourseForm.h"
#include "timing/screens/ThreeRunTimingForm.h"

namespace {
// Builds the timing, log, keypad and judging menus and the companion sheet's buttons, and carries
// out their commands. The run commands meet in OpenSingleCourseTiming, which gathers the race's
// state into a request and opens the screen ChooseTimingScreen names. The keypad commands meet in
// OpenKeyPadWindow, which creates the keypad window with its log timer and sets a flag;
// CloseKeyPadWindowsWhenClosed later uses that flag to free both. The keypad windows reach the
// rest of the program through callbacks installed while the menus are built.
const char* const unit = "Main";

// What the judges' keypad windows reach of the program: the Dak board, the
// keypad log window, and the program's report of a missing timer library.
void InstallKeyPadSeams()
{
    KeyPadFormSeams seams;
    // The Dak callbacks look the window up at the moment of the call instead of keeping a pointer,
    // so it may be created or destroyed at any time. While there is none, the call is dropped.
    seams.SendToDak = [](int frame, const QString& text) {
        if (TDakForm* dak = DakForm())
            dak->SendToDak(frame, text);
    };
    seams.ClearSeries = [] {
        if (TDakForm* dak = DakForm())
            dak->ClearSeries();
    };
    seams.AddToSeries = [](const QString& page) {
        if (TDakForm* dak = DakForm())
            dak->AddToSeries(page);
    };
    seams.StartSeries = [](int frame) {
        if (TDakForm* dak = DakForm())
            dak->StartSeries(frame);
    };
    seams.SetDakDisplayChoice = [](int choice) {
        if (TDakForm* dak = DakForm())
            dak->SetDisplayChoice(choice);
    };
    // Goes through the main window's own command, so opening the control from the keypad window
    // behaves as a click in the main window does.
    seams.ShowDakControl = [] {
        if (TMainForm* main = MainForm())
            main->DakButton1Click();
    };
    seams.ShowKeyPadLog = [] {
        if (TMainForm* main = MainForm())
            main->View1Click();
    };
    // Shared by the keypad window and its log timer, so an entry arriving by either way redraws
    // the log window if one exists.
    const auto refreshLog = [] {
        if (TKeyPadLogForm* log = KeyPadLogForm())
            log->Refresh();
    };
    seams.RefreshKeyPadLog = refreshLog;
    SetKeyPadFormSeams(seams);
    TKeyPadLogTimerForm::KeyPadLogChanged = refreshLog;
    // Library reports are logged under their own unit name with number 0, which sets them apart
    // from the numbered errors of this unit.
    SetSrtLibraryReport([](const QString& text) { LogError(QStringLiteral("SummitSRT1000"), 0, text); });
}
}  // namespace

void TMainForm::BuildTimingCommands()
{
    // Inserts the new action before the given one, or at the end when before is null. Repeated
    // inserts before the same item keep the order of the calls, so 1st, 2nd and 3rd Run appear in
    // that order above HalfPipewithKeyPads1. The menu is the parent and frees the action.
    const auto action = [this](QMenu* menu, const char* name, const QString& caption, QAction* before = nullptr) {
        auto* a = new QAction(caption, menu);
        a->setObjectName(QLatin1String(name));
        menu->insertAction(before, a);
        return a;
    };
    // The runs, between the set-up and the keypads.
    FirstRunTiming = action(Timing1, "FirstRunTiming", QStringLiteral("&1st Run"), HalfPipewithKeyPads1);
    SecondRunTiming = action(Timing1, "SecondRunTiming", QStringLiteral("&2nd Run"), HalfPipewithKeyPads1);
    ThirdRunTimingMenuOption =
        action(Timing1, "ThirdRunTimingMenuOption", QStringLiteral("&3rd Run"), HalfPipewithKeyPads1);
    // The dual courses of a parallel race (the layout shows it there; the
    // header handlers connect it).
    QAction* dualQualifier =
        action(Timing1, "PGSDualQualifier1", QStringLiteral("PGS &Dual Qualifier"), HalfPipewithKeyPads1);
    dualQualifier->setVisible(false);
    // Inserted after the run items but before the same anchor, so the line falls between them and
    // the keypads.
    Timing1->insertSeparator(HalfPipewithKeyPads1);
    connect(FirstRunTiming, &QAction::triggered, this, &TMainForm::FirstRunTimingClick);
    connect(SecondRunTiming, &QAction::triggered, this, &TMainForm::SecondRunTimingClick);
    connect(ThirdRunTimingMenuOption, &QAction::triggered, this, &TMainForm::ThirdRunTimingMenuOptionClick);

    // "Key Pad Log" > "&View", "&Clear".
    auto* keyPadLog = new QMenu(this);
    keyPadLog->setObjectName(QStringLiteral("KeyPadLogMenu"));
    // An action does not own the menu set on it, which is why the menu was created with the main
    // window as parent.
    KeyPadLog1->setMenu(keyPadLog);
    KeyPadLog1->setEnabled(true);
    View1 = action(keyPadLog, "View1", QStringLiteral("&View"));
    Clear1 = action(keyPadLog, "Clear1", QStringLiteral("&Clear"));
    connect(View1, &QAction::triggered, this, &TMainForm::View1Click);
    connect(Clear1, &QAction::triggered, this, &TMainForm::Clear1Click);

    // "HP / SS with KeyPads" > "1st Run", "2nd Run", "3rd Run".
    auto* keyPads = new QMenu(this);
    keyPads->setObjectName(QStringLiteral("HalfPipewithKeyPadsMenu"));
    HalfPipewithKeyPads1->setMenu(keyPads);
    HalfPipewithKeyPads1->setEnabled(true);
    N1stRun1 = action(keyPads, "N1stRun1", QStringLiteral("1st Run"));
    N2ndRun1 = action(keyPads, "N2ndRun1", QStringLiteral("2nd Run"));
    N3rdRun1 = action(keyPads, "N3rdRun1", QStringLiteral("3rd Run"));
    connect(N1stRun1, &QAction::triggered, this, &TMainForm::N1stRun1Click);
    connect(N2ndRun1, &QAction::triggered, this, &TMainForm::N2ndRun1Click);
    connect(N3rdRun1, &QAction::triggered, this, &TMainForm::N3rdRun1Click);
    // Installed together with the menu, so the callbacks are in place before a command can open a
    // keypad window.
    InstallKeyPadSeams();

    // "Timing &Log" > "&View", "&Clear", "&Output to Serial Port".
    Timing1->addSeparator();
    TimingLog1 = Timing1->addMenu(QStringLiteral("Timing &Log"));
    TimingLog1->setObjectName(QStringLiteral("TimingLog1"));
    View2 = action(TimingLog1, "View2", QStringLiteral("&View"));
    Clear2 = action(TimingLog1, "Clear2", QStringLiteral("&Clear"));
    OutputtoSerialPort1 = action(TimingLog1, "OutputtoSerialPort1", QStringLiteral("&Output to Serial Port"));
    connect(View2, &QAction::triggered, this, &TMainForm::View2Click);
    connect(Clear2, &QAction::triggered, this, &TMainForm::Clear2Click);
    connect(OutputtoSerialPort1, &QAction::triggered, this, &TMainForm::OutputtoSerialPort1Click);

    // The dual courses' colours (connected with the time-edit commands; the
    // digital scoreboards' items are made with the display commands).
    Timing1->addSeparator();
    QAction* courseColours = Timing1->addAction(QStringLiteral("Course Colors for Duals"));
    // BuildTimeEditCommands finds the item by this exact name and connects it; with another name
    // the item would stay in the menu and do nothing.
    courseColours->setObjectName(QStringLiteral("CourseColorsforDual1"));

    // The companion sheet: the server's window and its port.
    if (auto* layout = qobject_cast<QBoxLayout*>(TabSheetCompanion->layout())) {
        ServerButton = new QPushButton(QStringLiteral("View Brackwin Interactions"), TabSheetCompanion);
        ServerButton->setObjectName(QStringLiteral("ServerButton"));
        PortButton = new QPushButton(QStringLiteral("Change"), TabSheetCompanion);
        PortButton->setObjectName(QStringLiteral("PortButton"));
        auto* portRow = new QHBoxLayout;
        portRow->addWidget(PortButton);
        portRow->addStretch(1);
        // With the label at position 3, the port row goes to 4 and the server button to 5. If the
        // label is not directly in this layout, indexOf gives -1 and both land at the top, at 0
        // and 1.
        const int at = layout->indexOf(PortLabel);
        layout->insertLayout(at + 1, portRow);
        layout->insertWidget(at + 2, ServerButton, 0, Qt::AlignLeft);
        connect(ServerButton, &QPushButton::clicked, this, &TMainForm::ServerButtonClick);
        connect(PortButton, &QPushButton::clicked, this, &TMainForm::PortButtonClick);
    }
}

// ---------------------------------------------------------------- the runs

void TMainForm::FirstRunTimingClick()
{
    try {
        // Comes first so that whatever it changes in the race is in place when
        // OpenSingleCourseTiming copies the header and the competitor count.
        Edit43Exit();
        OpenSingleCourseTiming(1);
    }
    // Catches what Edit43Exit throws; OpenSingleCourseTiming catches its own errors and logs them
    // under 7191, whichever run was asked for.
    LOG_CATCH(unit, 7243)
}

void TMainForm::SecondRunTimingClick()
{
    try {
        Edit43Exit();
        OpenSingleCourseTiming(2);
    }
    LOG_CATCH(unit, 7244)
}

void TMainForm::ThirdRunTimingMenuOptionClick()
{
    try {
        Edit43Exit();
        OpenSingleCourseTiming(3);
    }
    LOG_CATCH(unit, 7245)
}

void TMainForm::OpenSingleCourseTiming(int run)
{
    try {
        const SexType& half = CurrentHalf();
        TimingScreenQuery& screens = TimingScreens();
        // The decision is made from values alone: ChooseTimingScreen gets the header, the count,
        // the run and what is showing, and the switch below does the opening. A new rule about
        // which screen fits belongs there, a new kind of screen needs a case here too.
        TimingScreenRequest request;
        request.Header = half.NonComp.Header;
        request.NumberComps = half.NumberComps;
        request.Run = run;
        request.ThirdRunCommand = run == 3;
        request.AlpineScreenShowing = IsTimingScreenShowing();
        // Either cross-country screen counts. Exists guards Showing, so a screen not yet created
        // is simply not showing.
        request.CrossCountryShowing =
            (screens.Exists(TimingScreen::XCTiming) && screens.Showing(TimingScreen::XCTiming)) ||
            (screens.Exists(TimingScreen::XCTiming2Start) && screens.Showing(TimingScreen::XCTiming2Start));

        switch (ChooseTimingScreen(request)) {
        case TimingScreenChoice::NoCompetitors: Prompt().Warning(NoCompetitorsToTimeText()); break;
        case TimingScreenChoice::AlreadyTiming:
            Prompt().Information(AlreadyTimingText());
            BringTimingScreenToFront();
            break;
        case TimingScreenChoice::ThreeRun: {
            // Made the first time it is needed, then kept to the end.
            TThreeRunTimingForm* screen = ThreeRunTimingForm();
            if (!screen) {
                screen = CreateThreeRunTimingForm();
                AdoptLongLivedWindow(screen);
            }
            // Set at each opening, because the kept screen still holds the run of the time before.
            screen->RunNumber = run;
            ShowModeless(screen);
            break;
        }
        case TimingScreenChoice::SingleCourse:
            if (TSingleCourseForm* screen = SingleCourseForm()) {
                screen->RunNumber = run;
                ShowModeless(screen);
            }
            break;
        // OpenXCTimingScreen checks the competitors and the showing screens again, so it also
        // holds when called by another way.
        case TimingScreenChoice::CrossCountry: OpenXCTimingScreen(run); break;
        case TimingScreenChoice::Nothing: break;
        }
    }
    LOG_CATCH(unit, 7191)
}

// ---------------------------------------------------------------- the logs

void TMainForm::View1Click()
{
    // The keypad window's ShowKeyPadLog callback ends here as well, so a change affects both ways
    // of opening the log.
    try {
        ShowModeless(KeyPadLogForm());
    }
    LOG_CATCH(unit, 9709)
}

void TMainForm::Clear1Click()
{
    try {
        if (!Prompt().Confirm(
                QStringLiteral("This will permanently remove all entries in the Key Pad Log\r\rAre you sure?")))
            return;
        // An existing log window does the clearing itself; without one the log is cleared
        // directly.
        if (TKeyPadLogForm* log = KeyPadLogForm())
            log->Clear();
        else
            ClearKeyPadLog();
    }
    LOG_CATCH(unit, 9721)
}

void TMainForm::View2Click()
{
    try {
        ShowModeless(TimingLogForm());
    }
    LOG_CATCH(unit, 11182)
}

void TMainForm::Clear2Click()
{
    try {
        if (!Prompt().ConfirmOkCancel(
                QStringLiteral("Clear the timing log and the raw data list?\r\r(this cannot be undone!)")))
            return;
        // Three places are emptied: the log, the raw data list and the test window's text. The
        // last is a separate display, so without its own clear it would go on showing lines the
        // list no longer has.
        ClearTimingLog();
        RawDataList().clear();
        if (TTimingTestForm* timing = TimingTestForm())
            timing->RawData->clear();
        Prompt().Information(QStringLiteral("Timing Log Cleared"));
    }
    LOG_CATCH(unit, 11210)
}

void TMainForm::OutputtoSerialPort1Click()
{
    try {
        if (TLogSerialOutputForm* echo = LogSerialOutputForm()) {
            // Blocks until the dialog closes. The defaults are then saved whatever button closed
            // it, as the result is not looked at.
            echo->exec();
            SaveDefaults();
        }
    }
    LOG_CATCH(unit, 11222)
}

// ---------------------------------------------------------------- the companion server

void TMainForm::ServerButtonClick()
{
    try {
        ShowModeless(BrackwinServerForm());
    }
    LOG_CATCH(unit, 5928)
}

void TMainForm::PortButtonClick()
{
    try {
        // A reference to the setting itself, so assigning to it below changes the port in use by
        // the program. It stays untouched until an entry is accepted.
        uint16_t& port = PeripheralSettings().BrackwinPort;
        QString text = QString::number(port);
        // The text lives outside the loop, so after AskAgain the user finds what was typed instead
        // of the old port. Inside the switch, continue starts the next question while break leaves
        // just the switch and goes on to store the port. Cancelling leaves everything as it was.
        for (;;) {
            if (!Prompt().InputQuery(QStringLiteral("Give port number"), QStringLiteral("Port"), text))
                return;
            uint16_t typed = 0;
            switch (CheckPortEntry(text, typed)) {
            case PortEntryResult::AskAgain: continue;
            // Unlike AskAgain, this ends the command: the entry is logged, the old port stays and
            // no new question follows.
            case PortEntryResult::TooLarge:
                LogError(unit, 5603, QStringLiteral("Port number out of range: ") + text.trimmed());
                return;
            case PortEntryResult::Accepted: break;
            }
            // Stored before the server is restarted below, so that listening resumes with the new
            // number. A server that is not listening is left alone.
            port = typed;
            PortLabel->setText(QStringLiteral("Port : ") + QString::number(port));
            SaveDefaultsFile();
            // A listening server moves to the new port.
            if (TBrackwinServerForm* server = BrackwinServerForm(); server && server->IdTCPServer1Active) {
                server->IdTCPServer1Active = false;
                server->IdTCPServer1Active = true;
            }
            return;
        }
    }
    LOG_CATCH(unit, 5603)
}

// ---------------------------------------------------------------- judging

const QString TMainForm::KeyPadsNeedSRT1000Text = QStringLiteral(
    "Judges' keypads work only with Summit Systems SRT1000 timers.\r\r"
    "Set the timer to \"Summit Systems SRT1000\" under\rTimer | Setup and Test first");
const QString TMainForm::KeyPadLibraryMissingText = QStringLiteral(
    "The Summit Systems SRT1000 timer library is not available on this computer,\r"
    "so the judges' keypads cannot be read.\r\rJudges' scores can be typed in with\r"
    "\"HP / SS Judges Scores\" (Other Options).");
const QString TMainForm::SetNumberOfRunsText =
    QStringLiteral("You must set the number of Runs for Half Pipe\rin the Header before you can use this option");

void TMainForm::BuildJudgingCommands()
{
    AssignJudgesScores1 = OtherOptionsPopUp->addMenu(QStringLiteral("HP / SS Judges Scores"));
    AssignJudgesScores1->setObjectName(QStringLiteral("AssignJudgesScores1"));
    // The menu and its action carry the same name, so a search by name finds it both as a menu and
    // as an action.
    AssignJudgesScores1->menuAction()->setObjectName(QStringLiteral("AssignJudgesScores1"));
    const auto item = [this](const char* name, const QString& caption, void (TMainForm::*handler)()) {
        QAction* a = AssignJudgesScores1->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    Run11 = item("Run11", QStringLiteral("Run 1"), &TMainForm::Run11Click);
    Run21 = item("Run21", QStringLiteral("Run 2"), &TMainForm::Run21Click);
    Run31 = item("Run31", QStringLiteral("Run 3"), &TMainForm::Run31Click);
}

namespace {
void showJudgesScores(TMainForm& main, int run)
{
    TAssignJudgesScoresForm* scores = AssignJudgesScoresForm();
    if (!scores)
        return;
    // One window serves all three runs, so the run is set again before it is shown.
    scores->RunNumber = run;
    // Lets the score window move the main window's row selection. It holds a reference to the main
    // window, so it must not be called after that window is gone.
    scores->MoveGridToRow = [&main](int row) { main.SelectCompetitorRow(row); };
    // Shown again for another run: the fields start empty.
    scores->hide();
    ShowModeless(scores);
}
}  // namespace

void TMainForm::Run11Click()
{
    try {
        showJudgesScores(*this, 1);
    }
    LOG_CATCH(unit, 9650)
}

void TMainForm::Run21Click()
{
    try {
        showJudgesScores(*this, 2);
    }
    LOG_CATCH(unit, 9651)
}

void TMainForm::Run31Click()
{
    try {
        showJudgesScores(*this, 3);
    }
    LOG_CATCH(unit, 9652)
}

void TMainForm::N1stRun1Click()
{
    try {
        // Reads the number straight from the header's control, so a choice just made there counts.
        // A value of 0 or less gives the warning, 2 lets the window open. The 2nd and 3rd run
        // commands go to OpenKeyPadWindow without this question.
        auto* bestOf = qobject_cast<QComboBox*>(HeaderControl(QStringLiteral("ScoreBestOfCombo")));
        if (!bestOf || StrToInt64Safe(bestOf->currentText()) <= 0) {
            Prompt().Warning(SetNumberOfRunsText);
            return;
        }
        OpenKeyPadWindow(1);
    }
    LOG_CATCH(unit, 9660)
}

void TMainForm::N2ndRun1Click()
{
    try {
        OpenKeyPadWindow(2);
    }
    LOG_CATCH(unit, 9661)
}

void TMainForm::N3rdRun1Click()
{
    try {
        OpenKeyPadWindow(3);
    }
    LOG_CATCH(unit, 9662)
}

void TMainForm::OpenKeyPadWindow(int run)
{
    try {
        // Any timer setting other than 17 gets the message that asks for the SRT1000. This is
        // tested before the library, so the user first hears about the setting that can be changed
        // in the program.
        if (Defaults().TimingData.TimerIndex != 17) {
            Prompt().Warning(KeyPadsNeedSRT1000Text);
            return;
        }
        // Without the units' library the window would wait for scores that
        // never come.
        if (!SrtTimerLibrary().available()) {
            Prompt().Warning(KeyPadLibraryMissingText);
            return;
        }
        // One keypad window at a time: one that shows is brought forward.
        if (TKeyPadForm* open = KeyPadForm(); open && open->isVisible()) {
            // The requested run is not passed on: choosing 2nd Run while the window for run 1 is
            // open brings that window forward as it stands.
            ShowModeless(open);
            return;
        }
        // Set before anything is created, so that if a step below throws,
        // CloseKeyPadWindowsWhenClosed still clears up what was made.
        SetKeyPadWindowOpen(true);
        // Just a hidden or absent window can be left here, since a visible one returned above.
        delete KeyPadForm();
        auto* keyPad = new TKeyPadForm();
        // The window has no parent and would otherwise count among those that keep the program
        // running; with this off, closing the main window can still end it. Having no parent also
        // means it must be deleted by hand.
        keyPad->setAttribute(Qt::WA_QuitOnClose, false);
        keyPad->InitialRunNumber = run;
        // Its keypad-log timer: a fresh one, running from now on.
        delete KeyPadLogTimerForm();
        auto* logTimer = new TKeyPadLogTimerForm();
        logTimer->setAttribute(Qt::WA_QuitOnClose, false);
        // The form is not shown here; it is created for its timer, which runs until
        // CloseKeyPadWindowsWhenClosed stops it.
        logTimer->KeyPadTimer->start();
        ShowModeless(keyPad);
    }
    LOG_CATCH(unit, 9687)
}

void TMainForm::CloseKeyPadWindowsWhenClosed()
{
    // Makes repeated calls harmless: once the windows are freed the flag is off and nothing more
    // happens.
    if (!KeyPadWindowOpen())
        return;
    TKeyPadForm* keyPad = KeyPadForm();
    // An open window keeps its timer running. A null pointer with the flag still set goes on, so a
    // leftover timer is removed too.
    if (keyPad && keyPad->isVisible())
        return;
    if (TKeyPadLogTimerForm* logTimer = KeyPadLogTimerForm()) {
        // Stopped before its form is deleted, so no further tick arrives during the teardown.
        logTimer->KeyPadTimer->stop();
        delete logTimer;
    }
    // Deletes at once rather than through the event loop, so this must not be called from one of
    // the keypad window's own handlers. The flag is cleared last, when both forms are gone.
    delete keyPad;
    SetKeyPadWindowOpen(false);
}
