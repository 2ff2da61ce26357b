#include "core/TimeTexts.h"

#include <QTime>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "core/CheckedMath.h"
#include "core/Defaults.h"
#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/FixedArray.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"

namespace {
const QString Unit = QStringLiteral("DORODaz");

int timePrecision = 100;

int normalPrecision(int precision) { return precision == 1000 || precision == 10 ? precision : 100; }

// Right-aligned in width; a longer text keeps its last width characters.
QString fitRight(const QString& text, int width)
{
    if (width <= 0)
        return QString();
    if (text.size() < width)
        return Spaces(width - static_cast<int>(text.size())) + text;
    if (text.size() > width)
        return text.right(width);
    return text;
}

// The time text of ms > 0 before any width is applied: a whole part of 8
// characters (9 from 100 hours) and the fraction, cut to the precision.
QString timeText(int32_t ms, int precision)
{
    // Written into one buffer: result texts are drawn for every row of the
    // timing screens after each impulse, so no piece gets a string of its own.
    const int32_t h = ms / 3600000;
    const int32_t m = (ms % 3600000) / 60000;
    const int32_t s = (ms % 60000) / 1000;
    const int32_t f = ms % 1000;
    char16_t text[24];
    int n = 0;
    const auto digit = [&](int32_t v) { text[n++] = static_cast<char16_t>(u'0' + v % 10); };
    const auto blankOrDigit = [&](int32_t v) { text[n++] = v == 0 ? u' ' : static_cast<char16_t>(u'0' + v % 10); };
    if (h > 0) {
        if (h >= 100) {
            digit(h / 100);
            digit(h / 10);
        } else {
            blankOrDigit(h / 10);
        }
        digit(h);
        text[n++] = u':';
        digit(m / 10);
        digit(m);
        text[n++] = u':';
        digit(s / 10);
        digit(s);
    } else if (m > 0) {
        for (int i = 0; i < 3; ++i)
            text[n++] = u' ';
        blankOrDigit(m / 10);
        digit(m);
        text[n++] = u':';
        digit(s / 10);
        digit(s);
    } else {
        for (int i = 0; i < 6; ++i)
            text[n++] = u' ';
        blankOrDigit(s / 10);
        digit(s);
    }
    text[n++] = u'.';
    switch (normalPrecision(precision)) {
    case 1000:
        digit(f / 100);
        digit(f / 10);
        digit(f);
        break;
    case 10: digit(f / 100); break;
    default:
        digit(f / 100);
        digit(f / 10);
        break;
    }
    return QString(reinterpret_cast<const QChar*>(text), n);
}

bool onlyTimeCharacters(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u':' || u == u'.'))
            return false;
    }
    return true;
}

QString invalidCharactersText(const QString& text)
{
    return QStringLiteral("Invalid characters in Time\r'") + text + QLatin1Char('\'');
}

// A fraction typed after the point, cut to `digits` characters and filled to
// that many decimals (so '5' of thousandths is 500).
int64_t fractionValue(const QString& afterPoint, int digits)
{
    const QString cut = afterPoint.left(digits);
    int64_t value = StrToInt64Safe(cut);
    for (qsizetype n = cut.size(); n > 0 && n < digits; ++n)
        value = CheckedMul(value, 10);
    return value;
}

// The value of a time written with one colon (m:ss.f) or two (h:mm:ss.f),
// in units of which a second holds 10^digits; the fraction counts `digits`
// places. Every product and sum is checked.
int64_t colonTimeValue(QString rest, qsizetype colons, int digits)
{
    int64_t second = 1;
    for (int n = 0; n < digits; ++n)
        second *= 10;
    int64_t total = 0;
    if (colons == 2) {
        const qsizetype c = rest.indexOf(QLatin1Char(':'));
        total = CheckedAdd(total, CheckedMul(StrToInt64Safe(rest.left(c)), 3600 * second));
        rest.remove(0, c + 1);
    }
    const qsizetype c = rest.indexOf(QLatin1Char(':'));
    total = CheckedAdd(total, CheckedMul(StrToInt64Safe(rest.left(c)), 60 * second));
    rest.remove(0, c + 1);
    const qsizetype point = rest.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        total = CheckedAdd(total, fractionValue(rest.mid(point + 1), digits));
        rest.truncate(point);
    }
    return CheckedAdd(total, CheckedMul(StrToInt64Safe(rest), second));
}

