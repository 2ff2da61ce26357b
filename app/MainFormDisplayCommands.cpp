// The main window's display, time entry and heat rank commands: the Timing
// menu's "Digital Scoreboards" (the time-of-day display and its text
// editor, the logo slideshow and its information window), the companion
// sheet's button for the clock window, the Other Options pop-up's "BX/SX
// Ranks" and "Enter Time Of Day", and "1st Run (Dual Starts)".
#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>

#include "app/MainForm.h"
#include "core/ErrorLog.h"
#include "scoring/windows/AssignBXRanksForm.h"
#include "timing/devices/DSLogoExplanationForm.h"
#include "timing/devices/DSLogosForm.h"
#include "timing/devices/DSTODEditForm.h"
#include "timing/devices/DSTODForm.h"
#include "timing/devices/DSTimeForm.h"
#include "timing/devices/ShowModeless.h"

namespace {
const char* const unit = "Main";

// Closed when it shows, shown otherwise.
void toggle(QWidget* window)
{
    if (!window)
        return;
    if (window->isVisible())
        window->close();
    else
        ShowModeless(window);
}

void closeIfShowing(QWidget* window)
{
    if (window && window->isVisible())
        window->close();
}
}  // namespace

void TMainForm::BuildDisplayCommands()
{
    const auto item = [this](QMenu* menu, const char* name, const QString& caption, void (TMainForm::*handler)(),
                             QAction* before = nullptr) {
        auto* a = new QAction(caption, menu);
        a->setObjectName(QLatin1String(name));
        menu->insertAction(before, a);
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        else
            a->setEnabled(false);
        return a;
    };
    const auto sub = [](QMenu* menu, const char* name, const QString& caption, QAction* before = nullptr) {
        auto* s = new QMenu(caption, menu);
        s->setObjectName(QLatin1String(name));
        s->menuAction()->setObjectName(QLatin1String(name));
        menu->insertMenu(before, s);
        return s;
    };

    // "&Timing" > "Digital Scoreboards", before the dual courses' colours.
    QAction* courseColours = Timing1->findChild<QAction*>(QStringLiteral("CourseColorsforDual1"));
    DigitalScoreboards1 = sub(Timing1, "DigitalScoreboards1", QStringLiteral("Digital Scoreboards"), courseColours);
    TimeofDaywithoptionaltext1 =
        sub(DigitalScoreboards1, "TimeofDaywithoptionaltext1", QStringLiteral("Time of Day (with optional text)"));
    Display1 = item(TimeofDaywithoptionaltext1, "Display1", QStringLiteral("Display"), &TMainForm::Display1Click);
    Hide1 = item(TimeofDaywithoptionaltext1, "Hide1", QStringLiteral("Hide"), &TMainForm::Hide1Click);
    EditTextonDisplay1 = item(TimeofDaywithoptionaltext1, "EditTextonDisplay1", QStringLiteral("Edit Text on Display"),
                              &TMainForm::EditTextonDisplay1Click);
    connect(TimeofDaywithoptionaltext1, &QMenu::aboutToShow, this, &TMainForm::imeofDaywithoptionaltext1DrawItem);
    DisplayLogos1 = sub(DigitalScoreboards1, "DisplayLogos1", QStringLiteral("Display Logos"));
    Display2 = item(DisplayLogos1, "Display2", QStringLiteral("Display"), &TMainForm::Display2Click);
    Hide2 = item(DisplayLogos1, "Hide2", QStringLiteral("Hide"), &TMainForm::Hide2Click);
    InformationDisplayTime1 =
        item(DisplayLogos1, "InformationDisplayTime1", QStringLiteral("Information / Display Time"),
             &TMainForm::InformationDisplayTime1Click);

    // "1st Run (Dual Starts)" beside the runs' items (the layout shows it in
    // a cross-country race); the two-lane screen comes later.
    QAction* afterRuns = nullptr;
    if (ThirdRunTimingMenuOption) {
        const QList<QAction*> actions = Timing1->actions();
        const qsizetype at = actions.indexOf(ThirdRunTimingMenuOption);
        if (at >= 0 && at + 1 < actions.size())
            afterRuns = actions[at + 1];
    }
    N1stRunDualStarts1 =
        item(Timing1, "N1stRunDualStarts1", QStringLiteral("1st Run (Dual Starts)"), nullptr, afterRuns);

    // The companion sheet's button without a caption: the clock window.
    SpeedButton15 = new QPushButton(TabSheetCompanion);
    SpeedButton15->setObjectName(QStringLiteral("SpeedButton15"));
    SpeedButton15->setToolTip(QStringLiteral("Time of Day"));
    SpeedButton15->setFixedSize(23, 22);
    if (auto* layout = qobject_cast<QBoxLayout*>(TabSheetCompanion->layout()))
        layout->addWidget(SpeedButton15, 0, Qt::AlignLeft);
    connect(SpeedButton15, &QPushButton::clicked, this, &TMainForm::SpeedButton15Click);

    // Other Options pop-up: "Enter Time Of Day" after "Enter Times
    // (Elapsed)"; the time entry window comes later.
    QAction* beforeTimeEntry = nullptr;
    if (QAction* elapsed = OtherOptionsPopUp->findChild<QAction*>(QStringLiteral("AssignTimes1"))) {
        const QList<QAction*> actions = OtherOptionsPopUp->actions();
        const qsizetype at = actions.indexOf(elapsed);
        if (at >= 0 && at + 1 < actions.size())
            beforeTimeEntry = actions[at + 1];
    }
    EnterTimeOfDay1 = sub(OtherOptionsPopUp, "EnterTimeOfDay1", QStringLiteral("Enter Time Of Day"), beforeTimeEntry);
    item(EnterTimeOfDay1, "Start1", QStringLiteral("for Start Run 1"), nullptr);
    item(EnterTimeOfDay1, "Finish1", QStringLiteral("for Finish Run 1"), nullptr);
    item(EnterTimeOfDay1, "forStartRun21", QStringLiteral("for Start Run 2"), nullptr);
    item(EnterTimeOfDay1, "Finishof2ndRunpursuit1", QStringLiteral("for Finish Run 2"), nullptr);
    EnterTimeOfDay1->menuAction()->setEnabled(false);

    // "BX/SX Ranks" before the judges' scores (the layout shows it in a
    // cross event and enables rounds 3 to 5 by the header's rounds).
    BXRanks1 = sub(OtherOptionsPopUp, "BXRanks1", QStringLiteral("BX/SX Ranks"),
                   AssignJudgesScores1 ? AssignJudgesScores1->menuAction() : nullptr);
    const auto round = [this](const char* name, const QString& caption, int number) {
        QAction* a = BXRanks1->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, number] { ShowBXRanks(number); });
        return a;
    };
    Round11 = round("Round11", QStringLiteral("Finals Round"), 1);
    Round21 = round("Round21", QStringLiteral("Round 2"), 2);
    Round31 = round("Round31", QStringLiteral("Round 3"), 3);
    Round41 = round("Round41", QStringLiteral("Round 4"), 4);
    Round51 = round("Round51", QStringLiteral("Round 5"), 5);
}

