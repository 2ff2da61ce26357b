/*
 * Checks the table of para classes and the values computed from it. A class name leads, once its
 * blanks are removed, to a category and, together with the race type, to a factor. The fixed
 * penalty and the penalty order instead read the header and competitors of the current half, which
 * Race().CurrentSex selects. Unknown classes and race types give neutral values without a log
 * entry, while an invalid half is logged.
 */
#include <gtest/gtest.h>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/ParaClasses.h"
#include "scoring/Sort.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class ParaClassesTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        Race().CurrentSex = 1;
    }
    // The half is looked up on every call, so the header returned changes with CurrentSex.
    HeaderDataType& Header() { return CurrentHalf().NonComp.Header; }
    void FISParaRace(int raceType, QChar level = QLatin1Char('F'))
    {
        Header().ParaEvent = true;
        Header().RaceLevel = level;
        Header().RaceType = raceType;
    }
};

TEST_F(ParaClassesTest, TableRowsAsBuiltIn)
{
    const ParaClassTable& t = ParaClasses();
    EXPECT_EQ(t[1].ParaClass, QStringLiteral("AS1"));
    EXPECT_EQ(t[1].FISCode, QStringLiteral("AS01"));
    EXPECT_EQ(t[1].Factors[1], 6025);
    EXPECT_EQ(t[9].ParaClass, QStringLiteral("LW5/7-1"));
    EXPECT_EQ(t[9].FISCode, QStringLiteral("ASLW0105"));
    EXPECT_EQ(t[13].Factors[3], 10000);
    EXPECT_EQ(t[16].ParaClass, QStringLiteral("LW10-1"));
    EXPECT_EQ(t[16].Category, 3);
    EXPECT_EQ(t[20].FISCode, QStringLiteral("ASLW0212"));
    EXPECT_EQ(t[20].Factors[4], 8859);
}

// Blanks are ignored on both sides, letter case is not.
TEST_F(ParaClassesTest, CategoryLookups)
{
    struct Case {
        const char* cls;
        int category;
        const char* description;
        const char* code;
    };
    // An unknown class gets category 9 and empty texts. "LW1 0-1x" becomes "LW10-1x" and still
    // fails, so whole names are compared, not beginnings.
    const Case cases[] = {
        {"LW 10-1", 3, "Sitting", "SI"},
        {" LW10 -1 ", 3, "Sitting", "SI"},
        {"AS1", 1, "Vision Impaired", "VI"},
        {"AS 4", 1, "Vision Impaired", "VI"},
        {"LW6/8-2", 2, "Standing", "ST"},
        {"LW9-2", 2, "Standing", "ST"},
        {"LW12-2", 3, "Sitting", "SI"},
        {"lw10-1", 9, "", ""},
        {"LW1 0-1x", 9, "", ""},
        {"LW10\t-1", 9, "", ""},  // only blanks are removed
        {"", 9, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        const QString cls = QString::fromLatin1(c.cls);
        EXPECT_EQ(ParaCategory(cls), c.category);
        EXPECT_EQ(ParaCategoryDescription(cls), QString::fromLatin1(c.description));
        EXPECT_EQ(ParaCategoryCode(cls), QString::fromLatin1(c.code));
    }
    EXPECT_EQ(ErrorCount(), 0);
}

// RaceType 1 downhill, 2 slalom, 3 giant slalom, 4 super-G; the table's
// columns run SL, GS, SG, DH.
TEST_F(ParaClassesTest, FactorColumnPerDiscipline)
{
    struct Case {
        const char* cls;
        int raceType;
        int factor;
    };
    // LW11 in a downhill, type 1, reads column 4 and gives 8715. Types 0, 5 and 7 have no column
    // and an unknown class has no row; both give 0.
    const Case cases[] = {
        {"LW11", 2, 7663}, {"LW11", 3, 8277}, {"LW11", 4, 8623}, {"LW11", 1, 8715}, {"AS1", 1, 6288},
        {"AS1", 2, 6025},  {"AS1", 3, 6194},  {"AS1", 4, 6375},  {"LW 2", 3, 8581}, {"LW11", 5, 0},
        {"LW11", 0, 0},    {"LW11", 7, 0},    {"lw11", 2, 0},    {"", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << " type " << c.raceType);
        EXPECT_EQ(ParaClassFactor(QString::fromLatin1(c.cls), c.raceType), c.factor);
    }
    EXPECT_EQ(ParaFactorColumn(1), 4);
    EXPECT_EQ(ParaFactorColumn(2), 1);
    EXPECT_EQ(ParaFactorColumn(3), 2);
    EXPECT_EQ(ParaFactorColumn(4), 3);
    EXPECT_EQ(ParaFactorColumn(5), 0);
    EXPECT_EQ(ParaFactorColumn(-1), 0);
}

TEST_F(ParaClassesTest, FixedPenalty)
{
    struct Case {
        bool para;
        char level;
        int raceType;
        int finishers, over, maximum;
        int expected;
    };
    // With one or two finishers the race type decides: 25000 for types 2 and 3, 34000 for types 1
    // and 4, otherwise 99999. With none, or with three and more, a count over of at least 3 gives
    // the maximum passed in: 8 finishers with 3 over give 27000, with 2 over 99999. Without a para
    // event, or at level 'U', the result is 99999.
    const Case cases[] = {
        {true, 'F', 3, 2, 0, 22000, 25000},  // giant slalom
        {true, 'F', 2, 1, 0, 22000, 25000},  // slalom
        {true, 'F', 1, 2, 0, 22000, 34000},  // downhill
        {true, 'F', 4, 1, 5, 22000, 34000},  // super-G
        {true, 'F', 5, 2, 0, 22000, 99999},  // combined
        {true, 'F', 6, 2, 3, 22000, 99999},  // few finishers ignore the count over
        {true, 'F', 3, 8, 3, 27000, 27000}, {true, 'W', 2, 8, 5, 27000, 27000},  {true, 'F', 3, 8, 2, 27000, 99999},
        {true, 'F', 3, 3, 3, 27000, 27000}, {true, 'F', 3, 0, 3, 27000, 27000},  // no finisher falls to the count over
        {true, 'F', 3, 0, 0, 27000, 99999}, {false, 'F', 3, 2, 0, 22000, 99999}, {false, 'F', 3, 8, 3, 27000, 99999},
        {true, 'U', 3, 2, 0, 22000, 99999}, {true, 'U', 3, 8, 3, 27000, 99999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.para << c.level << " type " << c.raceType << " fin " << c.finishers
                                        << " over " << c.over);
        FISParaRace(c.raceType, QLatin1Char(c.level));
        // This has to follow FISParaRace, which turns ParaEvent on.
        Header().ParaEvent = c.para;
        EXPECT_EQ(ParaFixedPenalty(c.finishers, c.over, c.maximum), c.expected);
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ParaClassesTest, FixedPenaltyReadsTheCurrentHalfAndLogsAFault)
{
    FISParaRace(3);
    Race().CurrentSex = 2;  // the women's half is no para race
    EXPECT_EQ(ParaFixedPenalty(2, 0, 22000), 99999);
    Race().CurrentSex = 1;
    EXPECT_EQ(ParaFixedPenalty(2, 0, 22000), 25000);

    // There is no half 0 and so no header to read: the result is 99999 and the fault is logged
    // once.
    Race().CurrentSex = 0;
    EXPECT_EQ(ParaFixedPenalty(2, 0, 22000), 99999);
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("ParaInfo")));
}

