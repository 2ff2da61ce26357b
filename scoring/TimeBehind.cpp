/*
 * Reads one competitor's time and the time of the fastest one from the current half and returns
 * the difference as text, with an empty text standing for nothing to show.
 */
#include "scoring/TimeBehind.h"

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/FieldQueries.h"
#include "scoring/ParaClasses.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"

QString DifferenceFromWinnerString(int whoIAm, int runNumber, int resultWanted, bool signedForm)
{
    try {
        if (whoIAm <= 0)
            return QString();
        SexType& half = CurrentHalf();
        const CompetitorType& me = half.Comps[whoIAm];
        // Category 0 is passed when the race is not a para event.
        const int category = half.NonComp.Header.ParaEvent ? ParaCategoryOf(me) : 0;
        // The signed form compares with the best of the others, the unsigned
        // one with the best of all (and is empty for that one).
        const int winner = FindFastestCompetitor(signedForm ? whoIAm : 9999, runNumber, category);
        if (winner <= 0 || (!signedForm && winner == whoIAm))
            return QString();
        const int mine = GetRunTime(me, resultWanted);
        const int best = GetRunTime(half.Comps[winner], resultWanted);
        // A time of 0 counts as no time, so no difference is formed from it.
        if (mine == 0 || best == 0)
            return QString();
        // The subtraction is done in 64 bits: 60000 against 61230 gives -1230, and the sign is
        // kept for the text.
        if (signedForm)
            return TrimText(SignedTimeDiffText(int64_t(mine) - best));
        if (mine == best)
            return QString();
        return TrimText(FormatMilliseconds(mine - best, 8));
    }
    LOG_CATCH("Print", 120)
    return QString();
}
