/*
 * Turns the times of day stored in a competitor's runs into run times, splits, totals and statuses
 * in milliseconds, and writes typed results back as times of day. Getters pass a RunContext down
 * to RunTime64, which decodes the code, while the result path puts a status test on top for single
 * runs and totals. Sums are done in 64 bits with checked arithmetic and narrowed at the end.
 * Header and precision come from the current half and TimePrecision, so the same competitor can
 * give different values after either changes. Most public routines catch and log faults;
 * RunTimeReader lets them through.
 */
#include "scoring/RunTimes.h"

#include <limits>

#include "core/CheckedMath.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"

// ---------------------------------------------------------------- run times

namespace {

// Throws instead of wrapping, so RunElapsedAtPrecision ends in its logged 0 for a value that does
// not fit. The other getters use InResultRange, which gives 0 without a log entry.
int32_t ToInteger(int64_t v)
{
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw ERangeError("Range check error");
    return static_cast<int32_t>(v);
}

// The run number indexes Time directly, counted from 1, so this test has to come before the
// indexing.
bool IsRun(int run) { return run >= 1 && run <= 3; }

// Narrower than int on both ends: 2147483647 is already out of range and reads as 0.
bool InResultRange(int64_t v) { return v >= -2147483646 && v <= 2147483646; }

// The values are steps per second: 83.456 s is cut to 83.4 at 10 and to 83.45 at 100.
int PrecisionOfRace(const HeaderDataType& header) { return header.XC && header.XCRaceType != 4 ? 10 : 100; }

int64_t ParaFactored(const HeaderDataType& header, int paraFactor, int64_t elapsedMicro)
{
    // The first division drops to hundredths before scaling. With factor 8500, 60000000 becomes
    // 6000, then 6000 * 8500 / 10000 = 5100, and so 51000000 microseconds.
    if (IsAlpineRace(header) && header.ParaEvent && paraFactor != 0)
        return CheckedMul(CheckedMul(elapsedMicro / 10000, paraFactor) / 10000, 10000);
    return elapsedMicro;
}

// What every run time of one call reads: the half's header and the precision.
struct RunContext {
    // Held by reference, so a context must not outlive the header it was made from.
    const HeaderDataType& header;
    int precision;
};

// One run at the precision, para factor applied. Telemark penalties are
// added only to a valid time: a run still on course, a DNF or a run that
// finished before its start never gets a time made of penalty seconds.
int64_t SingleRunTime(const CompetitorType& c, const RunContext& ctx, int r)
{
    const TimeType& run = c.Time[r];
    // Zero stands for a time of day that was not recorded, so the difference is taken only when
    // both ends exist.
    if (run.MicroFinish == 0 || run.MicroStart == 0 || run.Status != 1)
        return 0;
    // The factor goes in before the cut to the precision; the reverse order could give another
    // last digit.
    const int64_t e = ParaFactored(ctx.header, c.ParaFactor, CheckedSub(run.MicroFinish, run.MicroStart));
    int64_t v = 0;
    // An elapsed 83456789 gives 83400 at 10, 83456 at 1000 and 83450 otherwise. Integer division
    // cuts toward zero, so a negative time shrinks in size too.
    switch (ctx.precision) {
    case 10: v = (e / 100000) * 100; break;
    case 1000: v = e / 1000; break;
    default: v = (e / 10000) * 10; break;
    }
    // Penalties are whole seconds and join after the cut: 83450 with 3 for the gate and 2 for the
    // jump becomes 88450.
    if (ctx.header.TelemarkEvent && v > 0)
        v = CheckedAdd(v, CheckedAdd(int64_t{run.TeleGate} * 1000, int64_t{run.TeleJump} * 1000));
    return v;
}

// Run r from its start to intermediate k (whole ms).
int64_t StartToIntermediate(const CompetitorType& c, int r, int k)
{
    if (!IsRun(r) || k < 1 || k > 6)
        return 0;
    const TimeType& run = c.Time[r];
    const int64_t at = run.MicroInterval[k];
    // The status is not looked at, so a run that ended without a finish still shows its splits. A
    // split at or before the start gives 0, never a negative time.
    if (run.MicroStart != 0 && at > run.MicroStart)
        return CheckedSub(at, run.MicroStart) / 1000;
    return 0;
}

// Run r from intermediate k to its finish (whole ms).
int64_t IntermediateToFinish(const CompetitorType& c, int r, int k)
{
    if (!IsRun(r) || k < 1 || k > 6)
        return 0;
    const TimeType& run = c.Time[r];
    const int64_t at = run.MicroInterval[k];
    if (run.MicroFinish > 0 && at > 0 && at < run.MicroFinish)
        return CheckedSub(run.MicroFinish, at) / 1000;
    return 0;
}

// Run r from intermediate f to intermediate t (whole ms).
int64_t IntermediateToIntermediate(const CompetitorType& c, int r, int f, int t)
{
    if (!IsRun(r) || f < 1 || f > 6 || t < 1 || t > 6 || t <= f)
        return 0;
    const TimeType& run = c.Time[r];
    const int64_t from = run.MicroInterval[f];
    const int64_t to = run.MicroInterval[t];
    if (from > 0 && to > 0 && to > from)
        return CheckedSub(to, from) / 1000;
    return 0;
}

// a + b when both are non-zero, else 0; a part before its start (negative)
// makes the sum that part, so it reads as an error and never as a time.
int64_t CombinedTime(int64_t a, int64_t b)
{
    if (a == 0 || b == 0)
        return 0;
    if (a < 0)
        return a;
    if (b < 0)
        return b;
    return CheckedAdd(a, b);
}

// Aliases are resolved first, then the code falls into one of several separate ranges. The ranges
// are wider than the valid codes: 17 or 20 lands in a split branch, and the helper's check of the
// intermediate turns it into 0.
int64_t RunTime64(const CompetitorType& c, const RunContext& ctx, int code)
{
    const int numRuns = ctx.header.NumRuns;
    // These steps build on each other: in a one-run race code 3 becomes 9999 here and then 1
    // below, so it ends as the plain time of run 1.
    if (code == 3 && numRuns <= 2)
        code = 9999;
    if (code == 4)
        code = 9998;
    if (code == 9999 && numRuns == 1)
        code = 1;

    if (code >= 1 && code <= 3)
        return SingleRunTime(c, ctx, code);

    if (code == 9997) {
        if (c.Time[1].Status != 1 || c.Time[2].Status != 1)
            return 0;
        return CombinedTime(SingleRunTime(c, ctx, 1), SingleRunTime(c, ctx, 2));
    }

    // For 403 this is runs 1 and 2 plus run 3 up to intermediate 3. If either part is 0, so is the
    // sum.
    if (code >= 401 && code <= 406)
        return CombinedTime(RunTime64(c, ctx, 9997), StartToIntermediate(c, 3, code - 400));

    if (code == 9999) {
        if (numRuns <= 0)
            return 0;
        int64_t total = 0;
        int64_t error = 0;
        // A missing run ends the loop with 0, even after a negative run was seen. That is why a
        // negative time is only remembered and the loop goes on: a later gap outweighs it.
        for (int r = 1; r <= numRuns; ++r) {
            int64_t t = SingleRunTime(c, ctx, r);
            if (c.Time[r].Status != 1 || t == 0)
                return 0;
            if (t < 0) {
                // The first negative run is kept, so the total reports that one and not a sum of
                // errors.
                if (error == 0)
                    error = t;
                continue;
            }
            // Cross-country totals count the first day in whole seconds.
            if (ctx.header.XC && r == 1)
                t = (t / 1000) * 1000;
            // In cross country, runs of 83400 and 90500 add up as 83000 + 90500 = 173500.
            total = CheckedAdd(total, t);
        }
        return error != 0 ? error : total;
    }

    if (code == 9998) {
        // A run that finished before its start is never the best run.
        const int n = numRuns < 2 ? 2 : (numRuns > 3 ? 3 : numRuns);
        // Zero means no best run found yet. The count is held to 2..3, so run 2 is looked at even
        // in a one-run race.
        int64_t best = 0;
        for (int r = 1; r <= n; ++r) {
            if (c.Time[r].Status != 1)
                continue;
            const int64_t t = SingleRunTime(c, ctx, r);
            if (t > 0 && (best == 0 || t < best))
                best = t;
        }
        return best;
    }

    // Code 25 is run 2 to intermediate 5.
    if (code >= 11 && code <= 38)
        return StartToIntermediate(c, code / 10, code % 10);

    // Code 72 gives 7 - 5 = run 2, from intermediate 2 to the finish.
    if (code >= 61 && code <= 88)
        return IntermediateToFinish(c, code / 10 - 5, code % 10);

    // Code 94 is the whole of run 1 plus run 2 up to intermediate 4.
    if (code >= 91 && code <= 98)
        return CombinedTime(SingleRunTime(c, ctx, 1), StartToIntermediate(c, 2, code - 90));

    // Code 214 is run 2 from intermediate 1 to 4. Codes such as 241, where the second intermediate
    // is not later, give 0 in the helper.
    if (code >= 112 && code <= 398)
        return IntermediateToIntermediate(c, code / 100, (code / 10) % 10, code % 10);

    return 0;
}

// Narrows to int after all the adding is done; a value outside the range becomes 0, the same
// answer as a time that cannot be measured.
int CheckedRunTime(const CompetitorType& c, const RunContext& ctx, int code)
{
    const int64_t v = RunTime64(c, ctx, code);
    return InResultRange(v) ? static_cast<int>(v) : 0;
}

// Resolves codes 3 and 9999 as RunTime64 does, so status and time speak of the same run. Split
// codes have no status of their own and give 0.
int StatusForCode(const CompetitorType& c, const RunContext& ctx, int code)
{
    const int numRuns = ctx.header.NumRuns;
    if (code == 3 && numRuns <= 2)
        code = 9999;
    if (code == 9999 && numRuns == 1)
        code = 1;
    if (code >= 1 && code <= 3)
        return c.Time[code].Status;
    // There is no stored status for a best run, so it is derived from whether a best time exists.
    if (code == 9998 || code == 4)
        return CheckedRunTime(c, ctx, 9998) > 0 ? 1 : 0;
    if (code == 9997)
        return (c.Time[1].Status == 1 && c.Time[2].Status == 1) ? 1 : 0;
    if (code == 9999) {
        // The recursion ends after one step: r reaches 3 only with three or more runs, and then
        // code 3 is no longer read as the total.
        for (int r = 1; r <= numRuns; ++r)
            if (StatusForCode(c, ctx, r) != 1)
                return 0;
        return 1;
    }
    return 0;
}

// The result before a negative one is read as no result.
int64_t ResultMs64(const CompetitorType& c, const RunContext& ctx, int code)
{
    // Without this step, code 3 in a race of two runs would be answered from the third run's
    // record.
    const int numRuns = ctx.header.NumRuns;
    if (code == 3 && numRuns <= 2)
        code = 9999;
    if (code == 9999) {
        // The pursuit takes RunTime64's total, where run 1 counts in whole seconds.
        if (ctx.header.XC && ctx.header.XCRaceType == 3)
            return CheckedRunTime(c, ctx, 9999);
        // The sum of the runs' results; a cross-country race that is not a
        // pursuit does not cut run 1 to whole seconds here.
        int64_t total = 0;
        int64_t error = 0;
        // Each run goes through its own status test. Cross-country runs of 83400 and 90500 give
        // 173900 here, against 173500 from RunTime64. As there, a run without a result makes the
        // whole total 0, and a negative one is carried past the loop.
        for (int r = 1; r <= numRuns; ++r) {
            const int64_t t = ResultMs64(c, ctx, r);
            if (t == 0)
                return 0;
            if (t < 0) {
                if (error == 0)
                    error = t;
                continue;
            }
            total = CheckedAdd(total, t);
        }
        return error != 0 ? error : total;
    }
    // Codes above 3 skip the status test here. The best run and code 9997 test it inside
    // RunTime64, while splits of a single run do not depend on it.
    if (code > 3)
        return CheckedRunTime(c, ctx, code);
    return StatusForCode(c, ctx, code) == 1 ? CheckedRunTime(c, ctx, code) : 0;
}

int CheckedResultMs(const CompetitorType& c, const RunContext& ctx, int code)
{
    const int64_t v = ResultMs64(c, ctx, code);
    return InResultRange(v) ? static_cast<int>(v) : 0;
}

}  // namespace

