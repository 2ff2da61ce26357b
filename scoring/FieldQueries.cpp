#include "scoring/FieldQueries.h"

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/ParaClasses.h"
#include "scoring/Ranks.h"
#include "scoring/RunTimes.h"

namespace {
// Errors keep the unit these routines have always logged under.
const QString Unit = QStringLiteral("DORODaz");

// The time of a result code that may rank or set the winner's time: a run's
// time (and a one-run race's total, which is run 1) only while the run's
// status is TIME, so a disqualified competitor whose times of day remain is
// never the winner nor gets race points.
int32_t CountingTime(const CompetitorType& c, int code)
{
    if ((code >= 1 && code <= 3) || code == 9999)
        if (GetRunStatus(c, code) != 1)
            return 0;
    return GetRunTime(c, code);
}
}  // namespace

int32_t ResultTimeThatCounts(const CompetitorType& competitor, int code)
{
    try {
        return CountingTime(competitor, code);
    }
    LOG_CATCH(Unit, 2013)
    return 0;
}

int32_t BestTimeOfCompetitors(int first, int last)
{
    try {
        if (first <= 0)
            return 0;
        SexType& half = CurrentHalf();
        const int code = half.NonComp.Header.NumRuns == 1 ? 1 : 9999;
        // Inside a rank table scope the walk is made once (every row's race
        // points ask for it).
        const FieldValueKey key{&half, RunTimePrecision(), BestTimeFieldValue, first, last};
        int32_t best = 0;
        if (ScopedFieldValue(key, best))
            return best;
        for (int64_t i = first; i <= last; ++i) {
            const int32_t t = CountingTime(half.Comps[i], code);
            if (t > 0 && (best == 0 || t < best))
                best = t;
        }
        KeepScopedFieldValue(key, best);
        return best;
    }
    LOG_CATCH(Unit, 2011)
    return 0;
}

int FindFastestCompetitor(int skip, int code, int paraCategory)
{
    try {
        SexType& half = CurrentHalf();
        const bool para = half.NonComp.Header.ParaEvent;
        int found = 0;
        int32_t best = 0;
        for (int i = 1; i <= half.NumberComps; ++i) {
            if (i == skip)
                continue;
            const CompetitorType& c = half.Comps[i];
            if (para && ParaCategoryOf(c) != paraCategory)
                continue;
            const int32_t t = CountingTime(c, code);
            if (t > 0 && (found == 0 || t < best)) {
                found = i;
                best = t;
            }
        }
        return found;
    }
    LOG_CATCH(Unit, 2012)
    return 0;
}

bool AnySecondRunStatus(const SexType& half)
{
    try {
        for (int i = 1; i <= half.NumberComps; ++i)
            if (GetRunStatus(half.Comps[i], 2) != 0)
                return true;
    }
    LOG_CATCH(Unit, 6020)
    return false;
}
