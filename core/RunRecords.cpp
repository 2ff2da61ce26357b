/*
 * Clears, swaps and moves the data of single runs. ClearRun is built from the smaller clearing
 * functions, and ClearRunKeepAudit wraps it. MoveRunTimingFields is two swaps, so the list in
 * SwapRunTimingFields alone decides what a move carries; a new timing field belongs there.
 */
#include "core/RunRecords.h"

#include <utility>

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
    // One nonzero value is enough to make the record count as filled.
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

void ClearRunKeepAudit(TimeType& run)
{
    // A copy, not a reference, since ClearRun empties the lines in place.
    const auto audit = run.Audit;
    ClearRun(run);
    run.Audit = audit;
}

void SwapRunTimingFields(TimeType& a, TimeType& b)
{
    std::swap(a.Status, b.Status);
    std::swap(a.MicroStart, b.MicroStart);
    std::swap(a.MicroFinish, b.MicroFinish);
    std::swap(a.MicroInterval, b.MicroInterval);
    std::swap(a.MicroStartOfSpeed, b.MicroStartOfSpeed);
    std::swap(a.MicroEndOfSpeed, b.MicroEndOfSpeed);
    std::swap(a.SystemStart, b.SystemStart);
    std::swap(a.StartSequence, b.StartSequence);
    std::swap(a.FinishSequence, b.FinishSequence);
    std::swap(a.Alt1Start, b.Alt1Start);
    std::swap(a.Alt1Fini, b.Alt1Fini);
    std::swap(a.Alt1Elapsed, b.Alt1Elapsed);
    std::swap(a.Alt2Start, b.Alt2Start);
    std::swap(a.Alt2Fini, b.Alt2Fini);
    std::swap(a.Alt2Elapsed, b.Alt2Elapsed);
    std::swap(a.SystemDNF, b.SystemDNF);
}

void MoveRunTimingFields(TimeType& from, TimeType& to)
{
    // Clear "to" by swapping a blank record's fields in, then swap the two.
    TimeType blank;
    // After this, blank holds the old values of "to" and drops them on return, and the next swap
    // hands the blank ones to "from". The two must be different records: passing the same one
    // twice would lose its times.
    SwapRunTimingFields(to, blank);
    SwapRunTimingFields(from, to);
}
