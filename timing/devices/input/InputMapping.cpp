/*
 * Picks the timer table and the mapping that belong to timer 1 or 2, turns stored numbers into
 * list items, and writes edits back. The reading functions work on the set-up they are given,
 * while the writing ones change the working and the saved set-up together. Taking over a mapping
 * also writes the defaults file; the speed-trap and simultaneous-start setters leave that to
 * others.
 */
#include "timing/devices/input/InputMapping.h"

#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "timing/devices/input/LanUsbTimerTypes.h"

namespace {
const QString Unit = QStringLiteral("InputMapping");
}

MappedTimerInputs InputsOfMappedTimer(int mapTimerNum, const TimingDataType& data)
{
    // Timer 2 is settled first because SerialLAN describes timer 1 alone. For timer 1, a SerialLAN
    // other than 1 or 2 ends at the serial table.
    if (mapTimerNum == 2) {
        const ExternalTimerType& t = ExternalTimers[data.TimerIndexTwo];
        return {t.NumInputs, t.InputDescriptions};
    }
    if (data.SerialLAN == 1) {
        const LANTimerType& t = LANTimers[data.LANTimerIndex];
        return {t.NumInputs, t.InputDescriptions};
    }
    if (data.SerialLAN == 2) {
        const USBTimerType& t = USBTimers[data.USBTimerIndex];
        return {t.NumInputs, t.InputDescriptions};
    }
    const ExternalTimerType& t = ExternalTimers[data.TimerIndex];
    return {t.NumInputs, t.InputDescriptions};
}

QString InputMappingCaption(int mapTimerNum, const TimingDataType& data)
{
    try {
        if (mapTimerNum == 2)
            return QStringLiteral("2nd Timer Input Mapping for ") + TimerTypeText(2, data.TimerIndexTwo);
        if (data.SerialLAN == 1)
            return QStringLiteral("Input Mapping for LAN ") + LANTimerTypeListItems().value(data.LANTimerIndex);
        if (data.SerialLAN == 2)
            return QStringLiteral("Input Mapping for USB ") + USBTimerTypeListItems().value(data.USBTimerIndex);
        return QStringLiteral("Input Mapping for ") + TimerTypeText(1, data.TimerIndex);
    }
    LOG_CATCH(Unit, 10)
    return QString();
}

TimerMappingType& MappingOfTimer(int mapTimerNum, TimingDataType& data)
{
    // The result refers into data, so assigning to it changes that set-up in place.
    return mapTimerNum == 2 ? data.TimerMappingTwo : data.TimerMapping;
}

QStringList DualMappingItems(const QString& leftCourse, const QString& rightCourse)
{
    const QString left = QStringLiteral("Left (") + leftCourse + QStringLiteral(") ");
    const QString right = QStringLiteral("Right (") + rightCourse + QStringLiteral(") ");
    return {QStringLiteral("- not used -"), left + QStringLiteral("Start"), left + QStringLiteral("Finish"),
            right + QStringLiteral("Start"), right + QStringLiteral("Finish")};
}


QStringList SpeedTrapItems(const MappedTimerInputs& inputs)
{
    // This item takes index 0, so that input 1 lands on index 1; two inputs give three items.
    QStringList items{QStringLiteral("not used")};
    for (int i = 1; i <= inputs.NumInputs; ++i)
        items << inputs.InputDescription[i];
    return items;
}

// With five items a stored 4 shows item 4, while 5 or -1 shows item 0.
int MappingItemShown(int stored, int itemCount) { return stored >= 0 && stored < itemCount ? stored : 0; }

// The upper bound is included here, as the list holds one item more than there are inputs: with 8
// inputs a stored 8 is shown, 9 becomes 0.
int SpeedTrapItemShown(int stored, int maxInputs) { return stored >= 1 && stored <= maxInputs ? stored : 0; }

bool TakeOverInputMapping(int mapTimerNum, const TimerMappingType& map)
{
    try {
        // Both set-ups change before the file is written, so a failed write leaves the new mapping
        // in use in memory.
        MappingOfTimer(mapTimerNum, WorkingTimingData()) = map;
        MappingOfTimer(mapTimerNum, Defaults().TimingData) = map;
        return SaveDefaultsFile();
    }
    LOG_CATCH(Unit, 11)
    return false;
}

void SetSpeedTrapInput(int trap, bool end, int input)
{
    try {
        for (TimingDataType* data : {&WorkingTimingData(), &Defaults().TimingData})
            (end ? data->STEnd : data->STStart)[trap] = input;
    }
    LOG_CATCH(Unit, 12)
}

void SetDualSimultaneousStart(bool on)
{
    try {
        WorkingTimingData().DualSimultaneousStart = on;
        Defaults().TimingData.DualSimultaneousStart = on;
    }
    LOG_CATCH(Unit, 13)
}
