#include "scoring/StartOrders.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"

namespace {

const QString unit = QStringLiteral("Sort");

// A range with at least one position must lie inside 1..500; an empty range
// (last < first) changes nothing.
void CheckRange(int first, int last)
{
    if (first <= last && (first < 1 || last > MaxCompetitors))
        throw ERangeError("Range check error");
}

// The number of the top seed to reverse: the one asked for, else the
// header's NumInTopSeed, else 15.
int TopSeedCount(const SexType& half, int n)
{
    if (n == 0)
        n = half.NonComp.Header.NumInTopSeed;
    if (n == 0)
        n = 15;
    return n;
}

int RunOneStatus(SexType& half, int position) { return GetRunStatus(half.Comps[position], 1); }

// Puts the competitors of first..last whose run-1 status is kind at the end,
// everyone in earlier order, and returns the last position before them.
int MoveStatusToEnd(SexType& half, int first, int last, int kind)
{
    SortKeyArray& keys = SortKeys();
    keys.Fill(0);
    for (int p = first; p <= last; ++p)
        keys[p] = RunOneStatus(half, p) == kind ? 99999 : p;
    SortByKeysAscending(first, last);
    while (last >= first && RunOneStatus(half, last) == kind)
        --last;
    return last;
}

// The sum of three run-1 times as an Integer; a sum beyond the Integer range
// is held at its edge rather than wrapping round to the other end.
int32_t TeamTimeOf(const CompetitorType& a, const CompetitorType& b, const CompetitorType& c)
{
    const int64_t sum = int64_t{GetRunTime(a, 1)} + GetRunTime(b, 1) + GetRunTime(c, 1);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, -(int64_t{NoTeamTime} - 1), int64_t{NoTeamTime} - 1));
}

// Slot i of a bracket of the size gets the competitor at place table[i].
constexpr int Bracket8[8] = {4, 5, 8, 1, 2, 7, 6, 3};
constexpr int Bracket16[16] = {4, 13, 5, 12, 8, 9, 1, 16, 2, 15, 7, 10, 6, 11, 3, 14};
constexpr int Bracket32[32] = {1, 32, 16, 17, 9,  24, 8, 25, 5, 28, 12, 21, 13, 20, 4, 29,
                               3, 30, 14, 19, 11, 22, 6, 27, 7, 26, 10, 23, 15, 18, 2, 31};

}  // namespace

int SortBibboFirstRun(int first, int last, int n)
{
    int count = 0;
    try {
        SexType& half = CurrentHalf();
        CheckRange(first, last);
        if (last < first)
            return 0;
        n = TopSeedCount(half, n);
        SortByStartNumber(first, last, true);
        SortByRun(1, first, last, true);
        if (n > last - first)
            n = last - first + 1;
        if (n < 1)
            return 0;
        auto result = [&half](int p) { return RunResultMs(half.Comps[p], 1); };
        // Back to the last finisher of the top n, then on over the ties with
        // the n-th. With nobody finished every result is 0: the whole range
        // is one tie and is reversed.
        while (n > 1 && result(first + n - 1) == 0)
            --n;
        while (first + n <= last && result(first + n - 1) == result(first + n))
            ++n;
        ReverseOrder(first, first + n - 1);
        count = n;
    }
    LOG_CATCH(unit, 1001)
    return count;
}

int SortBibboRuns1And2(int first, int last, int n)
{
    int count = 0;
    try {
        SexType& half = CurrentHalf();
        if (first < 1 || first > last || last > half.NumberComps || last > MaxCompetitors)
            return 0;
        n = TopSeedCount(half, n);
        if (n < 1)
            return 0;
        SortByRun(9997, first, last, true);
        auto result = [&half](int p) { return RunResultMs(half.Comps[p], 9997); };
        int finishers = 0;
        while (first + finishers <= last && result(first + finishers) > 0)
            ++finishers;
        if (finishers == 0)
            return 0;
        int m = std::min(finishers, n);
        const int tied = result(first + m - 1);
        while (finishers > m && result(first + m) == tied)
            ++m;
        if (m > 1)
            ReverseOrder(first, first + m - 1);
        count = m;
    }
    LOG_CATCH(unit, 1011)
    return count;
}

void SortSecondRunNonFinishers(int first, int last, bool keepDNF, bool keepDSQ, bool keepDNS)
{
    try {
        SexType& half = CurrentHalf();
        CheckRange(first, last);
        while (first < last && RunOneStatus(half, first) == 1)
            ++first;
        if (first >= last)
            return;
        if (!keepDNF)
            last = MoveStatusToEnd(half, first, last, 2);
        if (first < last && !keepDSQ)
            last = MoveStatusToEnd(half, first, last, 4);
        if (first < last && !keepDNS)
            last = MoveStatusToEnd(half, first, last, 0);
        if (first < last)
            SortByStartNumber(first, last, true);
    }
    LOG_CATCH(unit, 1021)
}

