// The alpine timing screen's board menu ("Announcer / Digital Scoreboards"),
// the custom scoreboard's display choice, the Micrograph leader pages and the
// three-run screen's line for the ALGE RTNM text outputs.
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <functional>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "timing/devices/BrackwinServerForm.h"
#include "timing/devices/DSDisplayImageForm.h"
#include "timing/devices/DSLogoExplanationForm.h"
#include "timing/devices/DSLogosForm.h"
#include "timing/devices/DSPostingBoardForm.h"
#include "timing/devices/DSTODEditForm.h"
#include "timing/devices/DSTODForm.h"
#include "timing/devices/DSTimingForm.h"
#include "timing/devices/ShowModeless.h"
#include "timing/devices/SingleCourseAnnouncerForm.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/output/ScoreboardEngine.h"
#include "timing/screens/AlpineTimingScreen.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

// A public display or board window: closed when it shows, else shown.
void ToggleWindow(QWidget* window)
{
    // A window that does not exist makes the menu entry do nothing.
    if (!window)
        return;
    // Qt counts a covered or minimised window as visible, so toggling such a window closes it
    // rather than bringing it forward.
    if (window->isVisible()) {
        window->close();
    } else {
        window->show();
        // show() alone may leave the window behind others; raise() puts it on top.
        window->raise();
    }
}

// The button's mouse-up with a button other than the left one opens the
// menu too (the left one and the keyboard click it).
class MouseUpFilter : public QObject {
public:
    // The parent owns the filter. It is created with the button as parent, so it lives exactly as
    // long as the button it watches.
    MouseUpFilter(QObject* parent, std::function<void()> onMouseUp) : QObject(parent), onMouseUp_(std::move(onMouseUp))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            // The casts are unchecked. The event type tested above vouches for the mouse event,
            // and the watched object is a widget because the filter is installed on
            // DigitalSBButton only.
            auto* button = static_cast<QWidget*>(watched);
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The left button is left out because its release already gives clicked, which runs
            // the same handler; without this test the handler would run twice. A filter sees
            // events before the button does, so it must check for itself that the button is
            // enabled. A press dragged off the button and released outside it opens nothing, as
            // with a normal click.
            if (mouse->button() != Qt::LeftButton && button->isEnabled() &&
                button->rect().contains(mouse->position().toPoint()))
                onMouseUp_();
        }
        // The event is passed on, so the button still handles its own release.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onMouseUp_;
};

}  // namespace

