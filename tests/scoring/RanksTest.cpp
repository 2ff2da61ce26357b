#include <gtest/gtest.h>

#include <map>
#include <random>

#include "core/CoreHooks.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TimeTexts.h"
#include "scoring/FieldQueries.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "tests/support/HalfFixture.h"

namespace {

class RanksTest : public HalfTest {
protected:
    RanksTest() : HalfTest(1) {}

    // Appends a competitor whose run 1 lasts ms (status 1); returns its slot.
    int Add(int64_t ms, int status = 1)
    {
        const int i = HalfTest::Add();
        SetRunMs(Comp(i), 1, ms, status);
        return i;
    }
    // Ranks of slots 1..NumberComps for a code, each skipping itself.
    std::vector<int> Ranks(int code)
    {
        std::vector<int> ranks;
        for (int i = 1; i <= CurrentHalf().NumberComps; ++i)
            ranks.push_back(RankInRun(Comp(i), i, code));
        return ranks;
    }
};

TEST_F(RanksTest, TiesShareARankAndNonResultsNeverCount)
{
    Add(60000);                       // 1
    Add(60000);                       // 2
    Add(61000);                       // 3
    Add(59000, 2);                    // 4 DNF with times
    const int onCourse = Add(58000);  // 5 status 1, no finish
    Comp(onCourse).Time[1].MicroFinish = 0;
    Add(-1000);  // 6 finish before the start
    Add(0, 0);   // 7 DNS
    Add(61000);  // 8
    Add(62000);  // 9

    EXPECT_EQ(Ranks(1), (std::vector<int>{1, 1, 3, 0, 0, 0, 0, 3, 5}));
    EXPECT_EQ(Ranks(9999), Ranks(1));  // the total of a one-run race is run 1
    EXPECT_EQ(Ranks(3), Ranks(1));

    // The record ranked need not sit in the list, and the position skipped
    // may be any competitor with the same result.
    CompetitorType probe = Comp(3);
    EXPECT_EQ(RankInRun(probe, 0, 1), 3);
    EXPECT_EQ(RankInRun(probe, 8, 1), 3);
    EXPECT_EQ(RankInRun(Comp(1), 2, 1), 1);
    SetRunMs(probe, 1, 59500);
    EXPECT_EQ(RankInRun(probe, 0, 1), 1);
    // Skipping a faster competitor leaves it out of the count.
    EXPECT_EQ(RankInRun(Comp(3), 1, 1), 2);
    // Codes without a time for anyone.
    EXPECT_EQ(RankInRun(Comp(1), 1, 2), 0);
    EXPECT_EQ(RankInRun(Comp(1), 1, 0), 0);
    EXPECT_EQ(RankInRun(Comp(1), 1, 12345), 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(RanksTest, CombinedCodesCountEveryCompetitorWithATime)
{
    Header().NumRuns = 2;
    Add(50000);
    SetRunMs(Comp(1), 2, 52000);  // best 50.00, total 1:42.00
    Add(55000, 4);
    SetRunMs(Comp(2), 2, 49000);  // run 1 DSQ: best 49.00, no total
    Add(51000);
    SetRunMs(Comp(3), 2, 50000);  // best 50.00, total 1:41.00
    EXPECT_EQ(Ranks(9998), (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(Ranks(4), Ranks(9998));
    EXPECT_EQ(Ranks(9999), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(Ranks(3), Ranks(9999));  // run 3 of a two-run race is the total
    EXPECT_EQ(Ranks(9997), Ranks(9999));
    EXPECT_EQ(Ranks(2), (std::vector<int>{3, 1, 2}));  // run 2 ranks also after a DSQ in run 1
}

TEST_F(RanksTest, TelemarkRunWithoutATimeNeverRanksNorWins)
{
    Header().TelemarkEvent = true;
    Add(60000);  // 60.00 + 2 s = 1:02.00
    Comp(1).Time[1].TeleGate = 1;
    Comp(1).Time[1].TeleJump = 1;
    Add(61000);  // 1:01.00
    Add(0, 2);   // DNF with penalties only
    Comp(3).Time[1].MicroFinish = 0;
    Comp(3).Time[1].TeleGate = 3;
    Add(0);  // still on course, penalties entered
    Comp(4).Time[1].MicroFinish = 0;
    Comp(4).Time[1].TeleJump = 2;
    EXPECT_EQ(Ranks(1), (std::vector<int>{2, 1, 0, 0}));
    EXPECT_EQ(BestTimeOfCompetitors(1, 4), 61000);
    EXPECT_EQ(FindFastestCompetitor(0, 1, 0), 2);
}

TEST_F(RanksTest, ParaRacesAtAFISLevelRankWithinTheCategory)
{
    Header().ParaEvent = true;
    const char* classes[] = {"LW10-1", "LW4", "LW11", "AS1", "LW3"};
    const int64_t times[] = {62000, 60000, 61000, 59000, 63000};
    for (int i = 0; i < 5; ++i)
        Comp(Add(times[i])).ParaClass = QString::fromLatin1(classes[i]);

    Header().RaceLevel = QLatin1Char('F');
    // Sitting: 62 vs 61; standing: 60 vs 63; vision impaired alone.
    EXPECT_EQ(Ranks(1), (std::vector<int>{2, 1, 1, 1, 2}));
    EXPECT_EQ(RankInParaCategory(Comp(1), 1, 1), 2);
    Header().RaceLevel = QLatin1Char('U');  // national: the whole field
    EXPECT_EQ(Ranks(1), (std::vector<int>{4, 2, 3, 1, 5}));
    EXPECT_EQ(RankInParaCategory(Comp(1), 1, 1), 2);  // asked for directly
    Header().RaceLevel = QLatin1Char('F');
    Header().ParaEvent = false;
    EXPECT_EQ(Ranks(1), (std::vector<int>{4, 2, 3, 1, 5}));
}

TEST_F(RanksTest, RankInClassIsCaseSensitiveAndNeedsATime)
{
    const char* classes[] = {"J1", "j1", "J1", "J1", "J2"};
    const int64_t times[] = {60000, 59000, 61000, 58000, 50000};
    for (int i = 0; i < 5; ++i)
        Comp(Add(times[i])).CompClass = QString::fromLatin1(classes[i]);
    Comp(4).Time[1].MicroFinish = 0;  // status 1, no time

    EXPECT_EQ(RankInClass(Comp(1), 1, 1), 1);
    EXPECT_EQ(RankInClass(Comp(2), 2, 1), 1);
    EXPECT_EQ(RankInClass(Comp(3), 3, 1), 2);
    EXPECT_EQ(RankInClass(Comp(4), 4, 1), 0);
    EXPECT_EQ(RankInClass(Comp(5), 5, 1), 1);
    // Codes above 3 count every competitor of the class with a time.
    EXPECT_EQ(RankInClass(Comp(3), 3, 9998), 2);
}

TEST_F(RanksTest, RankInClassTextUsesTheClassOfTheCompetitorPassed)
{
    Header().Masters = true;
    struct Entry {
        char sex;
        const char* compClass;
        int64_t ms;
    };
    const Entry entries[] = {
        {'F', "45", 60000}, {'M', "45", 58000}, {'F', "45", 59000}, {'F', "50", 57000}, {'F', "45", 61000}};
    for (const Entry& e : entries) {
        CompetitorType& c = Comp(Add(e.ms));
        c.MastersSex = QLatin1Char(e.sex);
        c.CompClass = QString::fromLatin1(e.compClass);
    }
    EXPECT_EQ(RankInClassText(Comp(1), 1, 1), 2);
    EXPECT_EQ(RankInClassText(Comp(2), 2, 1), 1);
    EXPECT_EQ(RankInClassText(Comp(3), 3, 1), 1);
    EXPECT_EQ(RankInClassText(Comp(4), 4, 1), 1);
    EXPECT_EQ(RankInClassText(Comp(5), 5, 1), 3);
    // The position skipped holds a man of class 45 (as a first-equal search
    // may pass it): the woman of 61.00 still ranks among F45.
    EXPECT_EQ(RankInClassText(Comp(5), 2, 1), 3);
    // CompClass alone mixes the sexes.
    EXPECT_EQ(RankInClass(Comp(5), 5, 1), 4);
    // The whole field.
    EXPECT_EQ(Ranks(1), (std::vector<int>{4, 2, 3, 1, 5}));
}

class FakeScreens final : public TimingScreenQuery {
public:
    bool threeRunShowing = false;
    bool Exists(TimingScreen) const override { return true; }
    bool Showing(TimingScreen s) const override { return s == TimingScreen::ThreeRun && threeRunShowing; }
    void BringToFront(TimingScreen) override {}
    int SingleCourseRunNumber() const override { return 0; }
};

TEST_F(RanksTest, DisplayedResultCodeFollowsTheThreeRunScreen)
{
    FakeScreens screens;
    SetTimingScreens(&screens);
    for (int run : {0, 1, 2, 3, 4})
        EXPECT_EQ(DisplayedResultCode(run), 9999) << run;
    screens.threeRunShowing = true;
    EXPECT_EQ(DisplayedResultCode(1), 1);
    EXPECT_EQ(DisplayedResultCode(2), 9997);
    EXPECT_EQ(DisplayedResultCode(3), 9999);
    EXPECT_EQ(DisplayedResultCode(4), 0);
    SetTimingScreens(nullptr);
}

TEST_F(RanksTest, FaultsAreLoggedAndGiveZero)
{
    Add(60000);
    Add(59000);
    CurrentHalf().NumberComps = 501;  // a damaged count
    EXPECT_EQ(RankInRun(Comp(1), 1, 1), 0);
    EXPECT_EQ(RankInClass(Comp(1), 1, 1), 0);
    EXPECT_EQ(ErrorCount(), 2);
    CurrentHalf().NumberComps = 2;
    const CompetitorType first = Comp(1);
    Race().CurrentSex = 0;  // no half to rank in
    EXPECT_EQ(RankInRun(first, 1, 1), 0);
    EXPECT_EQ(ErrorCount(), 3);
}


// ---------------------------------------------------------------- rank tables

class RankTablesTest : public RanksTest {
protected:
// A random three-run field of count competitors with many ties: times from a
// few hundredths apart, some runs not finished, disqualified or without a
// finish, para classes and masters classes from short lists.
static void FillRandomField(std::mt19937& random, int count, bool para)
{
    const char* paraClasses[] = {"LW10-1", "LW4", "LW11", "AS1", "LW3", "B2"};
    const char* classes[] = {"45", "50", "j1", "J1"};
    for (int i = 0; i < count; ++i) {
        CompetitorType& c = Comp(HalfTest::Add());
        for (int r = 1; r <= 3; ++r) {
            const int kind = std::uniform_int_distribution<int>(0, 9)(random);
            const int64_t ms = 50000 + 10 * std::uniform_int_distribution<int>(-3, 25)(random);
            if (kind <= 5)
                SetRunMs(c, r, ms, 1);
            else if (kind <= 7)
                SetRunMs(c, r, ms, kind == 6 ? 2 : 4);  // DNF, DSQ with times
            else if (kind == 8)
                SetRunMsOrUntimed(c, r, 0, 1);  // on course
            // kind 9: never started
        }
        if (std::uniform_int_distribution<int>(0, 19)(random) == 0)
            c.Time[1].MicroFinish = TenOClock - 1000000;  // a finish before the start
        c.ParaClass = para ? QString::fromLatin1(paraClasses[random() % 6]) : QString();
        c.CompClass = QString::fromLatin1(classes[random() % 4]);
        c.MastersSex = random() % 2 ? QLatin1Char('F') : QLatin1Char('M');
    }
}

// Every rank of every competitor of the half for the code, in a fixed order:
// each slot skipping itself, skipping a neighbour, and a copy ranked from
// outside the list; the class ranks; the result texts with their ranks.
static std::vector<QString> AllRanks(int code)
{
    std::vector<QString> out;
    const SexType& half = CurrentHalf();
    for (int i = 1; i <= half.NumberComps; ++i) {
        const CompetitorType& c = half.Comps[i];
        const int neighbour = i % half.NumberComps + 1;
        out.push_back(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 | %9")
                          .arg(i)
                          .arg(RankInRun(c, i, code))
                          .arg(RankInRun(c, neighbour, code))
                          .arg(RankInRun(CompetitorType(c), 0, code))
                          .arg(RankInRunOfHalf(half, c, i, code))
                          .arg(RankInParaCategory(c, i, code))
                          .arg(RankInClass(c, neighbour, code))
                          .arg(RankInClassText(c, i, code))
                          .arg(RunResultWithRankText(c, code)));
    }
    return out;
}
};

TEST_F(RankTablesTest, TablesGiveTheCountedRanksOverRandomFieldsWithTies)
{
    Header().NumRuns = 3;
    Header().Masters = true;
    struct Case {
        unsigned seed;
        int count;
        bool paraAtFISLevel;
    };
    const Case cases[] = {{1, 60, false}, {7, 200, false}, {42, 120, true}, {99, 1, false}, {5, 80, true}};
    for (const Case& k : cases) {
        ClearSex(Half());
        Header().NumRuns = 3;
        Header().Masters = true;
        Header().ParaEvent = k.paraAtFISLevel;
        Header().RaceLevel = k.paraAtFISLevel ? QLatin1Char('F') : QLatin1Char('U');
        std::mt19937 random(k.seed);
        FillRandomField(random, k.count, k.paraAtFISLevel);
        for (int code : {1, 2, 3, 4, 9997, 9998, 9999}) {
            const std::vector<QString> counted = AllRanks(code);
            ASSERT_FALSE(RankTablesOpen());
            RankTableScope scope;
            EXPECT_EQ(AllRanks(code), counted) << "seed " << k.seed << " code " << code;
        }
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(RankTablesTest, TablesNeverOutliveTheirScope)
{
    Add(60000);
    Add(61000);
    Add(62000);
    {
        RankTableScope refresh;
        EXPECT_EQ(RankInRun(Comp(3), 3, 1), 3);
        EXPECT_EQ(RunResultWithRankText(Comp(3), 1), QStringLiteral(" 1:02.00 (3)"));
        EXPECT_EQ(BestTimeOfCompetitors(1, 3), 60000);
        EXPECT_EQ(BestTimeOfCompetitors(2, 3), 61000);
    }
    // A change between two refreshes shows in the next one.
    SetRunMs(Comp(3), 1, 59000);
    {
        RankTableScope refresh;
        EXPECT_EQ(RankInRun(Comp(3), 3, 1), 1);
        EXPECT_EQ(RankInRun(Comp(1), 1, 1), 2);
        EXPECT_EQ(RunResultWithRankText(Comp(1), 1), QStringLiteral(" 1:00.00 (2)"));
        EXPECT_EQ(BestTimeOfCompetitors(1, 3), 59000);
        // A change inside a scope shows in a scope opened after it, and the
        // outer scope's tables come back when the inner one closes.
        SetRunMs(Comp(2), 1, 58000);
        {
            RankTableScope inner;
            EXPECT_EQ(RankInRun(Comp(3), 3, 1), 2);
            EXPECT_EQ(BestTimeOfCompetitors(1, 3), 58000);
        }
        EXPECT_TRUE(RankTablesOpen());
    }
    EXPECT_FALSE(RankTablesOpen());
    EXPECT_EQ(RankInRun(Comp(3), 3, 1), 2);
}

TEST_F(RankTablesTest, TablesFollowTheHalfAndThePrecisionAsked)
{
    Add(60001);
    Add(60004);
    RankTableScope scope;
    // Hundredths: a tie; thousandths (a thousandths text inside the scope):
    // one is ahead.
    EXPECT_EQ(RankInRun(Comp(2), 2, 1), 1);
    {
        ThousandthsPrecisionScope thousandths;
        EXPECT_EQ(RankInRun(Comp(2), 2, 1), 2);
    }
    EXPECT_EQ(RankInRun(Comp(2), 2, 1), 1);
    // The other half is a table of its own.
    SexType& other = Race().Sexes[2];
    other.NumberComps = 1;
    SetRunMs(other.Comps[1], 1, 50000);
    EXPECT_EQ(RankInRunOfHalf(other, Comp(2), 0, 1), 2);
    EXPECT_EQ(RankInRunOfHalf(Half(), Comp(2), 0, 1), 1);
}

TEST_F(RankTablesTest, ADamagedHalfIsCountedAndLoggedInsideAScopeToo)
{
    Add(60000);
    Add(59000);
    CurrentHalf().NumberComps = 501;
    RankTableScope scope;
    EXPECT_EQ(RankInRun(Comp(1), 1, 1), 0);
    EXPECT_EQ(RunResultWithRankText(Comp(1), 1), QStringLiteral(" 1:00.00"));
    EXPECT_EQ(ErrorCount(), 2);
}

}  // namespace
