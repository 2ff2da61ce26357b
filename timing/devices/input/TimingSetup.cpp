/*
 * Keeps the timing set-up record the program works on, and answers questions about serial timer
 * types from a constant table. The type number ties the second half together: it indexes the table
 * and both lists of texts and is what the net-time test compares, so an entry cannot move in one
 * place alone. Timer puts each entry together from line settings, a default mapping and input
 * names. The table is built on first use and only read afterwards, through the index check of
 * ExternalTimers, which TimerLineSettings also relies on.
 */
#include "timing/devices/input/TimingSetup.h"

#include <array>

#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "timing/devices/input/SerialPorts.h"

namespace {

const QString Unit = QStringLiteral("TimingTest");

// The record is a local static, built on the first call, so code that runs while other globals are
// still being initialised can already use it.
TimingDataType& workingData()
{
    static TimingDataType data;
    return data;
}

// ---------------------------------------------------------------- table building
enum class MapKind {
    None,      // no entries
    Standard,  // single 1:1 2:2; dual 1:1 2:2 3:3 4:4
    Alge,      // single 1:1 2:2; dual 1:1 2:2 4:3 5:4
    Tag650,    // single 1:1 2:2; dual 1:1 2:2 3:3
    TL5005,    // single 1:1 2:3 3:2; dual 1:1 2:3
};

TimerMappingType MakeMapping(MapKind kind)
{
    TimerMappingType m;
    // Each pair is an input and its channel; row 1 is the single course, row 2 the dual. Inputs
    // not listed keep what a default-built mapping holds. The pair {4, 3} in row 2 sets m[2][4] =
    // 3, which makes input 4 the right start.
    auto set = [&m](int row, std::initializer_list<std::pair<int, int>> pairs) {
        for (const auto& [input, channel] : pairs)
            m[row][input] = static_cast<int8_t>(channel);
    };
    switch (kind) {
    case MapKind::None: break;
    case MapKind::Standard:
        set(1, {{1, 1}, {2, 2}});
        set(2, {{1, 1}, {2, 2}, {3, 3}, {4, 4}});
        break;
    // The TdC8000 input names show why the dual row skips input 3: that is the intermediate on A,
    // while inputs 4 and 5 are the start and finish on B.
    case MapKind::Alge:
        set(1, {{1, 1}, {2, 2}});
        set(2, {{1, 1}, {2, 2}, {4, 3}, {5, 4}});
        break;
    case MapKind::Tag650:
        set(1, {{1, 1}, {2, 2}});
        set(2, {{1, 1}, {2, 2}, {3, 3}});
        break;
    // This timer has its intermediate on input 2 and its finish on input 3, so the single-course
    // numbers cross: input 2 gives channel 3 (intermediate 1) and input 3 gives channel 2
    // (finish).
    case MapKind::TL5005:
        set(1, {{1, 1}, {2, 3}, {3, 2}});
        set(2, {{1, 1}, {2, 3}});
        break;
    }
    return m;
}

ExternalTimerType Timer(int32_t baud, char parity, int dataBits, int stopBits, int inputs, MapKind map,
                        const InputDescriptionType& names)
{
    ExternalTimerType t;
    t.Baud = baud;
    t.Parity = QChar::fromLatin1(parity);
    t.DataBits = static_cast<uint8_t>(dataBits);
    t.StopBits = static_cast<uint8_t>(stopBits);
    t.NumInputs = inputs;
    t.DefaultMapping = MakeMapping(map);
    t.InputDescriptions = names;
    return t;
}

InputDescriptionType TdC8000Names()
{
    return InputNames({"Start on A (c0)", "Finish on A (c1)", "Int. on A (c2)", "Start on B (c3)", "Finish on B (c4)",
                       "Int. on B (c5)", "Start on C (c6)", "Finish on C (c7)", "Int. on C (c8)", "c9"});
}

// Extends the ten TdC8000 names to sixteen. The device label is one below the input number, so
// input 11 is "c10" and input 16 is "c15".
InputDescriptionType S4Names()
{
    InputDescriptionType d = TdC8000Names();
    for (int i = 11; i <= 16; ++i)
        d[i] = QStringLiteral("c") + QString::number(i - 1);
    return d;
}

InputDescriptionType MicrogateNames() { return InputNames({"Start", "Stop", "Lap", "Aux"}); }

InputDescriptionType SummitNames()
{
    InputDescriptionType d;
    for (int i = 1; i <= 8; ++i)
        d[i] = QStringLiteral("Device 1 Input ") + QString::number(i);
    for (int i = 1; i <= 4; ++i)
        d[8 + i] = QStringLiteral("Device 2 Input ") + QString::number(i);
    // Devices 3 to 6 have one input each and follow the twelve before them: 10 + dev puts device 3
    // on input 13 and device 6 on input 16.
    for (int dev = 3; dev <= 6; ++dev)
        d[10 + dev] = QStringLiteral("Device ") + QString::number(dev) + QStringLiteral(" Input 1");
    return d;
}

// The lambda runs once, on the first call; later calls return the same constant array, so
// references to its entries stay good until the program ends.
const std::array<ExternalTimerType, ExternalTimerCount>& Table()
{
    static const std::array<ExternalTimerType, ExternalTimerCount> table = [] {
        std::array<ExternalTimerType, ExternalTimerCount> t;
        t[0] = Timer(0, 'N', 0, 0, 0, MapKind::None, {});
        t[1] = Timer(9600, 'N', 8, 1, 16, MapKind::Standard, NumberedInputNames("Input ", 16));
        t[2] = Timer(9600, 'N', 8, 1, 16, MapKind::Standard, NumberedInputNames("Input ", 16));
        t[3] = Timer(2400, 'N', 8, 1, 8, MapKind::Standard, NumberedInputNames("Input ", 8));
        t[4] = Timer(1200, 'N', 8, 1, 2, MapKind::Standard, NumberedInputNames("Input ", 2));
        t[5] = Timer(9600, 'N', 8, 1, 10, MapKind::Alge, TdC8000Names());
        t[6] = Timer(4800, 'N', 8, 1, 16, MapKind::Alge, S4Names());
        t[7] = Timer(2400, 'N', 8, 1, 16, MapKind::Alge, S4Names());
        t[8] = Timer(2400, 'N', 8, 1, 4, MapKind::Standard,
                     InputNames({"Start on DIN plug", "Finish on DIN plug", "Intermediate on DIN", "Banana Jacks"}));
        t[9] = Timer(2400, 'N', 7, 2, 8, MapKind::Standard, NumberedInputNames("Input ", 8));
        t[10] = Timer(1200, 'N', 8, 1, 4, MapKind::Standard, MicrogateNames());
        t[11] = Timer(2400, 'N', 8, 1, 4, MapKind::Standard, MicrogateNames());
        t[12] = Timer(2400, 'N', 8, 1, 4, MapKind::Standard, NumberedInputNames("Input ", 4));
        t[13] = Timer(2400, 'N', 8, 1, 2, MapKind::Standard, NumberedInputNames("Input ", 2));
        t[14] = Timer(9600, 'N', 8, 1, 8, MapKind::Alge, NumberedInputNames("Channel ", 8, 0));
        // Counting from 0 names input 1 "Channel 0" and input 8 "Channel 7"; the mapping still
        // goes by the input number.
        t[15] = Timer(9600, 'N', 8, 1, 16, MapKind::Standard, NumberedInputNames("Input ", 16));
        t[16] = Timer(9600, 'N', 8, 1, 8, MapKind::Standard,
                      InputNames({"Start", "Stop", "Lap 1", "Lap 2/Aux", "Lap 3", "Lap 4", "Lap 5", "Lap 6"}));
        t[17] = Timer(9600, 'N', 8, 1, 16, MapKind::Standard, SummitNames());
        t[18] = Timer(9600, 'N', 8, 1, 3, MapKind::Tag650, InputNames({"Receiver 1", "Receiver 2", "Transmitter 1"}));
        t[19] = Timer(9600, 'N', 7, 1, 3, MapKind::TL5005, InputNames({"Start", "Intermediate", "Finish"}));
        t[20] = Timer(9600, 'N', 8, 1, 16, MapKind::Standard, NumberedInputNames("Input ", 16));
        t[21] = Timer(9600, 'E', 7, 1, 16, MapKind::Standard, NumberedInputNames("", 16));
        t[22] = Timer(9600, 'N', 8, 1, 4, MapKind::Standard, MicrogateNames());
        t[23] = Timer(9600, 'N', 8, 1, 16, MapKind::Standard, NumberedInputNames("Input ", 16));
        t[24] = Timer(9600, 'N', 8, 1, 16, MapKind::Standard, NumberedInputNames("Input ", 16));
        t[25] = Timer(2400, 'N', 8, 1, 10, MapKind::Alge, TdC8000Names());
        return t;
    }();
    return table;
}

// The position is the timer type, in step with the table above. The array has a fixed size, so
// leaving out a text would still compile and put a null pointer at the end.
const char* const FirstTimerItems[ExternalTimerCount] = {
    "none",
    "TAG Heuer CP 520/705",
    "TAG Heuer PTB 605 (1 of 2)",
    "TAG Heuer 503",
    "TAG Heuer 505",
    "ALGE TdC8000 Plus (9600)",
    "ALGE S4  (default of 4800)",
    "ALGE S4  (modified to 2400)",
    "ALGE Comet",
    "ALGE S3",
    "MicroGate RaceTime2 (1200)",
    "MicroGate RaceTime2 (2400)",
    "ALGE TdC4000",
    "TAG Heuer 502",
    "ALGE TIMY  (default 9600)",
    "TAG Heuer PTB605 ver 13",
    "RTPro / REIPro/ REI2",
    "Summit Systems SRT1000",
    "TAG Heuer 650",
    "OMEGA TL5005",
    "TAG 520/705 Net Times Only",
    "Omega OTR7 Net Times",
    "MicroGate RaceTime2 (9600)",
    "TAG Heuer CP 540/545/440 / FDS",
    "TAG Heuer CP 540/545/440 Net Times",
    "ALGE TdC8000 Plus (2400)",
};

}  // namespace

