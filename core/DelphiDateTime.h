#pragma once
// The Delphi date-time of the race file and the defaults: a double counting
// days since 30 December 1899, the fraction being the time of day. As in
// Delphi, a negative value's day is its whole part cut toward zero and its
// time of day the absolute fraction.

#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>

// The day of a date-time; an invalid QDate when the value is not finite or
// lies outside the years 1..9999.
QDate DelphiToDate(double value);
// A date as a date-time at midnight; 0 for an invalid date.
double DateToDelphi(const QDate& date);
// The time of day as a fraction of a day; 0 for an invalid time.
double TimeToDelphi(const QTime& time);
// The local date and time now.
double NowDelphi();

// The time of day of a date-time in whole seconds: the fraction × 86400,
// rounded to the nearest second with halves to even. 0 when not finite.
int64_t DelphiTimeToSeconds(double value);
// The day number of a date-time, cut toward zero; 0 when not finite or out
// of range.
int64_t DelphiDateToDays(double value);

// "hh:nn:ss" with leading zeros.
QString FormatHHNNSS(const QTime& time);
