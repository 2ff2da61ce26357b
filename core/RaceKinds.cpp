/*
 * Sorts a race into kinds from the flags, type number and level letter of its header, and cuts the
 * display texts of a competitor out of its record. The broader tests call the narrower ones, and
 * the two FIS level routines share one lookup table. Halfpipe, cross and slopestyle in a snowboard
 * race depend on the event item shown in the main window, and some competitor views on the current
 * half, so their answers can change while the argument stays the same. A routine that faults logs
 * it and returns its fallback value.
 */
#include "core/RaceKinds.h"

#include "core/CoreHooks.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"

namespace {

struct LevelCode {
    char level;
    const char* code;
};

constexpr LevelCode FISLevels[] = {
    {'A', "NAC"},  {'C', "NC"},  {'E', "ENL"},  {'F', "FIS"}, {'J', "NJR"}, {'K', "WJC"}, {'L', "NJC"},
    {'M', "ECOM"}, {'N', "UNI"}, {'Q', "FQUA"}, {'S', "SAC"}, {'T', "TRA"}, {'W', "WC"},
};

// Returns a pointer into the constant table, valid for the whole run. Null is the normal answer
// for a level outside the table, and both callers test for it. The comparison is case-sensitive,
// so "f" finds nothing.
const LevelCode* FindFISLevel(QChar level)
{
    for (const LevelCode& l : FISLevels)
        if (level == QLatin1Char(l.level))
            return &l;
    return nullptr;
}

QString FirstNamePart(const QString& name)
{
    // Only the first comma splits: "SMITH, Anna, Jr" gives "Anna, Jr" here and "SMITH" in
    // LastNamePart.
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    if (comma < 0)
        return QString();
    return name.mid(comma + 1).trimmed();
}

QString LastNamePart(const QString& name)
{
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    if (comma < 0)
        return name;
    return name.left(comma);
}

}  // namespace

bool IsAlpineRace(const HeaderDataType& header)
{
    try {
        return !header.Snowboard && !header.XC && !header.Masters && !header.Freestyle;
    }
    LOG_CATCH("DORODaz", 5201)
    return false;
}

bool IsPlainAlpineSlalom(const HeaderDataType& header)
{
    try {
        // The alpine test is needed beside the number because RaceType is counted per discipline:
        // 2 in a freestyle race makes IsSkiCross true.
        return IsAlpineRace(header) && !header.ParaEvent && !header.TelemarkEvent && header.RaceType == 2;
    }
    LOG_CATCH("DORODaz", 5202)
    return false;
}

bool IsParallelRace(const HeaderDataType& header)
{
    try {
        // The number depends on the discipline too: 7 counts only for an alpine race, 6 only with
        // the snowboard flag. Both are read from the header, so the item shown in the main window
        // plays no part.
        return (IsAlpineRace(header) && header.RaceType == 7) || (header.Snowboard && header.RaceType == 6);
    }
    LOG_CATCH("DORODaz", 5203)
    return false;
}

bool IsHalfPipe(const HeaderDataType& header)
{
    try {
        return (header.Freestyle && header.RaceType == 1) ||
               (header.Snowboard && ShownEventIndex() == SnowboardHalfPipeItem);
    }
    LOG_CATCH("DORODaz", 5204)
    return false;
}

bool IsSnowboardCross(const HeaderDataType& header)
{
    try {
        return header.Snowboard && ShownEventIndex() == SnowboardCrossItem;
    }
    LOG_CATCH("DORODaz", 5205)
    return false;
}

bool IsSkiCross(const HeaderDataType& header)
{
    try {
        return header.Freestyle && header.RaceType == 2;
    }
    LOG_CATCH("DORODaz", 5206)
    return false;
}

bool IsCrossEvent(const HeaderDataType& header)
{
    try {
        return IsSnowboardCross(header) || IsSkiCross(header);
    }
    LOG_CATCH("DORODaz", 5207)
    return false;
}

