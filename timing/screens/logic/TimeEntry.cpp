/*
 * Stores what is typed by hand into a competitor's run, as a result, a time of day or a DSQ gate,
 * and keeps the audit lines in step. TimeEntryRun maps the entry kind to a run and guards the
 * index into Time. StoreTimeEntry compares the typed text with the one shown, checks it, changes
 * the run and then writes the audit line, so that the line describes the new state. StoreGateEntry
 * follows a DSQ and completes the line that entry left. SortForTimeEntry works on the current half
 * of the race store.
 */
#include "timing/screens/logic/TimeEntry.h"

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/AuditLines.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"

namespace {

const char* const Unit = "TimeEntry";

QString TodText(int64_t micro) { return FormatMicroseconds(micro, 15).trimmed(); }

// The newest line is the one a "DSQ" typed before its gate left.
bool NewestIsGateZeroDSQ(const TimeType& run)
{
    // Both the source and the text must match, so a gate 0 disqualification from another source is
    // not taken for one typed here.
    const QString& newest = run.Audit[1];
    return newest.contains(QLatin1String(AuditSourceTimeEntry)) &&
           newest.toUpper().contains(QLatin1String("DSQ   GATE    0"));
}

}  // namespace

QString TimeEntryLabelText(int runNumber)
{
    return runNumber > 9 ? QStringLiteral("  TOD:") : QStringLiteral("Result");
}

int TimeEntryRun(int runNumber)
{
    // In the two-digit kinds the tens give the run and the units tell start (1) from finish (2).
    // Run 3 has no time-of-day kind, so 31 or 32 gives 0.
    switch (runNumber) {
    case 1:
    case 2:
    case 3: return runNumber;
    case 11:
    case 12: return 1;
    case 21:
    case 22: return 2;
    default: return 0;
    }
}

bool IsTimeOfDayEntry(int runNumber)
{
    return runNumber == 11 || runNumber == 12 || runNumber == 21 || runNumber == 22;
}

QString TimeEntryShownValue(const CompetitorType& competitor, int runNumber, bool crossCountry)
{
    try {
        const int r = TimeEntryRun(runNumber);
        // Also keeps an unknown kind from reading Time[0].
        if (r == 0)
            return QString();
        const TimeType& run = competitor.Time[r];
        if (runNumber == 11 || runNumber == 21)
            return TodText(run.MicroStart);
        if (runNumber == 12 || runNumber == 22)
            return TodText(run.MicroFinish);
        return (crossCountry ? XCRunResultText(competitor, r) : RunResultText(competitor, r)).trimmed();
    }
    LOG_CATCH(Unit, 1)
    return QString();
}

bool TimeEntryGateVisible(const CompetitorType& competitor, int runNumber)
{
    return runNumber >= 1 && runNumber <= 3 && GetRunStatus(competitor, runNumber) == 4;
}

