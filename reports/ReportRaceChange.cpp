// Temporary changes of the race made by a report, and the warnings that wait
// for them to end.

#include <utility>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"
#include "reports/TransmittalSession.h"
#include "scoring/Points.h"

namespace {
const QString Unit = QStringLiteral("Print");
}  // namespace

void PrintReport::ReportWarning(const QString& text)
{
    if (raceChanges_ > 0) {
        // One report may compute the same figure twice (for its set and for
        // its penalty block): the same warning is shown once.
        if (!waitingWarnings_.contains(text))
            waitingWarnings_ << text;
        return;
    }
    Prompt().Warning(text);
}

void PrintReport::EndRaceChange()
{
    if (raceChanges_ > 0)
        --raceChanges_;
    if (raceChanges_ > 0)
        return;
    // A warning may start another report's change: take the list first.
    const QStringList waiting = std::exchange(waitingWarnings_, QStringList());
    for (const QString& text : waiting) {
        try {
            Prompt().Warning(text);
        }
        LOG_CATCH(Unit, 1900)
    }
}

ReportRaceChange::ReportRaceChange(PrintReport& engine, std::function<void()> restore)
    : engine_(engine), restore_(std::move(restore))
{
    ++engine_.raceChanges_;
}

ReportRaceChange::~ReportRaceChange()
{
    try {
        if (restore_)
            restore_();
    }
    LOG_CATCH(Unit, 1901)
    engine_.EndRaceChange();
}

namespace {
std::function<void()> RestoreLevel(bool fallback)
{
    HeaderDataType& h = CurrentHalf().NonComp.Header;
    const int sex = Race().CurrentSex;
    const QChar level = h.RaceLevel;
    const bool wasFallback = FISPointsFallback();
    return [sex, level, fallback, wasFallback] {
        if (sex == 1 || sex == 2)
            Race().Sexes[sex].NonComp.Header.RaceLevel = level;
        if (fallback)
            SetFISPointsFallback(wasFallback);
    };
}
}  // namespace

NationalLevelScope::NationalLevelScope(PrintReport& engine, bool fallback)
    : change_(engine, RestoreLevel(fallback))
{
    CurrentHalf().NonComp.Header.RaceLevel = QLatin1Char('U');
    if (fallback)
        SetFISPointsFallback(true);
}

CreateReptScope::CreateReptScope(PrintReport& engine, bool on) : engine_(engine), previous_(engine.CreateRept)
{
    engine_.CreateRept = on;
}

CreateReptScope::~CreateReptScope() { engine_.CreateRept = previous_; }

// ---------------------------------------------------------------- transmittal session


QString DestinationName(int index)
{
    switch (index) {
    case 0: return QStringLiteral("FIS");
    case 1: return QStringLiteral("USSA");
    case 2: return QStringLiteral("ACA");
    default: return QString();
    }
}

int NationalDestination(bool canadianRace) { return canadianRace ? 2 : 1; }

TransmittalSession& TheTransmittalSession()
{
    static TransmittalSession* session = new TransmittalSession();
    return *session;
}