// Inserts a colon before 1-based position pos (at the start when pos < 1);
// the part after the colon is taken up to 99 characters.
QString insertColonBefore(const QString& text, qsizetype pos)
{
    if (pos < 1)
        return QLatin1Char(':') + text.left(99);
    return text.left(pos - 1) + QLatin1Char(':') + text.mid(pos - 1, 99);
}

const FixedArray<QString, 12>& englishMonths()
{
    static const FixedArray<QString, 12> names = [] {
        FixedArray<QString, 12> a;
        const char* n[] = {"January", "February", "March",     "April",   "May",      "June",
                           "July",    "August",   "September", "October", "November", "December"};
        for (int i = 1; i <= 12; ++i)
            a[i] = QString::fromLatin1(n[i - 1]);
        return a;
    }();
    return names;
}

const FixedArray<QString, 12>& frenchMonths()
{
    static const FixedArray<QString, 12> names = [] {
        FixedArray<QString, 12> a;
        const char16_t* n[] = {u"JANVIER", u"FÉVRIER", u"MARS",      u"AVRIL",   u"MAI",      u"JUIN",
                               u"JUILLET", u"AOUT",    u"SEPTEMBRE", u"OCTOBRE", u"NOVEMBRE", u"DÉCEMBRE"};
        for (int i = 1; i <= 12; ++i)
            a[i] = QString::fromUtf16(n[i - 1]);
        return a;
    }();
    return names;
}

// English weekday name of a date; empty when it is not a valid date.
QString weekdayName(int year, int month, int day)
{
    static const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const QDate date(year, month, day);
    if (!date.isValid())
        return QString();
    return QString::fromLatin1(names[date.dayOfWeek() % 7]);
}
}  // namespace

// ---------------------------------------------------------------- time precision

int TimePrecision() { return timePrecision; }

void SetTimePrecision(int precision) { timePrecision = precision; }

void ResetTimePrecision() { timePrecision = 100; }

// ---------------------------------------------------------------- formatters

QString FormatMillisecondsAt(int32_t ms, int width, int precision)
{
    try {
        if (ms < 0)
            return QStringLiteral("[-error]");
        if (ms == 0)
            return QString();
        return fitRight(timeText(ms, precision), width);
    }
    LOG_CATCH(Unit, 2001)
    return QString();
}

QString FormatMillisecondsRightIn(int32_t ms, int width, int precision)
{
    try {
        if (ms <= 0)
            return FormatMillisecondsAt(ms, width, precision);
        const QString text = timeText(ms, precision);
        qsizetype lead = 0;
        while (lead < text.size() && text.at(lead) == QLatin1Char(' '))
            ++lead;
        const qsizetype length = text.size() - lead;
        if (length >= width)
            return text.mid(lead);
        QString out(width - length, QLatin1Char(' '));
        out.append(QStringView(text).mid(lead));
        return out;
    }
    LOG_CATCH(Unit, 2011)
    return QString();
}

QString FormatMilliseconds(int32_t ms, int width)
{
    try {
        return FormatMillisecondsAt(ms, width, TimePrecision());
    }
    LOG_CATCH(Unit, 2002)
    return QString();
}

QString FormatMillisecondsThousandths(int32_t ms, int width)
{
    try {
        return FormatMillisecondsAt(ms, width, 1000);
    }
    LOG_CATCH(Unit, 2003)
    return QString();
}

QString FormatXCTime(int32_t ms, int width)
{
    try {
        const int precision = CurrentHalf().NonComp.Header.XCRaceType == 4 ? 100 : 10;
        return FormatMillisecondsAt(ms, width, precision);
    }
    LOG_CATCH(Unit, 2004)
    return QString();
}

QString FormatMicroseconds(int64_t micro, int width)
{
    try {
        if (micro <= 0 || micro >= 2147483647000LL)
            return QString();
        if (micro < 1000)
            return QStringLiteral("0.000") + ZeroPadInt(micro, 3);
        return FormatMillisecondsAt(static_cast<int32_t>(micro / 1000), std::max(width, 3) - 3, 1000) +
               ZeroPadInt(micro % 1000, 3);
    }
    LOG_CATCH(Unit, 2005)
    return QString();
}

