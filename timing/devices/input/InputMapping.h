#pragma once
// What the input mapping window shows and writes, without the window: which
// timer table gives the inputs of the mapped timer, the items of its lists,
// which item a stored value shows, and how an edit reaches the set-up.
//
// The window edits a copy of one timer's mapping; OK takes the copy over.
// The speed-trap inputs and "Simultaneous Start" are written at once,
// whatever button closes the window. Every write goes into the working
// set-up and into the saved one (Defaults().TimingData), so a mapping edited
// from the main window is not lost when the set-up window is never closed.

#include <QString>
#include <QStringList>

#include "core/Defaults.h"
#include "timing/devices/input/TimingSetup.h"

// The inputs of the mapped timer: timer 2 always the serial table at
// TimerIndexTwo; timer 1 the serial table at TimerIndex, the LAN table at
// LANTimerIndex or the USB table at USBTimerIndex by SerialLAN (0, 1, 2).
// A type outside its table throws ERangeError.
struct MappedTimerInputs {
    int NumInputs = 0;
    InputDescriptionType InputDescription;
};
MappedTimerInputs InputsOfMappedTimer(int mapTimerNum, const TimingDataType& data);

// "Input Mapping for " + the 1st timer's type text (serial), "Input Mapping
// for LAN " + the LAN type text, "Input Mapping for USB " + the USB type text;
// "2nd Timer Input Mapping for " + the 2nd timer's type text.
QString InputMappingCaption(int mapTimerNum, const TimingDataType& data);

// The mapping being edited: TimerMapping (timer 1) or TimerMappingTwo.
TimerMappingType& MappingOfTimer(int mapTimerNum, TimingDataType& data);

// Items of a dual list, index = dual channel: "- not used -",
// "Left (" + left + ") Start", "Left (" + left + ") Finish",
// "Right (" + right + ") Start", "Right (" + right + ") Finish".
QStringList DualMappingItems(const QString& leftCourse, const QString& rightCourse);

// Items of a speed-trap list: "not used", then the names of inputs
// 1..NumInputs (index = input).
QStringList SpeedTrapItems(const MappedTimerInputs& inputs);

// The item a stored mapping entry shows: the entry when the list holds it,
// else item 0 ("- not used -"; only a damaged defaults file holds such an
// entry, and it is kept as stored unless the list is edited).
int MappingItemShown(int stored, int itemCount);
// The item a stored speed-trap input shows: 1..maxInputs as it is, else 0.
int SpeedTrapItemShown(int stored, int maxInputs);

// OK: the edited mapping replaces the timer's mapping in the working and the
// saved set-up, and the defaults file is written. False when it could not
// be written.
bool TakeOverInputMapping(int mapTimerNum, const TimerMappingType& map);

// Speed trap 1..3: its start (end false) or end input, 0 not used.
void SetSpeedTrapInput(int trap, bool end, int input);
void SetDualSimultaneousStart(bool on);

// The information text of the dual page.
inline const QString SimultaneousStartInfo =
    QStringLiteral("If this is checked a Left Start or a\rRight Start will trigger both starts!");