// Run-1 result first, equal results by FIS points; only competitors
// 1..NumberComps move.
TEST_F(ParaClassesTest, SetParaPenaltyOrdersByResultThenListPoints)
{
    ResetSortState();
    FISParaRace(2);
    Header().NumRuns = 1;
    // The sort asks for points through these shared lookups. FisPoints[2] fits the slalom set
    // above, whose race type is 2.
    SortLookupsInUse().FISPointsForRace = [](const CompetitorType& c) { return c.FisPoints[2]; };
    SortLookupsInUse().DefaultPoints = [] { return 99999; };
    struct Entry {
        const char* bib;
        int hundredths;  // 0: DNF
        int points;
    };
    // Bib 5 leads with 59.00. Bibs 2 and 4 tie at 61.00, and 4 goes first on 2000 points against
    // 5000; bib 1 follows with 62.00. Bib 3 has no time and comes last of the five in spite of its
    // 1000 points.
    const Entry entries[] = {{"1", 6200, 3000}, {"2", 6100, 5000}, {"3", 0, 1000},
                             {"4", 6100, 2000}, {"5", 5900, 9000}, {"6", 7000, 100}};
    SexType& half = CurrentHalf();
    int n = 0;
    for (const Entry& e : entries) {
        CompetitorType& c = half.Comps[++n];
        c.Bib = QString::fromLatin1(e.bib);
        c.FisPoints[2] = e.points;
        c.Time[1].MicroStart = 36000000000;
        // Times are in microseconds: 6200 hundredths x 10000 = 62000000, or 62 seconds. A DNF gets
        // a finish equal to its start, and status 2 marks it.
        c.Time[1].MicroFinish = c.Time[1].MicroStart + int64_t{e.hundredths} * 10000;
        c.Time[1].Status = e.hundredths ? 1 : 2;
    }
    half.NumberComps = 5;  // bib 6 lies outside the range

    SetParaPenalty();
    QStringList order;
    for (int p = 1; p <= 6; ++p)
        order << half.Comps[p].Bib;
    EXPECT_EQ(order, (QStringList{"5", "4", "2", "1", "3", "6"}));
    EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();
    // Without this the lambdas set above could stay in use for later tests. The checks before it
    // are EXPECTs, so it is reached even when one of them fails.
    ResetSortState();
}

}  // namespace
