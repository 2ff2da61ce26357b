/*
 * Scores judged runs, adds the counting runs of a round up to a total, and ranks, sorts and breaks
 * ties on those totals. The helpers in the unnamed namespace do the arithmetic and may throw; the
 * public routines around them log the fault and give a neutral value. Much of it reads two pieces
 * of shared state, the current half and the judge score mode, so a changed mode has to be put
 * back, which the scope guards at the end do. The sort code is handed the totals through lookups.
 */
#include "scoring/Judged.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/FixedArray.h"
#include "core/RaceKinds.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "scoring/ScoringState.h"
#include "scoring/Sort.h"

namespace {

const QString Unit = QStringLiteral("DORODaz");
const QString SortUnit = QStringLiteral("Sort");

// Judges 1..5 from the highest score down; judge 6 stays in place.
FixedArray<int32_t, 6> SortedJudgeScores(const JudgedRunType& run)
{
    FixedArray<int32_t, 6> s;
    for (int k = 1; k <= 6; ++k)
        s[k] = run.Score[k];
    std::sort(s.begin(), s.begin() + 5, std::greater<int32_t>());
    return s;
}

int32_t RunScore(const JudgedRunType& run, const HeaderDataType& h, int mode)
{
    if (run.Status != 1)
        return 0;
    if (mode == NormalJudgeScoreMode) {
        const int n = h.SnowboardNumJudges;
        int32_t sum = 0;
        int32_t high = 0;
        int32_t low = 0;
        for (int k = 1; k <= n; ++k) {
            const int32_t s = run.Score[k];  // more than six judges is a range error
            sum += s;
            // The first judge sets both extremes; a low starting at 0 would never rise to the real
            // lowest score.
            high = k == 1 ? s : std::max(high, s);
            low = k == 1 ? s : std::min(low, s);
        }
        // Dropping the highest and the lowest leaves something to count only
        // from three judges on; with fewer every score counts.
        const bool drop = h.HalfPDropHiLow && n >= 3;
        if (drop)
            sum -= high + low;
        if (h.HalfPAverage) {
            // Dropping two scores leaves n - 2 to divide by. The whole-number division cuts off
            // any part of a hundredth: 25000 / 3 is 8333.
            const int divisor = drop ? n - 2 : n;
            if (divisor == 0)
                throw ERangeError("Division by zero");
            sum /= divisor;
        }
        return sum;
    }
    if (mode < 1 || mode > 4)
        throw ERangeError("Range check error");
    const FixedArray<int32_t, 6> sorted = SortedJudgeScores(run);
    int32_t sum = 0;
    for (int k = 1; k <= mode; ++k)
        sum += sorted[k];
    return sum;
}

// Adds the SnowboardNumBest best of the first SnowboardBestOf runs. Runs are ordered by their
// normal score but added with their score in the mode asked for, so the mode changes what the
// counted runs are worth, not which runs count.
int32_t Total(const HalfPipeScoresType& round, const HeaderDataType& h, int mode)
{
    struct Entry {
        int32_t key = 0;
        int32_t value = 0;
    };
    FixedArray<Entry, 3> best;
    for (int r = 1; r <= h.SnowboardBestOf; ++r) {
        const JudgedRunType& run = round.Run[r];  // best of more than three is a range error
        // Each run enters at the last slot and moves up past lower ones, which keeps the slots in
        // falling order. Normal scores of 7000, 9000 and 8000 end as 9000, 8000, 7000, and the two
        // best add up to 17000. At equal scores above 0 the earlier run stays ahead.
        best[3] = Entry{RunScore(run, h, NormalJudgeScoreMode), RunScore(run, h, mode)};
        if (best[3].key > best[2].key)
            std::swap(best[2], best[3]);
        if (best[2].key > best[1].key)
            std::swap(best[1], best[2]);
    }
    int32_t total = 0;
    for (int k = 1; k <= h.SnowboardNumBest; ++k)
        total += best[k].value;
    return total;
}

int32_t RoundStatus(const HalfPipeScoresType& round, const HeaderDataType& h, int mode)
{
    // A total of 0 gives the round the status of run 1, whatever the later runs hold.
    return Total(round, h, mode) != 0 ? 1 : round.Run[1].Status;
}

QString StatusText(const JudgedRunType& run, const HeaderDataType& h, int mode)
{
    switch (run.Status) {
    case 0: return QStringLiteral("DNS");
    case 1: return FixedToStr(RunScore(run, h, mode), 0, 2);
    case 2: return QStringLiteral("DNF");
    case 4: return QStringLiteral("DSQ");
    case 6: return QStringLiteral("NPS");
    default: return QString();
    }
}

QString TotalText(const HalfPipeScoresType& round, const HeaderDataType& h, int mode)
{
    const int32_t total = Total(round, h, mode);
    if (total != 0)
        return FixedToStr(total, 0, 2);
    return StatusText(round.Run[1], h, mode);
}

int32_t Rank(const HalfPipeScoresType& round, int ownPosition, int roundNumber)
{
    // The rank is 1 plus the number of higher totals, so 17000, 16000, 16000 and 15000 rank 1, 2,
    // 2 and 4. The own total comes from the round passed in, the others' from their records of
    // roundNumber.
    const SexType& half = CurrentHalf();
    const HeaderDataType& h = half.NonComp.Header;
    const int mode = JudgeScoreMode();
    const int32_t t = Total(round, h, mode);
    if (t == 0)
        return 0;
    const bool byHeat = RankingsByHeat();
    const QChar heat = byHeat ? half.Comps[ownPosition].MastersSex : QChar();
    int32_t rank = 1;
    for (int j = 1; j <= half.NumberComps; ++j) {
        if (j == ownPosition)
            continue;
        const CompetitorType& other = half.Comps[j];
        if (byHeat && other.MastersSex != heat)
            continue;
        if (Total(other.HalfPRound[roundNumber], h, mode) > t)
            ++rank;
    }
    return rank;
}

int32_t ScoresTieBreak(const JudgedRunType& a, const JudgedRunType& b, int k)
{
    // Counts in how many of the top k positions each run has the higher score; the size of a lead
    // does not matter. With 9000, 8000, 7000 against 8500, 8200, 7200, k = 2 gives one each and so
    // 0, while k = 3 gives 2, a win for b.
    const FixedArray<int32_t, 6> sa = SortedJudgeScores(a);
    const FixedArray<int32_t, 6> sb = SortedJudgeScores(b);
    int wa = 0;
    int wb = 0;
    for (int p = 1; p <= k; ++p) {
        if (sa[p] > sb[p])
            ++wa;
        else if (sb[p] > sa[p])
            ++wb;
    }
    return wa > wb ? 1 : (wb > wa ? 2 : 0);
}

// Answers as the tie-breaks do: 1 for the first, 2 for the second, 0 for still equal.
int32_t Higher(int32_t a, int32_t b) { return a > b ? 1 : (b > a ? 2 : 0); }

// Ties stand at a FIS level and in US national freestyle that is not a
// collegiate association event.
bool TiesStand(const HeaderDataType& h)
{
    if (IsFISLevelRace(h))
        return true;
    return h.Freestyle && h.Country == QLatin1String("USA") && h.RaceLevel == QLatin1Char('U') && !h.USCSAEvent;
}

int32_t TieBreak(const SexType& half, int roundNumber, int a, int b)
{
    if (TiesStand(half.NonComp.Header))
        return 0;
    // The half passed in decides only whether ties stand; the competitors at a and b are read from
    // the current half.
    const SexType& current = CurrentHalf();
    const HeaderDataType& h = current.NonComp.Header;
    const int mode = JudgeScoreMode();
    const HalfPipeScoresType& ra = current.Comps[a].HalfPRound[roundNumber];
    const HalfPipeScoresType& rb = current.Comps[b].HalfPRound[roundNumber];
    const int32_t ta = Total(ra, h, mode);
    const int32_t tb = Total(rb, h, mode);
    if (ta == 0 || tb == 0 || ta != tb)
        return 0;
    // The counted run: run 1 when the total is its score, else run 2.
    const int ca = ta == RunScore(ra.Run[1], h, mode) ? 1 : 2;
    const int cb = tb == RunScore(rb.Run[1], h, mode) ? 1 : 2;
    const int oa = ca == 1 ? 2 : 1;
    const int ob = cb == 1 ? 2 : 1;
    auto otherRuns = [&] {
        return Higher(RunScore(ra.Run[oa], h, NormalJudgeScoreMode), RunScore(rb.Run[ob], h, NormalJudgeScoreMode));
    };
    int32_t r = 0;
    // Half-pipe starts with the counted run, its top two and then top three scores position by
    // position, and only then turns to the other run. Each step is tried only while those before
    // it gave 0.
    if (IsHalfPipe(h)) {
        r = ScoresTieBreak(ra.Run[ca], rb.Run[cb], 2);
        if (r == 0)
            r = ScoresTieBreak(ra.Run[ca], rb.Run[cb], 3);
        if (r == 0)
            r = otherRuns();
        if (r == 0)
            r = ScoresTieBreak(ra.Run[oa], rb.Run[ob], 2);
        if (r == 0)
            r = ScoresTieBreak(ra.Run[oa], rb.Run[ob], 3);
    } else {
        // Elsewhere the other run's score comes first, then the counted run's highest score, top
        // two and top three as sums.
        r = otherRuns();
        for (int m = 1; m <= 3 && r == 0; ++m)
            r = Higher(RunScore(ra.Run[ca], h, m), RunScore(rb.Run[cb], h, m));
    }
    return r;
}

void CheckRange(int first, int last)
{
    // An empty range passes whatever its bounds are; only a range with slots in it must lie within
    // 1..MaxCompetitors.
    if (first <= last && (first < 1 || last > MaxCompetitors))
        throw ERangeError("Range check error");
}

void CheckRound(int roundNumber)
{
    if (roundNumber < 1 || roundNumber > 3)
        throw ERangeError("Range check error");
}

// The exchange passes of the orders: pass p = first .. last - 1 runs k from
// last - 1 down to p. The totals and statuses are taken once and travel with
// the records.
void TieBreakPasses(int roundNumber, int first, int last)
{
    CheckRange(first, last);
    CheckRound(roundNumber);
    if (last <= first)
        return;
    SexType& half = CurrentHalf();
    const HeaderDataType& h = half.NonComp.Header;
    // Read once before the passes, as each JudgedTieBreak call leaves the shared mode normal.
    const int mode = JudgeScoreMode();
    const size_t n = static_cast<size_t>(last - first + 1);
    std::vector<int32_t> total(n);
    std::vector<int32_t> status(n);
    for (size_t i = 0; i < n; ++i) {
        const HalfPipeScoresType& round = half.Comps[first + static_cast<int>(i)].HalfPRound[roundNumber];
        total[i] = Total(round, h, mode);
        status[i] = total[i] != 0 ? 1 : round.Run[1].Status;
    }
    SortKeyArray& keys = SortKeys();
    for (int p = first; p <= last - 1; ++p) {
        // Running upwards lets a winner climb several slots in one pass: of three tied at slots 4,
        // 5 and 6, the one in 6 who beats both reaches 4.
        for (int k = last - 1; k >= p; --k) {
            const size_t i = static_cast<size_t>(k - first);
            if (status[i] != 1 || status[i + 1] != 1 || total[i] != total[i + 1])
                continue;
            if (JudgedTieBreak(half, roundNumber, k, k + 1) != 2)
                continue;
            // Record, sort key, total and status have to move together, or the next comparison
            // would judge a competitor by another's values.
            SwapCompetitors(k, k + 1);
            std::swap(keys[k], keys[k + 1]);
            std::swap(total[i], total[i + 1]);
            std::swap(status[i], status[i + 1]);
        }
    }
}

// Moves first past the competitors with a status in the round (while
// first < last).
int PastRound(int first, int last, int roundNumber)
{
    const SexType& half = CurrentHalf();
    const HeaderDataType& h = half.NonComp.Header;
    const int mode = JudgeScoreMode();
    // Stops at the first status of 0, so those with a status must already stand together at the
    // front. The slot last is not tested; a single remaining slot needs no ordering.
    while (first < last && RoundStatus(half.Comps[first].HalfPRound[roundNumber], h, mode) != 0)
        ++first;
    return first;
}

}  // namespace

