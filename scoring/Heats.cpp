/*
 * Works out standings for events raced head to head, from the heats, run times and points of the
 * current half. Cross-event places come from counting the riders who stand ahead, with rounds read
 * from the final, round 1, outward. ParallelPlace and the routines that report a qualifying time
 * or group share the same two helpers, so they cannot disagree. ParallelPlace also takes the order
 * of the slots as the result, so the half must be sorted before it is called.
 */
#include "scoring/Heats.h"

#include <cstdint>
#include <limits>

#include "core/CheckedMath.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "scoring/Points.h"
#include "scoring/Ranks.h"
#include "scoring/RunTimes.h"

namespace {

const QString Unit = QStringLiteral("DORODaz");

constexpr int BestRunCode = 9998;
constexpr int TotalCode = 9999;

bool InHalf(const SexType& half, int index) { return index >= 1 && index <= half.NumberComps; }

// The qualifying time of a competitor (see ParallelQualifyingTime).
int QualifyingTime(const RunTimeReader& times, const HeaderDataType& header, const CompetitorType& c)
{
    // When qualifying by the total, a competitor whose total is 0 counts with the best run, so a
    // single run of 41250 still gives 41250 rather than nothing.
    const int t = times.RunTime(c, ParallelQualifyingCode(header));
    if (t == 0 && header.PGSHowQualify == 1)
        return times.RunTime(c, BestRunCode);
    return t;
}

// The tie group of a competitor (see ParallelQualifyingGroup).
int QualifyingGroup(const RunTimeReader& times, const HeaderDataType& header, const CompetitorType& c)
{
    // Without a total the qualifying time is that of a single run, and the run status then keeps
    // equal times with different outcomes from tying.
    if (header.PGSHowQualify != 1 || times.RunTime(c, TotalCode) > 0)
        return 1;
    if (times.RunTime(c, 1) <= 0)
        return c.Time[1].Status;
    return c.Time[2].Status;
}

}  // namespace

// ---------------------------------------------------------------- cross events

int HeatsInRound(const HeaderDataType& header, int round)
{
    try {
        // An advance of 0 has to leave before the loop, which divides by it.
        const int advance = header.BXNumberAdvance;
        if (advance == 0)
            return 1;
        if (round == 1 && header.BXConsolationHeat)
            return 2;
        int64_t heats = 1;
        // The division drops the remainder at every step and the next round builds on that: with 5
        // in a heat and 2 advancing, the rounds hold 1, 2, 5 and 12 heats. A small final is not
        // carried along.
        for (int r = 1; r < round; ++r) {
            heats = CheckedMul(heats, header.BXNumberInHeat) / advance;
            if (heats > std::numeric_limits<int32_t>::max() || heats < std::numeric_limits<int32_t>::min())
                throw EIntOverflow("Integer overflow");
        }
        return static_cast<int>(heats);
    }
    LOG_CATCH(Unit, 10701)
    return 1;
}

QString RoundName(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("Final");
    case 1: return QStringLiteral("SemiFinal");
    case 2: return QStringLiteral("QuarterFinal");
    case 3: return QStringLiteral("Qualification");
    case 4: return QStringLiteral("PreHeat");
    default: return QString();
    }
}

QString HeatRankText(const BXScoresType& result)
{
    try {
        if (result.Heat == 0)
            return QString();
        const QString heat = QStringLiteral("H") + QString::number(result.Heat);
        if (result.Rank == 0)
            return heat;
        return heat + QLatin1Char(' ') + OrdinalText(QString::number(result.Rank));
    }
    LOG_CATCH(Unit, 10702)
    return QString();
}

int BXRoundReached(const CompetitorType& competitor)
{
    try {
        const int rounds = CurrentHalf().NonComp.Header.SnowboardRounds;
        // Round 1 is the final, so the first rank met while counting up is the furthest round
        // reached.
        for (int r = 1; r <= rounds; ++r) {
            if (competitor.BXRound[r].Rank == 0)
                continue;
            if (r == 1 && competitor.BXRound[1].Heat == 1)
                return 0;
            return r;
        }
        return -1;
    }
    LOG_CATCH(Unit, 10703)
    return -1;
}