// Keeps a pointer to the header, not a copy, so the run count and event flags are read live while
// the precision stays fixed. The header must outlive the reader.
RunTimeReader::RunTimeReader() : header_(&CurrentHalf().NonComp.Header), precision_(0)
{
    // TimePrecision is read once here: a reader made before a ThousandthsPrecisionScope opens
    // keeps its coarser precision inside that scope.
    precision_ = TimePrecision() == 1000 ? 1000 : PrecisionOfRace(*header_);
}

int RunTimeReader::RunTime(const CompetitorType& competitor, int code) const
{
    return CheckedRunTime(competitor, RunContext{*header_, precision_}, code);
}

int RunTimeReader::RunStatus(const CompetitorType& competitor, int code) const
{
    return StatusForCode(competitor, RunContext{*header_, precision_}, code);
}

// Negative results turn into 0 at this last step, so a caller that has to show the error needs
// RawRunResultMs.
int RunTimeReader::ResultMs(const CompetitorType& competitor, int code) const
{
    const int v = CheckedResultMs(competitor, RunContext{*header_, precision_}, code);
    return v > 0 ? v : 0;
}

int RaceTimePrecision()
{
    try {
        // Without a current half the answer is hundredths, and CurrentHalf is not called.
        const int sex = Race().CurrentSex;
        if (sex != 1 && sex != 2)
            return 100;
        return PrecisionOfRace(CurrentHalf().NonComp.Header);
    }
    LOG_CATCH("DORODaz", 5001)
    return 100;
}