// ---------------------------------------------------------------- runs and rounds

int32_t JudgedRunScore(const JudgedRunType& run, const HeaderDataType& header, int mode)
{
    // A fault, such as averaging with no judges set, ends as 0, which a caller cannot tell from a
    // run that scored nothing.
    try {
        return RunScore(run, header, mode);
    }
    LOG_CATCH(Unit, 11801)
    return 0;
}

int32_t JudgedRunScore(const JudgedRunType& run)
{
    try {
        return RunScore(run, CurrentHalf().NonComp.Header, JudgeScoreMode());
    }
    LOG_CATCH(Unit, 11802)
    return 0;
}

QString JudgedRunStatusText(const JudgedRunType& run)
{
    try {
        return StatusText(run, CurrentHalf().NonComp.Header, JudgeScoreMode());
    }
    LOG_CATCH(Unit, 11803)
    return QString();
}

QString JudgedRunStatusText(const JudgedRunType& run, const HeaderDataType& header, int mode)
{
    try {
        return StatusText(run, header, mode);
    }
    LOG_CATCH(Unit, 11812)
    return QString();
}

int32_t JudgedTotal(const HalfPipeScoresType& round, const HeaderDataType& header, int mode)
{
    try {
        return Total(round, header, mode);
    }
    LOG_CATCH(Unit, 11804)
    return 0;
}

