#pragma once
// Run records: clearing runs and competitors, alternate timing, and the run
// time getters that derive every time from the stored times of day.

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
