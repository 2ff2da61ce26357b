#pragma once
// The result codes of the intermediate and speed reports (run r 1..3,
// intermediates k, i < j 1..6), as GetRunTime reads them. Both the text and
// the graphic reports ask for their times by these codes.

#include "core/RaceState.h"

// Start of run r to intermediate k: 11..36.
constexpr int StartToIntermediateCode(int run, int k) { return 10 * run + k; }
// Intermediate k of run r to the finish of run r: 61..86.
constexpr int IntermediateToFinishCode(int run, int k) { return 10 * (run + 5) + k; }
// Intermediate i to intermediate j of run r: 112..356.
constexpr int IntermediateToIntermediateCode(int run, int i, int j) { return 100 * run + 10 * i + j; }
// Run 1 plus the start of run 2 to intermediate k: 91..96.
constexpr int Run1AndIntermediateOfRun2Code(int k) { return 90 + k; }
// Runs 1 and 2 plus the start of run 3 to intermediate k: 401..406.
constexpr int Runs1And2AndIntermediateOfRun3Code(int k) { return 400 + k; }

// The segment of run a that ends at timing point b (1..n + 1) when the race
// has n intermediates: start to intermediate 1, then intermediate b - 1 to
// b, and intermediate n to the finish last.
constexpr int SegmentCode(int run, int point, int intermediates)
{
    if (point <= 1)
        return StartToIntermediateCode(run, 1);
    if (point <= intermediates)
        return IntermediateToIntermediateCode(run, point - 1, point);
    return IntermediateToFinishCode(run, intermediates);
}

// The code of the combined result: runs 1 and 2 in a three-run slalom (its
// third run is reported on its own), else the total.
constexpr int TotalCodeFor(bool threeRunSlalom) { return threeRunSlalom ? 9997 : 9999; }
inline int IntermediateTotalCode() { return TotalCodeFor(IsThreeRunSlalom()); }
