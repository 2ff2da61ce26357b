#pragma once
// The timing set-up in use and the table of serial timer types.
//
// Two copies of the timing set-up exist: the saved one in the defaults
// (Defaults().TimingData) and the working one here, which every part of the
// timing hardware reads and writes. Start-up copies the saved record into the
// working one; closing the timing set-up window copies it back.
//
// Timing channels. A timer input (1..16) is mapped per timer to one
// single-course channel (row 1 of TimerMappingType: 0 not used, 1 Start,
// 2 Finish, 3..8 intermediates 1..6, 9/10 hand timing start/finish, 11/12
// System B start/finish) and one dual-course channel (row 2: 0 not used,
// 1 left start, 2 left finish, 3 right start, 4 right finish). A net-time
// timer reports 1000 + bib as both channels. The short channel names of the
// event queue (InputFunctionName, DualInputFunctionName) are declared with the
// queue in timing/devices/input/TimingQueue.h.

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>

#include "core/Defaults.h"
#include "core/FixedArray.h"

struct SerialLineSettings;  // timing/devices/input/SerialPorts.h

// ---------------------------------------------------------------- working copy
// The working copy of the timing set-up.
TimingDataType& WorkingTimingData();
// Start-up state (also for tests): an all-zero record.
void ResetWorkingTimingData();

// The defaults applied when the timing set-up window is initialised: a
// scoreboard display time of 0 becomes 10 s; a start or finish delay
// (InputDelay element 1 or 2) of 0 becomes 2500 ms.
void ApplyTimingSetupDefaults(TimingDataType& data);

// The input delay elements: 1 the start delay, 2 the finish delay (every
// channel other than the start), 3..16 stored only. Element e is held in
// InputDelay[(e - 1) / 8 + 1][(e - 1) % 8 + 1]; outside 1..16 ERangeError.
int32_t& InputDelayElement(TimingDataType& data, int element);
int32_t InputDelayElement(const TimingDataType& data, int element);

// ---------------------------------------------------------------- channels
inline constexpr int NetTimeChannelBase = 1000;
inline constexpr int MaxSingleChannel = 12;
inline constexpr int MaxDualChannel = 4;

// Names of the single-course channels as the input mapping window lists them
// (index = channel 0..12): "- not used -", "Start", "Finish",
// "Intermediate 1".."Intermediate 6", "Hand Timing Start",
// "Hand Timing Finish", "System B Start", "System B Finish".
QStringList MappingFunctionNames();
// The name of one channel; empty outside 0..12.
QString MappingFunctionName(int channel);

// ---------------------------------------------------------------- timer types
// The names of a timer's inputs as the mapping window shows them; empty
// beyond NumInputs.
using InputDescriptionType = FixedArray<QString, 16>;

// Input names from input 1 on: the names given, or prefix and a number
// counted from first ("Input 1".."Input 8").
InputDescriptionType InputNames(std::initializer_list<const char*> names);
InputDescriptionType NumberedInputNames(const char* prefix, int count, int first = 1);

struct ExternalTimerType {
    int32_t Baud = 0;                 // bits per second; 0 only for "none"
    QChar Parity = u'N';              // 'N' none, 'E' even, 'O' odd
    uint8_t DataBits = 0;             // 7 or 8 (0 for "none")
    uint8_t StopBits = 0;             // 1 or 2 (0 for "none")
    int32_t NumInputs = 0;            // inputs the timer has (and the mapping window shows)
    TimerMappingType DefaultMapping;  // given to the 1st timer when its type changes
    InputDescriptionType InputDescriptions;
};

inline constexpr int FirstTimerType = 0;
inline constexpr int LastTimerType = 25;
inline constexpr int ExternalTimerCount = 26;
// The 2nd timer's type list holds types 0..24.
inline constexpr int LastTimerTypeTwo = 24;

// The table of serial timer types, read by index 0..25 only
// (ExternalTimers[type]); any other index throws ERangeError.
class ExternalTimersTable {
public:
    const ExternalTimerType& operator[](long long type) const;
    static constexpr int Low() { return FirstTimerType; }
    static constexpr int High() { return LastTimerType; }
    static constexpr int size() { return ExternalTimerCount; }
    static constexpr bool InRange(long long type) { return type >= FirstTimerType && type <= LastTimerType; }
};
inline constexpr ExternalTimersTable ExternalTimers{};

// The items of the timer type lists of the set-up window, index = type:
// the 1st timer's list (26 items) and the 2nd timer's (25 items, 0..24, a few
// with their own texts).
QStringList TimerTypeListItems();
QStringList TimerTypeListItemsTwo();
// The list text of one type for timer 1 or 2; empty for a type the list does
// not hold.
QString TimerTypeText(int timerNumber, int type);

// The net-time timers (12, 20, 21, 24): their lines carry a bib and a run
// time, not an input, so their mapping is not used.
bool IsNetTimeTimer(int type);

// The line settings a port of this type is opened with: the table's baud,
// parity, data bits and stop bits, "none" (type 0) as 2400 N 8 1. Throws
// ERangeError for a type outside 0..25.
SerialLineSettings TimerLineSettings(int type);
