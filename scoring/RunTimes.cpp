#include "scoring/RunTimes.h"

#include <limits>

#include "core/CheckedMath.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TimeTexts.h"
#include "scoring/RaceKinds.h"

void ClearCompetitor(CompetitorType& competitor) { competitor = CompetitorType{}; }

void ClearRunIntermediates(TimeType& run)
{
    run.MicroInterval.Fill(0);
    run.MicroStartOfSpeed.Fill(0);
    run.MicroEndOfSpeed.Fill(0);
}

void ClearAltTiming(int64_t& start, int64_t& finish, int64_t& elapsed)
{
    start = 0;
    finish = 0;
    elapsed = 0;
}

bool IsAltTimingEmpty(int64_t start, int64_t finish, int64_t elapsed)
{
    return start == 0 && finish == 0 && elapsed == 0;
}

void ClearRun(TimeType& run)
{
    run.Status = 0;
    run.MicroStart = 0;
    run.MicroFinish = 0;
    ClearRunIntermediates(run);
    run.GateNumber = 0;
    run.AssStart = 0;
    ClearAltTiming(run.Alt1Start, run.Alt1Fini, run.Alt1Elapsed);
    ClearAltTiming(run.Alt2Start, run.Alt2Fini, run.Alt2Elapsed);
    for (auto& line : run.Audit)
        line.clear();
}

// ---------------------------------------------------------------- run times

