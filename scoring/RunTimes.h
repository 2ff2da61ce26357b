#pragma once
// The run time getters that derive every time from the stored times of day.
// Clearing runs and competitors is the race library's (core/RunRecords.h).

#include <QString>

#include "core/RaceRecords.h"
#include "core/RunRecords.h"

// ---------------------------------------------------------------- result codes
// 1, 2, 3 a run (3 in a race of at most two runs is the total); 4 and 9998
// the best run; 9997 runs 1 and 2; 9999 the total (run 1 in a one-run race);
// 10 r + k run r to intermediate k; 10 (r + 5) + k run r from intermediate k
// to its finish; 90 + k run 1 plus run 2 to intermediate k; 400 + k runs 1
// and 2 plus run 3 to intermediate k; 100 r + 10 f + t run r from
// intermediate f to intermediate t (f < t). Intermediates k, f, t are 1..6.

// ---------------------------------------------------------------- precision
// Run times are cut to the precision of the race kind of the current half:
// tenths in cross country, hundredths in a cross-country sprint (XCRaceType 4)
// and in every other race. It never depends on which text was formatted
// last; the only exception is a thousandths text, which is computed at
// thousandths while it is formatted (TimePrecision 1000 for that while).
int RaceTimePrecision();
// The precision GetRunTime cuts runs to now: 1000 while TimePrecision is
// 1000, otherwise RaceTimePrecision.
int RunTimePrecision();

// Sets TimePrecision to 1000 for its lifetime and puts the previous value
// back when it ends, also when a fault leaves the scope.
class ThousandthsPrecisionScope {
public:
    ThousandthsPrecisionScope();
    ~ThousandthsPrecisionScope();
    ThousandthsPrecisionScope(const ThousandthsPrecisionScope&) = delete;
    ThousandthsPrecisionScope& operator=(const ThousandthsPrecisionScope&) = delete;

private:
    int previous_;
};

// ---------------------------------------------------------------- run times
// The time in ms that the code measures, at RunTimePrecision for runs (para
// factor applied; telemark penalties added to a run with a valid time only),
// whole ms for intermediate splits; 0 when it cannot be measured or outside
// -2147483646..2147483646. A run that finishes before its start has a
// negative time (cut toward zero); a combined time (9997, 9999, 91..96,
// 401..406) that takes in such a run is negative too, and the best run
// (9998) never is one.
int GetRunTime(const CompetitorType& competitor, int code);

// The result in ms that ranks, orders and result texts use: GetRunTime that
// also looks at the run's status (runs without status 1 give 0; the total is
// the sum of the runs' results, and GetRunTime's total in a cross-country
// pursuit). A result of zero or less is no result: 0.
int RunResultMs(const CompetitorType& competitor, int code);
// The same before a negative result is read as no result, so that a text can
// show "[-error]" for it.
int RawRunResultMs(const CompetitorType& competitor, int code);

// GetRunTime, GetRunStatus and RunResultMs for many competitors of the
// current half in a row (a rank walks the whole half): the header and the
// precision are read once, when the reader is made, and nothing is kept
// beyond it. Unlike the routines above, a fault (no current half, an
// overflow, a damaged run count) is not logged here but thrown to the
// caller, whose boundary logs it.
class RunTimeReader {
public:
    RunTimeReader();
    int RunTime(const CompetitorType& competitor, int code) const;
    int RunStatus(const CompetitorType& competitor, int code) const;
    int ResultMs(const CompetitorType& competitor, int code) const;
    // What the times are read with: a reader made with the same header and
    // precision gives the same times.
    const HeaderDataType* Header() const { return header_; }
    int Precision() const { return precision_; }

private:
    const HeaderDataType* header_;
    int precision_;
};

// The telemark gate and jump penalties of run 1..3 in ms in a telemark race
// of the current half, whatever the run's status (the texts that show
// penalties on a disqualified run use it); 0 in any other race.
int TelemarkPenaltyMs(const CompetitorType& competitor, int run);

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

// ---------------------------------------------------------------- typed results
// Normalises a typed or imported result in place: a status word (any letter
// case, compared whole) becomes "DSQ", "DNF", "DNS", "DNQ", "NPS", "NPS2",
// "DNS2", "DNF2" or "DSQ2"; any other text becomes the decimal text of the
// time it reads as, in microseconds, or the empty text when it is not a
// valid time. Times: [[h:]m:]s[.fraction] (fraction of up to six digits), or
// digits alone: 1..99 whole seconds, otherwise mmhhhh (minutes and
// hundredths, cut to the first six digits, so 12345 is 1:23.45).
void ParseResultStatus(QString& text);

// Sets a run's result from a typed text: an empty text, or one that is no
// valid result, changes nothing; a status word sets the status and keeps the
// times; a time sets status 1 and the finish to start + the time (a run
// without a start gets the start 1).
void SetRunResultFromText(TimeType& run, const QString& text);
