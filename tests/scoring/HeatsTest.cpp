#include <gtest/gtest.h>

#include <vector>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/Heats.h"
#include "tests/support/HalfFixture.h"

namespace {

class HeatsTest : public HalfTest {
protected:
    HeatsTest() : HalfTest(2) {}

    static void SetHeat(CompetitorType& c, int round, int heat, int rank)
    {
        c.BXRound[round].Heat = static_cast<uint16_t>(heat);
        c.BXRound[round].Rank = static_cast<uint16_t>(rank);
    }
    std::vector<int> OverallRanks()
    {
        std::vector<int> ranks;
        for (int i = 1; i <= CurrentHalf().NumberComps; ++i)
            ranks.push_back(BXOverallRank(Comp(i), i));
        return ranks;
    }
    std::vector<int> Places(int first = 1)
    {
        std::vector<int> places;
        for (int i = 1; i <= CurrentHalf().NumberComps; ++i)
            places.push_back(ParallelPlace(i, first));
        return places;
    }
};

// ---------------------------------------------------------------- cross events

TEST_F(HeatsTest, HeatsInRoundTable)
{
    struct Case {
        int inHeat, advance;
        bool smallFinal;
        std::vector<int> heats;  // rounds 1, 2, ...
    };
    const Case cases[] = {
        {4, 2, false, {1, 2, 4, 8, 16}}, {4, 2, true, {2, 2, 4, 8, 16}}, {6, 2, false, {1, 3, 9}},
        {6, 0, true, {1, 1, 1, 1, 1}},   {0, 0, false, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        HeaderDataType h;
        h.BXNumberInHeat = c.inHeat;
        h.BXNumberAdvance = c.advance;
        h.BXConsolationHeat = c.smallFinal;
        for (size_t r = 0; r < c.heats.size(); ++r) {
            SCOPED_TRACE(testing::Message()
                         << c.inHeat << "/" << c.advance << " small " << c.smallFinal << " round " << r + 1);
            EXPECT_EQ(HeatsInRound(h, static_cast<int>(r) + 1), c.heats[r]);
        }
    }
    EXPECT_EQ(ErrorCount(), 0);

    // Heat counts beyond an Integer are a fault, not a wrapped number.
    HeaderDataType huge;
    huge.BXNumberInHeat = 100000;
    huge.BXNumberAdvance = 1;
    EXPECT_EQ(HeatsInRound(huge, 5), 1);
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(HeatsTest, RoundNamesAndHeatRankTexts)
{
    const char* names[] = {"Final", "SemiFinal", "QuarterFinal", "Qualification", "PreHeat"};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(RoundName(k), QString::fromLatin1(names[k]));
    EXPECT_EQ(RoundName(5), QString());
    EXPECT_EQ(RoundName(-1), QString());

    struct Case {
        int heat, rank;
        const char* text;
    };
    const Case cases[] = {{0, 0, ""},       {0, 2, ""},         {3, 0, "H3"},        {2, 1, "H2 1st"},
                          {1, 3, "H1 3rd"}, {4, 11, "H4 11th"}, {10, 22, "H10 22nd"}};
    for (const Case& c : cases) {
        BXScoresType r;
        r.Heat = static_cast<uint16_t>(c.heat);
        r.Rank = static_cast<uint16_t>(c.rank);
        EXPECT_EQ(HeatRankText(r), QString::fromLatin1(c.text)) << c.heat << "/" << c.rank;
    }
}

// Semi-finals of 4 riders, 2 advancing, big and small final.
class HeatsCrossFinalsTest : public HeatsTest {
protected:
    void SetUp() override
    {
        HeatsTest::SetUp();
        Header().Snowboard = true;
        Header().SnowboardRounds = 2;
        Header().BXNumberInHeat = 4;
        Header().BXNumberAdvance = 2;
        Header().BXConsolationHeat = true;
        // slot: semi heat, semi rank, final heat, final rank
        const int riders[8][4] = {{1, 1, 1, 2}, {1, 2, 1, 4}, {1, 3, 2, 2}, {1, 4, 2, 4},
                                  {2, 1, 1, 1}, {2, 2, 1, 3}, {2, 3, 2, 1}, {2, 4, 2, 3}};
        for (const auto& r : riders) {
            CompetitorType& c = Comp(Add());
            SetRunMsOrUntimed(c, 1, 60000);
            SetHeat(c, 2, r[0], r[1]);
            SetHeat(c, 1, r[2], r[3]);
        }
    }
};

TEST_F(HeatsCrossFinalsTest, BigFinalBeforeSmallFinalThenHeatRank)
{
    // A competitor with no heat but a best run ranks behind every heat rider;
    // one without a best run has no place.
    SetRunMsOrUntimed(Comp(Add()), 1, 50000);
    Add();
    EXPECT_EQ(OverallRanks(), (std::vector<int>{2, 4, 6, 8, 1, 3, 5, 7, 9, 0}));

    const std::vector<int> reached = {0, 0, 1, 1, 0, 0, 1, 1, -1, -1};
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(BXRoundReached(Comp(i)), reached[static_cast<size_t>(i - 1)]) << i;
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(HeatsCrossFinalsTest, RidersWithoutHeatsRankByTheirBestRun)
{
    const int slow = Add();
    SetRunMsOrUntimed(Comp(slow), 1, 61000);
    const int fast = Add();
    SetRunMsOrUntimed(Comp(fast), 2, 59000);
    EXPECT_EQ(BXOverallRank(Comp(slow), slow), 10);
    EXPECT_EQ(BXOverallRank(Comp(fast), fast), 9);
}

// Semi-finals of 4 riders, 2 advancing, no small final.
class HeatsSemiFinalTiesTest : public HeatsTest {
protected:
    void SetUp() override
    {
        HeatsTest::SetUp();
        Header().Snowboard = true;
        Header().RaceType = 4;
        Header().RaceLevel = QLatin1Char('U');
        Header().SnowboardRounds = 2;
        Header().BXNumberInHeat = 4;
        Header().BXNumberAdvance = 2;
        // slot: semi heat, semi rank, final rank, best run ms, seed points
        const int riders[8][5] = {{1, 1, 1, 60000, 0},   {1, 2, 2, 60000, 0},  {1, 3, 0, 60500, 100},
                                  {1, 4, 0, 62000, 100}, {2, 1, 3, 60000, 0},  {2, 2, 4, 60000, 0},
                                  {2, 3, 0, 61000, 100}, {2, 4, 0, 62000, 200}};
        for (const auto& r : riders) {
            CompetitorType& c = Comp(Add());
            SetRunMsOrUntimed(c, 1, r[3]);
            SetHeat(c, 2, r[0], r[1]);
            if (r[2] != 0)
                SetHeat(c, 1, 1, r[2]);
            for (int k = 1; k <= 8; ++k)
                c.SBPoints[k] = r[4];
        }
    }
};

TEST_F(HeatsSemiFinalTiesTest, EqualHeatRanksGoByBestRunThenHigherPoints)
{
    // Slots 3 and 7 share semi rank 3: the better best run first. Slots 4 and
    // 8 share rank 4 and the best run: the higher seed points first.
    EXPECT_EQ(OverallRanks(), (std::vector<int>{1, 2, 5, 8, 3, 4, 6, 7}));

    // With the points equal too, they share the place.
    for (int k = 1; k <= 8; ++k)
        Comp(8).SBPoints[k] = 100;
    EXPECT_EQ(BXOverallRank(Comp(4), 4), 7);
    EXPECT_EQ(BXOverallRank(Comp(8), 8), 7);

    // Without a best run of its own, a rider of the same heat rank with one
    // comes first.
    SetRunMsOrUntimed(Comp(3), 1, 0, 2);
    EXPECT_EQ(BXOverallRank(Comp(3), 3), 6);
    EXPECT_EQ(BXOverallRank(Comp(7), 7), 5);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(HeatsTest, CrossFaultsAreLogged)
{
    Header().SnowboardRounds = 6;  // beyond the five rounds kept
    const int i = Add();
    EXPECT_EQ(BXOverallRank(Comp(i), i), 0);
    EXPECT_EQ(BXRoundReached(Comp(i)), -1);
    EXPECT_EQ(ErrorCount(), 2);
    Race().CurrentSex = 0;
    EXPECT_EQ(BXOverallRank(CompetitorType(), 1), 0);
}

// ---------------------------------------------------------------- parallel events

TEST_F(HeatsTest, AlpineBracketLosersShareTheirRoundsPlace)
{
    Header().PGSNumQualify = 1;  // 16 qualifiers
    for (int i = 1; i <= 20; ++i)
        SetRunMsOrUntimed(Comp(Add()), 1, 30000 + 100 * i);
    SetRunMsOrUntimed(Comp(19), 1, 30000 + 100 * 18);  // ties with 18 outside the bracket
    std::vector<int> expected = {1, 2, 3, 4, 5, 5, 5, 5, 9, 9, 9, 9, 9, 9, 9, 9, 17, 18, 18, 20};
    EXPECT_EQ(Places(), expected);

    // Positions count from the first competitor of the list.
    EXPECT_EQ(ParallelPlace(5, 2), 4);
    EXPECT_EQ(ParallelPlace(6, 2), 5);
    EXPECT_EQ(ParallelPlace(1, 2), 0);

    // Eight qualifiers: 9th and on are not in the bracket.
    Header().PGSNumQualify = 0;
    expected = {1, 2, 3, 4, 5, 5, 5, 5, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 18, 20};
    EXPECT_EQ(Places(), expected);
    // 32 qualifiers.
    Header().PGSNumQualify = 2;
    expected = {1, 2, 3, 4, 5, 5, 5, 5, 9, 9, 9, 9, 9, 9, 9, 9, 17, 17, 17, 17};
    EXPECT_EQ(Places(), expected);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(HeatsTest, ParallelPlaceOutsideTheListOrWithoutATimeIsZero)
{
    SetRunMsOrUntimed(Comp(Add()), 1, 30000);
    Add();  // no time
    EXPECT_EQ(ParallelPlace(1, 0), 0);
    EXPECT_EQ(ParallelPlace(1, 1), 1);
    EXPECT_EQ(ParallelPlace(2, 1), 0);
    EXPECT_EQ(ParallelPlace(3, 1), 0);
    EXPECT_EQ(ParallelQualifyingTime(0), 0);
    EXPECT_EQ(ParallelQualifyingTime(3), 0);
    EXPECT_EQ(ParallelQualifyingGroup(3), 0);
    EXPECT_EQ(ParallelQualifyingRank(3), 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(HeatsTest, SnowboardTiesShareWithinTheirGroup)
{
    Header().Snowboard = true;
    Header().PGSHowQualify = 1;  // by the total of two runs
    Header().PGSNumQualify = 0;  // 8
    EXPECT_EQ(ParallelQualifyingCode(Header()), 9999);
    // Slots 1..8 with totals; 5 and 6 tie, 7 and 8 tie.
    const int totals[8] = {100, 101, 102, 103, 104, 104, 106, 106};
    for (int t : totals) {
        CompetitorType& c = Comp(Add());
        SetRunMsOrUntimed(c, 1, 50000);
        SetRunMsOrUntimed(c, 2, 50000 + 10 * t);
    }
    // Without a total: qualified on the best run, grouped by how run 1 failed.
    const int failed[4][2] = {{2, 61000}, {2, 62000}, {4, 62000}, {4, 62000}};
    for (const auto& f : failed) {
        CompetitorType& c = Comp(Add());
        SetRunMsOrUntimed(c, 1, 0, f[0]);
        SetRunMsOrUntimed(c, 2, f[1]);
    }
    EXPECT_EQ(ParallelQualifyingTime(9), 61000);
    EXPECT_EQ(ParallelQualifyingGroup(1), 1);
    EXPECT_EQ(ParallelQualifyingGroup(9), 2);
    EXPECT_EQ(ParallelQualifyingGroup(11), 4);
    EXPECT_EQ(Places(), (std::vector<int>{1, 2, 3, 4, 5, 5, 7, 7, 9, 10, 11, 11}));

    // A bracket place is never passed: 5th tied with 4th stays 5th.
    SetRunMsOrUntimed(Comp(5), 2, 50000 + 10 * 103);
    EXPECT_EQ(ParallelPlace(5, 1), 5);
    EXPECT_EQ(ParallelPlace(6, 1), 6);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(HeatsTest, SnowboardQualifyingRankByTotalBestRunThenHigherStartNumber)
{
    Header().Snowboard = true;
    Header().PGSHowQualify = 1;
    // slot: run 1, run 2, start number
    const int riders[5][3] = {
        {59000, 61000, 1}, {58000, 62000, 2}, {60000, 61000, 5}, {60000, 61000, 12}, {60000, 0, 3}};
    for (const auto& r : riders) {
        CompetitorType& c = Comp(Add());
        SetRunMsOrUntimed(c, 1, r[0]);
        SetRunMsOrUntimed(c, 2, r[1], r[1] ? 1 : 2);
        c.StartNumber = QString::number(r[2]);
    }
    const std::vector<int> expected = {2, 1, 4, 3, 0};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(ParallelQualifyingRank(i), expected[static_cast<size_t>(i - 1)]) << i;
    // Equal start numbers as well: shared.
    Comp(3).StartNumber = QStringLiteral("12");
    EXPECT_EQ(ParallelQualifyingRank(3), 3);
    EXPECT_EQ(ParallelQualifyingRank(4), 3);

    // Not snowboard: the rank on the qualifying code (the total here).
    Header().Snowboard = false;
    EXPECT_EQ(ParallelQualifyingRank(1), 1);
    EXPECT_EQ(ParallelQualifyingRank(2), 1);
    EXPECT_EQ(ParallelQualifyingRank(3), 3);
    // By the best run.
    Header().PGSHowQualify = 0;
    EXPECT_EQ(ParallelQualifyingCode(Header()), 9998);
    EXPECT_EQ(ParallelQualifyingRank(2), 1);
    EXPECT_EQ(ParallelQualifyingRank(1), 2);
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
