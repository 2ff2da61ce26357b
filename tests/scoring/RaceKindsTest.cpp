/*
 * Pins how a race header's sport flags and type codes turn into event kinds and codes, and how a
 * competitor record turns into names, class texts and para categories. Some helpers judge the
 * header handed to them, while those given only a competitor read the current half, so the tests
 * steer them through the fixture's header and the current sex. The shown event item is global as
 * well and also decides what a snowboard race is. Most tests walk a table of inputs and expected
 * answers, with the odd inputs beside the plain ones.
 */
#include <gtest/gtest.h>

#include "core/CoreHooks.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "scoring/ParaClasses.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// The base set-up runs first, so error logging on and half 1 are what each test starts from.
// Logging has to be on for the test that counts the logged error.
class RaceKindsTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        Race().CurrentSex = 1;
    }
    // Looks the half up on every call, so it follows CurrentSex and needs a valid half to be
    // selected.
    HeaderDataType& Header() { return CurrentHalf().NonComp.Header; }
};

// Alpine has no header flag of its own: it is what remains when none of the other four is set.
enum Sport { Alpine, Snowboard, Freestyle, XC, Masters };

TEST_F(RaceKindsTest, DerivedEventFlags)
{
    // Freestyle goes by raceType: 1 half pipe, 2 cross, 3 slopestyle, 4 big air. Snowboard goes by
    // shown: 3 half pipe, 4 cross, 6 slopestyle. So {Snowboard, 2, 3} is a half pipe although type
    // 2 would be cross in freestyle.
    struct Case {
        Sport sport;
        int raceType;
        int shown;
        bool halfPipe, slopestyle, bigAir, cross;
    };
    const Case cases[] = {
        {Freestyle, 1, -1, true, false, false, false},  {Freestyle, 2, -1, false, false, false, true},
        {Freestyle, 3, -1, false, true, false, false},  {Freestyle, 4, -1, false, false, true, false},
        {Freestyle, 2, 3, false, false, false, true},  // the shown item means nothing in freeski
        {Snowboard, 2, 3, true, false, false, false},  // the shown item wins over RaceType
        {Snowboard, 1, 4, false, false, false, true},   {Snowboard, 1, 6, false, true, false, false},
        {Snowboard, 4, 5, false, false, false, false},  // no big air in snowboard
        {Snowboard, 3, -1, false, false, false, false}, {Alpine, 1, 3, false, false, false, false},
        {Alpine, 3, 6, false, false, false, false},     {XC, 4, 4, false, false, false, false},
        {Masters, 2, 3, false, false, false, false},
    };
    for (const Case& c : cases) {
        HeaderDataType h;
        h.Snowboard = c.sport == Snowboard;
        h.Freestyle = c.sport == Freestyle;
        h.XC = c.sport == XC;
        h.Masters = c.sport == Masters;
        h.RaceType = c.raceType;
        // Global state, so it is set for every case before the predicates run; otherwise the
        // previous row's item would decide the snowboard rows.
        SetShownEventIndex(c.shown);
        SCOPED_TRACE(testing::Message() << "sport " << c.sport << " type " << c.raceType << " shown " << c.shown);
        EXPECT_EQ(IsHalfPipe(h), c.halfPipe);
        EXPECT_EQ(IsSlopestyle(h), c.slopestyle);
        EXPECT_EQ(IsBigAir(h), c.bigAir);
        EXPECT_EQ(IsCrossEvent(h), c.cross);
        // The two cross predicates split IsCrossEvent by sport, so at most one of them holds for a
        // header.
        EXPECT_EQ(IsSnowboardCross(h), c.cross && c.sport == Snowboard);
        EXPECT_EQ(IsSkiCross(h), c.cross && c.sport == Freestyle);
        EXPECT_EQ(IsAlpineRace(h), c.sport == Alpine);
    }
}

TEST_F(RaceKindsTest, AlpineSlalomAndParallel)
{
    // Each flag is cleared before the next is set, so every refusal is down to one flag alone.
    HeaderDataType h;
    h.RaceType = 2;
    EXPECT_TRUE(IsPlainAlpineSlalom(h));
    h.TelemarkEvent = true;
    EXPECT_FALSE(IsPlainAlpineSlalom(h));
    h.TelemarkEvent = false;
    h.ParaEvent = true;
    EXPECT_FALSE(IsPlainAlpineSlalom(h));
    h.ParaEvent = false;
    h.Masters = true;
    EXPECT_FALSE(IsAlpineRace(h));
    EXPECT_FALSE(IsPlainAlpineSlalom(h));

    // The parallel code depends on the sport: 7 without a sport flag, 6 with Snowboard. Each
    // number is also tried on the other side, where it must not count.
    HeaderDataType p;
    p.RaceType = 7;
    EXPECT_TRUE(IsParallelRace(p));
    p.Masters = true;
    EXPECT_FALSE(IsParallelRace(p));
    p.Masters = false;
    p.Snowboard = true;
    EXPECT_FALSE(IsParallelRace(p));
    p.RaceType = 6;
    EXPECT_TRUE(IsParallelRace(p));
    p.Snowboard = false;
    EXPECT_FALSE(IsParallelRace(p));
}