void TAlpineTimingScreen::BuildOutputControls()
{
    const QString unit = Session.Flavour.UnitName();
    // Wraps a handler of this class so that an exception is logged with the unit name and the
    // given number. The inner lambda copies all it needs, because it is called long after this
    // function has returned.
    const auto guarded = [this, unit](int site, void (TAlpineTimingScreen::*handler)()) {
        return [this, unit, site, handler]() {
            try {
                (this->*handler)();
            }
            LOG_CATCH(unit, site)
        };
    };

    DigitalScoreboardPopup = new QMenu(this);
    DigitalScoreboardPopup->setObjectName(QStringLiteral("DigitalScoreboardPopup"));
    const auto item = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    const auto submenu = [this](const char* name, const QString& caption) {
        QMenu* menu = DigitalScoreboardPopup->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        return menu;
    };
    QMenu* announcer = submenu("AnnouncerDisplay1", QStringLiteral("Announcer Display"));
    Display4 = item(announcer, "Display4", QStringLiteral("Display"));
    Hide4 = item(announcer, "Hide4", QStringLiteral("Hide"));
    QMenu* board = submenu("DigitalScoreboard1", QStringLiteral("Digital Scoreboard"));
    Display1 = item(board, "Display1", QStringLiteral("Display"));
    Hide1 = item(board, "Hide1", QStringLiteral("Hide"));
    DisplayImageinsteadofRankings1 =
        item(board, "DisplayImageinsteadofRankings1", QStringLiteral("Display Image instead of Rankings"));
    QMenu* posting = submenu("PostingBoard1", QStringLiteral("Posting Board"));
    Display2 = item(posting, "Display2", QStringLiteral("Display"));
    Hide2 = item(posting, "Hide2", QStringLiteral("Hide"));
    PBClubInsteadOfClass = item(posting, "PBClubInsteadOfClass", QStringLiteral("Club instead of Class"));
    // Qt flips the check mark before it emits triggered, so PBClubInsteadOfClassClick reads the
    // new state.
    PBClubInsteadOfClass->setCheckable(true);
    QMenu* timeOfDay = submenu("TimeofDay1", QStringLiteral("Time of Day (with optional text)"));
    Display3 = item(timeOfDay, "Display3", QStringLiteral("Display"));
    Hide3 = item(timeOfDay, "Hide3", QStringLiteral("Hide"));
    EditTextonDisplay1 = item(timeOfDay, "EditTextonDisplay1", QStringLiteral("Edit Text on Display"));
    QMenu* logos = submenu("DisplayLogos1", QStringLiteral("Display Logos"));
    Display5 = item(logos, "Display5", QStringLiteral("Display"));
    Display6 = item(logos, "Display6", QStringLiteral("Hide"));
    InformationDisplayTime1 = item(logos, "InformationDisplayTime1", QStringLiteral("Information / Display Time"));

    // Display and Hide of a submenu share one handler.
    const std::pair<QAction*, void (TAlpineTimingScreen::*)()> handlers[] = {
        {Display4, &TAlpineTimingScreen::Display4Click},
        {Hide4, &TAlpineTimingScreen::Display4Click},
        {Display1, &TAlpineTimingScreen::DigitalScoreboard1Click},
        {Hide1, &TAlpineTimingScreen::DigitalScoreboard1Click},
        {DisplayImageinsteadofRankings1, &TAlpineTimingScreen::DisplayImageinsteadofRankings1Click},
        {Display2, &TAlpineTimingScreen::PostingBoard1Click},
        {Hide2, &TAlpineTimingScreen::PostingBoard1Click},
        {PBClubInsteadOfClass, &TAlpineTimingScreen::PBClubInsteadOfClassClick},
        {Display3, &TAlpineTimingScreen::Display3Click},
        {Hide3, &TAlpineTimingScreen::Display3Click},
        {EditTextonDisplay1, &TAlpineTimingScreen::EditTextonDisplay1Click},
        {Display5, &TAlpineTimingScreen::Display5Click},
        {Display6, &TAlpineTimingScreen::Display5Click},
        {InformationDisplayTime1, &TAlpineTimingScreen::InformationDisplayTime1Click},
    };
    // The log numbers follow the order of the table: Display4 gets 7280, Hide4 7281, and the
    // fourteenth entry, InformationDisplayTime1, 7293. Inserting an entry in the middle shifts the
    // numbers after it, and a sixteenth entry would reach 7295, which the button below uses.
    int site = 7280;
    for (const auto& [action, handler] : handlers)
        connect(action, &QAction::triggered, this, guarded(site++, handler));

    // The filter covers the other mouse buttons and the clicked connection below covers the left
    // one and the keyboard. Both lead to one handler and log under one number.
    DigitalSBButton->installEventFilter(
        new MouseUpFilter(DigitalSBButton, guarded(7295, &TAlpineTimingScreen::DigitalSBButtonMouseUp)));
    connect(DigitalSBButton, &QPushButton::clicked, this, guarded(7295, &TAlpineTimingScreen::DigitalSBButtonMouseUp));

    CustomSBRadio = new QGroupBox(QStringLiteral("Custom Scoreboard: "), this);
    CustomSBRadio->setObjectName(QStringLiteral("CustomSBRadio"));
    auto* radios = new QHBoxLayout(CustomSBRadio);
    radios->setContentsMargins(4, 0, 4, 0);
    CustomSBCompetitorRadio = new QRadioButton(QStringLiteral("Competitor"), CustomSBRadio);
    CustomSBCompetitorRadio->setObjectName(QStringLiteral("CustomSBCompetitorRadio"));
    CustomSBLeadersRadio = new QRadioButton(QStringLiteral("Leader Board"), CustomSBRadio);
    CustomSBLeadersRadio->setObjectName(QStringLiteral("CustomSBLeadersRadio"));
    radios->addWidget(CustomSBCompetitorRadio);
    radios->addWidget(CustomSBLeadersRadio);
    // Checked by code, which emits no clicked, so this does not reach the set-up window.
    // ShowOutputControls replaces this start value when the set-up window has its own choice.
    CustomSBCompetitorRadio->setChecked(true);
    CustomSBRadio->hide();
    for (QRadioButton* radio : {CustomSBCompetitorRadio, CustomSBLeadersRadio})
        connect(radio, &QRadioButton::clicked, this, guarded(7296, &TAlpineTimingScreen::CustomSBRadioClick));

    // "Quorvane Message": enabled on show while the half is registered.
    RTMessageButton->setEnabled(false);
    // This slot has its own try block because guarded takes only member functions without
    // arguments.
    connect(RTMessageButton, &QPushButton::clicked, this, [unit] {
        try {
            TimingOutputs().ShowLiveResultsMessage();
        }
        LOG_CATCH(unit, 8802)
    });

    // Connected once here, but the timer is started only by ShowOutputControls, so no page is sent
    // before the screen is shown.
    connect(&MicrographLeadersTimer, &QTimer::timeout, this,
            guarded(7297, &TAlpineTimingScreen::MicrographLeadersTimerTimer));
}

