/*
 * Turns list points, result times and starts into seed points, race points, a race value and place
 * points. The public routines read the current half's header, pass it to throwing helpers in the
 * unnamed namespace and log what those throw. CalcRaceValue or SetRaceValue has to run before
 * PlacePoints, because the race value travels between them in a file-level variable. The orders
 * get their points through the sort lookups filled here, and the eligible count of a parallel race
 * in turn needs ParallelQualifyingTime installed in those lookups.
 */
#include "scoring/Points.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <limits>

#include "core/ChangeStamps.h"
#include "core/CheckedMath.h"
#include "core/CodeTables.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceLifecycle.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/FieldQueries.h"
#include "scoring/Judged.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"

namespace {

const QString Unit = QStringLiteral("DORODaz");

// The seed points when no rule applies.
constexpr int32_t NoSeedRule = 999;

int32_t raceValue = 0;
// Stays on until a caller switches it off, and changes what both NATPointsOf and SeedPointsOf
// return.
bool fisPointsFallback = false;

// Share of the race value for places 1..35, in tenths of a percent.
constexpr std::array<int32_t, 35> PlacePointsTable = {1000, 800, 600, 500, 450, 400, 360, 320, 290, 260, 240, 220,
                                                      200,  180, 160, 150, 140, 130, 120, 110, 100, 90,  80,  70,
                                                      60,   50,  45,  40,  36,  32,  28,  26,  24,  22,  20};

struct RaceValueRow {
    // Exclusive upper bound: an average of exactly 66.00 no longer fits the first row and goes on
    // to the one for 86.
    int32_t threshold;  // whole points
    int32_t value;
};
// Looked up in this order: the first row whose threshold x 100 is above the
// rounded average gives the race value.
constexpr std::array<RaceValueRow, 21> RaceValueTable = {
    {{66, 50},   {86, 70},   {96, 90},   {106, 100}, {116, 110}, {126, 120}, {136, 130},
     {146, 140}, {156, 150}, {171, 160}, {191, 180}, {211, 200}, {231, 220}, {251, 240},
     {276, 260}, {306, 290}, {341, 320}, {381, 360}, {426, 400}, {476, 450}, {1001, 500}}};

const HeaderDataType& CurrentHeader() { return CurrentHalf().NonComp.Header; }

bool AtNationalLevel(const HeaderDataType& h) { return h.RaceLevel == QLatin1Char('U'); }

// Snowboard lists: RaceType 1..6 at index RaceType + 1, the rest at 1.
int SnowboardIndex(int raceType) { return raceType >= 1 && raceType <= 6 ? raceType + 1 : 1; }

// The routines below throw; the public ones catch and log.

int32_t DefaultPointsOf(const HeaderDataType& h)
{
    // Tested before the Canadian rule, so a snowboard race gives 0 in either case.
    if (h.Snowboard)
        return 0;
    return IsCanadianRace() ? 99900 : 99999;
}

int32_t DefaultPointsNow() { return DefaultPointsOf(CurrentHeader()); }

// DefaultPoints for a routine's fault answer: the fault is already logged,
// so this one stays quiet.
int32_t DefaultPointsQuiet()
{
    try {
        return DefaultPointsNow();
    } catch (...) {
        return 0;
    }
}

// The first test whose discipline and RaceType range both fit decides; a discipline with a
// RaceType outside its range falls through to the later tests and usually to noPoints.
int32_t FISPointsOf(const CompetitorType& c, const HeaderDataType& h, int32_t noPoints)
{
    const int r = h.RaceType;
    // The cross-country branch has no range check of its own, so this is what keeps a missing
    // RaceType from getting points there.
    if (r <= 0)
        return noPoints;
    if (h.XC)
        return c.XCFISPoints[h.XCClassic ? 1 : 2];
    if (h.Freestyle && r >= 1 && r <= 5)
        return c.FreestyleFISPoints[r];
    // RaceType 7 is let in and shares index 1, while 1 to 6 use indexes 2 to 7.
    if (h.Snowboard && r >= 1 && r <= 7)
        return c.SBFISPoints[SnowboardIndex(r)];
    if (IsAlpineRace(h) && r >= 1 && r <= 10)
        return c.FisPoints[r];
    if (h.Masters && r >= 1 && r <= 10)
        return c.FisPoints[r];
    return noPoints;
}

// noPoints is both the answer when nothing fits and the value that marks an unlisted competitor
// for the fallback, so it must be the race's own DefaultPoints.
int32_t NATPointsOf(const CompetitorType& c, const HeaderDataType& h, int32_t noPoints)
{
    const int r = h.RaceType;
    if (r == 0)
        return noPoints;
    if (h.XC)
        return c.XCPoints[h.XCRaceType == 4 ? 1 : 2];
    if (h.Freestyle && r >= 1 && r <= 5)
        return c.FreestylePoints[r];
    if (h.Snowboard && r >= 1 && r <= 7)
        return c.SBPoints[SnowboardIndex(r)];
    if (IsAlpineRace(h)) {
        // A RaceType outside 1..10 is a range fault here.
        const int32_t national = c.UssaPoints[r];
        // With the fallback on, national points of 99999 and FIS points of 4520 give 4520; any
        // other national value is kept.
        if (fisPointsFallback && national == noPoints)
            return FISPointsOf(c, h, noPoints);
        return national;
    }
    return noPoints;
}

int32_t SeedPointsOf(const CompetitorType& c, const HeaderDataType& h)
{
    const int r = h.RaceType;
    if (r <= 0)
        return NoSeedRule;
    const bool national = AtNationalLevel(h);
    if (h.XC) {
        const int k = h.XCRaceType == 4 ? 1 : 2;
        return national ? c.XCPoints[k] : c.XCFISPoints[k];
    }
    if (h.Freestyle && r >= 1 && r <= 5)
        return national ? c.FreestylePoints[r] : c.FreestyleFISPoints[r];
    // RaceType 7 and 8 both end up at index 1 through SnowboardIndex.
    if (h.Snowboard && r >= 1 && r <= 8) {
        const int k = SnowboardIndex(r);
        return national ? c.SBPoints[k] : c.SBFISPoints[k];
    }
    if ((IsAlpineRace(h) || h.Masters) && r >= 1 && r <= 10) {
        if (national) {
            // Same substitution as in NATPointsOf, so seeding and listing agree while the fallback
            // is on.
            if (fisPointsFallback && c.UssaPoints[r] == DefaultPointsOf(h))
                return c.FisPoints[r];
            return c.UssaPoints[r];
        }
        if (IsFISLevelRace(h))
            return c.FisPoints[r];
        return NoSeedRule;
    }
    return NoSeedRule;
}

void FillAlpinePoints(FixedArray<int32_t, 10>& points, int32_t value)
{
    for (int k = 1; k <= 6; ++k)
        points[k] = value;
}

// round-half-up(n / d) for d > 0: an exact half always goes up.
int64_t DivideRoundingHalfUp(int64_t n, int64_t d)
{
    // Computes floor((2n + d) / 2d), which needs no fractions: 5 / 2 becomes 12 / 4 = 3, and -5 /
    // 2 becomes -8 / 4 = -2.
    const int64_t twiceN = CheckedMul(n, 2);
    const int64_t num = CheckedAdd(twiceN, d);
    const int64_t den = CheckedMul(d, 2);
    // Integer division drops the fraction toward zero, so a negative quotient with a remainder is
    // one too high. For n = -3, d = 4 it gives -2 / 8 = 0, and the step below corrects that to -1.
    int64_t q = num / den;
    if ((num % den != 0) && (num < 0))
        --q;  // floor, not toward zero
    return q;
}

bool IsJudgedEvent(const HeaderDataType& h) { return IsHalfPipe(h) || IsSlopestyle(h) || IsBigAir(h); }

// Whether a competitor of the half started, for the race value.
bool CountsForRaceValue(const CompetitorType& c, const HeaderDataType& h, bool judged)
{
    // Each test can only admit a competitor, so their order does not affect the result.
    if (judged && c.HalfPRound[h.SnowboardRounds].Run[1].Status != 0)
        return true;
    // A competitor with SnowboardPreQ set also counts through round 1, even without a status in
    // the round given by SnowboardRounds.
    if (judged && c.SnowboardPreQ && c.HalfPRound[1].Run[1].Status != 0)
        return true;
    if (!judged && GetRunStatus(c, 1) != 0)
        return true;
    if (IsParallelRace(h) && GetRunTime(c, 9998) != 0)
        return true;
    if (IsCrossEvent(h) && c.BXRound[h.SnowboardRounds].Rank != 0)
        return true;
    return false;
}

// The leading zeros make text order equal number order for points of 0 and above, which the sorted
// list relies on. Points 4520, slot 7 and bib 12 give "004520  7   12".
QString RaceValueLine(int32_t points, int slot, const QString& bib)
{
    return ZeroPadInt(points, 6) + IntRight(slot, 3) + PadLeft(bib, 5);
}

// Reads back the six-digit field written by RaceValueLine; the two widths must change together.
int32_t LinePoints(const QString& line)
{
    bool ok = false;
    const QString digits = line.left(6);
    const int32_t points = digits.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(digits));
    return points;
}