int RunTimePrecision()
{
    try {
        // The thousandths test comes first, so while it holds the race is not consulted at all.
        return TimePrecision() == 1000 ? 1000 : RaceTimePrecision();
    }
    LOG_CATCH("DORODaz", 5002)
    return 100;
}

// Scopes may nest: an inner one saves 1000 and puts 1000 back, and the outermost restores the
// value from before.
ThousandthsPrecisionScope::ThousandthsPrecisionScope() : previous_(TimePrecision()) { SetTimePrecision(1000); }

ThousandthsPrecisionScope::~ThousandthsPrecisionScope() { SetTimePrecision(previous_); }

namespace {
// The header of the current half (a report's working copy while one is in
// force); nullptr while no half is current.
const HeaderDataType* CurrentHeaderOrNull()
{
    // Lets GetRunTime and RawRunResultMs answer 0 quietly when no half is current, without a log
    // entry.
    const int sex = Race().CurrentSex;
    if (sex != 1 && sex != 2)
        return nullptr;
    return &CurrentHalf().NonComp.Header;
}

// The precision of the race, or thousandths while a thousandths text is made.
RunContext ContextOf(const HeaderDataType& header)
{
    // Same choice as in the RunTimeReader constructor; the two must agree, or a ranking and the
    // text beside it would be cut differently.
    return RunContext{header, TimePrecision() == 1000 ? 1000 : PrecisionOfRace(header)};
}
}  // namespace