void SortTeamSecondRun(int first, int last)
{
    try {
        SexType& half = CurrentHalf();
        CheckRange(first, last);
        if (last < first)
            return;
        for (int p = first; p <= last; ++p) {
            half.Comps[p].TeamTime = NoTeamTime;
            half.Comps[p].TeamTimeValid = 0;
        }
        // Grouped by team, each team in run-1 order.
        SortByStartNumber(first, last, true);
        SortByRun(1, first, last, true);
        SortByTeam(first, last, true);

        // The first three of a team score for it when all three finished.
        QString current = QStringLiteral("xyzzy");
        for (int i = first; i <= last; ++i) {
            if (half.Comps[i].Team == current)
                continue;
            current = half.Comps[i].Team;
            if (i + 2 > last || half.Comps[i + 2].Team != current)
                continue;
            if (RunOneStatus(half, i) != 1 || RunOneStatus(half, i + 1) != 1 || RunOneStatus(half, i + 2) != 1)
                continue;
            const int32_t teamTime = TeamTimeOf(half.Comps[i], half.Comps[i + 1], half.Comps[i + 2]);
            for (int k = i; k <= i + 2; ++k)
                half.Comps[k].TeamTimeValid = 1;
            for (int p = first; p <= last; ++p)
                if (half.Comps[p].Team == current)
                    half.Comps[p].TeamTime = teamTime;
        }

        // The scorers to the end; k is the last position before them.
        SortKeyArray& keys = SortKeys();
        keys.Fill(0);
        for (int p = first; p <= last; ++p)
            keys[p] = half.Comps[p].TeamTimeValid;
        SortByKeysAscending(first, last);
        int k = last;
        for (int p = first; p <= last; ++p)
            if (half.Comps[p].TeamTimeValid == 1) {
                k = p - 1;
                break;
            }

        // Both parts slowest run 1 first, then the scorers by team time,
        // slowest team first, each team keeping its slowest-first order.
        BuildRunSortKeys(1);
        SortByKeysDescending(first, k);
        SortByKeysDescending(k + 1, last);
        for (int p = k + 1; p <= last; ++p)
            keys[p] = half.Comps[p].TeamTime;
        SortByKeysDescending(k + 1, last);
    }
    LOG_CATCH(unit, 1031)
}

void AssignBracketPositions(int first, int last)
{
    try {
        SexType& half = CurrentHalf();
        if (first < 1 || first > last || last > half.NumberComps)
            return;
        for (int p = first; p <= last; ++p)
            half.Comps[p].BracketPosition = NoBracketPosition;
        const int* table = nullptr;
        int size = 0;
        switch (half.NonComp.Header.PGSNumQualify) {
        case 0:
            table = Bracket8;
            size = 8;
            break;
        case 1:
            table = Bracket16;
            size = 16;
            break;
        case 2:
            table = Bracket32;
            size = 32;
            break;
        default: return;
        }
        if (last - first + 1 < size)
            return;
        for (int i = 1; i <= size; ++i)
            half.Comps[first + table[i - 1] - 1].BracketPosition = i;
    }
    LOG_CATCH(unit, 1041)
}

void SortByBracketPosition(int first, int last)
{
    try {
        SexType& half = CurrentHalf();
        CheckRange(first, last);
        if (last <= first)
            return;
        // A stable order by BracketPosition; the records and their keys move
        // together, each once.
        const int n = last - first + 1;
        std::vector<int> by(static_cast<size_t>(n));
        std::iota(by.begin(), by.end(), first);
        std::stable_sort(by.begin(), by.end(), [&half](int a, int b) {
            return half.Comps[a].BracketPosition < half.Comps[b].BracketPosition;
        });
        SortKeyArray& keys = SortKeys();
        std::vector<CompetitorType> records;
        std::vector<int32_t> keysOf;
        records.reserve(static_cast<size_t>(n));
        keysOf.reserve(static_cast<size_t>(n));
        for (int p : by) {
            records.push_back(std::move(half.Comps[p]));
            keysOf.push_back(keys[p]);
        }
        for (int i = 0; i < n; ++i) {
            half.Comps[first + i] = std::move(records[static_cast<size_t>(i)]);
            keys[first + i] = keysOf[static_cast<size_t>(i)];
        }
    }
    LOG_CATCH(unit, 1051)
}

void SortMastersSecondRun(int first, int last, int timeOrder, int nonFinisherPlace)
{
    try {
        SexType& half = CurrentHalf();
        CheckRange(first, last);
        if (last < first)
            return;
        SortByRun(1, first, last, true);
        // e: the end of the part that is walked class by class.
        int e = last;
        if (nonFinisherPlace == 0 || nonFinisherPlace == 2) {
            SortRunningOrderByClass(first, last, false);
        } else {
            while (e > first && RunOneStatus(half, e) != 1)
                --e;
            // Nobody finished run 1: everyone runs after the (no) finishers,
            // by class, rather than one non-finisher ahead of the rest.
            if (RunOneStatus(half, e) != 1)
                e = first - 1;
            SortRunningOrderByClass(first, e, false);
            SortRunningOrderByClass(e + 1, last, false);
        }
        if (timeOrder != 0 && timeOrder != 2)
            return;  // fastest to slowest: the order by run 1 inside each class stands
        int g = first;
        while (g <= e) {
            const QString cls = ClassText(half.Comps[g]);
            int h = g;
            while (h < e && RunOneStatus(half, h + 1) == 1 && ClassText(half.Comps[h + 1]) == cls)
                ++h;
            if (timeOrder == 0)
                SortBibboFirstRun(g, h, 5);
            else
                ReverseOrder(g, h);
            // Past the class's non-finishers.
            while (h < e && ClassText(half.Comps[h + 1]) == cls)
                ++h;
            g = h + 1;
        }
    }
    LOG_CATCH(unit, 1061)
}
