/*
 * Turns the text typed for a minimum time into milliseconds, adding up in 64 bits so that an
 * oversized entry is recognised before it is narrowed to 32, and writing ms only after the last
 * check has passed.
 */
#include "timing/screens/logic/MinimumTimeText.h"

#include <limits>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/TextHelpers.h"

bool ReadWholeNumber(const QString& text, int64_t& value)
{
    const QString t = TrimText(text);
    // Eighteen digits fit a signed 64-bit value, whose maximum has nineteen, so the conversion
    // cannot overflow.
    if (t.isEmpty() || t.size() > 18 || !IsAllDigits(t))
        return false;
    value = StrToInt64Safe(t);
    return true;
}

bool ReadMinimumTimeText(const QString& text, int32_t& ms, const QString& unit, int site)
{
    constexpr int64_t Largest = std::numeric_limits<int32_t>::max();
    const QString t = TrimText(text);
    int64_t total = 0;
    int64_t minutes = 0, seconds = 0;
    bool readable = false;
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        // Both sides of the first colon must be whole numbers, so ":30" and "1:2:3" are
        // unreadable. Seconds above 59 are added as they stand: "1:75" gives 60000 + 75000 =
        // 135000.
        readable = ReadWholeNumber(t.left(colon), minutes) && ReadWholeNumber(t.mid(colon + 1, 99), seconds);
        // Minutes or seconds beyond the 32-bit range are refused before any sum.
        total = minutes <= Largest && seconds <= Largest ? minutes * 60000 + seconds * 1000
                                                         : std::numeric_limits<int64_t>::max();
    } else if (ReadWholeNumber(t, seconds)) {
        readable = true;
        total = seconds <= Largest ? seconds * 1000 : std::numeric_limits<int64_t>::max();
    }
    if (!readable) {
        Prompt().Warning(QStringLiteral("'") + t +
                         QStringLiteral("' is not a minimum time.\r\rGive seconds (sss), minutes and seconds "
                                        "(m:ss), or 0 for none. The minimum time is unchanged."));
        return false;
    }
    // 35791:23 gives 2147483000 and passes; 35791:24 gives 2147484000 and is refused, as is the
    // 64-bit maximum set for oversized parts.
    if (total > Largest) {
        LogError(unit, site, QStringLiteral("Minimum time out of range: ") + t);
        return false;
    }
    ms = static_cast<int32_t>(total);
    return true;
}