bool StoreTimeEntry(CompetitorType& competitor, int runNumber, const QString& text, const QString& shown)
{
    try {
        const int r = TimeEntryRun(runNumber);
        // An emptied field is no entry (it never clears a time).
        if (r == 0 || text.trimmed() == shown.trimmed() || text.trimmed().isEmpty())
            return false;
        TimeType& run = competitor.Time[r];
        if (!IsTimeOfDayEntry(runNumber)) {
            // An unreadable text is refused, so that it writes no audit line
            // that pushes older ones out.
            QString normal = text.trimmed();
            // Works on a copy, which comes back empty when the text is not a result; the text as
            // typed is what gets stored below.
            ParseResultStatus(normal);
            if (normal.isEmpty()) {
                Prompt().Warning(text.trimmed() + QStringLiteral("\r\r") + QStringLiteral("Not a valid result: ") +
                                 TimeEntryResultHint);
                // True although nothing was stored, so that the window refreshes after the
                // refusal.
                return true;
            }
            SetRunResultFromText(run, text.trimmed());
            AddAuditLine(run, RunResultWithDSQReason(competitor, r), QLatin1String(AuditSourceTimeEntry));
            return true;
        }
        QString typed = text;
        int64_t value = 0;
        if (!ParseTimeOfDayText(typed, value))
            return true;
        if (runNumber == 11 || runNumber == 21) {
            // A MicroFinish of 0 means no finish yet, and then any start is accepted. Otherwise
            // the start must be strictly earlier: with a finish at 10:01:00, a start of 10:01:00
            // is refused.
            if (run.MicroFinish != 0 && value >= run.MicroFinish) {
                Prompt().Error(typed + QStringLiteral("\r\r") +
                               QStringLiteral("Finish is not later than the start you are trying to assign!") +
                               QStringLiteral("\r") + QStringLiteral("Finish is ") + TodText(run.MicroFinish));
                return true;
            }
            // Taken before the change, so that a new start writes an audit line only when it
            // alters the result text.
            const QString before = RunResultText(competitor, r);
            run.MicroStart = value;
            if (RunResultText(competitor, r) != before)
                AddAuditLine(run, RunResultWithDSQReason(competitor, r), QLatin1String(AuditSourceTODEntry));
            return true;
        }
        // Comes before the order check, which would otherwise compare the finish with a start of 0
        // and let it through.
        if (run.MicroStart == 0) {
            Prompt().Error(typed + QStringLiteral("\r") +
                           QStringLiteral("Cannot assign a finish time of Day to a competitor without a start!"));
            return true;
        }
        if (value <= run.MicroStart) {
            const QString why = value < run.MicroStart
                                    ? QStringLiteral("Start is later than the finish you are trying to assign!")
                                    : QStringLiteral("Start is the same as the finish you are trying to assign!");
            Prompt().Error(typed + QStringLiteral("\r\r") + why + QStringLiteral("\r") + QStringLiteral("Start is ") +
                           TodText(run.MicroStart));
            return true;
        }
        run.MicroFinish = value;
        // A disqualification (and DNQ, NPS, the combined statuses) stays.
        if (run.Status == 0 || run.Status == 1 || run.Status == 2)
            run.Status = 1;
        // Unlike a start, an accepted finish is logged even when the result text stays the same.
        AddAuditLine(run, RunResultWithDSQReason(competitor, r), QLatin1String(AuditSourceTODEntry));
        return true;
    }
    LOG_CATCH(Unit, 2)
    return true;
}

bool StoreGateEntry(CompetitorType& competitor, int runNumber, const QString& text, const QString& shown)
{
    try {
        // Unlike the time entry, an emptied gate field is not skipped when a gate was shown.
        if (runNumber < 1 || runNumber > 3 || text.trimmed() == shown.trimmed())
            return false;
        TimeType& run = competitor.Time[runNumber];
        run.GateNumber = static_cast<int32_t>(StrToInt64Safe(text.trimmed()));
        // Built after GateNumber is set, so the audit text carries the new gate.
        const QString result = RunResultWithDSQReason(competitor, runNumber);
        if (NewestIsGateZeroDSQ(run)) {
            // A scratch record gets the formatted line, which then overwrites the newest one in
            // place. A DSQ followed by its gate therefore leaves one audit line, and the older
            // lines do not move.
            TimeType line;
            AddAuditLine(line, result, QLatin1String(AuditSourceTimeEntry));
            run.Audit[1] = line.Audit[1];
        } else {
            AddAuditLine(run, result, QLatin1String(AuditSourceTimeEntry));
        }
        return true;
    }
    LOG_CATCH(Unit, 3)
    return true;
}

TimeEntrySort TimeEntrySortChoice(int numRuns, int runNumber)
{
    // In a two-run half, entry 2 sorts by results and entry 1 by run 1. The raw kind is compared,
    // so 22 also sorts by run 1 although it belongs to run 2.
    return numRuns == runNumber ? TimeEntrySort::Results : TimeEntrySort::RunOne;
}

void SortForTimeEntry(int runNumber)
{
    try {
        SexType& half = CurrentHalf();
        // An empty half has no range 1..NumberComps to sort.
        if (half.NumberComps < 1)
            return;
        if (TimeEntrySortChoice(half.NonComp.Header.NumRuns, runNumber) == TimeEntrySort::Results)
            SortForPenalty(1, half.NumberComps);
        else
            SortByRun(1, 1, half.NumberComps, true);
    }
    LOG_CATCH(Unit, 4)
}