TEST_F(RaceKindsTest, FISLevelsAndCategoryCodes)
{
    // A level has a category code exactly when it counts as a FIS level, so an empty code doubles
    // as the expected "no". The lower-case 'a' shows that case matters, and '\0' stands for a
    // level never set.
    const struct {
        char level;
        const char* code;
    } cases[] = {{'A', "NAC"}, {'C', "NC"},   {'E', "ENL"}, {'F', "FIS"},  {'J', "NJR"}, {'K', "WJC"},
                 {'L', "NJC"}, {'M', "ECOM"}, {'N', "UNI"}, {'Q', "FQUA"}, {'S', "SAC"}, {'T', "TRA"},
                 {'W', "WC"},  {'U', ""},     {'a', ""},    {'B', ""},     {'\0', ""}};
    for (const auto& c : cases) {
        HeaderDataType h;
        h.RaceLevel = QLatin1Char(c.level);
        EXPECT_EQ(FISCategoryCode(h), QString::fromLatin1(c.code)) << c.level;
        EXPECT_EQ(IsFISLevelRace(h), *c.code != '\0') << c.level;
    }
}

TEST_F(RaceKindsTest, NameParts)
{
    // The first comma splits the name, so "VAN DYKE, Mary, Jr" keeps its second comma in the first
    // name. Blanks are trimmed from the first name but not from the last: "SMITH , John " gives
    // "John" and "SMITH ". Without a comma everything is last name.
    const struct {
        const char* name;
        const char* first;
        const char* last;
    } cases[] = {
        {"SMITH, John", "John", "SMITH"},
        {"SMITH", "", "SMITH"},
        {"SMITH , John ", "John", "SMITH "},
        {"VAN DYKE, Mary, Jr", "Mary, Jr", "VAN DYKE"},
        {",John", "John", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        CompetitorType comp;
        comp.Name = QString::fromLatin1(c.name);
        comp.ParaGuide = QString::fromLatin1(c.name);
        EXPECT_EQ(FirstNameOf(comp), QString::fromLatin1(c.first)) << c.name;
        EXPECT_EQ(LastNameOf(comp), QString::fromLatin1(c.last)) << c.name;
        EXPECT_EQ(GuideFirstNameOf(comp), QString::fromLatin1(c.first)) << c.name;
        EXPECT_EQ(GuideLastNameOf(comp), QString::fromLatin1(c.last)) << c.name;
    }
    // The table puts the same text in both fields, so only differing names can show that the guide
    // functions read ParaGuide and not Name.
    CompetitorType guided;
    guided.Name = QStringLiteral("SMITH, John");
    guided.ParaGuide = QStringLiteral("JONES, Ann");
    EXPECT_EQ(GuideFirstNameOf(guided), QStringLiteral("Ann"));
    EXPECT_EQ(GuideLastNameOf(guided), QStringLiteral("JONES"));
}

TEST_F(RaceKindsTest, ClassTextAndSexLetter)
{
    // Outside masters the record's own sex is ignored: MastersSex is 'F', yet the letter follows
    // the half, M for 1 and F for 2, and the class has no prefix.
    CompetitorType c;
    c.CompClass = QStringLiteral("45");
    c.MastersSex = QLatin1Char('F');
    EXPECT_EQ(ClassText(c), QStringLiteral("45"));
    EXPECT_EQ(CompetitorSexLetter(c), QLatin1Char('M'));
    Race().CurrentSex = 2;
    EXPECT_EQ(CompetitorSexLetter(c), QLatin1Char('F'));
    Race().CurrentSex = 1;

    // A masters race turns this round: the letter comes from MastersSex even in half 1, and it is
    // put in front of the class.
    Header().Masters = true;
    EXPECT_EQ(ClassText(c), QStringLiteral("F45"));
    EXPECT_EQ(CompetitorSexLetter(c), QLatin1Char('F'));
    c.MastersSex = QChar();
    EXPECT_EQ(ClassText(c), QStringLiteral("45"));  // no NUL in front of the class

    Race().CurrentSex = 0;  // no half: logged, 'M'
    EXPECT_EQ(CompetitorSexLetter(c), QLatin1Char('M'));
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(RaceKindsTest, ListNumberAndSnowSeed)
{
    CompetitorType c;
    c.FISNumber = QStringLiteral("F123");
    c.USSANumber = QStringLiteral("U456");
    // The race level chooses the number: 'U' takes the USSA one, while 'T', one of the FIS levels,
    // takes the FIS one.
    Header().RaceLevel = QLatin1Char('U');
    EXPECT_EQ(CompetitorListNumber(c), QStringLiteral("U456"));
    Header().RaceLevel = QLatin1Char('T');
    EXPECT_EQ(CompetitorListNumber(c), QStringLiteral("F123"));

    EXPECT_EQ(SnowSeedMark(c), QStringLiteral(" "));
    c.SnowSeed = true;
    EXPECT_EQ(SnowSeedMark(c), QStringLiteral("*"));
}

TEST_F(RaceKindsTest, ClassPosition)
{
    // Entries are scattered to show that gaps do not end the search. 16, one past the last
    // position used here, means not found; an entry whose number is 0 counts as unused even though
    // its name matches.
    ClassDataType classes;
    classes.ClassItem[2] = {12, QStringLiteral("U12")};
    classes.ClassItem[5] = {14, QStringLiteral("U14")};
    classes.ClassItem[9] = {16, QStringLiteral("U12")};
    classes.ClassItem[15] = {99, QStringLiteral("Open")};
    classes.ClassItem[7] = {0, QStringLiteral("Unused")};
    EXPECT_EQ(ClassPosition(classes, QStringLiteral("U14")), 5);
    EXPECT_EQ(ClassPosition(classes, QStringLiteral("U12")), 9);  // listed twice: the later one
    EXPECT_EQ(ClassPosition(classes, QStringLiteral("Open")), 15);
    EXPECT_EQ(ClassPosition(classes, QStringLiteral("Unused")), 16);
    EXPECT_EQ(ClassPosition(classes, QStringLiteral("u14")), 16);
    EXPECT_EQ(ClassPosition(classes, QString()), 16);
}

TEST_F(RaceKindsTest, ParaClassTableAndCategories)
{
    const ParaClassTable& t = ParaClasses();
    EXPECT_EQ(t[1].ParaClass, QStringLiteral("AS1"));
    EXPECT_EQ(t[1].FISCode, QStringLiteral("AS01"));
    EXPECT_EQ(t[1].Factors[1], 6025);
    EXPECT_EQ(t[13].Factors[4], 10000);
    EXPECT_EQ(t[18].ParaClass, QStringLiteral("LW11"));
    EXPECT_EQ(t[18].Factors[1], 7663);  // SL
    EXPECT_EQ(t[18].Factors[3], 8623);  // SG
    EXPECT_EQ(t[20].FISCode, QStringLiteral("ASLW0212"));
    EXPECT_EQ(t[20].Factors[4], 8859);
    // Category is used directly as an index, so every row must hold 0 to 3. Rows in category 0 are
    // tallied but not checked; the other three add up to 4 + 11 + 5 = 20 classes.
    int perCategory[4] = {0, 0, 0, 0};
    for (const ParaDataType& row : t)
        ++perCategory[row.Category];
    EXPECT_EQ(perCategory[1], 4);
    EXPECT_EQ(perCategory[2], 11);
    EXPECT_EQ(perCategory[3], 5);

    // Blanks are dropped inside the text as well as around it, so "LW 10-1" is found as LW10-1.
    // Case must match, and 9 is the answer for anything not in the table.
    EXPECT_EQ(ParaCategory(QStringLiteral("LW 10-1")), 3);
    EXPECT_EQ(ParaCategory(QStringLiteral(" AS2 ")), 1);
    EXPECT_EQ(ParaCategory(QStringLiteral("LW5/7-2")), 2);
    EXPECT_EQ(ParaCategory(QStringLiteral("lw10-1")), 9);
    EXPECT_EQ(ParaCategory(QString()), 9);
    EXPECT_EQ(ParaCategory(QStringLiteral("LW1\t")), 9);  // only blanks are removed

    CompetitorType c;
    c.ParaClass = QStringLiteral("LW12-2");
    EXPECT_EQ(ParaCategoryOf(c), 3);
    c.ParaClass = QStringLiteral("XX");
    EXPECT_EQ(ParaCategoryOf(c), 9);
}

}  // namespace