namespace {

int32_t ToInteger(int64_t v)
{
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw ERangeError("Range check error");
    return static_cast<int32_t>(v);
}

bool IsRun(int run) { return run >= 1 && run <= 3; }

// One run at the race's precision, para factor and telemark penalties
// applied (the penalties also without a valid time).
int64_t SingleRunTime(const CompetitorType& c, const HeaderDataType& header, int r)
{
    const TimeType& run = c.Time[r];
    int64_t v = 0;
    if (run.MicroFinish != 0 && run.MicroStart != 0 && run.Status == 1) {
        const int64_t e = ApplyParaFactor(c.ParaFactor, CheckedSub(run.MicroFinish, run.MicroStart));
        switch (TimePrecision()) {
        case 10:
            v = (e / 100000) * 100;
            break;
        case 1000:
            v = e / 1000;
            break;
        default:
            v = (e / 10000) * 10;
            break;
        }
    }
    if (header.TelemarkEvent)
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

int64_t RunTime64(const CompetitorType& c, const HeaderDataType& header, int code)
{
    const int numRuns = header.NumRuns;
    if (code == 3 && numRuns <= 2)
        code = 9999;
    if (code == 4)
        code = 9998;
    if (code == 9999 && numRuns == 1)
        code = 1;

    if (code >= 1 && code <= 3)
        return SingleRunTime(c, header, code);

    if (code == 9997) {
        const int64_t a = SingleRunTime(c, header, 1);
        const int64_t b = SingleRunTime(c, header, 2);
        if (c.Time[1].Status == 1 && c.Time[2].Status == 1 && a != 0 && b != 0)
            return CheckedAdd(a, b);
        return 0;
    }

    if (code >= 401 && code <= 406) {
        const int64_t a = RunTime64(c, header, 9997);
        const int64_t b = StartToIntermediate(c, 3, code - 400);
        return (a != 0 && b != 0) ? CheckedAdd(a, b) : 0;
    }

    if (code == 9999) {
        if (numRuns <= 0)
            return 0;
        int64_t total = 0;
        for (int r = 1; r <= numRuns; ++r) {
            int64_t t = SingleRunTime(c, header, r);
            if (c.Time[r].Status != 1 || t == 0)
                return 0;
            // Cross-country totals count the first day in whole seconds.
            if (header.XC && r == 1)
                t = (t / 1000) * 1000;
            total = CheckedAdd(total, t);
        }
        return total;
    }

    if (code == 9998) {
        const int n = numRuns < 2 ? 2 : (numRuns > 3 ? 3 : numRuns);
        int64_t best = 0;
        for (int r = 1; r <= n; ++r) {
            if (c.Time[r].Status != 1)
                continue;
            const int64_t t = SingleRunTime(c, header, r);
            if (t != 0 && (best == 0 || t < best))
                best = t;
        }
        return best;
    }

    if (code >= 11 && code <= 38)
        return StartToIntermediate(c, code / 10, code % 10);

    if (code >= 61 && code <= 88)
        return IntermediateToFinish(c, code / 10 - 5, code % 10);

    if (code >= 91 && code <= 98) {
        const int64_t a = SingleRunTime(c, header, 1);
        const int64_t b = StartToIntermediate(c, 2, code - 90);
        return (a != 0 && b != 0) ? CheckedAdd(a, b) : 0;
    }

    if (code >= 112 && code <= 398)
        return IntermediateToIntermediate(c, code / 100, (code / 10) % 10, code % 10);

    return 0;
}

}  // namespace

int64_t ApplyParaFactor(int paraFactor, int64_t elapsedMicro)
{
    try {
        const HeaderDataType& header = CurrentHalf().NonComp.Header;
        if (IsAlpineRace(header) && header.ParaEvent && paraFactor != 0)
            return CheckedMul(CheckedMul(elapsedMicro / 10000, paraFactor) / 10000, 10000);
        return elapsedMicro;
    }
    LOG_CATCH("DORODaz", 5001)
    return 0;
}

int GetRunTime(const CompetitorType& competitor, int code)
{
    try {
        const int sex = Race().CurrentSex;
        if (sex != 1 && sex != 2)
            return 0;
        const int64_t v = RunTime64(competitor, Race().Sexes[sex].NonComp.Header, code);
        if (v < -2147483646 || v > 2147483646)
            return 0;
        return static_cast<int>(v);
    }
    LOG_CATCH("DORODaz", 5002)
    return 0;
}

int GetRunStatus(const CompetitorType& competitor, int code)
{
    try {
        const int numRuns = CurrentHalf().NonComp.Header.NumRuns;
        if (code == 3 && numRuns <= 2)
            code = 9999;
        if (code == 9999 && numRuns == 1)
            code = 1;
        if (code >= 1 && code <= 3)
            return competitor.Time[code].Status;
        if (code == 9998 || code == 4)
            return GetRunTime(competitor, 9998) > 0 ? 1 : 0;
        if (code == 9997)
            return (competitor.Time[1].Status == 1 && competitor.Time[2].Status == 1) ? 1 : 0;
        if (code == 9999) {
            for (int r = 1; r <= numRuns; ++r)
                if (GetRunStatus(competitor, r) != 1)
                    return 0;
            return 1;
        }
        return 0;
    }
    LOG_CATCH("DORODaz", 5003)
    return 0;
}

int RunElapsedAtPrecision(const TimeType& run, int precisionCode)
{
    try {
        if (run.Status != 1)
            return 0;
        const int64_t e = CheckedSub(run.MicroFinish, run.MicroStart);
        switch (precisionCode) {
        case 0:
            return ToInteger((e / 1000000) * 1000);
        case 1:
            return ToInteger((e / 100000) * 100);
        case 2:
            return ToInteger((e / 10000) * 10);
        case 3:
            return ToInteger(e / 1000);
        default:
            return 0;
        }
    }
    LOG_CATCH("DORODaz", 5004)
    return 0;
}

int64_t GetRunStart(const CompetitorType& competitor, int run)
{
    try {
        if (!IsRun(run))
            return 0;
        return competitor.Time[run].MicroStart;
    }
    LOG_CATCH("DORODaz", 5005)
    return 0;
}

int64_t GetRunFinish(const CompetitorType& competitor, int run)
{
    try {
        if (!IsRun(run))
            return 0;
        return competitor.Time[run].MicroFinish;
    }
    LOG_CATCH("DORODaz", 5006)
    return 0;
}

void SetRunStatus(CompetitorType& competitor, int run, int status)
{
    try {
        if (!IsRun(run))
            return;
        competitor.Time[run].Status = status;
    }
    LOG_CATCH("DORODaz", 5007)
}

void SetRunStart(CompetitorType& competitor, int run, int startSequence, int64_t microStart, int systemStart)
{
    try {
        if (!IsRun(run))
            return;
        TimeType& t = competitor.Time[run];
        t.StartSequence = startSequence;
        t.MicroStart = microStart;
        t.SystemStart = systemStart;
    }
    LOG_CATCH("DORODaz", 5008)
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
    LOG_CATCH("DORODaz", 5009)
}

void SetRunElapsed(CompetitorType& competitor, int run, int milliseconds)
{
    try {
        if (!IsRun(run))
            return;
        if (GetRunStart(competitor, run) == 0)
            SetRunStart(competitor, run, 0, 1, 0);
        const int64_t finish = CheckedAdd(GetRunStart(competitor, run), int64_t{milliseconds} * 1000);
        SetRunFinish(competitor, run, 0, finish);
    }
    LOG_CATCH("DORODaz", 5010)
}
