#pragma once
// Speed traps: two photocells a known distance apart on the course. A run
// keeps the time of day at which the competitor passed each cell of traps
// 1..3 (MicroStartOfSpeed, MicroEndOfSpeed); the header's STData gives the
// traps in use, their lengths and the units. From these come the speed in
// miles or kilometres per hour, its texts and the competitor's speed rank.
//
// Speeds are cut, never rounded, to hundredths in every text.
//
// No routine raises: a fault (a trap or run number out of range, no current
// half) is logged (unit "DORODaz"); the speed is then 0 and the text what was
// built so far.

#include <QString>
#include <cstdint>

#include "core/CoreHooks.h"
#include "core/RaceRecords.h"

// The speed of the run through a trap of the current half, in mph, or in
// km/h when STSpeedUnits is set; 0 when there is none (a trap outside 1..3 or
// above STNumSTs, a missing entry time, an exit not after the entry, no
// length).
double SpeedTrapSpeed(const TimeType& run, int trap);

// The speed with two decimals, trimmed ("68.18"); empty when there is none.
QString SpeedTrapSpeedText(const TimeType& run, int trap);

// "km/h" or "mph"; empty when there is no speed.
QString SpeedUnitText(const TimeType& run, int trap);

// The speed 6 wide with two decimals and its unit (" 68.18 mph",
// "109.72 km/h"); "    ? " when there is no speed. A speed of 1000 or more
// does not fit and shows as "******".
QString SpeedTrapSpeedWithUnit(const TimeType& run, int trap);

// The rank of the run's speed among the runs runNumber (1..3) of all
// competitors of the current half: 1 + the number of faster runs, followed by
// "=" when more than one run has exactly this speed (the run itself counts
// when it is one of them). Empty when the run has no speed.
QString SpeedTrapRankText(const TimeType& run, int runNumber, int trap);

// ---------------------------------------------------------------- timing screens
// A speed-trap impulse reaches the alpine timing screen in use, which stores
// the time for the competitor on course and, at the end cell, computes and
// logs the speed. The screens install their receivers; without one an
// impulse goes nowhere.

class SpeedTrapReceiver {
public:
    virtual ~SpeedTrapReceiver() = default;
    // trap 1..3; microTime: time of day in microseconds.
    virtual void SpeedTrapStartReceived(int trap, int64_t microTime) = 0;
    virtual void SpeedTrapEndReceived(int trap, int64_t microTime) = 0;
};

// The receiver of a screen (the single-course or the three-run screen);
// nullptr when none is installed.
SpeedTrapReceiver* SpeedTrapReceiverOf(TimingScreen screen);
// Installs a screen's receiver (not owned); nullptr removes it.
void SetSpeedTrapReceiver(TimingScreen screen, SpeedTrapReceiver* receiver);
// No receivers (start-up, tests).
void ResetSpeedTrapReceivers();
