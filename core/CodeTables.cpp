/*
 * Turns the fields of a race header into codes, report labels, list numbers, folders and file
 * names. Functions that take a header work from the one passed in, while the others look up the
 * current half in the shared race, so their result follows CurrentSex. Special events and sport
 * flags are tested before the numbered tables, because the same number names different disciplines
 * in different sports. A number without a table entry gives an empty text or 0, and an exception
 * is logged inside the function where it occurs.
 */
#include "core/CodeTables.h"

#include <limits>

#include "core/DataFolder.h"
#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/Paths.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"

namespace {

// The half of the current sex, a current sex of 0 read as 1 (nothing set).
const SexType& CurrentHalfOrMen()
{
    // The 0 is replaced for this lookup only; CurrentSex itself stays as it is, unlike in
    // EventName.
    const int sex = Race().CurrentSex == 0 ? 1 : Race().CurrentSex;
    return Race().Sexes[sex];
}

QString PGSOrPSL(const HeaderDataType& header)
{
    // The trailing blanks bring the text to the width of "Giant Slalom", as with "Downhill" and
    // "Slalom" in EventName, which returns this text unchanged.
    return header.PGSPSL != 0 ? QStringLiteral("PSL         ") : QStringLiteral("PGS         ");
}

}  // namespace

QString DisciplineLetter(const HeaderDataType& header, int discipline)
{
    try {
        // The header outranks the number: for a halfpipe the result is "HP" even when discipline
        // is 3, which would otherwise give "G".
        if (IsHalfPipe(header))
            return QStringLiteral("HP");
        if (IsSlopestyle(header))
            return QStringLiteral("SS");
        if (IsBigAir(header))
            return QStringLiteral("BA");
        switch (discipline) {
        case 1: return QStringLiteral("D");
        case 2: return QStringLiteral("S");
        case 3: return QStringLiteral("G");
        case 4: return QStringLiteral("Z");
        case 5: return QStringLiteral("C");
        default: return QString();
        }
    }
    LOG_CATCH("DORODaz", 3201)
    return QString();
}

QString DisciplineCode(const HeaderDataType& header)
{
    try {
        // These three codes are given only to snowboard and freestyle headers; for other headers
        // the tests are not even made.
        if (header.Snowboard || header.Freestyle) {
            if (IsHalfPipe(header))
                return QStringLiteral("HP");
            if (IsSlopestyle(header))
                return QStringLiteral("SS");
            if (IsBigAir(header))
                return QStringLiteral("BA");
        }
        // Snowboard is asked first, so a cross event with both flags set comes out as "BX" and not
        // "SX".
        if (header.Snowboard && IsCrossEvent(header))
            return QStringLiteral("BX");
        // Stands before the sport tables, so a parallel race gets its code from PGSPSL and its
        // RaceType or XCRaceType is not looked at.
        if (IsParallelRace(header))
            return header.PGSPSL != 0 ? QStringLiteral("PSL") : QStringLiteral("PGS");
        if (header.Freestyle && IsCrossEvent(header))
            return QStringLiteral("SX");
        if (header.XC) {
            switch (header.XCRaceType) {
            case 1:
            case 3: return QStringLiteral("OV");
            case 2: return QStringLiteral("MS");
            case 4: return QStringLiteral("SP");
            default: return QString();
            }
        }
        // Snowboard numbers its race types differently from the table below: 2 is "GS" here but
        // "SL" there. The default must return as well, or a snowboard race of type 4 would fall
        // through and be called "SG".
        if (header.Snowboard) {
            switch (header.RaceType) {
            case 1: return QStringLiteral("SL");
            case 2: return QStringLiteral("GS");
            case 3: return QStringLiteral("SG");
            default: return QString();
            }
        }
        switch (header.RaceType) {
        case 1: return QStringLiteral("DH");
        case 2: return QStringLiteral("SL");
        case 3: return QStringLiteral("GS");
        case 4: return QStringLiteral("SG");
        case 5: return QStringLiteral("AC");
        case 6: return QStringLiteral("KK");
        default: return QString();
        }
    }
    LOG_CATCH("DORODaz", 3202)
    return QString();
}