int64_t ApplyParaFactor(int paraFactor, int64_t elapsedMicro)
{
    try {
        // The result stays in microseconds; SingleRunTime uses the same helper, so both scale
        // alike.
        return ParaFactored(CurrentHalf().NonComp.Header, paraFactor, elapsedMicro);
    }
    LOG_CATCH("DORODaz", 5003)
    return 0;
}

int GetRunTime(const CompetitorType& competitor, int code)
{
    try {
        const HeaderDataType* header = CurrentHeaderOrNull();
        return header ? CheckedRunTime(competitor, ContextOf(*header), code) : 0;
    }
    LOG_CATCH("DORODaz", 5004)
    return 0;
}

int RawRunResultMs(const CompetitorType& competitor, int code)
{
    try {
        const HeaderDataType* header = CurrentHeaderOrNull();
        return header ? CheckedResultMs(competitor, ContextOf(*header), code) : 0;
    }
    LOG_CATCH("DORODaz", 5005)
    return 0;
}

int RunResultMs(const CompetitorType& competitor, int code)
{
    try {
        // The raw call has its own handler, so a fault while computing arrives here as 0.
        const int v = RawRunResultMs(competitor, code);
        return v > 0 ? v : 0;
    }
    LOG_CATCH("DORODaz", 5006)
    return 0;
}

