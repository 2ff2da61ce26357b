#pragma once
// Questions about the whole field of the current half that need run times:
// the best time, the fastest competitor, whether run 2 has begun.

#include <cstdint>

#include "core/RaceRecords.h"

// The time of a result code as results count it: GetRunTime, but a run's time
// (and a one-run race's total) only while that run's status is TIME.
int32_t ResultTimeThatCounts(const CompetitorType& competitor, int code);

// Lowest counting time above 0 among competitor slots first..last of the
// current half (run 1 in a one-run race, else the total); 0 when none or
// first < 1.
int32_t BestTimeOfCompetitors(int first, int last);
// 1-based index of the competitor of the current half with the lowest
// counting time above 0 for the result code, leaving out index skip; in a para event only
// those of the given para category. Equal times: the lower index. 0 when none.
int FindFastestCompetitor(int skip, int code, int paraCategory);
// Some competitor has a run-2 status other than 0.
bool AnySecondRunStatus(const SexType& half);
