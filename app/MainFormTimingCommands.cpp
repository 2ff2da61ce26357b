// The main window's timing commands: the runs' timing screens, the timing
// and keypad logs, the log's serial echo and the companion server's window
// and port.
#include <QAction>
#include <QBoxLayout>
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
#include "timing/devices/BrackwinServerForm.h"
#include "timing/devices/KeyPadLogForm.h"
#include "timing/devices/LogSerialOutputForm.h"
#include "timing/devices/TimingLogForm.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/screens/SingleCourseForm.h"
#include "timing/screens/ThreeRunTimingForm.h"

namespace {
const char* const unit = "Main";

void showModeless(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}
}  // namespace

void TMainForm::BuildTimingCommands()
{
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
    Timing1->insertSeparator(HalfPipewithKeyPads1);
    connect(FirstRunTiming, &QAction::triggered, this, &TMainForm::FirstRunTimingClick);
    connect(SecondRunTiming, &QAction::triggered, this, &TMainForm::SecondRunTimingClick);
    connect(ThirdRunTimingMenuOption, &QAction::triggered, this, &TMainForm::ThirdRunTimingMenuOptionClick);

    // "Key Pad Log" > "&View", "&Clear".
    auto* keyPadLog = new QMenu(this);
    keyPadLog->setObjectName(QStringLiteral("KeyPadLogMenu"));
    KeyPadLog1->setMenu(keyPadLog);
    KeyPadLog1->setEnabled(true);
    View1 = action(keyPadLog, "View1", QStringLiteral("&View"));
    Clear1 = action(keyPadLog, "Clear1", QStringLiteral("&Clear"));
    connect(View1, &QAction::triggered, this, &TMainForm::View1Click);
    connect(Clear1, &QAction::triggered, this, &TMainForm::Clear1Click);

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

    // The digital scoreboard's and the dual courses' windows are not part of
    // the program yet.
    Timing1->addSeparator();
    for (const auto& [name, caption] :
         {std::pair{"InformationDisplayTime1", QStringLiteral("Information / Display Time")},
          std::pair{"EditTextonDisplay1", QStringLiteral("Edit Text on Display")},
          std::pair{"CourseColorsforDual1", QStringLiteral("Course Colors for Duals")}})
        Timing1->addAction(caption)->setObjectName(QLatin1String(name));
    for (const char* name : {"InformationDisplayTime1", "EditTextonDisplay1", "CourseColorsforDual1"})
        if (auto* a = Timing1->findChild<QAction*>(QLatin1String(name)))
            a->setEnabled(false);

    // The companion sheet: the server's window and its port.
    if (auto* layout = qobject_cast<QBoxLayout*>(TabSheetCompanion->layout())) {
        ServerButton = new QPushButton(QStringLiteral("View Brackwin Interactions"), TabSheetCompanion);
        ServerButton->setObjectName(QStringLiteral("ServerButton"));
        PortButton = new QPushButton(QStringLiteral("Change"), TabSheetCompanion);
        PortButton->setObjectName(QStringLiteral("PortButton"));
        auto* portRow = new QHBoxLayout;
        portRow->addWidget(PortButton);
        portRow->addStretch(1);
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
        Edit43Exit();
        OpenSingleCourseTiming(1);
    }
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
        TimingScreenRequest request;
        request.Header = half.NonComp.Header;
        request.NumberComps = half.NumberComps;
        request.Run = run;
        request.ThirdRunCommand = run == 3;
        request.AlpineScreenShowing = IsTimingScreenShowing();
        request.CrossCountryShowing = screens.Exists(TimingScreen::XCTiming) && screens.Showing(TimingScreen::XCTiming);

        switch (ChooseTimingScreen(request)) {
        case TimingScreenChoice::NoCompetitors: Prompt().Warning(NoCompetitorsToTimeText()); break;
        case TimingScreenChoice::AlreadyTiming:
            Prompt().Information(AlreadyTimingText());
            if (request.AlpineScreenShowing)
                BringTimingScreenToFront();
            else
                screens.BringToFront(TimingScreen::XCTiming);
            break;
        case TimingScreenChoice::ThreeRun: {
            // Made the first time it is needed, then kept to the end.
            TThreeRunTimingForm* screen = ThreeRunTimingForm();
            if (!screen) {
                screen = CreateThreeRunTimingForm();
                AdoptLongLivedWindow(screen);
            }
            screen->RunNumber = run;
            showModeless(screen);
            break;
        }
        case TimingScreenChoice::SingleCourse:
            if (TSingleCourseForm* screen = SingleCourseForm()) {
                screen->RunNumber = run;
                showModeless(screen);
            }
            break;
        // The cross-country screens are not part of the program yet: the
        // runs' items are disabled in a cross-country race (the layout), so
        // this is reached only from code.
        case TimingScreenChoice::CrossCountry:
        case TimingScreenChoice::Nothing: break;
        }
    }
    LOG_CATCH(unit, 7191)
}

// ---------------------------------------------------------------- the logs

void TMainForm::View1Click()
{
    try {
        showModeless(KeyPadLogForm());
    }
    LOG_CATCH(unit, 9709)
}

void TMainForm::Clear1Click()
{
    try {
        if (!Prompt().Confirm(
                QStringLiteral("This will permanently remove all entries in the Key Pad Log\r\rAre you sure?")))
            return;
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
        showModeless(TimingLogForm());
    }
    LOG_CATCH(unit, 11182)
}

void TMainForm::Clear2Click()
{
    try {
        if (!Prompt().ConfirmOkCancel(
                QStringLiteral("Clear the timing log and the raw data list?\r\r(this cannot be undone!)")))
            return;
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
        showModeless(BrackwinServerForm());
    }
    LOG_CATCH(unit, 5928)
}

void TMainForm::PortButtonClick()
{
    try {
        uint16_t& port = PeripheralSettings().BrackwinPort;
        QString text = QString::number(port);
        for (;;) {
            if (!Prompt().InputQuery(QStringLiteral("Give port number"), QStringLiteral("Port"), text))
                return;
            uint16_t typed = 0;
            switch (CheckPortEntry(text, typed)) {
            case PortEntryResult::AskAgain: continue;
            case PortEntryResult::TooLarge:
                LogError(unit, 5603, QStringLiteral("Port number out of range: ") + text.trimmed());
                return;
            case PortEntryResult::Accepted: break;
            }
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
