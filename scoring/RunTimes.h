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

// ---------------------------------------------------------------- result codes
// 1, 2, 3 a run (3 in a race of at most two runs is the total); 4 and 9998
// the best run; 9997 runs 1 and 2; 9999 the total (run 1 in a one-run race);
// 10 r + k run r to intermediate k; 10 (r + 5) + k run r from intermediate k
// to its finish; 90 + k run 1 plus run 2 to intermediate k; 400 + k runs 1
// and 2 plus run 3 to intermediate k; 100 r + 10 f + t run r from
// intermediate f to intermediate t (f < t). Intermediates k, f, t are 1..6.

// The time in ms that the code measures, at TimePrecision for runs (para
// factor and telemark penalties applied), whole ms for intermediate splits;
// 0 when it cannot be measured or outside -2147483646..2147483646.
int GetRunTime(const CompetitorType& competitor, int code);

// Para-factored elapsed time in an alpine para race of the current half:
// cut to hundredths, scaled by the factor (x 10000), cut to hundredths again.
// The elapsed time unchanged in any other race or for a factor of 0.
int64_t ApplyParaFactor(int paraFactor, int64_t elapsedMicro);

// The status that goes with a code (runs: the run's Status; combined codes
// 1 when every run involved has a time, else 0).
int GetRunStatus(const CompetitorType& competitor, int code);

// A run's raw elapsed time cut toward zero to whole seconds (0), tenths (1),
// hundredths (2) or thousandths (3); 0 for another code or a run whose
// status is not 1.
int RunElapsedAtPrecision(const TimeType& run, int precisionCode);

// Getters and setters of run 1..3; another run gives 0 or is ignored.
int64_t GetRunStart(const CompetitorType& competitor, int run);
int64_t GetRunFinish(const CompetitorType& competitor, int run);
void SetRunStatus(CompetitorType& competitor, int run, int status);
void SetRunStart(CompetitorType& competitor, int run, int startSequence, int64_t microStart, int systemStart);
void SetRunFinish(CompetitorType& competitor, int run, int finishSequence, int64_t microFinish);
// Gives a run an elapsed time: a run without a start gets the start 1; the
// finish becomes start + ms (finish sequence 0). The status is kept.
void SetRunElapsed(CompetitorType& competitor, int run, int milliseconds);