// Both bounds are inclusive and in whole points, like the race value.
struct RaceValueLimits {
    int32_t low;
    int32_t high;
};

RaceValueLimits LimitsOf(const HeaderDataType& h)
{
    if (h.SnowboardOverwritePtsRange)
        return {h.SnowboardOverwriteMinPts, h.SnowboardOverwriteMaxPts};
    switch (h.SnowboardLevel) {
    case 2: return {50, 500};
    case 3: return {50, 360};
    case 4: return {50, 260};
    // The table's values stop at 500, so with this range the race value is always raised to 500.
    default: return {500, 1000};
    }
}

// Throws instead of wrapping, so the public caller logs the overflow and returns its fault answer.
int32_t ToInteger(int64_t v)
{
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw EIntOverflow("Integer overflow");
    return static_cast<int32_t>(v);
}

}  // namespace

// ---------------------------------------------------------------- globals

int32_t RaceValue() { return raceValue; }
void SetRaceValue(int32_t value) { raceValue = value; }
bool FISPointsFallback() { return fisPointsFallback; }
void SetFISPointsFallback(bool on) { fisPointsFallback = on; }

void ResetPoints()
{
    raceValue = 0;
    fisPointsFallback = false;
}

// ---------------------------------------------------------------- no points

int32_t DefaultPoints()
{
    try {
        return DefaultPointsNow();
    }
    LOG_CATCH(Unit, 5301)
    return 0;
}