bool IsSlopestyle(const HeaderDataType& header)
{
    try {
        return (header.Freestyle && header.RaceType == 3) ||
               (header.Snowboard && ShownEventIndex() == SnowboardSlopestyleItem);
    }
    LOG_CATCH("DORODaz", 5208)
    return false;
}

bool IsBigAir(const HeaderDataType& header)
{
    try {
        return header.Freestyle && header.RaceType == 4;
    }
    LOG_CATCH("DORODaz", 5209)
    return false;
}

bool IsFISLevelRace(const HeaderDataType& header)
{
    try {
        return FindFISLevel(header.RaceLevel) != nullptr;
    }
    LOG_CATCH("DORODaz", 5210)
    return false;
}

QString FISCategoryCode(const HeaderDataType& header)
{
    try {
        if (const LevelCode* l = FindFISLevel(header.RaceLevel))
            return QString::fromLatin1(l->code);
    }
    LOG_CATCH("DORODaz", 5211)
    return QString();
}

QString ClassText(const CompetitorType& competitor)
{
    try {
        // A masters competitor without a sex letter shows the class alone
        // rather than a NUL character in front of it.
        if (CurrentHalf().NonComp.Header.Masters && !competitor.MastersSex.isNull())
            return QString(competitor.MastersSex) + competitor.CompClass;
        return competitor.CompClass;
    }
    LOG_CATCH("DORODaz", 5212)
    return QString();
}

QChar CompetitorSexLetter(const CompetitorType& competitor)
{
    try {
        // The masters flag comes from the current half, not from the competitor, whose own half is
        // not looked up.
        if (CurrentHalf().NonComp.Header.Masters)
            return competitor.MastersSex;
        // Any CurrentSex other than 2 gives 'M'.
        return Race().CurrentSex == 2 ? QLatin1Char('F') : QLatin1Char('M');
    }
    LOG_CATCH("DORODaz", 5213)
    return QLatin1Char('M');
}

QString FirstNameOf(const CompetitorType& competitor)
{
    try {
        return FirstNamePart(competitor.Name);
    }
    LOG_CATCH("DORODaz", 5214)
    return QString();
}

QString LastNameOf(const CompetitorType& competitor)
{
    try {
        return LastNamePart(competitor.Name);
    }
    LOG_CATCH("DORODaz", 5215)
    return QString();
}

QString GuideFirstNameOf(const CompetitorType& competitor)
{
    try {
        return FirstNamePart(competitor.ParaGuide);
    }
    LOG_CATCH("DORODaz", 5216)
    return QString();
}

QString GuideLastNameOf(const CompetitorType& competitor)
{
    try {
        return LastNamePart(competitor.ParaGuide);
    }
    LOG_CATCH("DORODaz", 5217)
    return QString();
}

QString CompetitorListNumber(const CompetitorType& competitor)
{
    try {
        return IsFISLevelRace(CurrentHalf().NonComp.Header) ? competitor.FISNumber : competitor.USSANumber;
    }
    LOG_CATCH("DORODaz", 5218)
    return QString();
}

QString SnowSeedMark(const CompetitorType& competitor)
{
    try {
        return competitor.SnowSeed ? QStringLiteral("*") : QStringLiteral(" ");
    }
    LOG_CATCH("DORODaz", 5219)
    return QString();
}

int ClassPosition(const ClassDataType& classes, const QString& text)
{
    // One past the last position, so a caller can tell "not found" from a real class. It also
    // stays when a fault comes before the first match.
    int position = 16;
    try {
        for (int i = 1; i <= 15; ++i) {
            const ClassItemType& item = classes.ClassItem[i];
            // There is no break, so a later match replaces an earlier one: the same description at
            // 3 and 7 gives 7. The age test keeps an unused entry from matching an empty text.
            if (item.ClassAge != 0 && item.ClassDescription == text)
                position = i;
        }
    }
    LOG_CATCH("DORODaz", 5221)
    return position;
}