QString FormatTenThousandths(int64_t micro, int width)
{
    try {
        if (micro <= 0 || micro >= 2147483647000LL)
            return QString();
        const QString digit = ZeroPadInt((micro % 1000) / 100, 1);
        if (micro < 1000)
            return QStringLiteral("0.000") + digit;
        return FormatMillisecondsAt(static_cast<int32_t>(micro / 1000), std::max(width, 1) - 1, 1000) + digit;
    }
    LOG_CATCH(Unit, 2006)
    return QString();
}

QString FormatWholeSeconds(int32_t seconds, int width)
{
    try {
        if (seconds == 0)
            return Spaces(width);
        // Seconds beyond the millisecond range have no time text.
        const int64_t ms = CheckedMul(seconds, 1000);
        if (ms > std::numeric_limits<int32_t>::max() || ms < std::numeric_limits<int32_t>::min())
            throw EIntOverflow("Integer overflow");
        QString text = ms < 0 ? QStringLiteral("[-error]") : timeText(static_cast<int32_t>(ms), 100);
        const qsizetype point = text.lastIndexOf(QLatin1Char('.'));
        if (point >= 0)
            text.truncate(point);
        return fitRight(text, width);
    }
    LOG_CATCH(Unit, 2007)
    return QString();
}

QString FormatMinutesSeconds(int32_t ms)
{
    try {
        // No time (and a negative one, which has no sensible report text).
        if (ms <= 0)
            return Spaces(7);
        const QString hundredths = ZeroPadInt((ms % 1000) / 10, 2);
        if (ms < 60000)
            return Spaces(2) + IntRight(ms / 1000, 2) + QLatin1Char('.') + hundredths;
        // One digit of minutes below ten minutes; all of them from ten on.
        return IntRight(ms / 60000, 0) + QLatin1Char('\'') + ZeroPadInt((ms / 1000) % 60, 2) + QLatin1Char('.') +
               hundredths;
    }
    LOG_CATCH(Unit, 2008)
    return QString();
}

// ---------------------------------------------------------------- clock

int32_t LocalTimeOfDay::Ms(int64_t seconds, int64_t nanoseconds)
{
    if (seconds != second_ || !known_) {
        const time_t t = static_cast<time_t>(seconds);
        tm local{};
        if (localtime_r(&t, &local) == nullptr)
            return 0;
        second_ = seconds;
        known_ = true;
        secondOfDay_ = local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59);
    }
    return secondOfDay_ * 1000 + static_cast<int32_t>(nanoseconds / 1000000);
}

int32_t TimeOfDayMs()
{
    try {
        // The local clock through the C library, which reads the time zone
        // once: the timing screens ask on every tick, and asking Qt for the
        // local time reads the zone file again each time. The local second
        // is worked out once per second of the clock: a timer line queued
        // asks for the time, and converting it each time costs a third of
        // the line.
        static const bool zoneRead = (tzset(), true);
        (void)zoneRead;
        thread_local LocalTimeOfDay local;
        timespec now{};
        if (clock_gettime(CLOCK_REALTIME, &now) != 0)
            return 0;
        return local.Ms(now.tv_sec, now.tv_nsec);
    }
    LOG_CATCH(Unit, 2009)
    return 0;
}

int32_t CurrentTimeOfDayMs()
{
    try {
        return TimeOfDayMs();
    }
    LOG_CATCH(Unit, 2010)
    return 0;
}

// ---------------------------------------------------------------- dates

int32_t DateToYYYYMMDD(const QDate& date)
{
    try {
        if (!date.isValid())
            return 0;
        return date.year() * 10000 + date.month() * 100 + date.day();
    }
    LOG_CATCH(Unit, 2013)
    return 0;
}

int32_t DateToYYYYMMDD(double delphiDate)
{
    try {
        return DateToYYYYMMDD(DelphiToDate(delphiDate));
    }
    LOG_CATCH(Unit, 2014)
    return 0;
}

