/*
 * Compares the texts, codes, numbers and folder names derived from a race header with tables of
 * expected values. Most functions choose by the sport flags in the header first and by the race
 * type second; in snowboard the event shown on screen, kept outside the header, can override the
 * race type. Several functions take no header and read the half selected by CurrentSex, so the
 * tests must select that half before they call. Values from damaged files and hostile name parts
 * must end in an empty text, a zero or a harmless character.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>

#include "core/CodeTables.h"
#include "core/CoreHooks.h"
#include "core/DataFolder.h"
#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class CodeTablesTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
    }
    // Also makes the given half the current one. Functions such as GetFValue find their header
    // through CurrentSex, so some tests call this for that effect alone.
    HeaderDataType& Header(int sex = 1)
    {
        Race().CurrentSex = sex;
        return Race().Sexes[sex].NonComp.Header;
    }
};

enum Sport { Alpine, Snowboard, Freestyle, XC, Masters };

// Sets all four flags each time, so at most one is on afterwards. Alpine has no flag of its own:
// it is the case where all are off.
void SetSport(HeaderDataType& h, Sport sport)
{
    h.Snowboard = sport == Snowboard;
    h.Freestyle = sport == Freestyle;
    h.XC = sport == XC;
    h.Masters = sport == Masters;
}

TEST_F(CodeTablesTest, DisciplineCodeBySportRaceTypeAndShownEvent)
{
    struct Case {
        Sport sport;
        int raceType;
        int xcRaceType;
        int shown;
        int pgspsl;
        const char* code;
    };
    // Each row gives sport, race type, cross-country race type, shown event, the PGS/PSL switch
    // and the expected code. Snowboard with race type 2 and shown event 3 gives HP, not GS,
    // because the shown event decides. Race type 7 gives PGS or PSL by the switch, but only for
    // alpine, and an unlisted type gives an empty code.
    const Case cases[] = {
        {Alpine, 1, 0, -1, 0, "DH"},    {Alpine, 2, 0, -1, 0, "SL"},    {Alpine, 3, 0, -1, 0, "GS"},
        {Alpine, 4, 0, -1, 0, "SG"},    {Alpine, 5, 0, -1, 0, "AC"},    {Alpine, 6, 0, -1, 0, "KK"},
        {Alpine, 7, 0, -1, 0, "PGS"},   {Alpine, 7, 0, -1, 1, "PSL"},   {Alpine, 8, 0, -1, 0, ""},
        {Alpine, 0, 0, 3, 0, ""},                                    // the shown event only counts in snowboard
        {Masters, 3, 0, -1, 0, "GS"},   {Masters, 7, 0, -1, 0, ""},  // masters parallel is not parallel
        {Snowboard, 1, 0, 0, 0, "SL"},  {Snowboard, 2, 0, 1, 0, "GS"},  {Snowboard, 3, 0, 2, 0, "SG"},
        {Snowboard, 2, 0, 3, 0, "HP"},  // shown item wins over RaceType
        {Snowboard, 1, 0, 4, 0, "BX"},  {Snowboard, 6, 0, 5, 0, "PGS"}, {Snowboard, 6, 0, 5, 1, "PSL"},
        {Snowboard, 1, 0, 6, 0, "SS"},  {Snowboard, 4, 0, -1, 0, ""},   {Freestyle, 1, 0, -1, 0, "HP"},
        {Freestyle, 2, 0, -1, 0, "SX"}, {Freestyle, 3, 0, -1, 0, "SS"}, {Freestyle, 4, 0, -1, 0, "BA"},
        {Freestyle, 1, 0, 4, 0, "HP"},  {XC, 0, 1, -1, 0, "OV"},        {XC, 0, 2, -1, 0, "MS"},
        {XC, 0, 3, -1, 0, "OV"},        {XC, 0, 4, -1, 0, "SP"},        {XC, 2, 5, -1, 0, ""},
    };
    for (const Case& c : cases) {
        HeaderDataType h;
        SetSport(h, c.sport);
        h.RaceType = c.raceType;
        h.XCRaceType = c.xcRaceType;
        h.PGSPSL = c.pgspsl;
        // The shown event is global state that outlives the header, so it has to be set for each
        // row, even where it should have no effect.
        SetShownEventIndex(c.shown);
        EXPECT_EQ(DisciplineCode(h), QString::fromLatin1(c.code))
            << "sport " << c.sport << " type " << c.raceType << " xc " << c.xcRaceType << " shown " << c.shown;
    }
}

TEST_F(CodeTablesTest, DisciplineLetter)
{
    HeaderDataType h;
    // Indexed by the race number passed in; 0 and 6 have no letter.
    const char* letters[] = {"", "D", "S", "G", "Z", "C", ""};
    for (int n = 0; n <= 6; ++n)
        EXPECT_EQ(DisciplineLetter(h, n), QString::fromLatin1(letters[n])) << n;

    h.Snowboard = true;
    SetShownEventIndex(3);
    // In snowboard the shown event supplies the code and the number is ignored, even 99.
    for (int n : {0, 1, 3, 99})
        EXPECT_EQ(DisciplineLetter(h, n), QStringLiteral("HP"));
    SetShownEventIndex(6);
    EXPECT_EQ(DisciplineLetter(h, 2), QStringLiteral("SS"));
    h.Snowboard = false;
    h.Freestyle = true;
    // Freestyle takes its code from the header's RaceType, here 4, and not from the 2 passed in.
    h.RaceType = 4;
    EXPECT_EQ(DisciplineLetter(h, 2), QStringLiteral("BA"));
}

TEST_F(CodeTablesTest, CategoryNameAndListLabel)
{
    HeaderDataType h;
    // LGB is the category name for each level that has no name of its own.
    h.LGB = QStringLiteral("USSA");
    struct Case {
        char level;
        const char* category;
        const char* label;
    };
    // Level T shows that the two texts are decided separately: its category falls back to LGB
    // while its list is still FIS. Levels are compared by case, so the lower-case a is not the Nor
    // Am level A.
    const Case cases[] = {
        {'A', "Nor Am", "FIS"}, {'C', "NC FIS", "FIS"}, {'E', "ENL", "FIS"},   {'F', "FIS", "FIS"},
        {'J', "NJR", "FIS"},    {'K', "WJC", "FIS"},    {'L', "NJC", "FIS"},   {'M', "ECOM", "FIS"},
        {'N', "UNI", "FIS"},    {'Q', "FQUA", "FIS"},   {'S', "SAC", "FIS"},   {'W', "World Cup", "FIS"},
        {'T', "USSA", "FIS"},   {'U', "USSA", "USSA"},  {'a', "USSA", "USSA"}, {'\0', "USSA", "USSA"},
    };
    for (const Case& c : cases) {
        h.RaceLevel = QLatin1Char(c.level);
        EXPECT_EQ(CategoryName(h), QString::fromLatin1(c.category)) << c.level;
        EXPECT_EQ(ListLabel(h), QString::fromLatin1(c.label)) << c.level;
    }
}

TEST_F(CodeTablesTest, ScoringKindName)
{
    HeaderDataType h;
    // Only the first character decides, in upper or lower case. A leading blank is not skipped, so
    // " U" has no kind.
    const struct {
        const char* code;
        const char* kind;
    } cases[] = {
        {"C123", "COLLEGIATE"},
        {"E", "ENTRY LEVEL"},
        {"F0001", "FIS"},
        {"M", "MASTERS"},
        {"N", "NON SCORED"},
        {"O", "OTHER"},
        {"U0123", "USSA SCORED"},
        {"u0123", "USSA SCORED"},
        {"x", "CANADIAN"},
        {"Z", ""},
        {"", ""},
        {" U", ""},
    };
    for (const auto& c : cases) {
        h.USSARaceCode = QString::fromLatin1(c.code);
        EXPECT_EQ(ScoringKindName(h), QString::fromLatin1(c.kind)) << c.code;
    }
}

TEST_F(CodeTablesTest, RaceYearAndSportHeading)
{
    HeaderDataType h;
    // A header without a race date counts as a race of the current year.
    EXPECT_EQ(RaceYear(h), QDate::currentDate().year());
    // A Delphi date holds days in its whole part and the time of day in its fraction. Adding 0.75
    // makes it 18:00 on 31 December, which must not round up into 2025.
    h.RaceDate = DateToDelphi(QDate(2024, 12, 31)) + 0.75;
    EXPECT_EQ(RaceYear(h), 2024);

    EXPECT_EQ(SportHeading(h), QString());
    // The flags are left on as others are added, so each step proves a precedence: masters gives
    // way to cross country, that to freestyle, and that to snowboard. The swap switch then turns
    // the snowboard heading into FREESKI.
    h.Masters = true;
    EXPECT_EQ(SportHeading(h), QStringLiteral("MASTERS "));
    h.XC = true;
    h.XCDistance = QStringLiteral(" 10 ");
    EXPECT_EQ(SportHeading(h), QStringLiteral("CROSS COUNTRY 10km "));
    h.Freestyle = true;
    EXPECT_EQ(SportHeading(h), QStringLiteral("FREESKI "));
    h.Snowboard = true;
    EXPECT_EQ(SportHeading(h), QStringLiteral("SNOWBOARD "));
    h.SwapSnowboardFreeski = true;
    EXPECT_EQ(SportHeading(h), QStringLiteral("FREESKI "));
}

TEST_F(CodeTablesTest, EventNameTexts)
{
    // Unlike PointsListFolder, EventName writes the correction of an unset current sex back to the
    // race.
    Race().CurrentSex = 0;
    HeaderDataType& h = Race().Sexes[1].NonComp.Header;
    EXPECT_EQ(EventName(1), QStringLiteral("Downhill    "));
    EXPECT_EQ(Race().CurrentSex, 1);  // a current sex of 0 becomes 1

    // Most names are padded with blanks to 12 characters to line up in columns. "Alpine Combined"
    // is longer and stays whole at 15, and "Big Air" in the freestyle table is not padded at all.
    const char* alpine[] = {"",
                            "Downhill    ",
                            "Slalom      ",
                            "Giant Slalom",
                            "Super-G     ",
                            "Alpine Combined",
                            "Kinder Kombi",
                            "PGS         ",
                            ""};
    for (int n = 0; n <= 8; ++n)
        EXPECT_EQ(EventName(n), QString::fromLatin1(alpine[n])) << n;
    EXPECT_EQ(EventName(5).size(), 15);
    h.PGSPSL = 1;
    EXPECT_EQ(EventName(7), QStringLiteral("PSL         "));
    h.PGSPSL = 0;

    h.XC = true;
    const char* xc[] = {"", "Classic     ", "Freestyle   ", "Pursuit     ", "Sprint      ", ""};
    for (int n = 0; n <= 5; ++n)
        EXPECT_EQ(EventName(n), QString::fromLatin1(xc[n])) << n;
    h.XC = false;

    h.Freestyle = true;
    const char* fs[] = {"", "HalfPipe    ", "Ski Cross   ", "Slopestyle  ", "Big Air", ""};
    for (int n = 0; n <= 5; ++n)
        EXPECT_EQ(EventName(n), QString::fromLatin1(fs[n])) << n;
    h.Freestyle = false;

    h.Snowboard = true;
    SetShownEventIndex(0);
    // With shown event 0 the number passed in selects the name, and 4 and 5 have none. Shown
    // events 3, 4 and 6 below name the event themselves, whatever the number.
    const char* sb[] = {"", "Slalom      ", "Giant Slalom", "Super-G     ", "", "", "PGS         ", ""};
    for (int n = 0; n <= 7; ++n)
        EXPECT_EQ(EventName(n), QString::fromLatin1(sb[n])) << n;
    SetShownEventIndex(3);
    EXPECT_EQ(EventName(5), QStringLiteral("Half Pipe   "));
    SetShownEventIndex(4);
    EXPECT_EQ(EventName(1), QStringLiteral("Boarder X   "));
    SetShownEventIndex(6);
    EXPECT_EQ(EventName(99), QStringLiteral("Slopestyle  "));

    for (const char* t : {"Downhill    ", "Giant Slalom", "Super-G     ", "Classic     ", "Half Pipe   ",
                          "Boarder X   ", "Slopestyle  ", "PSL         ", "Kinder Kombi"})
        EXPECT_EQ(QString::fromLatin1(t).size(), 12) << t;
}

TEST_F(CodeTablesTest, GetFValue)
{
    HeaderDataType& h = Header(2);
    FFactorsDataType f;
    // Each factor is a hundred times its index, so a result tells which element was read.
    for (int i = 1; i <= 10; ++i)
        f.FNumber[i] = 100 * i;
    f.XCFNumber[1] = 1;
    f.XCFNumber[2] = 2;
    f.XCFNumber[3] = 3;

    h.RaceType = 0;
    EXPECT_EQ(GetFValue(f), 0);
    h.RaceType = 3;
    EXPECT_EQ(GetFValue(f), 300);
    h.RaceType = 10;
    EXPECT_EQ(GetFValue(f), 1000);
    // The race type serves as an index into ten factors. Both 11 and -1 must give 0 without
    // reading outside the array.
    h.RaceType = 11;  // from a damaged file
    EXPECT_EQ(GetFValue(f), 0);
    h.RaceType = -1;
    EXPECT_EQ(GetFValue(f), 0);

    h.XC = true;
    // Indexed by XCRaceType: type 2 takes the first factor, type 4 the second, and the others,
    // including 0 and 5, the third.
    const int expected[] = {3, 3, 1, 3, 2, 3};
    for (int t = 0; t <= 5; ++t) {
        h.XCRaceType = t;
        EXPECT_EQ(GetFValue(f), expected[t]) << t;
    }
}

TEST_F(CodeTablesTest, ListNumberFromFileName)
{
    // The length of the name, noted at the end of the lines, decides where the number stands: with
    // 7 or 11 characters at positions 4 to 7, with 6 at positions 4 to 6. A length of 10 fits no
    // form and gives 0. Longer cross-country names have the number behind the five-letter prefix.
    EXPECT_EQ(ListNumberFromFileName(QStringLiteral("FIS1234.TXT")), 1234);  // 11
    EXPECT_EQ(ListNumberFromFileName(QStringLiteral("NAT0567")), 567);       // 7
    EXPECT_EQ(ListNumberFromFileName(QStringLiteral("NAT123")), 123);        // 6
    EXPECT_EQ(ListNumberFromFileName(QStringLiteral("NAT1234567")), 0);      // 10
    EXPECT_EQ(ListNumberFromFileName(QStringLiteral("xcfis321list.csv")), 321);
    EXPECT_EQ(ListNumberFromFileName(QStringLiteral("XCFIS4")), 0);  // 6 characters: positions 4..6 ("IS4")
    // The length of 11 selects "AB12", which is no number. That gives 0 and, as the error count
    // below shows, is not logged as an error.
    EXPECT_EQ(ListNumberFromFileName(QStringLiteral("FISAB12.TXT")), 0);
    EXPECT_EQ(ListNumberFromFileName(QString()), 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(CodeTablesTest, UsedListNumbersBySportAndSex)
{
    FFactorsDataType f;
    // The hundreds of each number tell the sport and the last digit the index, so 203 can only be
    // cross country, element 3.
    for (int i = 1; i <= 4; ++i) {
        f.SeedListUsed[i] = QStringLiteral("AAA%1").arg(100 + i);
        f.XCSeedListUsed[i] = QStringLiteral("XXX%1").arg(200 + i);
        f.SBSeedListUsed[i] = QStringLiteral("SSS%1").arg(300 + i);
        f.MastersSeedListUsed[i] = QStringLiteral("MMM%1").arg(400 + i);
    }
    HeaderDataType& men = Header(1);
    // Elements 1 and 2 hold the national lists of men and women, 3 and 4 the FIS lists. The
    // element is therefore the sex, or the sex plus 2.
    EXPECT_EQ(UsedNATListNumber(f), 101);
    EXPECT_EQ(UsedFISListNumber(f), 103);
    // Called only to switch to the women's half.
    Header(2);
    EXPECT_EQ(UsedNATListNumber(f), 102);
    EXPECT_EQ(UsedFISListNumber(f), 104);

    // Selects the men's half again, because the flags below are set through the men's header and
    // would have no effect on the women's.
    Race().CurrentSex = 1;
    men.XC = true;
    EXPECT_EQ(UsedNATListNumber(f), 201);
    EXPECT_EQ(UsedFISListNumber(f), 203);
    men.XC = false;
    men.Snowboard = true;
    EXPECT_EQ(UsedNATListNumber(f), 301);
    EXPECT_EQ(UsedFISListNumber(f), 303);
    men.Snowboard = false;
    men.Masters = true;
    EXPECT_EQ(UsedNATListNumber(f), 401);
    // Masters have a national list only. Freestyle, further down, has neither.
    EXPECT_EQ(UsedFISListNumber(f), 0);
    men.Masters = false;
    men.Freestyle = true;
    EXPECT_EQ(UsedNATListNumber(f), 0);
    EXPECT_EQ(UsedFISListNumber(f), 0);
}

TEST_F(CodeTablesTest, SetUSSAMaxSeedDefaults)
{
    FFactorsDataType f;
    // The sevens mark which elements the call leaves alone: only 1 to 6 receive defaults.
    f.USSAMaxSeed.Fill(7);
    SetUSSAMaxSeedDefaults(f, QStringLiteral("ACA"));
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(f.USSAMaxSeed[i], 500);
    for (int i = 7; i <= 10; ++i)
        EXPECT_EQ(f.USSAMaxSeed[i], 7);

    // The comparison is by case, so "aca" is not ACA and gets the general defaults, which differ
    // by event.
    SetUSSAMaxSeedDefaults(f, QStringLiteral("aca"));
    const int values[] = {820, 360, 530, 660, 660, 660};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(f.USSAMaxSeed[i], values[i - 1]);
    EXPECT_EQ(f.USSAMaxSeed[7], 7);
}

TEST_F(CodeTablesTest, Folders)
{
    AssignDataPath(QStringLiteral("/tmp/tindrel-data"));
    // The cleaned form of the stored path is the base for the expected texts, so the test does not
    // depend on how the path ends.
    const QString root = QDir::cleanPath(DataPath());
    EXPECT_EQ(SkiDataFolder(), root + QStringLiteral("/SkiData Files"));

    Race().CurrentSex = 0;  // read as the men's half, not changed
    HeaderDataType& h = Race().Sexes[1].NonComp.Header;
    EXPECT_EQ(PointsListFolder(), root + QStringLiteral("/Points Lists"));
    EXPECT_EQ(Race().CurrentSex, 0);
    h.XC = true;
    EXPECT_EQ(PointsListFolder(), root + QStringLiteral("/Points Lists/XC"));
    // Cross country is still on here, which shows that the para folder takes precedence over it.
    h.ParaEvent = true;
    EXPECT_EQ(PointsListFolder(), root + QStringLiteral("/Points Lists/Para"));
    h.ParaEvent = false;
    h.XC = false;
    h.Snowboard = true;
    EXPECT_EQ(PointsListFolder(), root + QStringLiteral("/Points Lists/Snowboard"));
    h.Snowboard = false;
    h.Masters = true;
    EXPECT_EQ(PointsListFolder(), root + QStringLiteral("/Points Lists/Masters"));
    h.Masters = false;
    h.Freestyle = true;
    EXPECT_EQ(PointsListFolder(), root + QStringLiteral("/Points Lists/Freeski"));
}

TEST_F(CodeTablesTest, FISFileName)
{
    Header(2);
    SexType& half = Race().Sexes[2];
    half.NonComp.Header.Country = QStringLiteral("USA");
    half.NonComp.Header.FisRaceCode = QStringLiteral("123");
    half.NonComp.Officials.TDFISNumber = QStringLiteral("5678");
    // The race code fills exactly four places: "123" is padded with a blank, and "123456" below is
    // cut to "1234".
    EXPECT_EQ(FISFileName(), QStringLiteral("USA123 .5678"));

    half.NonComp.Header.FisRaceCode = QStringLiteral("123456");
    EXPECT_EQ(FISFileName(), QStringLiteral("USA1234.5678"));

    // Path characters in the parts must not lead out of the folder. The expected text shows each
    // part cleaned before joining: if the joined name were cleaned, the separating dot and the two
    // dots behind it would form one run and the separator would be lost as well.
    half.NonComp.Header.Country = QStringLiteral("../");
    half.NonComp.Header.FisRaceCode = QStringLiteral("1/2");
    half.NonComp.Officials.TDFISNumber = QStringLiteral("..\\x");
    const QString name = FISFileName();
    EXPECT_EQ(name, QStringLiteral("___1_2 .___x"));
    EXPECT_FALSE(name.contains(QLatin1Char('/')));
    EXPECT_FALSE(name.contains(QLatin1String("..")));
}

TEST_F(CodeTablesTest, SafeFileNameComponent)
{
    // Blanks and single dots inside a name are kept.
    EXPECT_EQ(SafeFileNameComponent(QStringLiteral("Race 2024.txt")), QStringLiteral("Race 2024.txt"));
    EXPECT_EQ(SafeFileNameComponent(QStringLiteral("a:b*c?d\"e<f>g|h")), QStringLiteral("a_b_c_d_e_f_g_h"));
    EXPECT_EQ(SafeFileNameComponent(QStringLiteral("a/b\\c")), QStringLiteral("a_b_c"));
    // The literal is split because a hex escape takes as many hex digits as follow, and the c
    // would otherwise become part of it. Tab and the control character are each replaced.
    EXPECT_EQ(SafeFileNameComponent(QString::fromLatin1("a\tb\x01"
                                                        "c")),
              QStringLiteral("a_b_c"));
    // Two or more dots in a row, or a dot that is the whole name, are replaced one for one. The
    // length stays the same, and neither the current nor the parent folder can be named.
    EXPECT_EQ(SafeFileNameComponent(QStringLiteral("..")), QStringLiteral("__"));
    EXPECT_EQ(SafeFileNameComponent(QStringLiteral(".")), QStringLiteral("_"));
    EXPECT_EQ(SafeFileNameComponent(QStringLiteral("a...b.c")), QStringLiteral("a___b.c"));
    // Letters outside ASCII are valid in file names and pass unchanged.
    EXPECT_EQ(SafeFileNameComponent(QStringLiteral("Zürich")), QStringLiteral("Zürich"));
    EXPECT_EQ(SafeFileNameComponent(QString()), QString());
}

}  // namespace
