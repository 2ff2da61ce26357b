// The table of serial timer types, the type lists, the channel names and the
// set-up defaults.

#include <gtest/gtest.h>

#include "core/Defaults.h"
#include "core/Exceptions.h"
#include "tests/support/GlobalsFixture.h"
#include "timing/devices/input/SerialPorts.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

// The non-zero entries of one mapping row as "input:channel" pairs.
QString Pairs(const TimerMappingType& m, int row)
{
    // Inputs count from 1, so cell 0 of the row is not looked at. A row with no mapped input gives
    // an empty text, which is what type 0 expects.
    QStringList pairs;
    for (int input = 1; input <= 16; ++input)
        if (m[row][input] != 0)
            pairs << QString::number(input) + u':' + QString::number(m[row][input]);
    return pairs.join(u' ');
}

// The expected values of one timer type. type is the index into ExternalTimers and into both type
// lists; inputs says how many input names must be filled, and firstName and lastName belong to
// input 1 and to the input numbered by inputs.
struct TypeRow {
    int type;
    const char* item;
    const char* itemTwo;  // nullptr: the same as item; "" not in the 2nd list
    int32_t baud;
    char parity;
    int dataBits;
    int stopBits;
    int inputs;
    // Mapping rows 1 and 2 in the form Pairs() gives them.
    const char* single;
    const char* dual;
    const char* firstName;
    const char* lastName;
};

const char* const Std1 = "1:1 2:2";
const char* const Std2 = "1:1 2:2 3:3 4:4";
// Input 3 is left out here: inputs 4 and 5 feed channels 3 and 4, where Std2 maps straight
// through.
const char* const Alge2 = "1:1 2:2 4:3 5:4";

const TypeRow Types[] = {
    {0, "none", nullptr, 0, 'N', 0, 0, 0, "", "", "", ""},
    {1, "TAG Heuer CP 520/705", nullptr, 9600, 'N', 8, 1, 16, Std1, Std2, "Input 1", "Input 16"},
    {2, "TAG Heuer PTB 605 (1 of 2)", nullptr, 9600, 'N', 8, 1, 16, Std1, Std2, "Input 1", "Input 16"},
    {3, "TAG Heuer 503", nullptr, 2400, 'N', 8, 1, 8, Std1, Std2, "Input 1", "Input 8"},
    {4, "TAG Heuer 505", nullptr, 1200, 'N', 8, 1, 2, Std1, Std2, "Input 1", "Input 2"},
    {5, "ALGE TdC8000 Plus (9600)", "ALGE TdC8000 Plus", 9600, 'N', 8, 1, 10, Std1, Alge2, "Start on A (c0)", "c9"},
    {6, "ALGE S4  (default of 4800)", nullptr, 4800, 'N', 8, 1, 16, Std1, Alge2, "Start on A (c0)", "c15"},
    {7, "ALGE S4  (modified to 2400)", nullptr, 2400, 'N', 8, 1, 16, Std1, Alge2, "Start on A (c0)", "c15"},
    {8, "ALGE Comet", nullptr, 2400, 'N', 8, 1, 4, Std1, Std2, "Start on DIN plug", "Banana Jacks"},
    {9, "ALGE S3", nullptr, 2400, 'N', 7, 2, 8, Std1, Std2, "Input 1", "Input 8"},
    {10, "MicroGate RaceTime2 (1200)", nullptr, 1200, 'N', 8, 1, 4, Std1, Std2, "Start", "Aux"},
    {11, "MicroGate RaceTime2 (2400)", nullptr, 2400, 'N', 8, 1, 4, Std1, Std2, "Start", "Aux"},
    {12, "ALGE TdC4000", nullptr, 2400, 'N', 8, 1, 4, Std1, Std2, "Input 1", "Input 4"},
    {13, "TAG Heuer 502", nullptr, 2400, 'N', 8, 1, 2, Std1, Std2, "Input 1", "Input 2"},
    {14, "ALGE TIMY  (default 9600)", nullptr, 9600, 'N', 8, 1, 8, Std1, Alge2, "Channel 0", "Channel 7"},
    {15, "TAG Heuer PTB605 ver 13", nullptr, 9600, 'N', 8, 1, 16, Std1, Std2, "Input 1", "Input 16"},
    {16, "RTPro / REIPro/ REI2", "MicroGate RTPro / REIPro/ REI2", 9600, 'N', 8, 1, 8, Std1, Std2, "Start", "Lap 6"},
    {17, "Summit Systems SRT1000", "- not used -", 9600, 'N', 8, 1, 16, Std1, Std2, "Device 1 Input 1",
     "Device 6 Input 1"},
    {18, "TAG Heuer 650", nullptr, 9600, 'N', 8, 1, 3, Std1, "1:1 2:2 3:3", "Receiver 1", "Transmitter 1"},
    {19, "OMEGA TL5005", nullptr, 9600, 'N', 7, 1, 3, "1:1 2:3 3:2", "1:1 2:3", "Start", "Finish"},
    {20, "TAG 520/705 Net Times Only", nullptr, 9600, 'N', 8, 1, 16, Std1, Std2, "Input 1", "Input 16"},
    {21, "Omega OTR7 Net Times", nullptr, 9600, 'E', 7, 1, 16, Std1, Std2, "1", "16"},
    {22, "MicroGate RaceTime2 (9600)", nullptr, 9600, 'N', 8, 1, 4, Std1, Std2, "Start", "Aux"},
    {23, "TAG Heuer CP 540/545/440 / FDS", "TAG Heuer CP 540/545/440", 9600, 'N', 8, 1, 16, Std1, Std2, "Input 1",
     "Input 16"},
    {24, "TAG Heuer CP 540/545/440 Net Times", nullptr, 9600, 'N', 8, 1, 16, Std1, Std2, "Input 1", "Input 16"},
    {25, "ALGE TdC8000 Plus (2400)", "", 2400, 'N', 8, 1, 10, Std1, Alge2, "Start on A (c0)", "c9"},
};