int TelemarkPenaltyMs(const CompetitorType& competitor, int run)
{
    try {
        if (!CurrentHalf().NonComp.Header.TelemarkEvent)
            return 0;
        const TimeType& t = competitor.Time[run];
        // Widened to 64 bits before multiplying, so large penalty counts cannot overflow int.
        const int64_t v = CheckedAdd(int64_t{t.TeleGate} * 1000, int64_t{t.TeleJump} * 1000);
        return InResultRange(v) ? static_cast<int>(v) : 0;
    }
    LOG_CATCH("DORODaz", 5007)
    return 0;
}

int GetRunStatus(const CompetitorType& competitor, int code)
{
    try {
        const HeaderDataType& header = CurrentHalf().NonComp.Header;
        const RunContext ctx{header, TimePrecision() == 1000 ? 1000 : PrecisionOfRace(header)};
        // Gives the stored status number for a single run, which can be any status value, but just
        // 1 or 0 for the combined codes.
        return StatusForCode(competitor, ctx, code);
    }
    LOG_CATCH("DORODaz", 5008)
    return 0;
}

// Works from the stored times alone, with no para factor and no penalties, so it can differ from
// GetRunTime for the same run.
int RunElapsedAtPrecision(const TimeType& run, int precisionCode)
{
    try {
        if (run.Status != 1)
            return 0;
        const int64_t e = CheckedSub(run.MicroFinish, run.MicroStart);
        // For 83456789 the codes 0 to 3 give 83000, 83400, 83450 and 83456. A finish before the
        // start stays negative.
        switch (precisionCode) {
        case 0: return ToInteger((e / 1000000) * 1000);
        case 1: return ToInteger((e / 100000) * 100);
        case 2: return ToInteger((e / 10000) * 10);
        case 3: return ToInteger(e / 1000);
        default: return 0;
        }
    }
    LOG_CATCH("DORODaz", 5009)
    return 0;
}

int64_t GetRunStart(const CompetitorType& competitor, int run)
{
    try {
        if (!IsRun(run))
            return 0;
        return competitor.Time[run].MicroStart;
    }
    LOG_CATCH("DORODaz", 5010)
    return 0;
}

int64_t GetRunFinish(const CompetitorType& competitor, int run)
{
    try {
        if (!IsRun(run))
            return 0;
        return competitor.Time[run].MicroFinish;
    }
    LOG_CATCH("DORODaz", 5011)
    return 0;
}

void SetRunStatus(CompetitorType& competitor, int run, int status)
{
    try {
        if (!IsRun(run))
            return;
        competitor.Time[run].Status = status;
    }
    LOG_CATCH("DORODaz", 5012)
}

void SetRunStart(CompetitorType& competitor, int run, int startSequence, int64_t microStart, int systemStart)
{
    try {
        if (!IsRun(run))
            return;
        // Sequence, time of day and system start are replaced together; finish and status stay as
        // they were.
        TimeType& t = competitor.Time[run];
        t.StartSequence = startSequence;
        t.MicroStart = microStart;
        t.SystemStart = systemStart;
    }
    LOG_CATCH("DORODaz", 5013)
}