// Fills from input 1 upwards without checking the count, so a caller may give at most 16 names.
InputDescriptionType InputNames(std::initializer_list<const char*> names)
{
    InputDescriptionType d;
    int i = 1;
    for (const char* n : names)
        d[i++] = QString::fromLatin1(n);
    return d;
}

InputDescriptionType NumberedInputNames(const char* prefix, int count, int first)
{
    InputDescriptionType d;
    for (int i = 1; i <= count; ++i)
        d[i] = QString::fromLatin1(prefix) + QString::number(first + i - 1);
    return d;
}

// ============================================================== working copy

TimingDataType& WorkingTimingData() { return workingData(); }

// Assigns into the existing record instead of replacing it, so references handed out by
// WorkingTimingData stay valid and show the reset values.
void ResetWorkingTimingData() { workingData() = TimingDataType{}; }

// Returns a reference into the record, so callers can write through it. Rows hold eight elements
// each: element 8 is [1][8] and element 9 is [2][1].
int32_t& InputDelayElement(TimingDataType& data, int element)
{
    if (element < 1 || element > 16)
        throw ERangeError("Range check error");
    return data.InputDelay[(element - 1) / 8 + 1][(element - 1) % 8 + 1];
}

// The const_cast only lets this overload share the range check and index arithmetic; the value is
// copied out and nothing is written.
int32_t InputDelayElement(const TimingDataType& data, int element)
{
    return InputDelayElement(const_cast<TimingDataType&>(data), element);
}

