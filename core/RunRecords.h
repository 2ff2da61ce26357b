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
// ClearRun without the audit lines: they stay, since the audit trail is never
// edited or deleted (the time-of-day editor's DNS "Clear now?").
void ClearRunKeepAudit(TimeType& run);

// The fields that impulses write and that a swap of runs hands over: status,
// start, finish, intermediates, speed traps, PC start and DNF times, event
// sequences, hand and backup timing. Audit lines, the disqualification's
// details, gate and published start stay with their competitor.
void SwapRunTimingFields(TimeType& a, TimeType& b);
// "to" takes from's timing fields and from's are cleared (status 0).
void MoveRunTimingFields(TimeType& from, TimeType& to);

// One alternate-timing record (start, finish, elapsed).
void ClearAltTiming(int64_t& start, int64_t& finish, int64_t& elapsed);
bool IsAltTimingEmpty(int64_t start, int64_t finish, int64_t elapsed);
