#pragma once
// Electronic Equivalent Time. When the electronic timing missed a run, the
// run's time comes from a backup source (hand times or a second timing
// system, "System B"): the backup also timed ten reference competitors whose
// electronic times are good, and their average difference between backup and
// electronic time corrects the missed competitor's backup time. Up to three
// missed competitors share one set of ten references.
//
// One set is EETDataType (NonComp.EETData[1..10] of each race half). Its
// choices are item indexes counted from 0: NumEETs 0..2 (one to three missed
// competitors), EETrun 0..2, SourceNum 0 hand / 1 System B, InputData 0 times
// of day / 1 elapsed times, EETType 0 elapsed, 1 start, 2 finish time of day.
//
// Both sides of every difference are raw times: the electronic side is the
// run's finish minus start cut to hundredths (never a para-factored time, and
// never telemark penalty seconds), so that the EET applied to a missed run is
// a raw time like every other stored time of day.
//
// Nothing here raises but EETBackupField: failures are logged (unit "EET").

#include <QString>
#include <cstdint>

#include "core/FixedArray.h"
#include "core/RaceRecords.h"

inline constexpr int EETElapsedTime = 0;
inline constexpr int EETStartTime = 1;
inline constexpr int EETFinishTime = 2;

inline constexpr int EETBasedOnTimesOfDay = 0;
inline constexpr int EETBasedOnElapsed = 1;

inline constexpr int EETSourceHand = 0;
inline constexpr int EETSourceSystemB = 1;

// The result of the last calculation. Differences, average and EETs are
// milliseconds for an elapsed-time EET and microseconds for a time-of-day EET.
struct CalcEETType {
    FixedArray<int64_t, 10> GoodDiff;        // backup - electronic; 0 when not counted
    FixedArray<QString, 10> GoodDiffString;  // empty when not counted
    bool EETvalid = false;                   // all ten references counted
    int64_t EETtot = 0;
    QString EETtotString;
    int64_t EETave = 0;  // rounded half away from zero
    QString EETaveString;
    FixedArray<int64_t, 3> EETtime;  // EET of missed competitor 1..3; 0 when none
    bool operator==(const CalcEETType&) const = default;
};

// The one result, overwritten by every calculation.
CalcEETType& EETResult();

// Computes set EETnum (1..10) of the current race half into EETResult. A set
// number outside 1..10, a run the race does not have or an unknown source
// leaves EETResult cleared.
void CalcEET(int EETnum);

// ---------------------------------------------------------------- pieces of the calculation

// The backup record of a run: field 1 start, 2 finish, 3 elapsed time (all
// microseconds, 0 for none) of source 0 (Alt1*) or 1 (Alt2*). ERangeError
// for another source or field.
int64_t& EETBackupField(TimeType& run, int source, int field);
int64_t EETBackupValue(const TimeType& run, int source, int field);

// The backup elapsed time in milliseconds cut to hundredths: the elapsed
// time for inputData 1, finish - start for inputData 0 (both times needed);
// 0 when there is none.
int64_t EETBackupElapsedMs(const TimeType& run, int source, int inputData);

// The electronic elapsed time in milliseconds cut to hundredths: finish -
// start of a run with status 1 and both times of day; 0 for any other run or
// a finish not after the start.
int64_t EETElectronicElapsedMs(const TimeType& run);

// The average of a total of ten differences, rounded half away from zero to
// hundredths (elapsed time, ms) or to ten-thousandths (time of day, µs).
int64_t EETAverageOfTotal(int64_t total, int eetType);

// A difference, total or average as text: signed, at the race's precision for
// an elapsed-time EET, with four decimals for a time-of-day EET.
QString EETDiffText(int64_t value, int eetType);

// What the run holds now of the kind the EET replaces: the electronic elapsed
// time (as above), MicroStart or MicroFinish; 0 for another type.
int64_t EETPresentValue(const TimeType& run, int eetType);