// Only zeros are replaced, so a second call changes nothing. It also means a delay of 0 does not
// survive this call: it becomes 2500 ms.
void ApplyTimingSetupDefaults(TimingDataType& data)
{
    try {
        if (data.SBDisplayTime == 0)
            data.SBDisplayTime = 10;
        for (int element = 1; element <= 2; ++element) {
            int32_t& delay = InputDelayElement(data, element);
            if (delay == 0)
                delay = 2500;
        }
    }
    LOG_CATCH(Unit, 10101)
}

// ============================================================== channels

QStringList MappingFunctionNames()
{
    return {QStringLiteral("- not used -"),
            QStringLiteral("Start"),
            QStringLiteral("Finish"),
            QStringLiteral("Intermediate 1"),
            QStringLiteral("Intermediate 2"),
            QStringLiteral("Intermediate 3"),
            QStringLiteral("Intermediate 4"),
            QStringLiteral("Intermediate 5"),
            QStringLiteral("Intermediate 6"),
            QStringLiteral("Hand Timing Start"),
            QStringLiteral("Hand Timing Finish"),
            QStringLiteral("System B Start"),
            QStringLiteral("System B Finish")};
}

QString MappingFunctionName(int channel)
{
    // The test must come before at(), which requires a valid index. MaxSingleChannel has to stay
    // one less than the number of names in the list.
    if (channel < 0 || channel > MaxSingleChannel)
        return {};
    return MappingFunctionNames().at(channel);
}

