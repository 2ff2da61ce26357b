// The main window's status bar and its 300-ms clock: the date and time in the
// status bar, the autosave and the numbered backups on their intervals, the
// points-list selectors filled from the race, and the sex switch from a click
// on the status bar.

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <cmath>

#include "app/MainForm.h"
#include "core/Defaults.h"
#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceLifecycle.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"

namespace {
const QString unit = QStringLiteral("Main");

// A click anywhere on the status bar.
class StatusBarClickFilter : public QObject {
public:
    StatusBarClickFilter(QObject* parent, TMainForm* form) : QObject(parent), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            form_->StatusBar1Click();
        return QObject::eventFilter(watched, event);
    }

private:
    TMainForm* form_;
};

// The points-list selectors of the header tab, with the list of the half
// that each shows.
struct PointsListSelector {
    const char* ObjectName;
    int SeedList;  // SeedListUsed entry; 0 for the para list
};
constexpr PointsListSelector pointsListSelectors[] = {
    {"PointsListUSSAMenCombo", 1},  {"PointsListUSSAWomenCombo", 2}, {"PointsListFISMenCombo", 3},
    {"PointsListFISWomenCombo", 4}, {"ParaPointsListDropDown", 0},
};
}  // namespace

// ---------------------------------------------------------------- status bar

QStatusBar* TMainForm::CreateStatusBar1()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const QString designTexts[StatusPanelCount] = {QString(), QString(), QString(), QStringLiteral("Time         ")};
    for (int i = 0; i < StatusPanelCount; ++i) {
        auto* panel = new QLabel(designTexts[i], bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setTextFormat(Qt::PlainText);
        // The first panel takes what the others leave.
        bar->addWidget(panel, i == 0 ? 1 : 0);
        StatusPanels[i] = panel;
    }
    // Clicks on the panels reach the bar too: the labels pass them on.
    bar->installEventFilter(new StatusBarClickFilter(bar, this));
    return bar;
}

QString TMainForm::StatusPanelText(int panel) const
{
    if (panel < 0 || panel >= StatusPanelCount || !StatusPanels[panel])
        return QString();
    return StatusPanels[panel]->text();
}

void TMainForm::SetStatusPanelText(int panel, const QString& text)
{
    if (panel < 0 || panel >= StatusPanelCount || !StatusPanels[panel])
        return;
    if (StatusPanels[panel]->text() != text)
        StatusPanels[panel]->setText(text);
}

// ---------------------------------------------------------------- clock

QTimer* TMainForm::CreateTimer1()
{
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(300);
    connect(timer, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    return timer;
}

TMainForm::ClockReading TMainForm::SystemClockReading()
{
    ClockReading r;
    r.Now = NowDelphi();
    r.MillisecondsSinceSave = MillisecondsSinceLastSave();
    r.MillisecondsSinceBackup = MillisecondsSinceLastBackup();
    return r;
}

QString TMainForm::ClockText(double now)
{
    static const char* const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = DelphiToDate(now);
    if (!date.isValid())
        return QString();
    // The time of day cut to whole seconds, as a clock shows it.
    const double fraction = std::fabs(now - std::trunc(now));
    const qint64 seconds = std::min<qint64>(static_cast<qint64>(std::llround(fraction * 86400000.0)) / 1000, 86399);
    const int hour = static_cast<int>(seconds / 3600);
    const int minute = static_cast<int>(seconds / 60 % 60);
    const int second = static_cast<int>(seconds % 60);
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return QString::fromLatin1(days[date.dayOfWeek() - 1]) + QStringLiteral(", ") +
           QString::fromLatin1(months[date.month() - 1]) + QLatin1Char(' ') + QString::number(date.day()) +
           QStringLiteral(", ") + QString::number(date.year()).rightJustified(4, QLatin1Char('0')) +
           QStringLiteral("  ") + QString::number(hour12) + QLatin1Char(':') +
           QString::number(minute).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':') +
           QString::number(second).rightJustified(2, QLatin1Char('0')) +
           (hour < 12 ? QStringLiteral(" am") : QStringLiteral(" pm")) + QStringLiteral("      ");
}

bool TMainForm::IntervalElapsed(qint32 minutes, qint64 elapsedMilliseconds)
{
    return minutes > 0 && elapsedMilliseconds > static_cast<qint64>(minutes) * 60000;
}

void TMainForm::Timer1Timer()
{
    if (InTimer1)
        return;
    InTimer1 = true;
    try {
        try {
            // The FIS Live items of the second and third runs follow the
            // race's runs, before anything of the tick can fail.
            UpdateFISLiveRunItems();

            const ClockReading clock = ClockSource ? ClockSource->Read() : SystemClockReading();

            SetStatusPanelText(3, ClockText(clock.Now));

            // A field being typed into goes into the save as it stands;
            // the focus and the typing are left alone.
            if (IntervalElapsed(Defaults().Options.MinutesPerSave, clock.MillisecondsSinceSave)) {
                StoreFocusedFieldQuietly();
                SaveRace();
            }
            if (IntervalElapsed(Defaults().Options.MinutesPerBackup, clock.MillisecondsSinceBackup)) {
                StoreFocusedFieldQuietly();
                BackupRace();
            }

            if (!IsSexChangeBlocked())
                LastCompDisplayFromTimer = clock.Now;

            // The judges' keypad window has been closed: its keypad-log
            // timer window goes with it.
            CloseKeyPadWindowsWhenClosed();

            // The selectors get the race's own lists back without running
            // their handlers: the value is the one the race already holds.
            const int sex = Race().CurrentSex;
            if (sex == 1 || sex == 2) {
                const FFactorsDataType& factors = CurrentHalf().NonComp.FFactors;
                for (const PointsListSelector& s : pointsListSelectors) {
                    auto* combo = findChild<QComboBox*>(QLatin1String(s.ObjectName));
                    if (!combo || !combo->currentText().trimmed().isEmpty())
                        continue;
                    const QString stored = s.SeedList > 0 ? factors.SeedListUsed[s.SeedList] : factors.ParaListUsed;
                    if (stored != combo->currentText()) {
                        const QSignalBlocker quiet(combo);
                        combo->setCurrentText(stored);
                    }
                }
            }
        }
        LOG_CATCH(unit, 2148)
    }
    LOG_CATCH(unit, 2130)
    InTimer1 = false;
}

// ---------------------------------------------------------------- sex switch

void TMainForm::StatusBar1Click()
{
    try {
        if (!StatusPanelText(2).isEmpty() &&
            Prompt().Confirm(QStringLiteral("Wait for Quorvane data?\r\rThere is still Quorvane data to be sent for "
                                            "this sex\rYou should wait until it's all sent\r\rWait?")))
            return;
        try {
            // Without a half in hand there is nothing to switch. The field
            // being typed into and the rest of the sheets go into the half
            // that is left.
            const int sex = Race().CurrentSex;
            if ((sex == 1 || sex == 2) && !CurrentHalf().NonComp.Header.Masters) {
                StoreFocusedField();
                ScreenToHeader(CurrentHalf().NonComp);
                ChangeSex();
            }
        }
        LOG_CATCH(unit, 2208)
    }
    LOG_CATCH(unit, 2238)
}