QString CategoryName(const HeaderDataType& header)
{
    try {
        // The letters are matched in upper case only: 'W' gives "World Cup", while 'w' ends in the
        // default and gives the governing body.
        switch (header.RaceLevel.unicode()) {
        case 'A': return QStringLiteral("Nor Am");
        case 'C': return QStringLiteral("NC FIS");
        case 'E': return QStringLiteral("ENL");
        case 'F': return QStringLiteral("FIS");
        case 'J': return QStringLiteral("NJR");
        case 'K': return QStringLiteral("WJC");
        case 'L': return QStringLiteral("NJC");
        case 'M': return QStringLiteral("ECOM");
        case 'N': return QStringLiteral("UNI");
        case 'Q': return QStringLiteral("FQUA");
        case 'S': return QStringLiteral("SAC");
        case 'W': return QStringLiteral("World Cup");
        default: return header.LGB;
        }
    }
    LOG_CATCH("DORODaz", 3203)
    return QString();
}

QString ListLabel(const HeaderDataType& header)
{
    try {
        return IsFISLevelRace(header) ? QStringLiteral("FIS") : header.LGB;
    }
    LOG_CATCH("DORODaz", 3204)
    return QString();
}

QString ScoringKindName(const HeaderDataType& header)
{
    try {
        // The first character is read below, so an empty code has to leave here.
        if (header.USSARaceCode.isEmpty())
            return QString();
        char16_t c = header.USSARaceCode[0].unicode();
        // Folds a to z by hand, so "u" and "U" both give "USSA SCORED"; other characters pass
        // unchanged and end in the default.
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        switch (c) {
        case u'C': return QStringLiteral("COLLEGIATE");
        case u'E': return QStringLiteral("ENTRY LEVEL");
        case u'F': return QStringLiteral("FIS");
        case u'M': return QStringLiteral("MASTERS");
        case u'N': return QStringLiteral("NON SCORED");
        case u'O': return QStringLiteral("OTHER");
        case u'U': return QStringLiteral("USSA SCORED");
        case u'X': return QStringLiteral("CANADIAN");
        default: return QString();
        }
    }
    LOG_CATCH("DORODaz", 3205)
    return QString();
}

int RaceYear(const HeaderDataType& header)
{
    try {
        if (header.RaceDate == 0)
            return QDate::currentDate().year();
        const QDate date = DelphiToDate(header.RaceDate);
        // A date that is set but does not convert ends in the catch and gives 0, not the current
        // year, so a caller can tell it from a date that was never set.
        if (!date.isValid())
            throw EConvertError("Invalid date");
        return date.year();
    }
    LOG_CATCH("DORODaz", 3206)
    return 0;
}

QString SportHeading(const HeaderDataType& header)
{
    try {
        // The first flag that is set wins, which makes the order matter: a masters race on
        // snowboards is headed as snowboard, since Masters is asked last. Each heading ends in a
        // blank so that the title can follow directly.
        if (header.Snowboard)
            return header.SwapSnowboardFreeski ? QStringLiteral("FREESKI ") : QStringLiteral("SNOWBOARD ");
        if (header.Freestyle)
            return QStringLiteral("FREESKI ");
        // A distance of " 10 " gives "CROSS COUNTRY 10km ".
        if (header.XC)
            return QStringLiteral("CROSS COUNTRY ") + header.XCDistance.trimmed() + QStringLiteral("km ");
        if (header.Masters)
            return QStringLiteral("MASTERS ");
        return QString();
    }
    LOG_CATCH("DORODaz", 3207)
    return QString();
}

QString EventName(int event)
{
    try {
        // Done before CurrentHalf() is asked for the header. The 1 stays in the shared race after
        // the call, so asking for a name can change state that other functions here read.
        if (Race().CurrentSex == 0)
            Race().CurrentSex = 1;
        const HeaderDataType& header = CurrentHalf().NonComp.Header;
        if (header.XC) {
            switch (event) {
            case 1: return QStringLiteral("Classic     ");
            case 2: return QStringLiteral("Freestyle   ");
            case 3: return QStringLiteral("Pursuit     ");
            case 4: return QStringLiteral("Sprint      ");
            default: return QString();
            }
        }
        if (header.Freestyle) {
            switch (event) {
            case 1: return QStringLiteral("HalfPipe    ");
            case 2: return QStringLiteral("Ski Cross   ");
            case 3: return QStringLiteral("Slopestyle  ");
            case 4: return QStringLiteral("Big Air");
            default: return QString();
            }
        }
        // Halfpipe, cross and slopestyle are recognised from the header, whatever event says; only
        // the remaining snowboard races are named by number. The parallel race is event 6 here but
        // 7 in the last table, where 6 is "Kinder Kombi".
        if (header.Snowboard) {
            if (IsHalfPipe(header))
                return QStringLiteral("Half Pipe   ");
            if (IsCrossEvent(header))
                return QStringLiteral("Boarder X   ");
            if (IsSlopestyle(header))
                return QStringLiteral("Slopestyle  ");
            switch (event) {
            case 1: return QStringLiteral("Slalom      ");
            case 2: return QStringLiteral("Giant Slalom");
            case 3: return QStringLiteral("Super-G     ");
            case 6: return PGSOrPSL(header);
            default: return QString();
            }
        }
        switch (event) {
        case 1: return QStringLiteral("Downhill    ");
        case 2: return QStringLiteral("Slalom      ");
        case 3: return QStringLiteral("Giant Slalom");
        case 4: return QStringLiteral("Super-G     ");
        case 5: return QStringLiteral("Alpine Combined");
        case 6: return QStringLiteral("Kinder Kombi");
        case 7: return PGSOrPSL(header);
        default: return QString();
        }
    }
    LOG_CATCH("DORODaz", 3208)
    return QString();
}

