#pragma once
// Clearing runs and competitors, and the alternate-timing records of a run.

#include <cstdint>

#include "core/RaceRecords.h"

// Every field of the competitor empty or zero, its three runs included.
void ClearCompetitor(CompetitorType& competitor);

// Status 0, times, intermediates, gate, published start, both alternate
// timing records and the audit lines cleared; DSQ texts, sequence numbers,
// PC start time, EET mark and telemark penalties kept.
void ClearRun(TimeType& run);
void ClearRunIntermediates(TimeType& run);

// One alternate-timing record (start, finish, elapsed).
void ClearAltTiming(int64_t& start, int64_t& finish, int64_t& elapsed);
bool IsAltTimingEmpty(int64_t start, int64_t finish, int64_t elapsed);