void SetRunFinish(CompetitorType& competitor, int run, int finishSequence, int64_t microFinish)
{
    try {
        if (!IsRun(run))
            return;
        TimeType& t = competitor.Time[run];
        t.FinishSequence = finishSequence;
        t.MicroFinish = microFinish;
    }
    LOG_CATCH("DORODaz", 5014)
}

void SetRunElapsed(CompetitorType& competitor, int run, int milliseconds)
{
    try {
        if (!IsRun(run))
            return;
        // The start 1 is a placeholder: 0 would read as no start, and SingleRunTime would then
        // give no time.
        if (GetRunStart(competitor, run) == 0)
            SetRunStart(competitor, run, 0, 1, 0);
        // With the placeholder start, 83450 ms gives the finish 83450001, and the difference is
        // again exactly 83450000 microseconds.
        const int64_t finish = CheckedAdd(GetRunStart(competitor, run), int64_t{milliseconds} * 1000);
        SetRunFinish(competitor, run, 0, finish);
    }
    LOG_CATCH("DORODaz", 5015)
}

// ---------------------------------------------------------------- typed results

namespace {

// Letter case of a..z only: the status words are plain ASCII.
QString AsciiUpper(const QString& text)
{
    QString upper = text;
    for (QChar& ch : upper)
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 'a' + 'A');
    return upper;
}

// Expects text already in upper case and gives an empty string when nothing matches. The whole
// text must be equal, so a word with a trailing blank is not recognised.
QString StatusWord(const QString& upper)
{
    struct Word {
        const char* accepted;
        const char* canonical;
    };
    // Each canonical word also needs an entry in the status table of SetRunResultFromText; without
    // one it would be read there as a number.
    static const Word words[] = {
        {"DSQ", "DSQ"},
        {"DQ", "DSQ"},
        {"Q", "DSQ"},
        {"DISQUALIFIED", "DSQ"},
        {"DNF", "DNF"},
        {"DF", "DNF"},
        {"F", "DNF"},
        {"DID NOT FINISH", "DNF"},
        {"DNS", "DNS"},
        {"DS", "DNS"},
        {"S", "DNS"},
        {"DID NOT START", "DNS"},
        {"DNQ", "DNQ"},
        {"DID NOT QUALIFY", "DNQ"},
        {"NPS", "NPS"},
        {"P", "NPS"},
        {"NOT PERMITTED TO START", "NPS"},
        {"NPS2", "NPS2"},
        {"DNS2", "DNS2"},
        {"DNF2", "DNF2"},
        {"DSQ2", "DSQ2"},
    };
    for (const Word& w : words)
        if (upper == QLatin1String(w.accepted))
            return QString::fromLatin1(w.canonical);
    return QString();
}

