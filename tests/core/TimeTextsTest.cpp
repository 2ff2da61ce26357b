/*
 * Checks how times and dates become fixed-width text and how typed times are read back into
 * milliseconds or microseconds. The formatter tests compare exact strings, blanks included. The
 * parser tests follow one row through the return value, the number, the rewritten text, the
 * warning box and the error log. Much of this rests on shared state: the time precision, the
 * report language, the log count and the list of shown prompts. The parser loops therefore clear
 * what they count before each row, and other tests set the state they need before they format.
 */
#include <QDate>
#include <QString>
#include <QTime>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TimeTexts.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class TimeTextsTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // Logging goes on after the base set-up because the tests compare ErrorCount() with exact
        // values, and an expected 0 has to mean that nothing was reported.
        SetErrorLoggingOn(true);
    }
};

// Keeps the padding countable in the expected texts: blanks(6) + " 5.23" is 6 + 5 = 11 characters,
// the width asked for in that row.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// ---------------------------------------------------------------- FormatMilliseconds

struct MsCase {
    int32_t ms;
    // Number of characters asked for. Shorter text is filled with blanks on the left, and longer
    // text loses its leading characters.
    int width;
    // Parts of a second to show: 10 gives one decimal, 100 two and 1000 three.
    int precision;
    QString expected;
};

