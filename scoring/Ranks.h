#pragma once
// Ranks of a competitor of the current race half, counted on each call and
// never stored: 1 plus the number of competitors with a strictly better
// result for the same code, so equal results share a rank and the next one
// skips (1, 1, 3). A competitor without a result has rank 0. Result codes
// are those of the run times (scoring/RunTimes.h).
//
// ownIndex is the 1-based position in the current half of the competitor
// ranked, or of any competitor with the same result; that position is
// skipped while counting. The competitor passed need not sit in the list:
// its own time is taken from the record passed.

#include "core/RaceRecords.h"

// The rank in the whole field; in a para race at a FIS level the rank within
// the competitor's para category. 0 when the competitor has no time above 0
// for the code.
int RankInRun(const CompetitorType& competitor, int ownIndex, int code);
// RankInRun counted in the half given (ownIndex a slot of that half), for a
// competitor timed while the other half is current.
int RankInRunOfHalf(const SexType& half, const CompetitorType& competitor, int ownIndex, int code);
// The rank among competitors of the same para category.
int RankInParaCategory(const CompetitorType& competitor, int ownIndex, int code);
// The rank among competitors with the same CompClass (letter case counts).
int RankInClass(const CompetitorType& competitor, int ownIndex, int code);
// The rank among competitors with the same class as shown in results
// (ClassText: the masters sex letter and the class in a masters race), in
// the class of the competitor passed.
int RankInClassText(const CompetitorType& competitor, int ownIndex, int code);

// The result code of the cumulative result to show after a run: while the
// three-run timing screen shows, 1 after run 1, 9997 after run 2, 9999 after
// run 3 (0 for another run); otherwise 9999.
int DisplayedResultCode(int run);