int BXOverallRank(const CompetitorType& competitor, int ownIndex)
{
    // The place is 1 plus the number of competitors found ahead, so equal standings get the same
    // number.
    try {
        const SexType& half = CurrentHalf();
        const int rounds = half.NonComp.Header.SnowboardRounds;
        const RunTimeReader times;
        const int ownBest = times.RunTime(competitor, BestRunCode);
        int place = 1;

        // No heat raced: behind everyone who raced one, then by the best run.
        if (competitor.BXRound[rounds].Rank == 0) {
            if (ownBest == 0)
                return 0;
            for (int j = 1; j <= half.NumberComps; ++j) {
                if (j == ownIndex)
                    continue;
                const CompetitorType& other = half.Comps[j];
                if (other.BXRound[rounds].Rank != 0) {
                    ++place;
                    continue;
                }
                const int u = times.RunTime(other, BestRunCode);
                if (u != 0 && u < ownBest)
                    ++place;
            }
            return place;
        }

        // The last round reached.
        int i = rounds;
        // Follows the ranks towards the final and stops before the first round without one; with
        // ranks in rounds 3 and 2 but none in 1, i ends at 2.
        while (i > 1 && competitor.BXRound[i - 1].Rank != 0)
            --i;

        if (i > 1) {
            const int ownRank = competitor.BXRound[i].Rank;
            int32_t ownPoints = 0;
            bool ownPointsRead = false;
            for (int j = 1; j <= half.NumberComps; ++j) {
                if (j == ownIndex)
                    continue;
                const CompetitorType& other = half.Comps[j];
                // Anyone ranked one round nearer the final is ahead. With four finalists, a
                // semi-finalist of rank 3 starts from place 5, and the rank 3 of the other
                // semi-final with a faster best run makes it 6.
                if (other.BXRound[i - 1].Rank != 0) {
                    ++place;
                    continue;
                }
                const int rank = other.BXRound[i].Rank;
                // Rank 0 is no result in this round, so it must be passed over before it could
                // compare as better than 1.
                if (rank == 0 || rank > ownRank)
                    continue;
                if (rank < ownRank) {
                    ++place;
                    continue;
                }
                const int u = times.RunTime(other, BestRunCode);
                // A best run of 0 is no time: it never beats a time, and any time beats it.
                if (u != 0 && (u < ownBest || ownBest == 0)) {
                    ++place;
                    continue;
                }
                if (u != ownBest)
                    continue;
                // Reached only on equal rank and equal best run, so the own seed points are looked
                // up at the first such tie and kept for the rest of the loop.
                if (!ownPointsRead) {
                    ownPoints = CompetitorSeedPoints(competitor);
                    ownPointsRead = true;
                }
                if (CompetitorSeedPoints(other) > ownPoints)
                    ++place;
            }
            return place;
        }

        // The final round: the big final before the small final, then the rank.
        const int ownHeat = competitor.BXRound[1].Heat;
        // The lower heat wins whatever the rank in it: with four riders in heat 1, the winner of
        // heat 2 gets 1 + 4 = place 5.
        const int ownRank = competitor.BXRound[1].Rank;
        for (int j = 1; j <= half.NumberComps; ++j) {
            if (j == ownIndex)
                continue;
            const BXScoresType& other = half.Comps[j].BXRound[1];
            if (other.Heat != 0 && other.Heat < ownHeat)
                ++place;
            else if (other.Heat == ownHeat && other.Rank != 0 && other.Rank < ownRank)
                ++place;
        }
        return place;
    }
    LOG_CATCH(Unit, 10704)
    return 0;
}

// ---------------------------------------------------------------- parallel events

int ParallelQualifyingCode(const HeaderDataType& header) { return header.PGSHowQualify == 1 ? TotalCode : BestRunCode; }