// ---------------------------------------------------------------- show and close

void TAlpineTimingScreen::ShowOutputControls()
{
    try {
        // The set-up window may not exist. In that case the custom scoreboard choice stays hidden
        // and the display time comes from the defaults.
        TTimingTestForm* setup = TimingTestForm();
        // The custom scoreboard's choice shows while that board has an
        // output, and starts from the set-up window's choice.
        const bool custom = setup && (setup->Ports.CustomSBSerial.IsOpen() ||
                                      (setup->UDPCheckBox1 && setup->UDPCheckBox1->isChecked()));
        // The choice is copied even when the box stays hidden. setChecked emits no clicked, so
        // CustomSBRadioClick does not run and nothing is written back to the set-up window.
        if (setup && setup->CustomSBLeadersRadio) {
            const bool leaders = setup->CustomSBLeadersRadio->isChecked();
            (leaders ? CustomSBLeadersRadio : CustomSBCompetitorRadio)->setChecked(true);
        }
        CustomSBRadio->setVisible(custom);
        // Read at show time only: a race ID that becomes set later does not enable the button
        // until the screen is shown again.
        RTMessageButton->setEnabled(CurrentHalf().NonComp.RTData.RTRaceID != 0);

        // Stopped first, so that a screen shown again after the Micrograph board was switched off
        // does not go on paging from the earlier show.
        MicrographLeadersTimer.stop();
        if (TimingOutputs().MicroGraphScoreboard()) {
            Session.MicrographLeadersPage = 0;
            // The set-up window's value goes before the stored default. Seconds become
            // milliseconds below: 5 gives 5000, while 0 or a negative value is raised to 1 and
            // gives 1000.
            const int seconds = setup ? setup->TimingData.SBDisplayTime : Defaults().TimingData.SBDisplayTime;
            // A display time of 0 would page without pause.
            MicrographLeadersTimer.start(std::max(seconds, 1) * 1000);
        }

        // The callbacks below are kept by objects that do not belong to this screen. A QPointer
        // turns null when the screen is destroyed, so a late call gets an empty answer instead of
        // reaching a dead object.
        const QPointer<TAlpineTimingScreen> screen(this);
        // The companion server asks the single-course screen for its
        // snapshot while it shows; the server answers on this thread.
        if (!Session.Flavour.ThreeRun()) {
            if (TBrackwinServerForm* server = BrackwinServerForm())
                server->SingleCourseSnapshot = [screen]() {
                    return screen ? screen->Session.BrackwinData() : QString();
                };
        }
        if (Session.Flavour.ThreeRun()) {
            if (ScoreboardEngine* engine = ScoreboardOutput()) {
                engine->Formats.ThreeRun.ScoreboardText = [screen](const QString& bib, int format, bool isRunning,
                                                                   int ms) {
                    return screen ? screen->Session.ScoreboardText(bib, format, isRunning, ms) : QString();
                };
                // The run is read at each call, not stored at show time, so a run changed later is
                // followed. A destroyed screen answers 0, which is none of the runs 1 to 3.
                engine->Formats.ThreeRun.RunNumber = [screen]() -> int {
                    return screen ? static_cast<int32_t>(screen->Session.RunNumber) : 0;
                };
            }
        }
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7298)
}

void TAlpineTimingScreen::CloseOutputControls()
{
    try {
        MicrographLeadersTimer.stop();
        // Only the three-run screen clears these two, because only it sets them. Without the test,
        // closing a single-course screen would take them away from a three-run screen still in
        // use.
        if (Session.Flavour.ThreeRun()) {
            if (ScoreboardEngine* engine = ScoreboardOutput()) {
                engine->Formats.ThreeRun.ScoreboardText = nullptr;
                engine->Formats.ThreeRun.RunNumber = nullptr;
            }
        }
    }
    LOG_CATCH(Session.Flavour.UnitName(), 7299)
}

