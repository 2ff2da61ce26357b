/*
 * Hands out published start times over a range of slots, picks the interval between starts and
 * sets a start number by bib, checking each result by reading the slots back. Competitors come
 * from the fixture, are numbered from 1 and live in the half that the calls receive. Times are
 * 32-bit milliseconds counted from midnight. A range whose last time would not fit must be refused
 * as a whole, before a single slot is written.
 */
#include <gtest/gtest.h>

#include "competitors/logic/StartTimes.h"
#include "core/ErrorLog.h"
#include "core/TimeTexts.h"
#include "tests/support/HalfFixture.h"

namespace {

class StartTimesTest : public HalfTest {
protected:
    StartTimesTest() : HalfTest(1) {}
    // 10:00:00 in milliseconds: 10 * 3600000.
    static constexpr int32_t Ten = 36000000;
};

TEST_F(StartTimesTest, GroupsShareATimeOneIntervalApart)
{
    for (int i = 0; i < 9; ++i)
        Add();
    Comp(1).Time[1].AssStart = 1;
    Comp(9).Time[1].AssStart = 2;
    // Slots 2 to 8 are seven starters in groups of two, so position i (from 0) gets Ten + (i / 2)
    // * 30000 and the seventh starts alone at +90000. The marks 1 and 2 in slots 1 and 9 show that
    // the neighbours of the range stay untouched.
    ASSERT_TRUE(SetPublishedStartTimes(Half(), 2, 8, Ten, StartIntervalMs(StartInterval::Seconds30, 0), 2));
    const int32_t expected[] = {Ten, Ten, Ten + 30000, Ten + 30000, Ten + 60000, Ten + 60000, Ten + 90000};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Comp(i + 2).Time[1].AssStart, expected[i]) << i;
    EXPECT_EQ(Comp(1).Time[1].AssStart, 1);
    EXPECT_EQ(Comp(9).Time[1].AssStart, 2);
    // The position counts from 1: (7 - 1) / 2 gives three whole intervals.
    EXPECT_EQ(PublishedStartOf(7, Ten, 30000, 2), Ten + 90000);
    EXPECT_EQ(PublishedStartsConfirmation(7, QStringLiteral("10:00:00"), Ten + 90000).toStdString(),
              "Published Times will be set for 7 Competitors\rFirst competitor  10:00:00\r"
              "Last competitor  10:01:30.00");
}

TEST_F(StartTimesTest, IntervalsByButtonAndCustom)
{
    EXPECT_EQ(StartIntervalMs(StartInterval::Seconds15, 5), 15000);
    EXPECT_EQ(StartIntervalMs(StartInterval::Seconds45, 5), 45000);
    EXPECT_EQ(StartIntervalMs(StartInterval::Minute, 5), 60000);
    // A custom interval of 0 falls back to 30 seconds, while the fixed buttons above ignore the
    // custom value 5.
    EXPECT_EQ(StartIntervalMs(StartInterval::Custom, 0), 30000);
    QString custom = QStringLiteral("1:15");
    int32_t ms = 0;
    ASSERT_TRUE(ParseTimeText(custom, ms));
    EXPECT_EQ(StartIntervalMs(StartInterval::Custom, ms), 75000);
}

TEST_F(StartTimesTest, PastMidnightKeepsCountingAndAnOverflowChangesNothing)
{
    for (int i = 0; i < 500; ++i)
        Add();
    const int32_t late = 86370000;  // 23:59:30
    ASSERT_TRUE(SetPublishedStartTimes(Half(), 1, 2, late, 30000, 1));
    // The time is not wrapped to 0 at midnight: 86370000 + 30000 stays 86400000.
    EXPECT_EQ(Comp(2).Time[1].AssStart, 86400000);

    // 500 starts an hour apart fit; 600 hours do not (32-bit ms end near 596 hours).
    ASSERT_TRUE(SetPublishedStartTimes(Half(), 1, 500, 0, 3600000, 1));
    EXPECT_EQ(Comp(500).Time[1].AssStart, 499 * 3600000);
    for (int i = 1; i <= 500; ++i)
        Comp(i).Time[1].AssStart = 7;
    // The last start would be 36000000 + 499 * 4400000 = 2231600000, above the 32-bit limit of
    // 2147483647. The sevens written before the call prove that the refusal comes before the first
    // store.
    EXPECT_FALSE(SetPublishedStartTimes(Half(), 1, 500, Ten, 4400000, 1));
    for (int i = 1; i <= 500; ++i)
        ASSERT_EQ(Comp(i).Time[1].AssStart, 7) << i;
    // The largest interval with the largest group count still computes exactly.
    EXPECT_EQ(PublishedStartOf(500, 2147483647, 2147483647, 1), 2147483647LL * 500);
}

TEST_F(StartTimesTest, ManualStartNumbersByBib)
{
    for (int i = 0; i < 3; ++i)
        Add();
    Comp(2).StartNumber = QStringLiteral("9");
    int index = -1;
    // An unknown bib sets index to 0 and stamps nobody.
    EXPECT_FALSE(SetManualStartNumber(Half(), QStringLiteral("77"), QStringLiteral("5"), index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Comp(1).ChangeStamp, 0);

    // The number is stored without its surrounding blanks, and the competitor gets a change stamp.
    ASSERT_TRUE(SetManualStartNumber(Half(), QStringLiteral("3"), QStringLiteral(" 12 "), index));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(Comp(3).StartNumber, QStringLiteral("12"));
    EXPECT_NE(Comp(3).ChangeStamp, 0);
    ASSERT_TRUE(SetManualStartNumber(Half(), QStringLiteral("1"), QStringLiteral("12"), index));
    EXPECT_EQ(Comp(1).StartNumber, QStringLiteral("12"));  // duplicates are not checked
    // An empty text is accepted and clears the number.
    ASSERT_TRUE(SetManualStartNumber(Half(), QStringLiteral("2"), QString(), index));
    EXPECT_TRUE(Comp(2).StartNumber.isEmpty());
}

}  // namespace