int ParallelQualifyingTime(int index)
{
    try {
        const SexType& half = CurrentHalf();
        if (!InHalf(half, index))
            return 0;
        const RunTimeReader times;
        return QualifyingTime(times, half.NonComp.Header, half.Comps[index]);
    }
    LOG_CATCH(Unit, 10705)
    return 0;
}

int ParallelQualifyingGroup(int index)
{
    try {
        const SexType& half = CurrentHalf();
        if (!InHalf(half, index))
            return 0;
        const RunTimeReader times;
        return QualifyingGroup(times, half.NonComp.Header, half.Comps[index]);
    }
    LOG_CATCH(Unit, 10706)
    return 0;
}

int ParallelQualifyingRank(int index)
{
    try {
        const SexType& half = CurrentHalf();
        if (!InHalf(half, index))
            return 0;
        const HeaderDataType& header = half.NonComp.Header;
        const CompetitorType& own = half.Comps[index];
        if (!(header.Snowboard && header.PGSHowQualify == 1))
            return RankInRun(own, index, ParallelQualifyingCode(header));

        const RunTimeReader times;
        // Unlike in QualifyingTime, the best run does not stand in here: without a total there is
        // no rank.
        const int t = times.RunTime(own, TotalCode);
        if (t <= 0)
            return 0;
        const int ownBest = times.RunTime(own, BestRunCode);
        const int64_t ownStart = StrToInt64Safe(own.StartNumber);
        int rank = 1;
        for (int j = 1; j <= half.NumberComps; ++j) {
            if (j == index)
                continue;
            const CompetitorType& other = half.Comps[j];
            const int u = times.RunTime(other, TotalCode);
            if (u > 0 && u < t) {
                ++rank;
                continue;
            }
            if (u != t)
                continue;
            // Of two riders with equal totals and best runs, start numbers 7 and 12, number 12
            // counts nobody ahead and 7 counts 12, so 7 ranks one lower.
            const int best = times.RunTime(other, BestRunCode);
            if (best < ownBest || (best == ownBest && StrToInt64Safe(other.StartNumber) > ownStart))
                ++rank;
        }
        return rank;
    }
    LOG_CATCH(Unit, 10707)
    return 0;
}

int ParallelPlace(int position, int first)
{
    try {
        const SexType& half = CurrentHalf();
        if (first < 1 || first > position || position > half.NumberComps)
            return 0;
        const HeaderDataType& header = half.NonComp.Header;
        const RunTimeReader times;
        const int time = QualifyingTime(times, header, half.Comps[position]);
        if (time <= 0)
            return 0;

        int place = position - first + 1;
        if (place <= 4)
            return place;
        const int qualifiers = header.PGSNumQualify == 1 ? 16 : (header.PGSNumQualify == 2 ? 32 : 8);
        // The best place of the group that place falls in: 7 gives 5, and 20 gives 17 in a bracket
        // of 32. Beyond the qualifiers it is the first place after them, so 20 gives 9 with 8
        // qualifiers.
        int bracket = qualifiers + 1;
        if (place <= 8)
            bracket = 5;
        else if (place <= 16 && qualifiers >= 16)
            bracket = 9;
        else if (place <= 32 && qualifiers >= 32)
            bracket = 17;

        if (IsAlpineRace(header) && place <= qualifiers)
            return bracket;

        // Tied qualifiers share the best of their places.
        const int group = QualifyingGroup(times, header, half.Comps[position]);
        // If places 6 and 7 are equal in time and group and 5 differs, the walk from 7 takes one
        // step and both get 6. Stopping at bracket keeps a tie from lifting a place into the group
        // above.
        for (int p = position - 1; place > bracket && p >= first; --p) {
            const CompetitorType& before = half.Comps[p];
            if (QualifyingTime(times, header, before) != time || QualifyingGroup(times, header, before) != group)
                break;
            --place;
        }
        return place;
    }
    LOG_CATCH(Unit, 10708)
    return 0;
}