int32_t JudgedTotal(const HalfPipeScoresType& round)
{
    try {
        return Total(round, CurrentHalf().NonComp.Header, JudgeScoreMode());
    }
    LOG_CATCH(Unit, 11805)
    return 0;
}

int32_t JudgedRoundStatus(const HalfPipeScoresType& round)
{
    try {
        return RoundStatus(round, CurrentHalf().NonComp.Header, JudgeScoreMode());
    }
    LOG_CATCH(Unit, 11806)
    return 0;
}

int32_t JudgedRank(const HalfPipeScoresType& round, int ownPosition, int roundNumber)
{
    try {
        return Rank(round, ownPosition, roundNumber);
    }
    LOG_CATCH(Unit, 11807)
    return 0;
}

QString JudgedTotalText(const HalfPipeScoresType& round)
{
    try {
        return TotalText(round, CurrentHalf().NonComp.Header, JudgeScoreMode());
    }
    LOG_CATCH(Unit, 11808)
    return QString();
}

QString JudgedTotalText(const HalfPipeScoresType& round, const HeaderDataType& header, int mode)
{
    try {
        return TotalText(round, header, mode);
    }
    LOG_CATCH(Unit, 11813)
    return QString();
}

QString JudgedTotalWithRankText(const HalfPipeScoresType& round, int ownPosition, int roundNumber)
{
    try {
        const QString text = TotalText(round, CurrentHalf().NonComp.Header, JudgeScoreMode());
        // A total of 17000 at rank 2 reads 170.00 (2); without a total the rank is 0 and the
        // status text stands alone.
        const int32_t rank = Rank(round, ownPosition, roundNumber);
        if (rank == 0)
            return text;
        return text + QStringLiteral(" (") + QString::number(rank) + QLatin1Char(')');
    }
    LOG_CATCH(Unit, 11809)
    return QString();
}