QString FormatDateCode(int32_t yyyymmdd, int style)
{
    QString text;
    try {
        const int day = yyyymmdd % 100;
        const int month = (yyyymmdd % 10000) / 100;
        const int year = yyyymmdd / 10000;
        const int yy = year % 100;
        const QString fullYear = IntRight(year, 0);
        const QString style5 = IntRight(month, 2) + QLatin1Char('/') + IntRight(day, 2) + QLatin1Char('/') + fullYear;
        switch (style) {
        case 1:
            if (Defaults().ReportLanguage == 1)
                text = IntRight(day, 0) + QLatin1Char(' ') + frenchMonths()[month] + QLatin1Char(' ') + fullYear;
            else
                text = englishMonths()[month] + QLatin1Char(' ') + IntRight(day, 0) + QStringLiteral(", ") + fullYear;
            break;
        case 2:
            text = IntRight(month, 2) + QLatin1Char('/') + IntRight(day, 2) + QLatin1Char('/') + ZeroPadInt(yy, 2);
            break;
        case 3:
            text = ZeroPadInt(day, 2) + QLatin1Char('-') + ZeroPadInt(month, 2) + QLatin1Char('-') + ZeroPadInt(yy, 2);
            break;
        case 4:
            text = ZeroPadInt(day, 2) + QLatin1Char('-') + ZeroPadInt(month, 2) + QLatin1Char('-') + fullYear;
            break;
        case 5: text = style5; break;
        case 6: text = weekdayName(year, month, day) + QLatin1Char(' ') + style5; break;
        case 7: text = weekdayName(year, month, day); break;
        case 8:
            text = ZeroPadInt(month, 2) + QLatin1Char('-') + ZeroPadInt(day, 2) + QLatin1Char('-') + fullYear;
            break;
        default: break;
        }
        return text;
    }
    LOG_CATCH(Unit, 2015)
    return text;
}

// ---------------------------------------------------------------- parsers

namespace {
// The parse itself: false with the warning's text in error for a bad text;
// a time beyond the Integer range raises ERangeError.
bool parseTimeText(QString& text, int32_t& ms, QString& error)
{
    ms = 0;
    text = TrimText(text);
    if (!onlyTimeCharacters(text)) {
        error = invalidCharactersText(text);
        return false;
    }
    QString rest = text;
    qsizetype colons = rest.count(QLatin1Char(':'));
    if (colons == 0 && rest.contains(QLatin1Char('.'))) {
        rest.prepend(QStringLiteral("0:"));
        colons = 1;
    }
    if (colons >= 3) {
        error = QStringLiteral("Invalid format for time '") + text +
                QStringLiteral("'\rMust be either hh:mm:ss.ttt or hhmmssttt or a subset");
        return false;
    }

    // Every product and sum is checked: an hours part of 18 digits would
    // overflow Int64 long before the 32-bit test below.
    int64_t total = 0;
    if (colons > 0) {
        total = colonTimeValue(rest, colons, 3);
    } else {
        // Digits read from the right: thousandths, seconds, minutes, hours.
        QString digits = rest;
        const QString thousandths = digits.right(std::min<qsizetype>(3, digits.size()));
        digits.chop(3);
        const QString seconds = digits.right(std::min<qsizetype>(2, digits.size()));
        digits.chop(2);
        const QString minutes = digits.right(std::min<qsizetype>(2, digits.size()));
        digits.chop(2);
        total = CheckedMul(StrToInt64Safe(digits), 3600000);
        total = CheckedAdd(total, CheckedMul(StrToInt64Safe(minutes), 60000));
        total = CheckedAdd(total, CheckedMul(StrToInt64Safe(seconds), 1000));
        total = CheckedAdd(total, StrToInt64Safe(thousandths));
    }
    if (total > std::numeric_limits<int32_t>::max() || total < std::numeric_limits<int32_t>::min())
        throw ERangeError("Range check error");

    // Width 13 holds the longest time text (hundreds of hours) uncut.
    text = total < 1 ? QString() : TrimText(FormatMillisecondsThousandths(static_cast<int32_t>(total), 13));
    ms = static_cast<int32_t>(total);
    return true;
}
}  // namespace

bool ParseTimeText(QString& text, int32_t& ms)
{
    ms = 0;
    try {
        QString error;
        if (parseTimeText(text, ms, error))
            return true;
        Prompt().Warning(error);
        return false;
    }
    LOG_CATCH(Unit, 2016)
    ms = 0;
    return false;
}

