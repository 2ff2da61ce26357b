#include "core/RunRecords.h"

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
