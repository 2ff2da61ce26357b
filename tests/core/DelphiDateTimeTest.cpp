/*
 * Checks the conversions between Qt dates and times and a day number held in a double, whose whole
 * part counts days and whose fraction is the time of day. Input that has no meaning as a date or
 * time yields an invalid date or zero.
 */
#include <QDate>
#include <QTime>
#include <cmath>
#include <limits>

#include "core/DelphiDateTime.h"
#include "tests/support/GlobalsFixture.h"

namespace {

TEST(DelphiDateTimeTest, DayNumbersCountFrom30December1899)
{
    EXPECT_EQ(DelphiToDate(0.0), QDate(1899, 12, 30));
    EXPECT_EQ(DelphiToDate(45000.75), QDate(2023, 3, 15));
    EXPECT_EQ(DateToDelphi(QDate(2023, 3, 15)), 45000.0);
    EXPECT_EQ(DateToDelphi(QDate(1899, 12, 29)), -1.0);
    EXPECT_EQ(DateToDelphi(QDate()), 0.0);
    // A negative date-time's day is its whole part cut toward zero.
    EXPECT_EQ(DelphiToDate(-1.25), QDate(1899, 12, 29));
    EXPECT_FALSE(DelphiToDate(std::numeric_limits<double>::quiet_NaN()).isValid());
    EXPECT_FALSE(DelphiToDate(1e300).isValid());
}

TEST(DelphiDateTimeTest, DaysAndSecondsOfADateTime)
{
    EXPECT_EQ(DelphiDateToDays(45000.75), 45000);
    EXPECT_EQ(DelphiDateToDays(-1.25), -1);
    // A value beyond the integer range gives 0, the same result as day 0 itself.
    EXPECT_EQ(DelphiDateToDays(1e300), 0);
    EXPECT_EQ(DelphiDateToDays(std::numeric_limits<double>::infinity()), 0);

    EXPECT_EQ(DelphiTimeToSeconds(0.5), 43200);
    EXPECT_EQ(DelphiTimeToSeconds(45000.75), 64800);
    // The fraction counts by its size, whatever the sign: 0.25 of 86400 seconds is 21600.
    EXPECT_EQ(DelphiTimeToSeconds(-1.25), 21600);
    // Exact half seconds (binary fractions) go to the even second.
    EXPECT_EQ(DelphiTimeToSeconds(0.5 / 86400.0), 0);
    EXPECT_EQ(DelphiTimeToSeconds(1.5 / 86400.0), 2);
    EXPECT_EQ(DelphiTimeToSeconds(2.5 / 86400.0), 2);
    EXPECT_EQ(DelphiTimeToSeconds(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(DelphiDateTimeTest, TimesOfDay)
{
    EXPECT_EQ(TimeToDelphi(QTime(12, 0)), 0.5);
    EXPECT_EQ(TimeToDelphi(QTime(18, 0)), 0.75);
    EXPECT_EQ(TimeToDelphi(QTime()), 0.0);
    // 10 * 3600 + 15 * 60 + 30 is 36930. This fraction of a day has no exact binary form, so the
    // rounding to whole seconds is what brings it back.
    EXPECT_EQ(DelphiTimeToSeconds(TimeToDelphi(QTime(10, 15, 30))), 36930);
    EXPECT_EQ(FormatHHNNSS(QTime(9, 5, 7)), "09:05:07");

    const double now = NowDelphi();
    EXPECT_EQ(DelphiToDate(now), QDate::currentDate());
    EXPECT_GE(now - std::trunc(now), 0.0);
    EXPECT_LT(now - std::trunc(now), 1.0);
}

}  // namespace