bool ParseTimeTextQuietly(QString& text, int32_t& ms, QString& error)
{
    error.clear();
    try {
        if (parseTimeText(text, ms, error))
            return true;
    } catch (const std::exception& e) {
        error = ExceptionClassName(e) + QStringLiteral(": ") + ExceptionMessage(e);
    }
    ms = 0;
    return false;
}

namespace {
const QString MicroFormatHelp = QStringLiteral("'\rMust be hh:mm:ss.xxxxxx or a subset including punctuation");

// One whole part of a time of day below the limit; leading zeros aside it
// has at most two digits, and it is short enough to read as a number.
bool partBelow(const QString& part, int limit)
{
    qsizetype first = 0;
    while (first < part.size() && part[first] == QLatin1Char('0'))
        ++first;
    return part.size() <= 18 && part.size() - first <= 2 && StrToInt64Safe(part) < limit;
}

// The parts of a time of day: hours below 24, minutes and seconds below 60.
bool withinDay(const QString& rest, qsizetype colons)
{
    const QStringList parts = rest.split(QLatin1Char(':'));
    if (parts.size() != colons + 1)
        return false;
    if (!partBelow(parts.last().section(QLatin1Char('.'), 0, 0), 60))
        return false;
    if (!partBelow(parts[parts.size() - 2], 60))
        return false;
    return colons < 2 || partBelow(parts[0], 24);
}

// The microsecond parser; error holds the warning of a refused text.
bool parseMicroTimeText(QString& text, int64_t& micro, QString& error, bool timeOfDay)
{
    micro = 0;
    text = TrimText(text);
    if (!onlyTimeCharacters(text)) {
        error = invalidCharactersText(text);
        return false;
    }
    // Bare digits count hours, minutes, seconds and hundredths from the
    // right: supply the point and the colons.
    QString rest = text;
    if (!rest.contains(QLatin1Char(':'))) {
        if (!rest.contains(QLatin1Char('.')) && rest.size() > 2)
            rest.insert(rest.size() - 2, QLatin1Char('.'));
        const qsizetype point = rest.indexOf(QLatin1Char('.')) + 1;
        if (point > 0)
            rest = insertColonBefore(rest, point - 2);
        const qsizetype colon = rest.indexOf(QLatin1Char(':')) + 1;
        if (colon > 0)
            rest = insertColonBefore(rest, colon - 2);
    }
    const qsizetype colons = rest.count(QLatin1Char(':'));
    if (colons < 1 || colons > 2 || (timeOfDay && !withinDay(rest, colons))) {
        error = QStringLiteral("Invalid format for time '") + text + MicroFormatHelp;
        return false;
    }

    const int64_t total = colonTimeValue(rest, colons, 6);

    // Width 16 holds the longest microsecond text (hundreds of hours) uncut.
    text = total <= 0 ? QString() : TrimText(FormatMicroseconds(total, 16));
    micro = total;
    return true;
}
}  // namespace

bool ParseMicroTimeText(QString& text, int64_t& micro)
{
    micro = 0;
    try {
        QString error;
        if (parseMicroTimeText(text, micro, error, false))
            return true;
        Prompt().Warning(error);
        return false;
    }
    LOG_CATCH(Unit, 2017)
    micro = 0;
    return false;
}

bool ParseTimeOfDayText(QString& text, int64_t& micro)
{
    micro = 0;
    try {
        QString error;
        if (parseMicroTimeText(text, micro, error, true))
            return true;
        Prompt().Warning(error);
        return false;
    }
    LOG_CATCH(Unit, 2018)
    micro = 0;
    return false;
}

bool ParseTimeOfDayTextQuietly(QString& text, int64_t& micro, QString& error)
{
    error.clear();
    try {
        if (parseMicroTimeText(text, micro, error, true))
            return true;
    } catch (const std::exception& e) {
        error = ExceptionClassName(e) + QStringLiteral(": ") + ExceptionMessage(e);
    }
    micro = 0;
    return false;
}

QString FormatHourMinutes(double dayFraction)
{
    try {
        // Whole milliseconds first, as a date-time text is made.
        const int64_t ms = std::llround(dayFraction * 86400000.0);
        const int64_t minutes = ms / 60000;
        const int64_t hours = (minutes / 60) % 24;
        return QString::number(hours) + QLatin1Char(':') + ZeroPadInt(minutes % 60, 2);
    }
    LOG_CATCH(Unit, 2016)
    return QString();
}
