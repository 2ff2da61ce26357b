/*
 * Holds the fixed tables of LAN and USB timer types and the list texts through which a type is
 * chosen. Each table is a function-local static built on first use, so it does not depend on the
 * start-up order of other globals. The index operators check the number and return a reference
 * into that one table, and a list item's position must equal the table index it stands for.
 */
#include "timing/devices/input/LanUsbTimerTypes.h"

#include <array>

#include "core/Exceptions.h"

namespace {

// Single: input 1 Start, input 2 Finish. Dual: given per input.
TimerMappingType StartFinishMapping(std::initializer_list<std::pair<int, int>> dual)
{
    // The first index is the mode (1 single, 2 dual), the second the input: the pair {4, 3} sets
    // m[2][4] to 3.
    TimerMappingType m;
    m[1][1] = 1;
    m[1][2] = 2;
    for (const auto& [input, channel] : dual)
        m[2][input] = static_cast<int8_t>(channel);
    return m;
}

const std::array<LANTimerType, 4>& LanTable()
{
    static const std::array<LANTimerType, 4> table = [] {
        std::array<LANTimerType, 4> t;
        t[0].DefaultIP = QStringLiteral("0.0.0.0");
        const TimerMappingType tag = StartFinishMapping({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
        t[1] = {QStringLiteral("192.168.1.50"), 7000, 16, tag, NumberedInputNames("Input ", 16)};
        // Copies the entry as it stands now, so t[1] must be filled first.
        t[2] = t[1];
        t[3] = {QStringLiteral("192.168.1.50"), 21968, 8, tag,
                InputNames({"Start", "Stop", "Lap 1", "Lap 2/Aux", "Lap 3", "Lap 4", "Lap 5", "Lap 6"})};
        return t;
    }();
    return table;
}

const std::array<USBTimerType, 2>& UsbTable()
{
    static const std::array<USBTimerType, 2> table = [] {
        std::array<USBTimerType, 2> t;
        t[1] = {8, StartFinishMapping({{1, 1}, {2, 2}, {4, 3}, {5, 4}}), NumberedInputNames("Channel ", 8, 0)};
        return t;
    }();
    return table;
}

}  // namespace

const LANTimerType& LANTimersTable::operator[](long long type) const
{
    // Tested before the cast, since -1 would turn into a huge unsigned index.
    if (!InRange(type))
        throw ERangeError("Range check error");
    return LanTable()[static_cast<std::size_t>(type)];
}

const USBTimerType& USBTimersTable::operator[](long long type) const
{
    if (!InRange(type))
        throw ERangeError("Range check error");
    return UsbTable()[static_cast<std::size_t>(type)];
}

QStringList LANTimerTypeListItems()
{
    return {QStringLiteral("none"), QStringLiteral("TAG Heuer CP 540/545"),
            QStringLiteral("TAG Heuer CP 540/545  Net Times Only"), QStringLiteral("Microgate RTPro and REIPro")};
}

QStringList USBTimerTypeListItems() { return {QStringLiteral("none"), QStringLiteral("ALGE Timy")}; }