// A typed time in microseconds; false when the text is not a valid time.
bool TypedTimeMicro(const QString& text, int64_t& micro)
{
    micro = 0;
    // Signs, blanks and letters fail here, so the conversions below get nothing but digits and
    // separators.
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u':'))
            return false;
    }
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char(':'))) {
        const int64_t v = StrToInt64Safe(text);
        // Small numbers are seconds and larger ones are read by position, so 99 is 99 seconds
        // while 100 is padded to 000100 and means 1.00 second.
        if (v >= 1 && v <= 99) {
            micro = v * 1000000;
            return true;
        }
        // mmhhhh: two digits of minutes, four of hundredths.
        const QString digits = ZeroPadInt(v, 6);
        micro = CheckedAdd(CheckedMul(StrToInt64Safe(digits.left(2)), 60000000),
                           CheckedMul(StrToInt64Safe(digits.mid(2, 4)), 10000));
        return true;
    }

    QString rest = text;
    const qsizetype colons = rest.count(QLatin1Char(':'));
    if (colons >= 3)
        return false;
    int64_t total = 0;
    // Hours are cut off first so that one colon at most is left for the minutes. 1:02:03.5 adds
    // 3600000000, 120000000, 3000000 and 500000, in all 3723500000.
    if (colons == 2) {
        const qsizetype c = rest.indexOf(QLatin1Char(':'));
        total = CheckedAdd(total, CheckedMul(StrToInt64Safe(rest.left(c)), 3600000000LL));
        rest.remove(0, c + 1);
    }
    // Parts are not limited to 59: 90:00 is taken as 5400 seconds.
    if (rest.contains(QLatin1Char(':'))) {
        const qsizetype c = rest.indexOf(QLatin1Char(':'));
        total = CheckedAdd(total, CheckedMul(StrToInt64Safe(rest.left(c)), 60000000LL));
        rest.remove(0, c + 1);
    }
    const qsizetype points = rest.count(QLatin1Char('.'));
    if (points >= 2)
        return false;
    if (points == 0) {
        total = CheckedAdd(total, CheckedMul(StrToInt64Safe(rest), 1000000));
    } else {
        const qsizetype p = rest.indexOf(QLatin1Char('.'));
        total = CheckedAdd(total, CheckedMul(StrToInt64Safe(rest.left(p)), 1000000));
        const QString fraction = rest.mid(p + 1);
        // One to six digits; none or more than six add no fraction.
        static const int64_t scale[] = {0, 100000, 10000, 1000, 100, 10, 1};
        // The digit count picks the weight, so .5 is 5 * 100000 and .05 is 5 * 10000 microseconds.
        if (fraction.size() >= 1 && fraction.size() <= 6)
            total = CheckedAdd(total, CheckedMul(StrToInt64Safe(fraction), scale[fraction.size()]));
    }
    micro = total;
    return true;
}

}  // namespace

void ParseResultStatus(QString& text)
{
    try {
        // Words are tried before times, since letters would fail the time check.
        const QString word = StatusWord(AsciiUpper(text));
        if (!word.isEmpty()) {
            text = word;
            return;
        }
        int64_t micro = 0;
        // The text is replaced only after the conversion succeeds. If that throws, it still holds
        // the typed input, which is why it is cleared after the handler.
        text = TypedTimeMicro(text, micro) ? QString::number(micro) : QString();
        return;
    }
    LOG_CATCH("DORODaz", 5016)
    // A time too large to hold is no valid time.
    text.clear();
}

void SetRunResultFromText(TimeType& run, const QString& text)
{
    try {
        // An empty entry changes nothing; it never becomes a time of zero.
        if (text.isEmpty())
            return;
        // Works on a copy, because the parser overwrites its argument.
        QString result = text;
        ParseResultStatus(result);
        if (result.isEmpty())
            return;
        // Status 1 is absent because it marks a valid time, which is set further down.
        static const struct {
            const char* word;
            int status;
        } statuses[] = {{"DNS", 0},  {"DNF", 2},  {"DSQ", 4},  {"DNQ", 5},  {"NPS", 6},
                        {"DNS2", 7}, {"DNF2", 8}, {"DSQ2", 9}, {"NPS2", 10}};
        // Returns without touching start or finish, so splits and stored times survive a
        // disqualification.
        for (const auto& s : statuses) {
            if (result == QLatin1String(s.word)) {
                run.Status = s.status;
                return;
            }
        }
        const int64_t micro = StrToInt64Safe(result);
        // An existing start is kept and the finish moves: 1:23.45 on a start of 36000000000 gives
        // the finish 36083450000. If the sum overflows, the run is left unchanged.
        const int64_t start = run.MicroStart == 0 ? 1 : run.MicroStart;
        // Worked out whole before anything is stored.
        const int64_t finish = CheckedAdd(start, micro);
        run.Status = 1;
        run.MicroStart = start;
        run.MicroFinish = finish;
    }
    LOG_CATCH("DORODaz", 5017)
}