// ---------------------------------------------------------------- tie-breaks

int32_t JudgeScoresTieBreak(const JudgedRunType& a, const JudgedRunType& b, int k)
{
    try {
        return ScoresTieBreak(a, b, k);
    }
    LOG_CATCH(Unit, 11810)
    return 0;
}

int32_t JudgedTieBreak(const SexType& half, int roundNumber, int a, int b)
{
    // The mode is normal again on every way out.
    const ScopedJudgeScoreMode modeBack(JudgeScoreMode(), NormalJudgeScoreMode);
    try {
        return TieBreak(half, roundNumber, a, b);
    }
    LOG_CATCH(Unit, 11811)
    return 0;
}

void ApplyJudgedTieBreaks(int roundNumber, int first, int last)
{
    try {
        TieBreakPasses(roundNumber, first, last);
    }
    LOG_CATCH(SortUnit, 11851)
}

void SortJudgedFinalOrder(int first, int last)
{
    try {
        CheckRange(first, last);
        HeaderDataType& h = CurrentHalf().NonComp.Header;
        // SortByRun is not passed the round, so the header carries it; the guard puts the old
        // round back even when something throws.
        const ScopedSnowboardCurrentRound roundBack(h, 1);
        SortByBib(first, last, false);
        SortByRun(3, first, last, false);
        ApplyJudgedTieBreaks(1, first, last);
        // Each later round orders those who had no status in the round before.
        for (int round = 2; round <= 3 && h.SnowboardRounds >= round; ++round) {
            // Moving first only forward leaves the places settled by earlier rounds alone. If
            // slots 1..4 of 1..10 have a status in round 1, round 2 orders 5..10.
            first = PastRound(first, last, round - 1);
            h.SnowboardCurrentRound = round;
            if (first < last) {
                SortByRun(3, first, last, false);
                ApplyJudgedTieBreaks(round, first, last);
            }
        }
    }
    LOG_CATCH(SortUnit, 11852)
}