TEST(TimerTypesTest, EveryTypeHasItsLineInputsNamesAndMapping)
{
    const QStringList first = TimerTypeListItems();
    const QStringList second = TimerTypeListItemsTwo();
    // The second list is one shorter because it ends at type 24. Type 25 is therefore marked with
    // an empty itemTwo in the table.
    ASSERT_EQ(first.size(), 26);
    ASSERT_EQ(second.size(), 25);
    for (const TypeRow& r : Types) {
        SCOPED_TRACE(r.type);
        const ExternalTimerType& t = ExternalTimers[r.type];
        EXPECT_EQ(first[r.type], QString::fromLatin1(r.item));
        // Three cases: nullptr expects the text of the first list, a filled text expects its own
        // wording, and an empty text skips the comparison, since second[25] would lie past the end
        // of the list.
        if (r.itemTwo == nullptr) {
            EXPECT_EQ(second[r.type], QString::fromLatin1(r.item));
        } else if (*r.itemTwo != 0) {
            EXPECT_EQ(second[r.type], QString::fromLatin1(r.itemTwo));
        }
        EXPECT_EQ(t.Baud, r.baud);
        EXPECT_EQ(t.Parity, QChar::fromLatin1(r.parity));
        EXPECT_EQ(t.DataBits, r.dataBits);
        EXPECT_EQ(t.StopBits, r.stopBits);
        EXPECT_EQ(t.NumInputs, r.inputs);
        EXPECT_EQ(Pairs(t.DefaultMapping, 1), QString::fromLatin1(r.single));
        EXPECT_EQ(Pairs(t.DefaultMapping, 2), QString::fromLatin1(r.dual));
        // Names for exactly the inputs the timer has.
        for (int i = 1; i <= 16; ++i)
            EXPECT_EQ(t.InputDescriptions[i].isEmpty(), i > r.inputs) << i;
        // Type 0 has no inputs, so there is no first or last name to compare, and
        // InputDescriptions[r.inputs] would be cell 0.
        if (r.inputs > 0) {
            EXPECT_EQ(t.InputDescriptions[1], QString::fromLatin1(r.firstName));
            EXPECT_EQ(t.InputDescriptions[r.inputs], QString::fromLatin1(r.lastName));
        }
    }
}

TEST(TimerTypesTest, InputNamesInBetween)
{
    EXPECT_EQ(ExternalTimers[5].InputDescriptions[2], "Finish on A (c1)");
    EXPECT_EQ(ExternalTimers[5].InputDescriptions[9], "Int. on C (c8)");
    EXPECT_EQ(ExternalTimers[6].InputDescriptions[11], "c10");
    EXPECT_EQ(ExternalTimers[8].InputDescriptions[3], "Intermediate on DIN");
    EXPECT_EQ(ExternalTimers[16].InputDescriptions[4], "Lap 2/Aux");
    // The devices do not have equally many inputs: device 1 covers 1 to 8 and device 2 covers 9 to
    // 12. Device 3 begins at 13, and the last input, 16, is already device 6.
    EXPECT_EQ(ExternalTimers[17].InputDescriptions[8], "Device 1 Input 8");
    EXPECT_EQ(ExternalTimers[17].InputDescriptions[9], "Device 2 Input 1");
    EXPECT_EQ(ExternalTimers[17].InputDescriptions[12], "Device 2 Input 4");
    EXPECT_EQ(ExternalTimers[17].InputDescriptions[13], "Device 3 Input 1");
    EXPECT_EQ(ExternalTimers[19].InputDescriptions[2], "Intermediate");
}