TEST_F(TimeTextsTest, FormatMillisecondsTableAtEachPrecision)
{
    // Digits beyond the precision are dropped, so 83456 ms gives 1:23.4 at 10 and 1:23.45 at 100.
    // Leading zero fields are left out, but seconds always remain, as in 0.999. The width cut
    // takes no account of fields: 100:00:00.00 at width 11 becomes 00:00:00.00.
    const MsCase cases[] = {
        {5230, 11, 100, blanks(6) + " 5.23"},
        {5230, 12, 1000, blanks(6) + " 5.230"},
        {5230, 10, 10, blanks(6) + " 5.2"},
        {83456, 11, 100, blanks(3) + " 1:23.45"},
        {83456, 12, 1000, blanks(3) + " 1:23.456"},
        {83456, 10, 10, blanks(3) + " 1:23.4"},
        {3723456, 11, 100, " 1:02:03.45"},
        {3723456, 12, 1000, " 1:02:03.456"},
        {3723456, 10, 10, " 1:02:03.4"},
        // Cut, never rounded up to the next minute or hour.
        {3599999, 11, 100, blanks(3) + "59:59.99"},
        {61990, 6, 10, "1:01.9"},
        {999, 12, 1000, blanks(6) + " 0.999"},
        {360000000, 12, 100, "100:00:00.00"},
        {360000000, 13, 1000, "100:00:00.000"},
        // Any other precision reads as hundredths.
        {83456, 11, 7, blanks(3) + " 1:23.45"},
        // Wider: blanks in front; narrower: the last characters stay.
        {5230, 14, 100, blanks(9) + " 5.23"},
        {5230, 4, 100, "5.23"},
        {3723456, 7, 100, "2:03.45"},
        {360000000, 11, 100, "00:00:00.00"},
        {5230, 0, 100, ""},
        // Negative and zero ignore the width.
        {-1, 12, 100, "[-error]"},
        {-1, 3, 1000, "[-error]"},
        {0, 12, 100, ""},
    };
    // Each row runs twice, once with the precision taken from the shared setting and once with it
    // passed as an argument. Both must give the same text.
    for (const auto& c : cases) {
        SetTimePrecision(c.precision);
        EXPECT_EQ(FormatMilliseconds(c.ms, c.width), c.expected) << c.ms << " w" << c.width << " p" << c.precision;
        // The setting keeps even an odd value such as 7 as it was given. The fallback to
        // hundredths happens during formatting, not when the value is stored.
        EXPECT_EQ(TimePrecision(), c.precision);
        // 55 would read as hundredths, so the rows for 10 and 1000 fail if the explicit form looks
        // at the shared setting. The check after the call shows that the setting was not
        // overwritten either.
        SetTimePrecision(55);
        EXPECT_EQ(FormatMillisecondsAt(c.ms, c.width, c.precision), c.expected) << c.ms;
        EXPECT_EQ(TimePrecision(), 55);
    }
    // Covers the whole table: neither the negative values nor the cut texts count as logged
    // errors.
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(TimeTextsTest, PrecisionStartsAtHundredthsAndFixedPrecisionFormattersLeaveItAlone)
{
    EXPECT_EQ(TimePrecision(), 100);
    // Tenths are set so that three decimals in the next result can only come from the formatter's
    // own fixed precision.
    SetTimePrecision(10);
    EXPECT_EQ(FormatMillisecondsThousandths(83456, 9), " 1:23.456");
    EXPECT_EQ(TimePrecision(), 10);

    Race().CurrentSex = 1;
    // The race type picks the decimals here, whatever the shared precision says: type 4 gives
    // hundredths and type 1 gives tenths, both while the setting is 1000.
    CurrentHalf().NonComp.Header.XCRaceType = 4;
    SetTimePrecision(1000);
    EXPECT_EQ(FormatXCTime(83456, 7), "1:23.45");
    CurrentHalf().NonComp.Header.XCRaceType = 1;
    EXPECT_EQ(FormatXCTime(83456, 6), "1:23.4");
    EXPECT_EQ(TimePrecision(), 1000);
}

TEST_F(TimeTextsTest, MicrosecondFormatters)
{
    // Below one millisecond the text comes back without padding, although width 15 was asked for.
    // From 1000 on it is the millisecond text at width - 3 followed by the three remaining digits,
    // which fills the width.
    EXPECT_EQ(FormatMicroseconds(999, 15), "0.000999");
    EXPECT_EQ(FormatMicroseconds(1, 15), "0.000001");
    EXPECT_EQ(FormatMicroseconds(1000, 15), FormatMillisecondsThousandths(1, 12) + "000");
    EXPECT_EQ(FormatMicroseconds(1000, 15), blanks(7) + "0.001000");
    EXPECT_EQ(FormatMicroseconds(83456789, 15), blanks(4) + "1:23.456789");
    // The last microsecond below the millisecond limit, and the limit itself.
    EXPECT_EQ(FormatMicroseconds(2147483646999LL, 16), "596:31:23.646999");
    // This is 2147483647 ms exactly, the largest 32-bit value. The microsecond formatters already
    // refuse it, while ParseTimeText below still accepts that many milliseconds.
    EXPECT_EQ(FormatMicroseconds(2147483647000LL, 16), "");
    EXPECT_EQ(FormatMicroseconds(0, 15), "");
    EXPECT_EQ(FormatMicroseconds(-5, 15), "");

    // The last two microsecond digits are cut: 999 becomes 0.0009, not 0.0010. Width 13 is two
    // less than the 15 used for the full six decimals, so the padding stays at four blanks.
    EXPECT_EQ(FormatTenThousandths(999, 13), "0.0009");
    EXPECT_EQ(FormatTenThousandths(83456789, 13), blanks(4) + "1:23.4567");
    EXPECT_EQ(FormatTenThousandths(2147483647000LL, 13), "");
    EXPECT_EQ(FormatTenThousandths(0, 13), "");
    EXPECT_EQ(TimePrecision(), 100);
}

TEST_F(TimeTextsTest, WholeSecondsAndReportTimes)
{
    // Zero seconds fill the width with blanks, unlike zero in FormatMilliseconds, which gives an
    // empty string.
    EXPECT_EQ(FormatWholeSeconds(0, 5), blanks(5));
    EXPECT_EQ(FormatWholeSeconds(83, 8), "    1:23");
    EXPECT_EQ(FormatWholeSeconds(5, 3), "  5");
    EXPECT_EQ(FormatWholeSeconds(3723, 5), "02:03");
    EXPECT_EQ(FormatWholeSeconds(3723, 10), "   1:02:03");
    EXPECT_EQ(ErrorCount(), 0);
    // Beyond the millisecond range: no text, one log entry, no overflow.
    EXPECT_EQ(FormatWholeSeconds(2147484, 10), "");
    EXPECT_EQ(ErrorCount(), 1);

    // These texts are seven characters wide and grow only when the minutes need it, as in
    // 10'00.00. There is no hours field, so 4000000 ms is 4000 s, shown as 66'40.00. Zero and
    // negative values give seven blanks.
    EXPECT_EQ(FormatMinutesSeconds(0), blanks(7));
    EXPECT_EQ(FormatMinutesSeconds(5239), "   5.23");
    EXPECT_EQ(FormatMinutesSeconds(59999), "  59.99");
    EXPECT_EQ(FormatMinutesSeconds(83456), "1'23.45");
    EXPECT_EQ(FormatMinutesSeconds(599999), "9'59.99");
    EXPECT_EQ(FormatMinutesSeconds(600000), "10'00.00");
    EXPECT_EQ(FormatMinutesSeconds(4000000), "66'40.00");
    EXPECT_EQ(FormatMinutesSeconds(-5), blanks(7));
}

TEST_F(TimeTextsTest, TimeOfDayIsWithinTheDay)
{
    const int32_t a = TimeOfDayMs();
    const int32_t b = CurrentTimeOfDayMs();
    EXPECT_GE(a, 0);
    EXPECT_LT(b, 86400000);
    // The local clock, as Qt reads it (a reading across midnight is let be).
    const int32_t qt = QTime::currentTime().msecsSinceStartOfDay();
    const int32_t ours = TimeOfDayMs();
    // Ours is read after Qt's value. If the day ended in between, ours would be near 0 and Qt's
    // near 86400000, so the last two seconds of the day are left out.
    if (qt < 86400000 - 2000) {
        EXPECT_NEAR(ours, qt, 1000);
    }
}

// The local second is kept for its second only: each new second of the
// clock is converted afresh, so midnight and the change to summer time are
// right from their first millisecond on, and a zone that changes shows from
// the next second.
TEST_F(TimeTextsTest, LocalTimeOfDayIsRightAcrossMidnightAndTheClockChange)
{
    const QByteArray oldZone = qgetenv("TZ");
    // qgetenv returns an empty array both for an unset and for an empty variable. The flag keeps
    // the two apart, since an empty TZ and a missing one can select different zones.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // Central European time by its rule, so no zone file is needed.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    // Makes the C library take up the changed TZ; setting the variable alone need not do so. The
    // same pair of calls follows each later change.
    tzset();
    constexpr int64_t Midnight = 1774738800;     // 2026-03-28 23:00:00 UTC, 00:00 CET
    constexpr int64_t SummerTime = 1774746000;   // 2026-03-29 01:00:00 UTC, 03:00 CEST
    // Nanoseconds in one millisecond, used to write the second argument of the readings.
    constexpr int64_t Ms = 1000000;
    // One object serves all the readings, because the value it keeps from one call to the next is
    // what is being tested.
    LocalTimeOfDay clock;
    struct Reading {
        int64_t seconds;
        int64_t nanoseconds;
        int32_t ms;
    };
    // The two marks are 7200 s apart. The second before the change is 01:59:59, so 7199000 ms. The
    // change itself is 03:00:00, so 10800000 ms: the local time jumps by an hour within one
    // second.
    const Reading readings[] = {
        {Midnight - 1, 0, 86399000},
        {Midnight - 1, 999 * Ms, 86399999},
        {Midnight, 0, 0},
        {Midnight, 500 * Ms, 500},
        {SummerTime - 1, 0, 7199000},
        {SummerTime - 1, 999 * Ms, 7199999},
        {SummerTime, 0, 10800000},
        {SummerTime, 1 * Ms, 10800001},
        {Midnight, 2 * Ms, 2},  // back in time: converted again
    };
    for (const Reading& r : readings)
        EXPECT_EQ(clock.Ms(r.seconds, r.nanoseconds), r.ms) << r.seconds << " " << r.nanoseconds;

    // Within a second the kept value holds; the next second reads the zone.
    EXPECT_EQ(clock.Ms(SummerTime + 10, 0), 10810000);
    qputenv("TZ", "UTC0");
    tzset();
    // The second is the same as in the call before, so the summer time result still holds:
    // 10810000 + 900. One second later UTC applies, and 01:00:11 gives 3611000.
    EXPECT_EQ(clock.Ms(SummerTime + 10, 900 * Ms), 10810900);
    EXPECT_EQ(clock.Ms(SummerTime + 11, 0), 3600000 + 11000);

    // The zone belongs to the whole process, so it is put back for whatever runs next. The checks
    // above are EXPECT ones, which do not leave the function on failure, so this part is still
    // reached.
    if (hadZone)
        qputenv("TZ", oldZone);
    else
        qunsetenv("TZ");
    tzset();
}

// ---------------------------------------------------------------- dates

TEST_F(TimeTextsTest, DateCodeStylesInEnglishAndFrench)
{
    const int32_t d = 20250105;  // a Sunday
    // Entry 0 belongs to style 1. Day 5 and month 1 differ, which tells the orders apart: styles 3
    // and 4 put the day first, style 8 the month.
    const QString english[] = {"January 5, 2025", " 1/ 5/25",          "05-01-25", "05-01-2025",
                               " 1/ 5/2025",      "Sunday  1/ 5/2025", "Sunday",   "01-05-2025"};
    for (int style = 1; style <= 8; ++style)
        EXPECT_EQ(FormatDateCode(d, style), english[style - 1]) << style;
    EXPECT_EQ(FormatDateCode(d, 0), "");
    EXPECT_EQ(FormatDateCode(d, 9), "");
    EXPECT_EQ(FormatDateCode(20251231, 1), "December 31, 2025");

    Defaults().ReportLanguage = 1;
    EXPECT_EQ(FormatDateCode(d, 1), "5 JANVIER 2025");
    EXPECT_EQ(FormatDateCode(20240214, 1), QString::fromUtf8("14 FÉVRIER 2024"));
    EXPECT_EQ(FormatDateCode(20241201, 1), QString::fromUtf8("1 DÉCEMBRE 2024"));
    // Only the long date follows the language.
    EXPECT_EQ(FormatDateCode(d, 7), "Sunday");
    EXPECT_EQ(FormatDateCode(d, 5), " 1/ 5/2025");
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(TimeTextsTest, DateCodeZeroIsNoDate)
{
    EXPECT_EQ(FormatDateCode(0, 7), "");
    // The weekday is empty but its separating blank stays, hence two blanks in front. The
    // four-digit year styles do not pad, so year 0 is a single 0 here and 00 in the two-digit
    // styles.
    EXPECT_EQ(FormatDateCode(0, 6), "  0/ 0/0");
    EXPECT_EQ(FormatDateCode(0, 2), " 0/ 0/00");
    EXPECT_EQ(FormatDateCode(0, 3), "00-00-00");
    EXPECT_EQ(ErrorCount(), 0);
    // No month 0 to name: logged, empty.
    EXPECT_EQ(FormatDateCode(0, 1), "");
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(TimeTextsTest, DateToYYYYMMDD)
{
    EXPECT_EQ(DateToYYYYMMDD(QDate(2025, 1, 5)), 20250105);
    EXPECT_EQ(DateToYYYYMMDD(QDate()), 0);
    // A number counts days from 1899-12-30, and its fraction, the time of day, is dropped. So 0.0
    // is a real date, while an invalid QDate gives 0.
    EXPECT_EQ(DateToYYYYMMDD(45000.75), 20230315);
    EXPECT_EQ(DateToYYYYMMDD(0.0), 18991230);
}

// ---------------------------------------------------------------- parsers

struct ParseCase {
    QString input;
    bool ok;
    // Expected content of the output number after the call. It is 0 on failure, so the -7 put in
    // beforehand must be overwritten there too. 64 bits hold both milliseconds and microseconds.
    int64_t value;
    // Accepted input is rewritten in standard form, and a zero time becomes empty. Refused input
    // comes back trimmed but otherwise unchanged.
    QString text;     // text after the call
    QString warning;  // empty: no box
    // Number of log entries the call must add. In these tables a refusal shows either a box or a
    // log entry, not both.
    int logged;
};

// Starts with the quote that closes the input, because the tables build the message as opening
// text, input and this tail.
const QString FormatHelp = QStringLiteral("'\rMust be either hh:mm:ss.ttt or hhmmssttt or a subset");
const QString MicroFormatHelp = QStringLiteral("'\rMust be hh:mm:ss.xxxxxx or a subset including punctuation");

TEST_F(TimeTextsTest, ParseTimeTextTable)
{
    // Digits without punctuation are split from the right: three for milliseconds, then two each
    // for seconds and minutes, the rest hours. So 1234567 is 12:34.567, or 754567 ms, and 12 is
    // only 12 ms. Fields may exceed 59: 1:75 is 60 + 75 = 135 s.
    const ParseCase cases[] = {
        {"1:2:3:4", false, 0, "1:2:3:4", "Invalid format for time '1:2:3:4" + FormatHelp, 0},
        {" 12a ", false, 0, "12a", "Invalid characters in Time\r'12a'", 0},
        {"1 2", false, 0, "1 2", "Invalid characters in Time\r'1 2'", 0},
        {"", true, 0, "", "", 0},
        {"   ", true, 0, "", "", 0},
        {".5", true, 500, "0.500", "", 0},
        {"1234567", true, 754567, "12:34.567", "", 0},
        {"83000", true, 83000, "1:23.000", "", 0},
        {"12", true, 12, "0.012", "", 0},
        {"1020304", true, 620304, "10:20.304", "", 0},
        {"102030405", true, 37230405, "10:20:30.405", "", 0},
        {" 1:23.4 ", true, 83400, "1:23.400", "", 0},
        {"1:23.45678", true, 83456, "1:23.456", "", 0},
        {"1:02:03.45", true, 3723450, "1:02:03.450", "", 0},
        {"1:75", true, 135000, "2:15.000", "", 0},
        {"::", true, 0, "", "", 0},
        {"100:00:00", true, 360000000, "100:00:00.000", "", 0},
        {"596:31:23.647", true, 2147483647, "596:31:23.647", "", 0},
        // Beyond 32 bits: logged, no box, false.
        {"596:31:23.648", false, 0, "596:31:23.648", "", 1},
        // An hours part of 18 digits would overflow Int64 when multiplied.
        {"999999999999999999:00:00", false, 0, "999999999999999999:00:00", "", 1},
        {"9999999999999999990000000", false, 0, "9999999999999999990000000", "", 1},
    };
    for (const auto& c : cases) {
        prompt.shown.clear();
        ResetErrorLog();
        SetErrorLoggingOn(true);
        QString text = c.input;
        int32_t ms = -7;
        EXPECT_EQ(ParseTimeText(text, ms), c.ok) << c.input.toStdString();
        EXPECT_EQ(ms, c.value) << c.input.toStdString();
        EXPECT_EQ(text, c.text) << c.input.toStdString();
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(prompt.shown.empty()) << c.input.toStdString();
        } else {
            // ASSERT leaves the test when no box was shown, so that shown[0] is not read from an
            // empty list.
            ASSERT_EQ(prompt.shown.size(), 1u) << c.input.toStdString();
            EXPECT_EQ(prompt.shown[0].kind, "warning");
            EXPECT_EQ(prompt.shown[0].text, c.warning);
        }
        EXPECT_EQ(ErrorCount(), c.logged) << c.input.toStdString();
    }

    // The quiet form reads the same, shows nothing and logs nothing: what the
    // box or the log would have said comes back to the caller.
    for (const auto& c : cases) {
        prompt.shown.clear();
        ResetErrorLog();
        SetErrorLoggingOn(true);
        QString text = c.input;
        // Old text in the error string shows that a successful call clears it instead of leaving
        // it alone.
        QString error = QStringLiteral("left over");
        int32_t ms = -7;
        EXPECT_EQ(ParseTimeTextQuietly(text, ms, error), c.ok) << c.input.toStdString();
        EXPECT_EQ(ms, c.value) << c.input.toStdString();
        EXPECT_EQ(text, c.text) << c.input.toStdString();
        if (c.ok) {
            EXPECT_TRUE(error.isEmpty()) << c.input.toStdString();
        } else if (!c.warning.isEmpty()) {
            EXPECT_EQ(error, c.warning);
        } else {
            // The table holds no wording for logged errors, so only the presence of a message is
            // checked.
            EXPECT_FALSE(error.isEmpty()) << c.input.toStdString();
        }
        EXPECT_TRUE(prompt.shown.empty()) << c.input.toStdString();
        EXPECT_EQ(ErrorCount(), 0) << c.input.toStdString();
    }
}

TEST_F(TimeTextsTest, ParseMicroTimeTextTable)
{
    // Plain digits here end in hundredths, not milliseconds: 12345 is 1:23.45, or 83450000
    // microseconds. One or two digits without punctuation are refused, and so is empty text, which
    // ParseTimeText accepts as zero.
    const ParseCase cases[] = {
        {"123", true, 1230000, "1.230000", "", 0},
        {"12345", true, 83450000, "1:23.450000", "", 0},
        {"1234567", true, 5025670000LL, "1:23:45.670000", "", 0},
        {"", false, 0, "", "Invalid format for time '" + MicroFormatHelp, 0},
        {"12", false, 0, "12", "Invalid format for time '12" + MicroFormatHelp, 0},
        {"7", false, 0, "7", "Invalid format for time '7" + MicroFormatHelp, 0},
        {"1:2:3:4", false, 0, "1:2:3:4", "Invalid format for time '1:2:3:4" + MicroFormatHelp, 0},
        {"12a", false, 0, "12a", "Invalid characters in Time\r'12a'", 0},
        {"12.5", true, 12500000, "12.500000", "", 0},
        {"5.5", true, 5500000, "5.500000", "", 0},
        {" 10:15:30.123456 ", true, 36930123456LL, "10:15:30.123456", "", 0},
        {"10:15:30.1234567", true, 36930123456LL, "10:15:30.123456", "", 0},
        {"1:30", true, 90000000, "1:30.000000", "", 0},
        {"0:00", true, 0, "", "", 0},
        {"100:00:00", true, 360000000000LL, "100:00:00.000000", "", 0},
        // Hours that overflow Int64 when multiplied: logged, false.
        {"9999999999:00:00", false, 0, "9999999999:00:00", "", 1},
    };
    for (const auto& c : cases) {
        prompt.shown.clear();
        ResetErrorLog();
        SetErrorLoggingOn(true);
        QString text = c.input;
        int64_t t = -7;
        EXPECT_EQ(ParseMicroTimeText(text, t), c.ok) << c.input.toStdString();
        EXPECT_EQ(t, c.value) << c.input.toStdString();
        EXPECT_EQ(text, c.text) << c.input.toStdString();
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(prompt.shown.empty()) << c.input.toStdString();
        } else {
            ASSERT_EQ(prompt.shown.size(), 1u) << c.input.toStdString();
            EXPECT_EQ(prompt.shown[0].kind, "warning");
            EXPECT_EQ(prompt.shown[0].text, c.warning);
        }
        EXPECT_EQ(ErrorCount(), c.logged) << c.input.toStdString();
    }
}

// The time-of-day reader: the same forms, but a time beyond the day is
// refused with the format warning; the quiet form shows nothing.
TEST_F(TimeTextsTest, ParseTimeOfDayTextRefusesTimesBeyondTheDay)
{
    struct Case {
        QString input;
        bool ok;
        int64_t value;
        QString warning;
    };
    // Minutes and seconds must stay below 60 here, even without an hours part, so 75:00 is
    // refused. 1:30 is still minutes and seconds, 90 s. Leading zeros are accepted in 007, but the
    // 22-digit hours field is refused even though its value is 23.
    const Case cases[] = {
        {"152341.7729", true, 55421772900LL, ""},
        {"15234177", true, 55421770000LL, ""},
        {"8:12:9.77", true, 29529770000LL, ""},
        {"23:59:59.999999", true, 86399999999LL, ""},
        {"1:30", true, 90000000, ""},
        {"24:00:00", false, 0, "Invalid format for time '24:00:00" + MicroFormatHelp},
        {"25:00:00", false, 0, "Invalid format for time '25:00:00" + MicroFormatHelp},
        {"10:75:00", false, 0, "Invalid format for time '10:75:00" + MicroFormatHelp},
        {"10:15:60", false, 0, "Invalid format for time '10:15:60" + MicroFormatHelp},
        {"75:00", false, 0, "Invalid format for time '75:00" + MicroFormatHelp},
        {"007:05:09", true, 25509000000LL, ""},
        {"99999999999999999999:30:00", false, 0,
         "Invalid format for time '99999999999999999999:30:00" + MicroFormatHelp},
        {"0000000000000000000025:00:00", false, 0,
         "Invalid format for time '0000000000000000000025:00:00" + MicroFormatHelp},
        {"0000000000000000000023:00:00", false, 0,
         "Invalid format for time '0000000000000000000023:00:00" + MicroFormatHelp},
        {"1", false, 0, "Invalid format for time '1" + MicroFormatHelp},
        {"1a", false, 0, "Invalid characters in Time\r'1a'"},
    };
    for (const auto& c : cases) {
        // Adds the input to every failure message in this round, so the single checks need not
        // print it.
        SCOPED_TRACE(c.input.toStdString());
        prompt.shown.clear();
        QString text = c.input;
        int64_t t = -7;
        EXPECT_EQ(ParseTimeOfDayText(text, t), c.ok);
        EXPECT_EQ(t, c.value);
        if (c.ok) {
            EXPECT_TRUE(prompt.shown.empty());
        } else {
            ASSERT_EQ(prompt.shown.size(), 1u);
            EXPECT_EQ(prompt.shown[0].text, c.warning);
        }

        prompt.shown.clear();
        QString quiet = c.input;
        QString error;
        EXPECT_EQ(ParseTimeOfDayTextQuietly(quiet, t, error), c.ok);
        EXPECT_EQ(t, c.value);
        // One column serves both outcomes: the quiet form must return exactly the text the box
        // would show, and an empty string on success.
        EXPECT_EQ(error, c.warning);
        EXPECT_TRUE(prompt.shown.empty());
    }
}

}  // namespace
