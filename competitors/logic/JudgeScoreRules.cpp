/*
 * Converts between the judge editors' status items and score texts and their stored bytes and
 * 16-bit hundredths, and corrects heat and rank numbers to their limits.
 */
#include "competitors/logic/JudgeScoreRules.h"

#include "core/TextHelpers.h"

QString JudgeStatusItem(uint8_t status)
{
    switch (status) {
    case 1: return QStringLiteral("OK");
    case 2: return QStringLiteral("DNF");
    case 4: return QStringLiteral("DSQ");
    default: return QStringLiteral("DNS");
    }
}

uint8_t JudgeStatusByte(const QString& item)
{
    if (item == QLatin1String("DNS"))
        return 0;
    if (item == QLatin1String("DNF"))
        return 2;
    if (item == QLatin1String("DSQ"))
        return 4;
    return 1;
}

// Stored 6 shows as "DNS", so an untouched list returns 6 here where JudgeStatusByte alone would
// give 0.
uint8_t ReadJudgeStatus(uint8_t stored, const QString& item)
{
    return item == JudgeStatusItem(stored) ? stored : JudgeStatusByte(item);
}

bool ParseJudgeScore(const QString& text, uint16_t& score)
{
    // The whole part is looked at first, so a long number is refused rather
    // than overflowing the conversion.
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const int64_t whole = StrToInt64Safe(point < 0 ? text : text.left(point));
    if (whole > 327 || whole < 0)
        return false;
    // This second check catches what the whole part cannot: 327.68 passes above with 327 but fails
    // here as 32768.
    const int32_t value = StrToHundredths(text);
    if (value < 0 || value > 32767)
        return false;
    score = static_cast<uint16_t>(value);
    return true;
}

QString JudgeScoreText(uint16_t score) { return FixedToStr(score, 0, 2); }

// The comparison is made in 64 bits, so the cast only sees values from 0 to heatsInRound.
int ClampHeat(int64_t heat, int heatsInRound)
{
    return heat < 0 || heat > heatsInRound ? heatsInRound : static_cast<int>(heat);
}

int ClampRank(int64_t rank, int numberInHeat)
{
    return rank < 1 || rank > numberInHeat ? numberInHeat : static_cast<int>(rank);
}