QString DefaultPointsText()
{
    try {
        return FixedToStr(DefaultPoints(), 0, 2);
    }
    LOG_CATCH(Unit, 5302)
    return QString();
}

// ---------------------------------------------------------------- points of a competitor

int32_t CompetitorSeedPoints(const CompetitorType& competitor)
{
    try {
        return SeedPointsOf(competitor, CurrentHeader());
    }
    LOG_CATCH(Unit, 5303)
    return NoSeedRule;
}

int32_t NATPointsForRace(const CompetitorType& competitor)
{
    try {
        const HeaderDataType& h = CurrentHeader();
        return NATPointsOf(competitor, h, DefaultPointsOf(h));
    }
    LOG_CATCH(Unit, 5304)
    return DefaultPointsQuiet();
}

int32_t FISPointsForRace(const CompetitorType& competitor)
{
    try {
        const HeaderDataType& h = CurrentHeader();
        return FISPointsOf(competitor, h, DefaultPointsOf(h));
    }
    LOG_CATCH(Unit, 5305)
    return DefaultPointsQuiet();
}

void ResetFISPoints(CompetitorType& competitor)
{
    try {
        // The no-points value is worked out before the first element is written, so a throw there
        // changes no points and skips the stamp.
        FillAlpinePoints(competitor.FisPoints, DefaultPointsNow());
        StampCompetitorChange(competitor);
    }
    LOG_CATCH(Unit, 5306)
}

void ResetNATPoints(CompetitorType& competitor)
{
    try {
        FillAlpinePoints(competitor.UssaPoints, DefaultPointsNow());
        StampCompetitorChange(competitor);
    }
    LOG_CATCH(Unit, 5307)
}