void InstallJudgedSortLookups() { FillJudgedSortLookups(SortLookupsInUse()); }

void FillJudgedSortLookups(SortLookups& l)
{
    // The one-argument forms read the current half and the score mode at each call, not when the
    // lookups are filled.
    l.JudgedTotal = [](const HalfPipeScoresType& round) { return JudgedTotal(round); };
    l.JudgedRoundStatus = [](const HalfPipeScoresType& round) { return JudgedRoundStatus(round); };
    l.JudgedRunScore = [](const JudgedRunType& run) { return JudgedRunScore(run); };
}

// ---------------------------------------------------------------- scope guards

ScopedJudgeScoreMode::ScopedJudgeScoreMode(int mode) : ScopedJudgeScoreMode(mode, JudgeScoreMode()) {}

// The mode to put back is the caller's choice: the one-argument form passes the mode in force,
// read before this body changes it, while JudgedTieBreak passes the normal one.
ScopedJudgeScoreMode::ScopedJudgeScoreMode(int mode, int restoreTo) : restore_(restoreTo) { SetJudgeScoreMode(mode); }

ScopedJudgeScoreMode::~ScopedJudgeScoreMode() { SetJudgeScoreMode(restore_); }

ScopedSnowboardCurrentRound::ScopedSnowboardCurrentRound(HeaderDataType& header, int round)
    : header_(header), saved_(header.SnowboardCurrentRound)
{
    // The old round is already in saved_ when this overwrites it. The header is held by reference
    // and has to outlive the guard.
    header_.SnowboardCurrentRound = round;
}

ScopedSnowboardCurrentRound::~ScopedSnowboardCurrentRound() { header_.SnowboardCurrentRound = saved_; }
