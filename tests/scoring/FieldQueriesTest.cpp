#include <gtest/gtest.h>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/FieldQueries.h"
#include "scoring/Points.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class FastestCompetitorTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        Race().CurrentSex = 1;
        CurrentHalf().NonComp.Header.NumRuns = 1;
    }
    // Competitor slot i with a run-1 time in ms (0: no time).
    void SetRun(int slot, int32_t ms, const QString& paraClass = QString())
    {
        TimeType& run = CurrentHalf().Comps[slot].Time[1];
        run.Status = ms > 0 ? 1 : 0;
        run.MicroStart = 36000000000LL;
        run.MicroFinish = ms > 0 ? run.MicroStart + int64_t(ms) * 1000 : 0;
        CurrentHalf().Comps[slot].ParaClass = paraClass;
    }
};

TEST_F(FastestCompetitorTest, TiesGoToTheLowerIndexAndSkipIsHonoured)
{
    SetRun(1, 50000, "LW1");
    SetRun(2, 45000, "AS1");
    SetRun(3, 45000, "LW2");
    SetRun(4, 0, "LW3");
    SetRun(5, 44000, "AS2");
    SetRun(6, 10000, "LW4");  // beyond NumberComps
    CurrentHalf().NumberComps = 5;

    EXPECT_EQ(FindFastestCompetitor(0, 1, 0), 5);
    EXPECT_EQ(FindFastestCompetitor(5, 1, 0), 2);
    EXPECT_EQ(FindFastestCompetitor(2, 1, 0), 5);
    EXPECT_EQ(FindFastestCompetitor(4, 1, 0), 5);

    // In a para event only the given category counts (LW classes standing).
    CurrentHalf().NonComp.Header.ParaEvent = true;
    EXPECT_EQ(FindFastestCompetitor(0, 1, 2), 3);
    EXPECT_EQ(FindFastestCompetitor(3, 1, 2), 1);
    EXPECT_EQ(FindFastestCompetitor(0, 1, 1), 5);
    EXPECT_EQ(FindFastestCompetitor(0, 1, 3), 0);

    CurrentHalf().NonComp.Header.ParaEvent = false;
    CurrentHalf().NumberComps = 1;
    EXPECT_EQ(FindFastestCompetitor(1, 1, 0), 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(FastestCompetitorTest, BestTimeOverASlotRange)
{
    SetRun(1, 50000);
    SetRun(2, 45000);
    SetRun(3, 0);
    SetRun(4, 44000);
    CurrentHalf().NumberComps = 4;
    EXPECT_EQ(BestTimeOfCompetitors(1, 4), 44000);
    EXPECT_EQ(BestTimeOfCompetitors(1, 3), 45000);
    EXPECT_EQ(BestTimeOfCompetitors(3, 3), 0);
    EXPECT_EQ(BestTimeOfCompetitors(0, 4), 0);
    // Two runs: the total, which no one has here.
    CurrentHalf().NonComp.Header.NumRuns = 2;
    EXPECT_EQ(BestTimeOfCompetitors(1, 4), 0);
    EXPECT_EQ(ErrorCount(), 0);
    // A slot beyond the half is a logged fault, not a read out of bounds.
    EXPECT_EQ(BestTimeOfCompetitors(1, 501), 0);
    EXPECT_EQ(ErrorCount(), 1);
}

// A disqualified competitor keeps the times of day of the run; that time
// must neither be the winner's time nor give race points.
TEST_F(FastestCompetitorTest, ADisqualifiedRunWithItsTimesNeverCounts)
{
    SetRun(1, 50000);
    SetRun(2, 44000);
    SetRun(3, 45000);
    CurrentHalf().NumberComps = 3;
    CurrentHalf().Comps[2].Time[1].Status = 4;
    EXPECT_EQ(BestTimeOfCompetitors(1, 3), 45000);
    EXPECT_EQ(FindFastestCompetitor(0, 1, 0), 3);
    EXPECT_EQ(FindFastestCompetitor(0, 9999, 0), 3);
    EXPECT_EQ(ResultTimeThatCounts(CurrentHalf().Comps[2], 1), 0);
    EXPECT_EQ(RacePointsFromTime(CurrentHalf().Comps[2], 1, 3), NoRacePoints);
    EXPECT_NE(RacePointsFromTime(CurrentHalf().Comps[1], 1, 3), NoRacePoints);
    // Put back to TIME (as the training results do for their report), it counts.
    CurrentHalf().Comps[2].Time[1].Status = 1;
    EXPECT_EQ(BestTimeOfCompetitors(1, 3), 44000);
    EXPECT_EQ(RacePointsFromTime(CurrentHalf().Comps[2], 1, 3), 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(FastestCompetitorTest, AnySecondRunStatusLooksAtRunTwoOfTheListOnly)
{
    CurrentHalf().NumberComps = 3;
    EXPECT_FALSE(AnySecondRunStatus(CurrentHalf()));
    CurrentHalf().Comps[1].Time[1].Status = 1;
    CurrentHalf().Comps[2].Time[3].Status = 2;
    // A status beyond the list does not count.
    CurrentHalf().Comps[4].Time[2].Status = 4;
    EXPECT_FALSE(AnySecondRunStatus(CurrentHalf()));
    CurrentHalf().Comps[3].Time[2].Status = 2;
    EXPECT_TRUE(AnySecondRunStatus(CurrentHalf()));
}

}  // namespace