void ResetAllPoints(CompetitorType& competitor)
{
    try {
        // Each of the two calls catches its own faults, so the national points are still reset
        // after the FIS reset has failed.
        ResetFISPoints(competitor);
        ResetNATPoints(competitor);
    }
    LOG_CATCH(Unit, 5308)
}

// ---------------------------------------------------------------- race points

int32_t RacePointsFromTime(const CompetitorType& competitor, int first, int last)
{
    try {
        const SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        const int64_t to = BestTimeOfCompetitors(first, last);
        const int code = h.NumRuns == 1 ? 1 : 9999;
        const int64_t tx = ResultTimeThatCounts(competitor, code);
        // A negative time (a finish before the start) is no time either.
        if (to <= 0 || tx <= 0)
            return NoRacePoints;
        // (Tx / To - 1) x F x 100 = (Tx - To) x F x 100 / To, in integers so
        // that an exact half (60.03 s against 60.00 s at F 1010: 50.5) is
        // rounded up as the formula says, never lost to a binary fraction.
        const int64_t f = GetFValue(half.NonComp.FFactors);
        // Multiplying before dividing keeps the precision: 61.20 s against 60.00 s at F 730 gives
        // 1460, or 14.60 points. The result is negative when the competitor lies outside
        // first..last and beat the best time there.
        const int64_t p = DivideRoundingHalfUp(CheckedMul(CheckedMul(tx - to, f), 100), to);
        const int32_t noPoints = DefaultPointsOf(h);
        // Compared in 64 bits first, so a huge positive result is capped rather than reported as
        // an overflow.
        return p < noPoints ? ToInteger(p) : noPoints;
    }
    LOG_CATCH(Unit, 5309)
    return DefaultPointsQuiet();
}

// ---------------------------------------------------------------- race value and place points

void CalcRaceValue(const SexType& raceHalf)
{
    try {
        // Cleared first, so a field with fewer than five lines leaves no race value from an
        // earlier calculation.
        raceValue = 0;
        QStringList& list = RaceValueList();
        list.clear();
        const HeaderDataType& h = raceHalf.NonComp.Header;
        const bool judged = IsJudgedEvent(h);
        for (int i = 1; i <= raceHalf.NumberComps; ++i) {
            const CompetitorType& c = raceHalf.Comps[i];
            if (!CountsForRaceValue(c, h, judged))
                continue;
            // Catches its own faults, so a competitor whose points cannot be read enters the list
            // with 999 and the loop goes on.
            int32_t points = CompetitorSeedPoints(c);
            if (h.Freestyle && points == DefaultPointsOf(h))
                points = 0;
            const QString line = RaceValueLine(points, i, c.Bib);
            // Inserting at the lower bound keeps the list ascending, so the five highest points
            // are its last five lines.
            const auto at = std::lower_bound(list.begin(), list.end(), line);
            if (at == list.end() || *at != line)
                list.insert(at, line);
        }
        const qsizetype n = list.size();
        if (n < 5)
            return;
        int64_t sum = 0;
        for (qsizetype k = n - 5; k < n; ++k)
            sum += LinePoints(list.at(k));
        const int64_t average = sum / 5;
        // A sum of 42603 gives an average of 8520 and rounds up to 8600. That is not below the
        // threshold 86 x 100, so the row for 96 applies and the race value is 90.
        const int64_t rounded = ((average + 99) / 100) * 100;
        RaceValueScale scale;
        if (RaceValueScaleFor(rounded, scale))
            raceValue = scale.Value;
        const RaceValueLimits limits = LimitsOf(h);
        if (raceValue < limits.low)
            raceValue = limits.low;
        if (raceValue > limits.high)
            raceValue = limits.high;
        // An overwrite range fixes the race value at its maximum, whatever the table gave.
        if (h.SnowboardOverwritePtsRange)
            raceValue = h.SnowboardOverwriteMaxPts;
    }
    LOG_CATCH(Unit, 5310)
}

