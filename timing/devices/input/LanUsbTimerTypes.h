#pragma once
// The timer types of the 1st timer's other two connections, of the same shape
// as the serial table: the LAN timers (TAG Heuer CP 540/545 with times of day
// or net times only, Microgate RTPro/REIPro) and the USB timer (ALGE Timy).
// The input mapping window reads their inputs; choosing a type gives the
// timer its default mapping.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/Defaults.h"
#include "timing/devices/input/TimingSetup.h"

struct LANTimerType {
    QString DefaultIP;  // given to TimingData.LANTimerIP when the type is chosen
    int32_t Port = 0;   // given to TimingData.LANTimerPort
    int32_t NumInputs = 0;
    TimerMappingType DefaultMapping;
    InputDescriptionType InputDescriptions;
};

struct USBTimerType {
    int32_t NumInputs = 0;
    TimerMappingType DefaultMapping;
    InputDescriptionType InputDescriptions;
};

inline constexpr int LastLANTimerType = 3;
inline constexpr int LastUSBTimerType = 1;

// Read by index only (LANTimers[0..3], USBTimers[0..1]); any other index
// throws ERangeError.
class LANTimersTable {
public:
    const LANTimerType& operator[](long long type) const;
    static constexpr bool InRange(long long type) { return type >= 0 && type <= LastLANTimerType; }
};
class USBTimersTable {
public:
    const USBTimerType& operator[](long long type) const;
    static constexpr bool InRange(long long type) { return type >= 0 && type <= LastUSBTimerType; }
};
inline constexpr LANTimersTable LANTimers{};
inline constexpr USBTimersTable USBTimers{};

// The items of the set-up window's LAN and USB type lists, index = type.
QStringList LANTimerTypeListItems();
QStringList USBTimerTypeListItems();
