#pragma once
// Time texts and time parsing: the formatters that every result, report,
// scoreboard and export uses, the two parsers of typed times, the date texts
// of reports and two searches for the best time among competitors.
//
// Times are cut, never rounded, to the precision asked for, and a missing
// leading part of a time is written as blanks so that columns of times line
// up on the decimal point. Elapsed times are Integer milliseconds; times of
// day in microseconds are Int64.
//
// No routine here raises: a failure is logged (unit "DORODaz") and the text
// built so far, an empty text, 0 or false is returned.

#include <QDate>
#include <QString>
#include <cstdint>

// ---------------------------------------------------------------- time precision
// The program-wide precision of run times and of FormatMilliseconds:
// 1000 thousandths, 100 hundredths, 10 tenths; any other value reads as 100.
// 100 at start-up.
int TimePrecision();
void SetTimePrecision(int precision);
// Back to the start-up value (100).
void ResetTimePrecision();
// Puts TimePrecision back as it was when the guard was made, also when an
// error leaves its scope (the result texts set it while they format).
class TimePrecisionScope {
public:
    TimePrecisionScope() : previous_(TimePrecision()) {}
    ~TimePrecisionScope() { SetTimePrecision(previous_); }
    TimePrecisionScope(const TimePrecisionScope&) = delete;
    TimePrecisionScope& operator=(const TimePrecisionScope&) = delete;

private:
    int previous_;
};

// ---------------------------------------------------------------- formatters
// The formatters taking a precision never touch the global; those named
// without one read it (FormatMilliseconds) or use their own fixed precision,
// so TimePrecision is the same after every call as before it.

// h:mm:ss.f, m:ss.f or ss.f with blanks for the missing leading parts (the
// whole part is 8 characters below 100 hours), the fraction cut to the
// precision; right-aligned in width, or its last width characters when
// longer. "[-error]" for a negative time, an empty text for 0.
QString FormatMillisecondsAt(int32_t ms, int width, int precision);
// A time above 0 without its leading blanks, right-aligned in width and never
// cut (a longer text is returned whole); 0 and below as FormatMillisecondsAt.
QString FormatMillisecondsRightIn(int32_t ms, int width, int precision);
QString FormatMilliseconds(int32_t ms, int width);
QString FormatMillisecondsThousandths(int32_t ms, int width);
// Hundredths in a cross-country sprint (XCRaceType 4 of the current half),
// tenths otherwise.
QString FormatXCTime(int32_t ms, int width);
// Microseconds with six decimals; empty for 0 or less and from
// 2,147,483,647,000 up (beyond the millisecond range).
QString FormatMicroseconds(int64_t micro, int width);
// Microseconds with four decimals, same range.
QString FormatTenThousandths(int64_t micro, int width);
// The whole part of the time text of so many seconds; width blanks for 0.
QString FormatWholeSeconds(int32_t seconds, int width);
// The 7-character report time: "  ss.hh" below a minute, "m'ss.hh" from one
// minute up (all minute digits from ten minutes on); seven blanks for 0.
QString FormatMinutesSeconds(int32_t ms);

// ---------------------------------------------------------------- clock
// The current local time of day in milliseconds; 0 when the clock cannot be read.
int32_t TimeOfDayMs();
// The local time of day in ms of a reading of the system clock (seconds
// since 1970 and the nanoseconds into that second). The local second of the
// day is worked out once per second and kept: asked again within the same
// second, only the milliseconds are added. Every new second is worked out
// afresh, so a midnight or a change of the clocks is right from its first
// millisecond. 0 when the second cannot be converted.
class LocalTimeOfDay {
public:
    int32_t Ms(int64_t seconds, int64_t nanoseconds);

private:
    int64_t second_ = 0;
    bool known_ = false;
    int32_t secondOfDay_ = 0;
};
int32_t CurrentTimeOfDayMs();

// ---------------------------------------------------------------- dates
// year × 10000 + month × 100 + day; 0 for an invalid date.
int32_t DateToYYYYMMDD(const QDate& date);
// The same for a Delphi date-time (days since 30 Dec 1899).
int32_t DateToYYYYMMDD(double delphiDate);
// The date text of a yyyymmdd code in style 1..8 (other styles: empty).
// Style 1 is French when the defaults' report language is 1.
QString FormatDateCode(int32_t yyyymmdd, int style);

// ---------------------------------------------------------------- parsers
// A time typed as hh:mm:ss.ttt, hhmmssttt or a subset. The text is trimmed
// and, on success, rewritten in normal form (empty for 0). A bad text shows a
// warning and gives false; ms is 0 whenever the result is false.
bool ParseTimeText(QString& text, int32_t& ms);
// The same parse for callers that must not show a box (a device poll): a bad
// text gives false with what the warning would have said in error (a time
// beyond the Integer range: the exception's class and text); nothing is
// shown or logged.
bool ParseTimeTextQuietly(QString& text, int32_t& ms, QString& error);
// A time of day to the microsecond, hh:mm:ss.xxxxxx or a subset; digits
// without punctuation count hours, minutes, seconds and hundredths from the
// right. Same conventions as ParseTimeText.
bool ParseMicroTimeText(QString& text, int64_t& micro);
// A time of day typed by the operator or read from the timing log: the
// parse above, but hours of 24 or more and minutes or seconds of 60 or more
// are refused with the format warning. Every reader of a time of day (the
// time-of-day editor, the time entry window, the impulse fix) uses it.
bool ParseTimeOfDayText(QString& text, int64_t& micro);
// The same without a box: a refused text gives false and the warning's text
// in error.
bool ParseTimeOfDayTextQuietly(QString& text, int64_t& micro, QString& error);

// A time of day kept as a fraction of a day (a start time of the run data) as
// "h:nn": hours without a leading zero, minutes cut, not rounded.
QString FormatHourMinutes(double dayFraction);
