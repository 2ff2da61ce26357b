#include "scoring/Ranks.h"

#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "scoring/ParaClasses.h"
#include "scoring/RunTimes.h"

namespace {

const QString Unit = QStringLiteral("DORODaz");

// 1 plus the competitors of the current half, ownIndex left out, that the
// filter admits and whose time for the code is above 0 and below the
// competitor's own. A time of zero or less (none, or a finish before the
// start) has no rank.
template <typename SameGroup>
int CountRankInHalf(const SexType& half, const CompetitorType& competitor, int ownIndex, int code, SameGroup sameGroup)
{
    const RunTimeReader times;
    const int t = times.RunTime(competitor, code);
    if (t <= 0)
        return 0;
    int rank = 1;
    for (int i = 1; i <= half.NumberComps; ++i) {
        if (i == ownIndex)
            continue;
        const CompetitorType& other = half.Comps[i];
        if (code <= 3 && times.RunStatus(other, code) != 1)
            continue;
        const int u = times.RunTime(other, code);
        if (u > 0 && u < t && sameGroup(other))
            ++rank;
    }
    return rank;
}

template <typename SameGroup>
int CountRank(const CompetitorType& competitor, int ownIndex, int code, SameGroup sameGroup)
{
    return CountRankInHalf(CurrentHalf(), competitor, ownIndex, code, sameGroup);
}

}  // namespace

int RankInParaCategory(const CompetitorType& competitor, int ownIndex, int code)
{
    try {
        const int category = ParaCategoryOf(competitor);
        return CountRank(competitor, ownIndex, code,
                         [category](const CompetitorType& other) { return ParaCategoryOf(other) == category; });
    }
    LOG_CATCH(Unit, 5701)
    return 0;
}

int RankInRunOfHalf(const SexType& half, const CompetitorType& competitor, int ownIndex, int code)
{
    try {
        const HeaderDataType& header = half.NonComp.Header;
        if (header.ParaEvent && IsFISLevelRace(header)) {
            const int category = ParaCategoryOf(competitor);
            return CountRankInHalf(half, competitor, ownIndex, code, [category](const CompetitorType& other) {
                return ParaCategoryOf(other) == category;
            });
        }
        return CountRankInHalf(half, competitor, ownIndex, code, [](const CompetitorType&) { return true; });
    }
    LOG_CATCH(Unit, 5706)
    return 0;
}

int RankInRun(const CompetitorType& competitor, int ownIndex, int code)
{
    try {
        return RankInRunOfHalf(CurrentHalf(), competitor, ownIndex, code);
    }
    LOG_CATCH(Unit, 5702)
    return 0;
}

int RankInClass(const CompetitorType& competitor, int ownIndex, int code)
{
    try {
        const QString& compClass = competitor.CompClass;
        return CountRank(competitor, ownIndex, code,
                         [&compClass](const CompetitorType& other) { return other.CompClass == compClass; });
    }
    LOG_CATCH(Unit, 5703)
    return 0;
}

int RankInClassText(const CompetitorType& competitor, int ownIndex, int code)
{
    try {
        // The class of the competitor ranked, not of the one at ownIndex: a
        // caller may pass the first competitor with an equal result there.
        const QString classText = ClassText(competitor);
        return CountRank(competitor, ownIndex, code,
                         [&classText](const CompetitorType& other) { return ClassText(other) == classText; });
    }
    LOG_CATCH(Unit, 5704)
    return 0;
}

int DisplayedResultCode(int run)
{
    try {
        return IsThreeRunTimingShowing() ? CumulativeRunCode(run) : 9999;
    }
    LOG_CATCH(Unit, 5705)
    return 0;
}