// ---------------------------------------------------------------- the board menu

void TAlpineTimingScreen::PrepareDigitalScoreboardPopup()
{
    // A window that does not exist counts as not showing, which leaves "Display" enabled and
    // "Hide" disabled.
    const auto showing = [](QWidget* window) { return window && window->isVisible(); };
    const auto byState = [](QAction* display, QAction* hide, bool shows) {
        display->setEnabled(!shows);
        hide->setEnabled(shows);
    };
    // Both entries of a pair call the same toggle, so the enabling is what gives them their
    // meaning. With the scoreboard window open, Display1 is disabled and Hide1 enabled, and the
    // toggle can then only close it.
    byState(Display1, Hide1, showing(DSTimingForm()));
    byState(Display2, Hide2, showing(DSPostingBoardForm()));
    byState(Display3, Hide3, showing(DSTODForm()));
    // The announcer and logo entries do not follow their windows' state; either entry of a pair
    // toggles its window.
    for (QAction* always : {Display4, Hide4, Display5, Display6})
        always->setEnabled(true);
    // The mark is taken from the session's view. setChecked does not emit triggered, so the
    // handler is not run by this.
    PBClubInsteadOfClass->setChecked(Session.View.ClubInsteadOfClass);
}

QPoint TAlpineTimingScreen::DigitalScoreboardPopupPlace() const
{
    const QPoint button = DigitalSBButton->pos();
    // The menu opens a little to the right of the button's left edge and above its top: a button
    // at (200, 500) gives (208, 440), which is then turned into screen coordinates.
    return mapToGlobal(QPoint(button.x() + 8, button.y() - 60));
}

void TAlpineTimingScreen::DigitalSBButtonMouseUp()
{
    // The enabling is worked out at every opening, since the board windows can be closed by other
    // means than this menu. popup() returns at once; the chosen entry arrives later through its
    // triggered signal.
    PrepareDigitalScoreboardPopup();
    DigitalScoreboardPopup->popup(DigitalScoreboardPopupPlace());
}

void TAlpineTimingScreen::Display4Click() { ToggleWindow(SingleCourseAnnouncerForm()); }

void TAlpineTimingScreen::DigitalScoreboard1Click() { ToggleWindow(DSTimingForm()); }

void TAlpineTimingScreen::DisplayImageinsteadofRankings1Click()
{
    // exec() is modal: it returns only when the dialog is closed, and the screen takes no input
    // until then.
    if (TDSDisplayImageForm* image = DSDisplayImageForm())
        image->exec();
}

void TAlpineTimingScreen::PostingBoard1Click() { ToggleWindow(DSPostingBoardForm()); }

void TAlpineTimingScreen::PBClubInsteadOfClassClick()
{
    // The check mark is the item's own and is not saved.
    Session.View.ClubInsteadOfClass = PBClubInsteadOfClass->isChecked();
}

void TAlpineTimingScreen::Display3Click() { ToggleWindow(DSTODForm()); }

// Unlike the two dialogs opened with exec(), this one is modeless, so the operator can go on
// timing while editing the text.
void TAlpineTimingScreen::EditTextonDisplay1Click() { ShowModeless(DSTODEditForm()); }

void TAlpineTimingScreen::Display5Click() { ToggleWindow(DSLogosForm()); }

void TAlpineTimingScreen::InformationDisplayTime1Click()
{
    if (TDSLogoExplanationForm* info = DSLogoExplanationForm())
        info->exec();
}

// ---------------------------------------------------------------- custom scoreboard and Micrograph

void TAlpineTimingScreen::CustomSBRadioClick()
{
    // Both of the set-up window's radio buttons are needed, as either may be the one to check. If
    // the window or a button is absent, the choice changes on this screen only.
    TTimingTestForm* setup = TimingTestForm();
    if (!setup || !setup->CustomSBLeadersRadio || !setup->CustomSBCompetitorRadio)
        return;
    (CustomSBLeadersRadio->isChecked() ? setup->CustomSBLeadersRadio : setup->CustomSBCompetitorRadio)
        ->setChecked(true);
    // Checking a radio button from code emits no clicked, so the set-up window's handler is called
    // by hand after the new choice is in place.
    setup->CustomSBRadioClick();
}

// The timer only gives the beat; the page position is kept in the session, where
// ShowOutputControls sets it to 0 before starting the timer.
void TAlpineTimingScreen::MicrographLeadersTimerTimer() { Session.MicrographLeadersTick(); }
