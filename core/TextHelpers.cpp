/*
 * Reads numbers from text, lays them out in fixed-width columns, tidies names and comma-separated
 * lines, and copies files. Values with decimals travel as whole numbers scaled by a power of ten:
 * ScaledDecimal reads "8.5" as 850 hundredths and FixedToStr prints 850 as "8.50". The functions
 * lean on one another, with TrimText, StrToInt64Safe, Spaces and PadLeft used by many of the
 * others. Failures are logged under a site number, and the caller gets a fallback such as 0, an
 * empty text or false. Sex names, points and automatic capitals also depend on the race or the
 * settings in use.
 */
#include "core/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSysInfo>

#include <sys/stat.h>
#include <cmath>
#include <limits>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"

namespace {

QString Unit() { return QStringLiteral("DORODaz"); }

// These tests cover ASCII alone, so an accented letter is neither upper nor lower case here and
// the capitalizing functions leave it as it is.
bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsLowerAscii(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); }
bool IsUpperAscii(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
// Upper and lower case of an ASCII letter lie 32 codes apart: "a" is 97, "A" is 65.
QChar ToUpperAscii(QChar c) { return IsLowerAscii(c) ? QChar(c.unicode() - 32) : c; }
QChar ToLowerAscii(QChar c) { return IsUpperAscii(c) ? QChar(c.unicode() + 32) : c; }

// True for an empty text as well; IsAllDigits passes that on, and StrToInt64Safe relies on it to
// read an empty text as 0.
bool DigitsOnly(QStringView text)
{
    for (QChar c : text)
        if (!IsAsciiDigit(c))
            return false;
    return true;
}

bool FitsInt32(int64_t v)
{
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// A decimal text scaled by 10^decimals (hundredths, thousandths,
// ten-thousandths). Every leading "-" negates the value of the rest; the
// decimals after the point are cut, never rounded, and anything that is not
// a number counts as 0. A value outside the 32-bit range is logged with the
// text and gives 0.
int32_t ScaledDecimal(const QString& typed, int decimals, int site)
{
    // Blanks around the number do not count: "8.5 " is 8.50, not 8.05.
    const QString text = typed.trimmed();
    try {
        qsizetype minus = 0;
        // The signs are counted first and applied at the end, so the digits are handled as a
        // magnitude: "--5" has two and comes out positive.
        while (minus < text.size() && text[minus] == QLatin1Char('-'))
            ++minus;
        const QString rest = text.mid(minus);

        int64_t scale = 1;
        for (int i = 0; i < decimals; ++i)
            scale *= 10;

        int64_t value = 0;
        if (!rest.isEmpty()) {
            const qsizetype p = rest.indexOf(QLatin1Char('.'));
            if (p < 0) {
                // Without a point the number is only scaled: "12" with two decimals gives 1200.
                if (__builtin_mul_overflow(StrToInt64Safe(rest), scale, &value))
                    throw EIntOverflow("Arithmetic overflow");
            } else {
                // Missing decimals count as zeros: "1.5" reads as "1.50".
                const QString padded = rest + QString(decimals, QLatin1Char('0'));
                // The padding guarantees enough characters after the point. For "8.567" with two
                // decimals the padded text is "8.56700", the fraction is 56, the whole part 800
                // and the value 856. For ".5" the part before the point is empty and counts as 0,
                // giving 50.
                const int64_t fraction = StrToInt64Safe(padded.mid(p + 1, decimals));
                int64_t whole = 0;
                if (__builtin_mul_overflow(StrToInt64Safe(rest.left(p)), scale, &whole) ||
                    __builtin_add_overflow(whole, fraction, &value))
                    throw EIntOverflow("Arithmetic overflow");
            }
        }
        // The arithmetic runs in 64 bits, so a value too large for the result is noticed here and
        // not silently cut by the cast below.
        if (!FitsInt32(value))
            throw ERangeError("Range check error");
        for (qsizetype i = 0; i < minus; ++i) {
            value = -value;
            if (!FitsInt32(value))
                throw EIntOverflow("Arithmetic overflow");
        }
        return static_cast<int32_t>(value);
    } catch (const std::exception& e) {
        // The site number comes from the caller, so the log shows which of the three scalings
        // failed.
        LogError(Unit(), site, ExceptionClassName(e) + QStringLiteral(" s=") + text, &e);
    } catch (...) {
        LogError(Unit(), site, QStringLiteral("Exception s=") + text, nullptr);
    }
    return 0;
}

// The exception of a failed file step, as the copy's log lines show it.
QString Describe(const std::exception& e)
{
    return ExceptionClassName(e) + QStringLiteral(" - ") + ExceptionMessage(e);
}

// Same file reached under two names (a symbolic or a hard link, or the same
// path written differently).
bool SameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    // A file that does not exist has an empty canonical path, so two missing files must not count
    // as equal here.
    if (!ca.isEmpty() && ca == cb)
        return true;
    struct stat sa {};
    struct stat sb {};
    // Hard links have different canonical paths but share device and inode number. A target that
    // does not exist yet fails this call and is therefore a different file.
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

// ============================================================== number parsing

bool IsAllDigits(const QString& text)
{
    try {
        // Blanks at the ends are ignored, an empty or blank text gives true, and a sign or a point
        // gives false.
        return DigitsOnly(TrimText(text));
    }
    LOG_CATCH("DORODaz", 1001)
    return false;
}

// Reads an optional "-" and ASCII digits after trimming. Other texts give 0 without a log entry,
// among them a leading "+", letters, and unsigned numbers of more than 18 characters. Only a
// negative number below the 64-bit range is logged, so a caller cannot tell a real 0 from an
// unreadable text.
int64_t StrToInt64Safe(const QString& text)
{
    try {
        const QString t = TrimText(text);
        if (t.size() <= 18 && DigitsOnly(t)) {
            // At most 18 digits always fit.
            int64_t value = 0;
            for (QChar c : t)
                value = value * 10 + (c.unicode() - '0');
            return value;
        }
        if (t.size() >= 2 && t[0] == QLatin1Char('-') && DigitsOnly(QStringView(t).mid(1))) {
            // Built downward so that the lowest 64-bit value itself is read.
            int64_t value = 0;
            // "-12" goes 0, -1, -12: each digit is subtracted, because the negative range reaches
            // one further than the positive one.
            for (QChar c : QStringView(t).mid(1)) {
                if (__builtin_mul_overflow(value, int64_t{10}, &value) ||
                    __builtin_sub_overflow(value, int64_t{c.unicode() - '0'}, &value))
                    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(t));
            }
            return value;
        }
        return 0;
    }
    LOG_CATCH("DORODaz", 1002)
    return 0;
}

// The three readers differ only in scale and log number: "12.345" gives 1234 here, 12345 in
// thousandths and 123450 in ten-thousandths.
int32_t StrToHundredths(const QString& text) { return ScaledDecimal(text, 2, 1003); }

int32_t StrToThousandths(const QString& text) { return ScaledDecimal(text, 3, 1004); }

int32_t StrToTenThousandths(const QString& text) { return ScaledDecimal(text, 4, 1005); }

// Positive halves go up, negative halves go to the even neighbour, and everything else goes to the
// nearest whole number. 2.5 gives 3, -2.5 gives -2 and -3.5 gives -4.
int64_t RoundHalfUp(double value)
{
    try {
        // 2^63: the doubles at or beyond it (and NaN) do not convert.
        constexpr double limit = 9223372036854775808.0;
        // The test is written as a negated "in range" because every comparison with NaN is false,
        // so NaN ends up in the throw too.
        if (!(value < limit && value >= -limit))
            throw EConvertError("Invalid floating point operation");
        const double whole = std::trunc(value);
        const double fraction = value - whole;
        // Comparing with 0.5 exactly is sound: cutting a double to its whole part and subtracting
        // that part lose no bits.
        if (fraction == 0.5)
            return static_cast<int64_t>(whole) + 1;
        if (fraction == -0.5) {
            // A negative half goes to the even neighbour.
            const auto w = static_cast<int64_t>(whole);
            // For -3.5 the whole part is -3 and its remainder is -1, not 1, hence the comparison
            // with 0. One less gives -4.
            return (w % 2 == 0) ? w : w - 1;
        }
        // std::round sends halves away from zero, but the halves have already returned above.
        return static_cast<int64_t>(std::round(value));
    }
    LOG_CATCH("DORODaz", 1006)
    return 0;
}

// ============================================================== padding and widths

QString Spaces(int count)
{
    try {
        // A count of 0 or less gives an empty text, so callers may pass a computed width without
        // checking its sign.
        return count > 0 ? QString(count, QLatin1Char(' ')) : QString();
    }
    LOG_CATCH("DORODaz", 1007)
    return QString();
}

QString RepeatChar(QChar c, int count)
{
    try {
        return count > 0 ? QString(count, c) : QString();
    }
    LOG_CATCH("DORODaz", 1008)
    return QString();
}

// The result has exactly width characters: a longer text loses its end, a shorter one gets blanks,
// and a width of 0 or less gives an empty text.
QString PadRight(const QString& text, int width)
{
    try {
        if (width <= 0)
            return QString();
        if (text.size() >= width)
            return text.left(width);
        return text + Spaces(width - static_cast<int>(text.size()));
    }
    LOG_CATCH("DORODaz", 1009)
    return QString();
}

// Blanks go in front, but a text that is too long still keeps its beginning and loses its end, as
// in PadRight.
QString PadLeft(const QString& text, int width)
{
    try {
        if (width <= 0)
            return QString();
        if (text.size() >= width)
            return text.left(width);
        return Spaces(width - static_cast<int>(text.size())) + text;
    }
    LOG_CATCH("DORODaz", 1010)
    return QString();
}

QString CenterText(const QString& text, int width)
{
    try {
        if (width <= 0)
            return QString();
        if (text.size() > width)
            return text.left(width);
        if (text.size() == width)
            return text;
        const int free = width - static_cast<int>(text.size());
        // Halving rounds down, so an odd blank is left over and goes to the right: "abc" in width
        // 8 gets 2 blanks before and 3 after.
        QString result = Spaces(free / 2) + text + Spaces(free / 2);
        if (free % 2 != 0)
            result += QLatin1Char(' ');
        return result;
    }
    LOG_CATCH("DORODaz", 1011)
    return QString();
}

// Width 0 means the bare number without padding, and a negative width gives an empty text. A
// number that does not fit keeps its leading digits, so 12345 in width 3 shows "123"; FixedToStr
// shows asterisks in that case.
QString IntRight(int64_t value, int width)
{
    try {
        const QString text = QString::number(value);
        if (width == 0)
            return text;
        if (width >= text.size())
            return PadLeft(text, width);
        return width > 0 ? text.left(width) : QString();
    }
    LOG_CATCH("DORODaz", 1012)
    return QString();
}

QString IntRightOrBlank(int64_t value, int width)
{
    try {
        // With width 0 a zero becomes an empty text, whereas IntRight would give "0".
        return value == 0 ? Spaces(width) : IntRight(value, width);
    }
    LOG_CATCH("DORODaz", 1013)
    return QString();
}

// 7 in width 3 gives "007". A number longer than the width keeps its first characters, and width 0
// gives an empty text, unlike in IntRight.
QString ZeroPadInt(int64_t value, int width)
{
    try {
        QString text = QString::number(value);
        if (width <= 0)
            return QString();
        if (text.size() > width)
            text.truncate(width);
        return text.rightJustified(width, QLatin1Char('0'));
    }
    LOG_CATCH("DORODaz", 1014)
    return QString();
}

int32_t PowerOfTen(int n)
{
    try {
        // 10^9 is the largest power of ten that a 32-bit integer holds. Any other exponent is
        // logged and gives 0, so a caller that divides by the result must check the exponent
        // first.
        if (n < 0 || n > 9)
            throw ERangeError("Range check error");
        int32_t result = 1;
        for (int i = 0; i < n; ++i)
            result *= 10;
        return result;
    }
    LOG_CATCH("DORODaz", 1015)
    return 0;
}

// Prints a scaled whole number with its point put back: -1234 with two decimals in width 8 has
// magnitude 1234, which splits into 12 and 34 and gives "-12.34" after two blanks. Width 0 leaves
// out the padding.
QString FixedToStr(int64_t value, int width, int decimals)
{
    try {
        // Checked before PowerOfTen is asked, since its fallback of 0 would become a division by
        // zero below.
        if (decimals < 0 || decimals > 9)
            throw ERangeError("Range check error");
        // Unsigned magnitude: the lowest 64-bit value has no positive twin.
        const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        const auto scale = static_cast<uint64_t>(PowerOfTen(decimals));
        QString text = QString::number(magnitude / scale);
        // The remainder needs its leading zeros: 1205 with two decimals leaves 5, which must read
        // "05" to give "12.05".
        if (decimals > 0)
            text += QLatin1Char('.') + QString::number(magnitude % scale).rightJustified(decimals, QLatin1Char('0'));
        // The sign is added at the end because the whole part can be 0: -5 hundredths would
        // otherwise print as "0.05".
        if (value < 0)
            text.prepend(QLatin1Char('-'));
        if (width == 0)
            return text;
        if (text.size() <= width)
            return PadLeft(text, width);
        // A cut number would look like a valid one, so a field that is too narrow is filled with
        // asterisks.
        return RepeatChar(QLatin1Char('*'), width);
    }
    LOG_CATCH("DORODaz", 1016)
    return QString();
}

QString FixedToStrOrBlank(int64_t value, int width, int decimals)
{
    try {
        // Blanks keep the column's width, so the fields after it stay aligned.
        return value == 0 ? Spaces(width) : FixedToStr(value, width, decimals);
    }
    LOG_CATCH("DORODaz", 1017)
    return QString();
}

QString PointsToStr(int64_t points, int width, int decimals)
{
    try {
        // The value 99999 stands for "nothing to print" except in a Canadian race, where it is
        // printed like other points. The comparison is with the scaled number, so with two
        // decimals it is 999.99 that disappears.
        if (points == 99999 && !IsCanadianRace())
            return Spaces(width);
        return FixedToStr(points, width, decimals);
    }
    LOG_CATCH("DORODaz", 1018)
    return QString();
}

// ============================================================== cleaning and small texts

QString TrimText(const QString& text)
{
    try {
        qsizetype first = 0;
        qsizetype last = text.size() - 1;
        // Codes up to 32 cover the blank, tabs, line ends and other control characters; a no-break
        // space (160) stays. For a text of blanks only, first passes last and the length below
        // becomes 0.
        while (first <= last && text[first].unicode() <= 32)
            ++first;
        while (last >= first && text[last].unicode() <= 32)
            --last;
        return text.mid(first, last - first + 1);
    }
    LOG_CATCH("DORODaz", 1019)
    return QString();
}

QString RemoveSpaces(const QString& text)
{
    try {
        QString result = text;
        // Removes blanks inside the text too, but only the plain one (code 32); tabs stay.
        result.remove(QLatin1Char(' '));
        return result;
    }
    LOG_CATCH("DORODaz", 1020)
    return QString();
}

QString RemoveTabs(const QString& text)
{
    try {
        QString result = text;
        // Tabs are taken out, not turned into blanks, so words divided only by a tab run together.
        result.remove(QLatin1Char('\t'));
        return result;
    }
    LOG_CATCH("DORODaz", 1021)
    return QString();
}

// Cuts everything from a "<" to the next ">": "<b>Ann</b>" gives "Ann". A ">" without a "<" before
// it stays in the text.
QString StripTags(const QString& text)
{
    try {
        QString result = text;
        qsizetype open = result.indexOf(QLatin1Char('<'));
        while (open >= 0) {
            const qsizetype close = result.indexOf(QLatin1Char('>'), open + 1);
            if (close < 0) {
                // An unclosed tag runs to the end of the text.
                result.truncate(open);
                break;
            }
            result.remove(open, close - open + 1);
            // Every pass removes at least the "<" it found, so the loop ends.
            open = result.indexOf(QLatin1Char('<'));
        }
        return result;
    }
    LOG_CATCH("DORODaz", 1022)
    return QString();
}

// "Lap 12" gives "12" and a text without digits gives an empty one. A text that already starts
// with a digit comes back whole, whatever its length.
QString SkipToFirstDigit(const QString& text)
{
    try {
        if (text.isEmpty() || IsAsciiDigit(text[0]))
            return text;
        // After the first character is dropped the text is kept to 999
        // characters; the later drops only shorten it further.
        const QString rest = text.mid(1, 999);
        for (qsizetype i = 0; i < rest.size(); ++i)
            if (IsAsciiDigit(rest[i]))
                return rest.mid(i);
        return QString();
    }
    LOG_CATCH("DORODaz", 1023)
    return QString();
}

QString SpreadLetters(const QString& text)
{
    try {
        QString result;
        result.reserve(text.size() * 2);
        for (qsizetype i = 0; i < text.size(); ++i) {
            // The blank goes before each character but the first, so "MEN" gives "M E N" with none
            // at the end.
            if (i > 0)
                result += QLatin1Char(' ');
            result += text[i];
        }
        return result;
    }
    LOG_CATCH("DORODaz", 1024)
    return QString();
}

// Raises the first letter and each letter after a blank or hyphen, and leaves the others alone:
// "anna-lena mcKay" gives "Anna-Lena McKay".
QString CapitalizeWords(const QString& text)
{
    try {
        QString result = text;
        for (qsizetype i = 0; i < result.size(); ++i)
            if (i == 0 || result[i - 1] == QLatin1Char(' ') || result[i - 1] == QLatin1Char('-'))
                result[i] = ToUpperAscii(result[i]);
        return result;
    }
    LOG_CATCH("DORODaz", 1025)
    return QString();
}

// Unlike CapitalizeWords this also lowers the rest of the word, and it stops at the first blank:
// "ANNA MARIA" gives "Anna MARIA". A text that starts with a blank is unchanged, as its first word
// is empty.
QString CapitalizeFirstWord(const QString& text)
{
    try {
        QString result = text;
        qsizetype end = result.indexOf(QLatin1Char(' '));
        if (end < 0)
            end = result.size();
        for (qsizetype i = 0; i < end; ++i)
            result[i] = (i == 0) ? ToUpperAscii(result[i]) : ToLowerAscii(result[i]);
        return result;
    }
    LOG_CATCH("DORODaz", 1026)
    return QString();
}

QString AutoCapitalizeText(const QString& text)
{
    try {
        // With the option off the text passes through untouched, so callers need not test the
        // option themselves.
        if (!Defaults().Options.AutoCapitalize)
            return text;
        QString result = text;
        for (QChar& c : result)
            c = ToUpperAscii(c);
        return result;
    }
    LOG_CATCH("DORODaz", 1027)
    return QString();
}

QString BoolToTF(bool value) { return value ? QStringLiteral("T") : QStringLiteral("F"); }

QString BoolToYN(bool value) { return value ? QStringLiteral("Y") : QStringLiteral("N"); }

// Gives an empty text when the header of that sex is marked Masters, so callers that join it into
// a title must cope with a missing word.
QString SexName(int sex)
{
    try {
        // A sex outside 1..2 fails the checked index and is logged.
        if (Race().Sexes[sex].NonComp.Header.Masters)
            return QString();
        return sex == 2 ? QStringLiteral("Women") : QStringLiteral("Men");
    }
    LOG_CATCH("DORODaz", 1028)
    return QString();
}

// Follows the same rules as SexName; a change to one belongs in the other.
QString SexNameUpper(int sex)
{
    try {
        if (Race().Sexes[sex].NonComp.Header.Masters)
            return QString();
        return sex == 2 ? QStringLiteral("WOMEN") : QStringLiteral("MEN");
    }
    LOG_CATCH("DORODaz", 1029)
    return QString();
}

QString PluralS(const QString& word, int count)
{
    try {
        // Every count but 1 takes the "s", 0 included.
        return count == 1 ? word : word + QLatin1Char('s');
    }
    LOG_CATCH("DORODaz", 1030)
    return QString();
}

// The result is built from the number, not from the typed text, so "007" gives "7th", and a text
// that is not a number reads as 0 and gives "0th". Negative numbers get no ending.
QString OrdinalText(const QString& numberText)
{
    try {
        const int64_t wide = StrToInt64Safe(TrimText(numberText));
        if (!FitsInt32(wide))
            throw ERangeError("Range check error");
        const auto n = static_cast<int32_t>(wide);
        const QString digits = QString::number(n);
        if (n < 0)
            return digits;
        // 11, 12 and 13 take "th" in every hundred, so they are tested before the last digit: 111
        // gives "111th" but 121 gives "121st".
        const int lastTwo = n % 100;
        if (lastTwo >= 11 && lastTwo <= 13)
            return digits + QStringLiteral("th");
        switch (n % 10) {
        case 1: return digits + QStringLiteral("st");
        case 2: return digits + QStringLiteral("nd");
        case 3: return digits + QStringLiteral("rd");
        default: return digits + QStringLiteral("th");
        }
    }
    LOG_CATCH("DORODaz", 1031)
    return QString();
}

QString GetComputerNameText()
{
    try {
        return QSysInfo::machineHostName();
    }
    LOG_CATCH("DORODaz", 1032)
    return QString();
}

// ============================================================== name parts

QString TextBeforeParen(const QString& text)
{
    try {
        const qsizetype p = text.indexOf(QLatin1Char('('));
        // Without a parenthesis the text comes back as it is, untrimmed. A failure also returns
        // the original text, so a name is not lost.
        if (p < 0)
            return text;
        return TrimText(text.left(p));
    }
    LOG_CATCH("DORODaz", 1033)
    return text;
}

QString TextInParens(const QString& text)
{
    try {
        const qsizetype p = text.indexOf(QLatin1Char('('));
        if (p < 0)
            return QString();
        const QString after = text.mid(p + 1);
        const qsizetype close = after.indexOf(QLatin1Char(')'));
        // Without a closing parenthesis the first three characters are taken, the length of a
        // country code: "(NORW" gives "NOR".
        if (close < 0)
            return TrimText(after.left(3));
        return TrimText(after.left(close));
    }
    LOG_CATCH("DORODaz", 1034)
    return QString();
}

QString TextBeforeComma(const QString& text)
{
    try {
        const qsizetype p = text.indexOf(QLatin1Char(','));
        // No comma means an empty result, where TextBeforeParen would return the whole text.
        if (p < 0)
            return QString();
        return TrimText(text.left(p));
    }
    LOG_CATCH("DORODaz", 1035)
    return QString();
}

// Takes what lies between the first comma and a following parenthesis: "SMITH, Ann (USA)" gives
// "Ann".
QString TextAfterComma(const QString& text)
{
    try {
        const qsizetype p = text.indexOf(QLatin1Char(','));
        if (p < 0)
            return QString();
        const QString after = TrimText(text.mid(p + 1, 999));
        const qsizetype paren = after.indexOf(QLatin1Char('('));
        if (paren < 0)
            return after;
        return TrimText(after.left(paren));
    }
    LOG_CATCH("DORODaz", 1036)
    return QString();
}

QString AppendCountryCode(const QString& text, const QString& nation)
{
    try {
        // The field is 'LAST, First (NAT)' in 26 characters.
        constexpr int fieldWidth = 26;
        // A text that already fills the field is returned unchanged, even when it has no country
        // code.
        if (text.isEmpty() || text.size() >= fieldWidth)
            return text;
        QString result = text;
        if (!result.contains(QLatin1Char('('))) {
            // 21 characters leave room for a three-letter code and its two parentheses, 26 in all.
            // If the text already has a parenthesis, nation is ignored.
            result.truncate(21);
            result += QLatin1Char('(') + nation + QLatin1Char(')');
        }
        const qsizetype p = result.indexOf(QLatin1Char('('));
        if (p < 0)
            return result;
        const QString before = result.left(p);
        const QString parens = result.mid(p);
        // The parentheses are pushed to the right edge: "SMITH, Ann" with "USA" has 10 characters
        // before them and 5 from there on, so 11 blanks go between.
        return before + Spaces(fieldWidth - static_cast<int>(before.size() + parens.size())) + parens;
    }
    LOG_CATCH("DORODaz", 1037)
    return QString();
}

CommaFieldsType SplitCommaFields(const QString& line)
{
    // Declared outside the try so that fields read before a failure are still returned.
    CommaFieldsType fields;
    try {
        QString rest = line;
        // Fields are numbered from 1 and stop at 20; text after the twentieth is dropped. "a,,b"
        // gives three fields with an empty second one, but "a,b," gives only two, because nothing
        // is left after the last comma.
        while (!rest.isEmpty() && fields.Count < 20) {
            ++fields.Count;
            const qsizetype p = rest.indexOf(QLatin1Char(','));
            if (p < 0) {
                fields.Field[fields.Count] = TrimText(rest);
                rest.clear();
            } else {
                fields.Field[fields.Count] = TrimText(rest.left(p));
                rest = TrimText(rest.mid(p + 1, 999));
            }
        }
    }
    LOG_CATCH("DORODaz", 1038)
    return fields;
}

// ============================================================== files

bool CopyFileLogged(const QString& source, const QString& target, CopiedFileAccess access)
{
    // Both names are kept outside the try so that the last handlers can still log them.
    QString src = TrimText(source);
    QString tgt = TrimText(target);
    try {
        if (src.isEmpty()) {
            LogError(Unit(), 1039, QStringLiteral("Source filename is empty"));
            return false;
        }
        if (tgt.isEmpty()) {
            LogError(Unit(), 1040, QStringLiteral("Target filename is empty"));
            return false;
        }
        src = QFileInfo(src).absoluteFilePath();
        tgt = QFileInfo(tgt).absoluteFilePath();
        if (!QFileInfo::exists(src)) {
            LogError(Unit(), 1041, QStringLiteral("Source file does not exist: ") + src);
            return false;
        }

        QFile in(src);
        try {
            // The failure is thrown and caught on the spot so that a refused open and an exception
            // from the call share one log line.
            if (!in.open(QIODevice::ReadOnly))
                throw EReadError(in.errorString());
        } catch (const std::exception& e) {
            LogError(Unit(), 1042, QStringLiteral("Cannot open source file: ") + Describe(e), &e);
            return false;
        }
        // The size is kept to check the finished copy against it. An empty source counts as a
        // failure, so an existing target is not replaced by an empty file.
        const qint64 size = in.size();
        if (size == 0) {
            LogError(Unit(), 1043, QStringLiteral("Source file is empty: ") + src);
            return false;
        }
        // Writing the copy would empty the one file both names reach.
        if (SameFile(src, tgt)) {
            LogError(Unit(), 1044, QStringLiteral("Source and target are the same file: ") + src);
            return false;
        }

        try {
            const QString folder = QFileInfo(tgt).absolutePath();
            // mkpath makes the missing parent folders as well and succeeds when the folder already
            // exists.
            if (!QDir().mkpath(folder))
                throw EWriteError(QStringLiteral("Unable to create directory ") + folder);
        } catch (const std::exception& e) {
            LogError(Unit(), 1045, QStringLiteral("Cannot create target directory: ") + Describe(e), &e);
            return false;
        }

        // The copy goes to a temporary file beside the target and replaces
        // it only when complete, so a failed copy leaves the old target.
        QSaveFile out(tgt);
        try {
            if (!out.open(QIODevice::WriteOnly))
                throw EWriteError(out.errorString());
            // Set on the temporary file before a byte is written.
            if (access == CopiedFileAccess::OwnerOnly &&
                !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
                out.cancelWriting();
                throw EWriteError(out.errorString());
            }
        } catch (const std::exception& e) {
            LogError(Unit(), 1046, QStringLiteral("Cannot create target file: ") + Describe(e), &e);
            return false;
        }

        qint64 copied = 0;
        try {
            constexpr qint64 blockSize = 1048576;
            QByteArray block(blockSize, Qt::Uninitialized);
            for (;;) {
                // read gives 0 at the end of the file and a negative number on an error, so the
                // two must be told apart.
                const qint64 got = in.read(block.data(), blockSize);
                if (got < 0)
                    throw EReadError(in.errorString());
                if (got == 0)
                    break;
                // A write that takes fewer bytes than asked, as on a full disk, is a failure too.
                if (out.write(block.constData(), got) != got)
                    throw EWriteError(out.errorString());
                copied += got;
            }
        } catch (const std::exception& e) {
            out.cancelWriting();
            LogError(Unit(), 1047, QStringLiteral("File copy failed: ") + Describe(e), &e);
            return false;
        }
        // Catches a source that grew or shrank while it was being read.
        if (copied != size) {
            out.cancelWriting();
            LogError(Unit(), 1048,
                     QStringLiteral("Incomplete file copy: Source: ") + src + QStringLiteral(" Target: ") + tgt +
                         QStringLiteral(" Expected Size: ") + QString::number(size));
            return false;
        }
        try {
            // Only the commit puts the temporary file in the target's place, so success may not be
            // reported before it returns true.
            if (!out.commit())
                throw EWriteError(out.errorString());
        } catch (const std::exception& e) {
            LogError(Unit(), 1049, QStringLiteral("File copy failed: ") + Describe(e), &e);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        LogError(Unit(), 1050,
                 QStringLiteral("Unexpected Error - ") + ExceptionClassName(e) + QStringLiteral(": ") +
                     ExceptionMessage(e) + QStringLiteral(" Source: ") + src + QStringLiteral(" Target: ") + tgt,
                 &e);
    } catch (...) {
        LogError(Unit(), 1050,
                 QStringLiteral("Unexpected Error - Exception:  Source: ") + src + QStringLiteral(" Target: ") + tgt);
    }
    return false;
}

// Puts one blank in place of each control character, line or paragraph separator and character
// listed in alsoBlank, so the text fits on one line. The length stays the same: a carriage return
// with a line feed becomes two blanks.
QString LineSafeText(const QString& text, const QString& alsoBlank)
{
    QString out = text;
    for (QChar& c : out) {
        // The range 0x80 to 0x9F holds a second set of control characters, among them a line end
        // (0x85); the two Unicode separators lie outside both ranges and are named one by one.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0) ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator || alsoBlank.contains(c))
            c = QLatin1Char(' ');
    }
    return out;
}