void TMainForm::imeofDaywithoptionaltext1DrawItem()
{
    try {
        const TDSTODForm* display = DSTODForm();
        const bool showing = display && display->isVisible();
        Display1->setEnabled(display && !showing);
        Hide1->setEnabled(showing);
    }
    LOG_CATCH(unit, 3675)
}

void TMainForm::Display1Click()
{
    try {
        toggle(DSTODForm());
    }
    LOG_CATCH(unit, 3676)
}

void TMainForm::Hide1Click()
{
    try {
        closeIfShowing(DSTODForm());
    }
    LOG_CATCH(unit, 3677)
}

void TMainForm::Display2Click()
{
    try {
        toggle(DSLogosForm());
    }
    LOG_CATCH(unit, 3678)
}

void TMainForm::Hide2Click()
{
    try {
        closeIfShowing(DSLogosForm());
    }
    LOG_CATCH(unit, 3679)
}

void TMainForm::EditTextonDisplay1Click()
{
    try {
        ShowModeless(DSTODEditForm());
    }
    LOG_CATCH(unit, 3683)
}

void TMainForm::InformationDisplayTime1Click()
{
    try {
        if (TDSLogoExplanationForm* info = DSLogoExplanationForm())
            info->exec();
    }
    LOG_CATCH(unit, 4055)
}

void TMainForm::SpeedButton15Click()
{
    try {
        ShowModeless(DSTimeForm());
    }
    LOG_CATCH(unit, 4060)
}

void TMainForm::ShowBXRanks(int round)
{
    try {
        TAssignBXRanksForm* ranks = AssignBXRanksForm();
        if (!ranks)
            return;
        ranks->RoundNumber = round;
        // Shown again for another round: its heat 1 is filled anew.
        ranks->hide();
        ShowModeless(ranks);
    }
    LOG_CATCH(unit, 9640)
}