TEST(TimerTypesTest, TypeOutsideTheTableIsARangeError)
{
    // The valid types are 0 to 25, so -1 and 26 are the nearest values outside on either side.
    EXPECT_THROW(ExternalTimers[-1], ERangeError);
    EXPECT_THROW(ExternalTimers[26], ERangeError);
    EXPECT_THROW(TimerLineSettings(26), ERangeError);
    // The text lookup does not throw: type 25 is in the table but not in the second list, and
    // asking for it there gives an empty text. The first argument chooses the list.
    EXPECT_TRUE(TimerTypeText(2, 25).isEmpty());
    EXPECT_EQ(TimerTypeText(1, 25), "ALGE TdC8000 Plus (2400)");
    EXPECT_EQ(TimerTypeText(2, 17), "- not used -");
}

TEST(TimerTypesTest, NetTimeTimers)
{
    // All 26 types are tried, so a type wrongly counted as a net-time timer fails just as one that
    // is left out.
    for (int type = 0; type <= 25; ++type)
        EXPECT_EQ(IsNetTimeTimer(type), type == 12 || type == 20 || type == 21 || type == 24) << type;
}

TEST(TimerTypesTest, LineSettingsAsApplied)
{
    // The table row of type 0 has baud 0 and no data or stop bits, which no line can be opened
    // with; the applied settings are 2400 N 8 1 instead.
    EXPECT_EQ(TimerLineSettings(0), (SerialLineSettings{2400, u'N', 8, 1}));  // "none"
    EXPECT_EQ(TimerLineSettings(9), (SerialLineSettings{2400, u'N', 7, 2}));
    EXPECT_EQ(TimerLineSettings(21), (SerialLineSettings{9600, u'E', 7, 1}));
    EXPECT_EQ(TimerLineSettings(4), (SerialLineSettings{1200, u'N', 8, 1}));
}

TEST(TimerTypesTest, ChannelNamesOfTheMappingWindow)
{
    const QStringList names = MappingFunctionNames();
    // Index 0 means unused and 1 to 12 are the channels, which makes 13 names. An index outside
    // gives an empty text, unlike ExternalTimers, which throws.
    ASSERT_EQ(names.size(), 13);
    EXPECT_EQ(names[0], "- not used -");
    EXPECT_EQ(names[3], "Intermediate 1");
    EXPECT_EQ(names[8], "Intermediate 6");
    EXPECT_EQ(names[9], "Hand Timing Start");
    EXPECT_EQ(names[12], "System B Finish");
    EXPECT_TRUE(MappingFunctionName(13).isEmpty());
    EXPECT_TRUE(MappingFunctionName(-1).isEmpty());
}

class TimingSetupTest : public GlobalsTest {};

TEST_F(TimingSetupTest, DefaultsReplaceOnlyZeros)
{
    // A fresh record holds zeros, and zero counts as not set. Only the display time and the first
    // two delays get a default; the third delay stays 0.
    TimingDataType d;
    ApplyTimingSetupDefaults(d);
    EXPECT_EQ(d.SBDisplayTime, 10);
    EXPECT_EQ(InputDelayElement(d, 1), 2500);
    EXPECT_EQ(InputDelayElement(d, 2), 2500);
    EXPECT_EQ(InputDelayElement(d, 3), 0);  // stored only

    // Values that differ from the defaults of 10, 2500 and 2500, so that overwriting any of them
    // would show.
    TimingDataType kept;
    kept.SBDisplayTime = 4;
    kept.InputDelay[1][1] = 100;
    kept.InputDelay[1][2] = 7000;
    ApplyTimingSetupDefaults(kept);
    EXPECT_EQ(kept.SBDisplayTime, 4);
    EXPECT_EQ(kept.InputDelay[1][1], 100);
    EXPECT_EQ(kept.InputDelay[1][2], 7000);
}

TEST_F(TimingSetupTest, DelayElementsAreTheSixteenCellsInOrder)
{
    TimingDataType d;
    // The function returns a reference into the 2 by 8 array. Element n is row (n - 1) / 8 + 1,
    // column (n - 1) % 8 + 1: 9 gives [2][1] and 16 gives [2][8]. Numbers outside 1 to 16 throw
    // instead of reaching a neighbouring cell.
    InputDelayElement(d, 9) = 9;
    InputDelayElement(d, 16) = 16;
    EXPECT_EQ(d.InputDelay[2][1], 9);
    EXPECT_EQ(d.InputDelay[2][8], 16);
    EXPECT_THROW(InputDelayElement(d, 0), ERangeError);
    EXPECT_THROW(InputDelayElement(d, 17), ERangeError);
}

TEST_F(TimingSetupTest, WorkingCopyIsResetAndSeparateFromTheSaved)
{
    // Changing the working copy must not reach the saved defaults, which still read 0; the reset
    // brings the copy back to a default-constructed record.
    WorkingTimingData().TimerIndex = 14;
    EXPECT_EQ(Defaults().TimingData.TimerIndex, 0);
    ResetWorkingTimingData();
    EXPECT_EQ(WorkingTimingData(), TimingDataType{});
}

}  // namespace
