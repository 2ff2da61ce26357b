/*
 * Turns typed amounts into whole hundredths and back into text with two decimals.
 * AmountPaidExitText tidies a text, handing those with a point to AmountHundredths and scaling
 * whole units itself. Both check the range before narrowing to 32 bits.
 */
#include "competitors/logic/AmountPaid.h"

#include <limits>

#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/TextHelpers.h"

namespace {
bool FitsInt32(int64_t v)
{
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}
}  // namespace

bool AmountHundredths(const QString& text, int32_t& value)
{
    qsizetype minus = 0;
    while (minus < text.size() && text[minus] == QLatin1Char('-'))
        ++minus;
    const QString rest = text.mid(minus);
    const qsizetype p = rest.indexOf(QLatin1Char('.'));
    const QString whole = p < 0 ? rest : rest.left(p);
    // Up to ten digits are read exactly; more never fit.
    if (IsAllDigits(whole) && TrimText(whole).size() > 10)
        return false;
    int64_t v = StrToInt64Safe(whole) * 100;
    // The added zeros make a single decimal count as tenths: "12.5" is cut from "12.500" as 50,
    // giving 1250. Digits past the second are dropped.
    if (p >= 0)
        v += StrToInt64Safe((rest + QStringLiteral("00")).mid(p + 1, 2));
    // The sign waits until the fraction is added, so "-0.05" gives -5 although its whole part is
    // 0. An even count of minus signs cancels out.
    if (minus % 2 == 1)
        v = -v;
    if (!FitsInt32(v))
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

QString AmountPaidExitText(const QString& text, const QString& unit, int site)
{
    try {
        const QString t = TrimText(text);
        if (t.isEmpty())
            return text;
        if (t.startsWith(QLatin1Char('C'), Qt::CaseInsensitive))
            return QStringLiteral("Comp");
        int32_t hundredths = 0;
        if (!t.contains(QLatin1Char('.'))) {
            // A whole number of units; the checked form also reads "*" and
            // other text as 0.
            const int64_t whole =
                IsAllDigits(t) && t.size() > 10 ? std::numeric_limits<int64_t>::max() : StrToInt64Safe(t);
            // Tested before multiplying: 21474836 units give 2147483600 and pass, 21474837 are
            // refused.
            if (whole > std::numeric_limits<int32_t>::max() / 100 || whole < std::numeric_limits<int32_t>::min() / 100)
                throw EIntOverflow("Arithmetic overflow");
            hundredths = static_cast<int32_t>(whole * 100);
        } else if (!AmountHundredths(t, hundredths)) {
            throw EIntOverflow("Arithmetic overflow");
        }
        return FixedToStr(hundredths, 0, 2);
    }
    LOG_CATCH(unit, site)
    return text;
}