bool RaceValueScaleFor(int64_t roundedAverage, RaceValueScale& scale)
{
    int32_t entry = 0;
    for (const RaceValueRow& row : RaceValueTable) {
        if (int64_t{row.threshold} * 100 > roundedAverage) {
            scale = {row.value, entry};
            return true;
        }
        // Remembers the threshold just passed, which is where the next row begins: 8600 yields
        // value 90 with entry 86, and the first row has entry 0.
        entry = row.threshold;
    }
    return false;
}

int PlacePointsEligibleCount()
{
    // Declared outside the try block so that the count reached before a fault is still returned.
    int count = 0;
    try {
        const SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        if (IsJudgedEvent(h)) {
            for (int i = 1; i <= half.NumberComps; ++i) {
                const CompetitorType& c = half.Comps[i];
                // Counts without looking at the round status; the continue keeps the competitor
                // from being counted twice.
                if (c.SnowboardPreQ) {
                    ++count;
                    continue;
                }
                if (JudgedRoundStatus(c.HalfPRound[h.SnowboardRounds]) == 1)
                    ++count;
            }
        } else if (IsCrossEvent(h)) {
            for (int i = 1; i <= half.NumberComps; ++i) {
                const int status = half.Comps[i].Time[1].Status;
                if (status == 1 || status == 2 || status == 4)
                    ++count;
            }
            // With none of these statuses in the half, the whole field counts, so the 90 % limit
            // is not zero.
            if (count == 0)
                count = half.NumberComps;
        } else if (IsParallelRace(h)) {
            const SortLookups& lookups = SortLookupsInUse();
            if (!lookups.ParallelQualifyingTime)
                throw EProgramError("ParallelQualifyingTime is not installed");
            for (int i = 1; i <= half.NumberComps; ++i)
                if (lookups.ParallelQualifyingTime(i) > 0)
                    ++count;
        } else {
            for (int i = 1; i <= half.NumberComps; ++i)
                if (GetRunStatus(half.Comps[i], 9999) == 1)
                    ++count;
        }
    }
    LOG_CATCH(Unit, 5311)
    return count;
}

int32_t PlacePoints(int place, QChar& nextDigit)
{
    nextDigit = QLatin1Char(' ');
    try {
        if (raceValue == 0 || place < 1 || place > 100)
            return 0;
        // With 32 eligible competitors the limit is (288 + 5) / 10 = 29, so place 30 gets nothing.
        const int64_t eligible = PlacePointsEligibleCount();
        // 90 % of the eligible competitors, halves up: trunc(0.9 n + 0.5).
        const int64_t limit = (9 * eligible + 5) / 10;
        if (place > limit)
            return 0;
        // Tenths of a percent times whole points, divided by 10, gives hundredths: place 2 at race
        // value 360 is 800 x 360 / 10 = 28800, or 288.00 points.
        if (place <= 35)
            return ToInteger(CheckedMul(PlacePointsTable[static_cast<size_t>(place - 1)], raceValue) / 10);
        // Carries on from the table's last share in steps of 0.03 %, and q is in thousandths of a
        // point. Place 36 at race value 360 gives 197 x 360 / 10 = 7092: 709 is returned and
        // nextDigit is 2, together 7.092 points.
        const int64_t q = CheckedMul(200 - 3 * (place - 35), raceValue) / 10;
        const int64_t digit = q % 10;
        nextDigit = QChar(static_cast<char16_t>(u'0' + (digit < 0 ? -digit : digit)));
        return ToInteger(q / 10);
    }
    LOG_CATCH(Unit, 5312)
    nextDigit = QLatin1Char(' ');
    return 0;
}

// ---------------------------------------------------------------- wiring

void InstallPointsSortLookups() { FillPointsSortLookups(SortLookupsInUse()); }

// Sets these three members and leaves the others alone, so ParallelQualifyingTime has to be
// installed separately.
void FillPointsSortLookups(SortLookups& lookups)
{
    try {
        lookups.NATPointsForRace = NATPointsForRace;
        lookups.FISPointsForRace = FISPointsForRace;
        lookups.DefaultPoints = DefaultPoints;
    }
    LOG_CATCH(Unit, 5313)
}
