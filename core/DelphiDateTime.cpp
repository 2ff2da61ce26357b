/*
 * Converts between Qt dates and times and day-count doubles, turning invalid, non-finite or
 * out-of-range input into a null date or 0 instead of failing.
 */
#include "core/DelphiDateTime.h"

#include <QDateTime>
#include <cmath>

namespace {
const QDate DelphiEpoch(1899, 12, 30);
// Day numbers of 1 Jan 0001 and 31 Dec 9999, the range of a Delphi date.
constexpr double MinDelphiDay = -693593.0;
constexpr double MaxDelphiDay = 2958465.0;

bool inRange(double value)
{
    // Only the whole part is compared, so 2958465.75, late on the last day, still passes.
    return std::isfinite(value) && std::trunc(value) >= MinDelphiDay && std::trunc(value) <= MaxDelphiDay;
}
}  // namespace

QDate DelphiToDate(double value)
{
    if (!inRange(value))
        return QDate();
    return DelphiEpoch.addDays(static_cast<qint64>(std::trunc(value)));
}

double DateToDelphi(const QDate& date)
{
    if (!date.isValid())
        return 0;
    return static_cast<double>(DelphiEpoch.daysTo(date));
}

double TimeToDelphi(const QTime& time)
{
    if (!time.isValid())
        return 0;
    return time.msecsSinceStartOfDay() / 86400000.0;
}

double NowDelphi()
{
    // One clock reading supplies both parts, so midnight cannot fall between them and put the
    // result a day off.
    const QDateTime now = QDateTime::currentDateTime();
    return DateToDelphi(now.date()) + TimeToDelphi(now.time());
}

int64_t DelphiTimeToSeconds(double value)
{
    if (!std::isfinite(value))
        return 0;
    // For -1.25 the fraction is 0.25, giving 21600 seconds. A fraction within half a second of a
    // full day rounds up to 86400.
    const double fraction = std::fabs(value - std::trunc(value));
    // nearbyint in the default rounding mode rounds halves to even.
    return static_cast<int64_t>(std::nearbyint(fraction * 86400.0));
}

int64_t DelphiDateToDays(double value)
{
    if (!inRange(value))
        return 0;
    return static_cast<int64_t>(std::trunc(value));
}

QString FormatHHNNSS(const QTime& time) { return time.toString(QStringLiteral("hh:mm:ss")); }