// ============================================================== timer types

const ExternalTimerType& ExternalTimersTable::operator[](long long type) const
{
    // The check runs on the signed value, before the cast: a negative type cast to size_t would
    // become a huge index.
    if (!InRange(type))
        throw ERangeError("Range check error");
    return Table()[static_cast<std::size_t>(type)];
}

QStringList TimerTypeListItems()
{
    QStringList items;
    for (const char* item : FirstTimerItems)
        items << QString::fromLatin1(item);
    return items;
}

// Starts from the first timer's list and changes only what differs, so a text added or reworded
// there shows up here too. The fixed positions below must follow if types are renumbered.
QStringList TimerTypeListItemsTwo()
{
    QStringList items = TimerTypeListItems();
    items.removeLast();  // type 25 is the 1st timer's only
    items[5] = QStringLiteral("ALGE TdC8000 Plus");
    items[16] = QStringLiteral("MicroGate RTPro / REIPro/ REI2");
    // The item is reworded, not removed, because taking it out would shift types 18 to 24 down by
    // one.
    items[17] = QStringLiteral("- not used -");
    items[23] = QStringLiteral("TAG Heuer CP 540/545/440");
    return items;
}

// Every timer number other than 2 gets the first list. Type 25 therefore has a text for timer 1
// and none for timer 2.
QString TimerTypeText(int timerNumber, int type)
{
    const QStringList items = timerNumber == 2 ? TimerTypeListItemsTwo() : TimerTypeListItems();
    if (type < 0 || type >= items.size())
        return {};
    return items.at(type);
}

// Type 12 belongs here although its list text, unlike those of 20, 21 and 24, does not mention net
// times.
bool IsNetTimeTimer(int type) { return type == 12 || type == 20 || type == 21 || type == 24; }

SerialLineSettings TimerLineSettings(int type)
{
    // An unknown type throws here, before any setting is filled in. Type 9, for example, comes out
    // as 2400 N 7 2.
    const ExternalTimerType& t = ExternalTimers[type];
    SerialLineSettings s;
    if (t.Baud == 0) {
        // "none" keeps a closed port at a usable setting.
        s.Baud = 2400;
        s.Parity = u'N';
        s.DataBits = 8;
        s.StopBits = 1;
        return s;
    }
    s.Baud = t.Baud;
    s.Parity = t.Parity;
    s.DataBits = t.DataBits;
    s.StopBits = t.StopBits;
    return s;
}