int GetFValue(const FFactorsDataType& factors)
{
    try {
        const HeaderDataType& header = CurrentHalf().NonComp.Header;
        // Cross country picks one of three factors: race type 2 takes entry 1, type 4 entry 2, and
        // any other type, 0 included, entry 3. It therefore needs no range check, unlike RaceType
        // below, which is itself the index.
        if (header.XC) {
            if (header.XCRaceType == 2)
                return factors.XCFNumber[1];
            if (header.XCRaceType == 4)
                return factors.XCFNumber[2];
            return factors.XCFNumber[3];
        }
        // RaceType comes from the race file: a discipline without an F-value
        // (0, or anything outside the table) has none.
        if (!decltype(factors.FNumber)::InRange(header.RaceType))
            return 0;
        return factors.FNumber[header.RaceType];
    }
    LOG_CATCH("DORODaz", 3209)
    return 0;
}

// The length of the name decides where the digits are cut, so the name must come without a folder
// in front. "ABC1234" and "ABC1234.xyz" (7 and 11 characters) both give 1234, "ABC123" gives 123,
// and "XCFIS123", which has none of those lengths, is known by its prefix and gives 123. Other
// names give 0, the same value as a failure.
int ListNumberFromFileName(const QString& name)
{
    try {
        QString digits;
        const qsizetype n = name.size();
        if (n == 11 || n == 7)
            digits = name.mid(3, 4);
        else if (n == 6)
            digits = name.mid(3, 3);
        else if (name.startsWith(QLatin1String("XCFIS"), Qt::CaseInsensitive))
            digits = name.mid(5, 3);
        else
            return 0;
        const int64_t v = StrToInt64Safe(digits);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            throw ERangeError("Range check error");
        return static_cast<int>(v);
    }
    LOG_CATCH("DORODaz", 3210)
    return 0;
}

int UsedFISListNumber(const FFactorsDataType& factors)
{
    try {
        const HeaderDataType& header = CurrentHalf().NonComp.Header;
        // In the seed list arrays entries 3 and 4 are the FIS lists of men and women;
        // UsedNATListNumber reads entries 1 and 2 of the same arrays. Any current sex other than 1
        // counts as women.
        const int i = Race().CurrentSex == 1 ? 3 : 4;
        if (IsAlpineRace(header))
            return ListNumberFromFileName(factors.SeedListUsed[i]);
        if (header.XC)
            return ListNumberFromFileName(factors.XCSeedListUsed[i]);
        if (header.Snowboard)
            return ListNumberFromFileName(factors.SBSeedListUsed[i]);
        // Reached by a header that is neither alpine, cross country nor snowboard; unlike
        // UsedNATListNumber there is no separate case for masters.
        return 0;
    }
    LOG_CATCH("DORODaz", 3211)
    return 0;
}

int UsedNATListNumber(const FFactorsDataType& factors)
{
    try {
        const HeaderDataType& header = CurrentHalf().NonComp.Header;
        const int i = Race().CurrentSex == 1 ? 1 : 2;
        if (IsAlpineRace(header))
            return ListNumberFromFileName(factors.SeedListUsed[i]);
        if (header.XC)
            return ListNumberFromFileName(factors.XCSeedListUsed[i]);
        if (header.Snowboard)
            return ListNumberFromFileName(factors.SBSeedListUsed[i]);
        // Masters have one list for both halves, so entry 1 is read whatever the current sex is.
        if (header.Masters)
            return ListNumberFromFileName(factors.MastersSeedListUsed[1]);
        return 0;
    }
    LOG_CATCH("DORODaz", 3212)
    return 0;
}

void SetUSSAMaxSeedDefaults(FFactorsDataType& factors, const QString& governingBody)
{
    try {
        // The defaults are set in a copy that is assigned back at the end: entries outside 1 to 6
        // keep their values, and an exception on the way leaves factors as it was.
        FixedArray<int32_t, 10> seeds = factors.USSAMaxSeed;
        if (governingBody == QLatin1String("ACA")) {
            for (int i = 1; i <= 6; ++i)
                seeds[i] = 500;
        } else {
            // values counts from 0 while seeds is filled from 1, hence the i - 1: seeds[1] becomes
            // 820, seeds[2] 360 and seeds[4] to seeds[6] 660.
            const int32_t values[6] = {820, 360, 530, 660, 660, 660};
            for (int i = 1; i <= 6; ++i)
                seeds[i] = values[i - 1];
        }
        factors.USSAMaxSeed = seeds;
    }
    LOG_CATCH("DORODaz", 3213)
}

QString PointsListFolder()
{
    try {
        // Uses CurrentHalfOrMen so that a folder can be named before a half has been chosen; the
        // header of half 1 then decides.
        return PointsListFolder(CurrentHalfOrMen().NonComp.Header);
    }
    LOG_CATCH("DORODaz", 3214)
    return QString();
}

QString PointsListFolder(const HeaderDataType& header)
{
    try {
        const QString lists = JoinPath(DataPath(), QStringLiteral("Points Lists"));
        // Asked before the sport, so an alpine para race uses "Para" and not the top folder.
        if (header.ParaEvent)
            return JoinPath(lists, QStringLiteral("Para"));
        if (IsAlpineRace(header))
            return lists;
        if (header.XC)
            return JoinPath(lists, QStringLiteral("XC"));
        if (header.Snowboard)
            return JoinPath(lists, QStringLiteral("Snowboard"));
        if (header.Masters)
            return JoinPath(lists, QStringLiteral("Masters"));
        // What is left over counts as freeski; the Freestyle flag is not asked, so a header with
        // none of the flags above lands here too.
        return JoinPath(lists, QStringLiteral("Freeski"));
    }
    LOG_CATCH("DORODaz", 3218)
    return QString();
}

QString SkiDataFolder()
{
    try {
        return JoinPath(DataPath(), QStringLiteral("SkiData Files"));
    }
    LOG_CATCH("DORODaz", 3215)
    return QString();
}

QString FISFileName()
{
    // Declared outside the try so that a failure returns the parts joined so far.
    QString name;
    try {
        const SexType& half = CurrentHalf();
        const HeaderDataType& header = half.NonComp.Header;
        name = SafeFileNameComponent(header.Country);
        // The code is cleaned first and then filled up to 4 characters, so a short code still
        // takes its full width before the dot. Country "AUT", code "0123" and TD number "456" give
        // "AUT0123.456".
        name += PadRight(SafeFileNameComponent(header.FisRaceCode), 4);
        name += QLatin1Char('.');
        name += SafeFileNameComponent(half.NonComp.Officials.TDFISNumber);
    }
    LOG_CATCH("DORODaz", 3216)
    return name;
}

// Works in two passes, first the forbidden characters, then the dots. Characters are replaced one
// for one, so the length stays the same, but different texts can end up equal: "a/b" and "a:b"
// both become "a_b". An empty text stays empty, and a failure gives an empty text, not the
// unchecked input.
QString SafeFileNameComponent(const QString& text)
{
    try {
        QString s = text;
        for (QChar& c : s) {
            const char16_t u = c.unicode();
            // The category test also catches the control characters from 0x80 to 0x9F, which the
            // two comparisons before it miss.
            if (u < 0x20 || u == 0x7F || c.category() == QChar::Other_Control || u == u'/' || u == u'\\' || u == u':' ||
                u == u'*' || u == u'?' || u == u'"' || u == u'<' || u == u'>' || u == u'|')
                c = QLatin1Char('_');
        }
        // No ".." (nor "." alone) may remain: every dot of a run of two or
        // more, and a name made of one dot, becomes "_".
        if (s == QLatin1String("."))
            return QStringLiteral("_");
        // i stands at the start of a run of dots and j just behind its end. In "a..b.c" the first
        // run has length 2 and is replaced, the second has length 1 and stays, giving "a__b.c".
        for (qsizetype i = 0; i < s.size();) {
            if (s[i] != QLatin1Char('.')) {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < s.size() && s[j] == QLatin1Char('.'))
                ++j;
            if (j - i >= 2)
                for (qsizetype k = i; k < j; ++k)
                    s[k] = QLatin1Char('_');
            // Continues behind the run, so its dots are not measured again as a shorter run.
            i = j;
        }
        return s;
    }
    LOG_CATCH("DORODaz", 3217)
    return QString();
}
