#include <gtest/gtest.h>

#include <limits>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TimeTexts.h"
#include "scoring/RunTimes.h"
#include "tests/support/GlobalsFixture.h"

namespace {

constexpr int64_t TenOClock = 36000LL * 1000000;  // 10:00:00 in microseconds

class RunTimesTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        SetTimePrecision(100);
        Race().CurrentSex = 1;
        Header().NumRuns = 2;
    }
    void TearDown() override
    {
        SetTimePrecision(100);
        GlobalsTest::TearDown();
    }
    HeaderDataType& Header() { return Race().Sexes[1].NonComp.Header; }

    // A valid run of the given elapsed microseconds starting at 10:00:00.
    static void SetRun(CompetitorType& c, int r, int64_t elapsedMicro, int status = 1)
    {
        c.Time[r].MicroStart = TenOClock;
        c.Time[r].MicroFinish = TenOClock + elapsedMicro;
        c.Time[r].Status = status;
    }

    CompetitorType c;
};

TEST_F(RunTimesTest, RunTimeIsCutToThePrecisionNeverRounded)
{
    SetRun(c, 1, 62345678);  // 1:02.345678
    SetTimePrecision(100);
    EXPECT_EQ(GetRunTime(c, 1), 62340);
    SetTimePrecision(10);
    EXPECT_EQ(GetRunTime(c, 1), 62300);
    SetTimePrecision(1000);
    EXPECT_EQ(GetRunTime(c, 1), 62345);
    SetTimePrecision(7);  // any other value counts as hundredths
    EXPECT_EQ(GetRunTime(c, 1), 62340);
}

TEST_F(RunTimesTest, FinishBeforeStartIsCutTowardZero)
{
    SetRun(c, 1, -1234560);
    EXPECT_EQ(GetRunTime(c, 1), -1230);
    SetTimePrecision(10);
    EXPECT_EQ(GetRunTime(c, 1), -1200);
}

TEST_F(RunTimesTest, RunNeedsStartFinishAndStatus)
{
    SetRun(c, 1, 50000000);
    c.Time[1].MicroFinish = 0;
    EXPECT_EQ(GetRunTime(c, 1), 0);
    SetRun(c, 1, 50000000);
    c.Time[1].MicroStart = 0;
    EXPECT_EQ(GetRunTime(c, 1), 0);
    SetRun(c, 1, 50000000, 2);
    EXPECT_EQ(GetRunTime(c, 1), 0);
}

TEST_F(RunTimesTest, TelemarkPenaltiesAreAddedEvenWithoutATime)
{
    Header().TelemarkEvent = true;
    SetRun(c, 1, 62345678);
    c.Time[1].TeleGate = 2;
    c.Time[1].TeleJump = 1;
    EXPECT_EQ(GetRunTime(c, 1), 65340);
    c.Time[1].Status = 2;
    EXPECT_EQ(GetRunTime(c, 1), 3000);
    Header().TelemarkEvent = false;
    EXPECT_EQ(GetRunTime(c, 1), 0);
}

TEST_F(RunTimesTest, ParaFactorOnlyInAlpineParaRaces)
{
    SetRun(c, 1, 100005678);
    c.ParaFactor = 8765;
    EXPECT_EQ(GetRunTime(c, 1), 100000);  // not a para event
    Header().ParaEvent = true;
    EXPECT_EQ(GetRunTime(c, 1), 87650);
    EXPECT_EQ(ApplyParaFactor(8765, 100005678), 87650000);
    EXPECT_EQ(ApplyParaFactor(0, 100005678), 100005678);
    Header().Masters = true;  // a masters race is not alpine
    EXPECT_EQ(GetRunTime(c, 1), 100000);
    EXPECT_EQ(ApplyParaFactor(8765, 100005678), 100005678);
}

TEST_F(RunTimesTest, CodeNormalisation)
{
    SetRun(c, 1, 50000000);
    SetRun(c, 2, 40000000);
    Header().NumRuns = 2;
    EXPECT_EQ(GetRunTime(c, 3), 90000);  // run 3 of a two-run race is the total
    EXPECT_EQ(GetRunTime(c, 9999), 90000);
    EXPECT_EQ(GetRunTime(c, 9997), 90000);
    EXPECT_EQ(GetRunTime(c, 4), 40000);  // the best run
    EXPECT_EQ(GetRunTime(c, 9998), 40000);

    Header().NumRuns = 1;
    EXPECT_EQ(GetRunTime(c, 9999), 50000);  // the total of a one-run race is run 1
    EXPECT_EQ(GetRunTime(c, 3), 50000);
    EXPECT_EQ(GetRunTime(c, 9998), 40000);  // the best run still looks at run 2

    Header().NumRuns = 3;
    SetRun(c, 3, 30000000);
    EXPECT_EQ(GetRunTime(c, 3), 30000);
    EXPECT_EQ(GetRunTime(c, 9999), 120000);
    EXPECT_EQ(GetRunTime(c, 9998), 30000);
}

TEST_F(RunTimesTest, TotalsNeedEveryRun)
{
    Header().NumRuns = 3;
    SetRun(c, 1, 50000000);
    SetRun(c, 2, 40000000);
    SetRun(c, 3, 30000000, 4);
    EXPECT_EQ(GetRunTime(c, 9999), 0);
    EXPECT_EQ(GetRunTime(c, 9997), 90000);
    EXPECT_EQ(GetRunTime(c, 9998), 40000);
    c.Time[2].Status = 2;
    EXPECT_EQ(GetRunTime(c, 9997), 0);
    EXPECT_EQ(GetRunTime(c, 9998), 50000);
    Header().NumRuns = 0;
    EXPECT_EQ(GetRunTime(c, 9999), 0);
}

TEST_F(RunTimesTest, CrossCountryTotalCountsRunOneInWholeSeconds)
{
    Header().XC = true;
    SetTimePrecision(10);
    SetRun(c, 1, 1501900000);  // 25:01.9
    SetRun(c, 2, 1800000000);  // 30:00.0
    EXPECT_EQ(GetRunTime(c, 1), 1501900);
    EXPECT_EQ(GetRunTime(c, 9999), 3301000);  // 55:01.0
    EXPECT_EQ(GetRunTime(c, 9997), 3301900);
}

TEST_F(RunTimesTest, IntermediateAndSplitCodes)
{
    Header().NumRuns = 3;
    SetRun(c, 1, 60000000);
    SetRun(c, 2, 50000000);
    SetRun(c, 3, 70000000);
    for (int r = 1; r <= 3; ++r)
        for (int k = 1; k <= 6; ++k)
            c.Time[r].MicroInterval[k] = TenOClock + k * 5000000 + 123;  // k x 5 s + 0.000123
    SetTimePrecision(10);  // splits ignore the precision

    EXPECT_EQ(GetRunTime(c, 11), 5000);
    EXPECT_EQ(GetRunTime(c, 26), 30000);
    EXPECT_EQ(GetRunTime(c, 34), 20000);
    EXPECT_EQ(GetRunTime(c, 61), 54999);  // run 1 from intermediate 1 to its finish
    EXPECT_EQ(GetRunTime(c, 86), 39999);
    EXPECT_EQ(GetRunTime(c, 91), 60000 + 5000);
    EXPECT_EQ(GetRunTime(c, 96), 60000 + 30000);
    EXPECT_EQ(GetRunTime(c, 401), 110000 + 5000);
    EXPECT_EQ(GetRunTime(c, 406), 110000 + 30000);
    EXPECT_EQ(GetRunTime(c, 345), 5000);  // run 3 from intermediate 4 to 5
    EXPECT_EQ(GetRunTime(c, 116), 25000);
    for (int code : {17, 18, 19, 20, 27, 39, 60, 67, 89, 90, 97, 98, 99, 111, 354, 344, 307, 170, 400, 407, 9996})
        EXPECT_EQ(GetRunTime(c, code), 0) << code;

    // An intermediate not after the start (or not before the finish) counts nothing.
    c.Time[1].MicroInterval[2] = TenOClock;
    EXPECT_EQ(GetRunTime(c, 12), 0);
    c.Time[1].MicroInterval[2] = TenOClock + 60000000;
    EXPECT_EQ(GetRunTime(c, 62), 0);
    // The cumulative codes need the earlier runs.
    c.Time[1].Status = 2;
    EXPECT_EQ(GetRunTime(c, 91), 0);
    EXPECT_EQ(GetRunTime(c, 401), 0);
    EXPECT_EQ(GetRunTime(c, 11), 5000);  // splits ignore the status
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(RunTimesTest, OutsideTheRangeOrWithoutAHalfGivesZero)
{
    SetTimePrecision(1000);
    SetRun(c, 1, 2147483646LL * 1000);
    EXPECT_EQ(GetRunTime(c, 1), 2147483646);
    SetRun(c, 1, 2147483647LL * 1000);
    EXPECT_EQ(GetRunTime(c, 1), 0);
    SetRun(c, 1, -2147483647LL * 1000);
    EXPECT_EQ(GetRunTime(c, 1), 0);

    SetRun(c, 1, 1000000);
    Race().CurrentSex = 0;
    EXPECT_EQ(GetRunTime(c, 1), 0);
    Race().CurrentSex = 3;
    EXPECT_EQ(GetRunTime(c, 1), 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(RunTimesTest, OverflowingTimesOfDayAreLoggedNotWrapped)
{
    c.Time[1].Status = 1;
    c.Time[1].MicroStart = std::numeric_limits<int64_t>::min() + 5;
    c.Time[1].MicroFinish = std::numeric_limits<int64_t>::max() - 5;
    EXPECT_EQ(GetRunTime(c, 1), 0);
    EXPECT_EQ(RunElapsedAtPrecision(c.Time[1], 3), 0);
    EXPECT_EQ(ErrorCount(), 2);

    Header().NumRuns = 5;  // a damaged file: there is no run 4
    SetRun(c, 1, 1000000);
    SetRun(c, 2, 1000000);
    SetRun(c, 3, 1000000);
    EXPECT_EQ(GetRunTime(c, 9999), 0);
    EXPECT_EQ(ErrorCount(), 3);
}

TEST_F(RunTimesTest, RunStatusByCode)
{
    Header().NumRuns = 2;
    SetRun(c, 1, 50000000);
    SetRun(c, 2, 40000000, 4);
    EXPECT_EQ(GetRunStatus(c, 1), 1);
    EXPECT_EQ(GetRunStatus(c, 2), 4);
    EXPECT_EQ(GetRunStatus(c, 3), 0);  // the total
    EXPECT_EQ(GetRunStatus(c, 9999), 0);
    EXPECT_EQ(GetRunStatus(c, 9997), 0);
    EXPECT_EQ(GetRunStatus(c, 9998), 1);
    EXPECT_EQ(GetRunStatus(c, 4), 1);
    EXPECT_EQ(GetRunStatus(c, 11), 0);
    c.Time[2].Status = 1;
    EXPECT_EQ(GetRunStatus(c, 9999), 1);
    EXPECT_EQ(GetRunStatus(c, 9997), 1);

    Header().NumRuns = 1;
    c.Time[2].Status = 2;
    EXPECT_EQ(GetRunStatus(c, 9999), 1);  // run 1 alone
    EXPECT_EQ(GetRunStatus(c, 9997), 0);  // runs 1 and 2 whatever NumRuns is
    Header().NumRuns = 0;
    EXPECT_EQ(GetRunStatus(c, 9999), 1);

    Header().NumRuns = 3;
    c.Time[3].Status = 6;
    EXPECT_EQ(GetRunStatus(c, 3), 6);

    c = CompetitorType{};
    EXPECT_EQ(GetRunStatus(c, 9998), 0);
}

TEST_F(RunTimesTest, RunElapsedAtPrecision)
{
    TimeType run;
    run.Status = 1;
    run.MicroStart = TenOClock;
    run.MicroFinish = TenOClock + 62345678;
    EXPECT_EQ(RunElapsedAtPrecision(run, 0), 62000);
    EXPECT_EQ(RunElapsedAtPrecision(run, 1), 62300);
    EXPECT_EQ(RunElapsedAtPrecision(run, 2), 62340);
    EXPECT_EQ(RunElapsedAtPrecision(run, 3), 62345);
    EXPECT_EQ(RunElapsedAtPrecision(run, 4), 0);
    EXPECT_EQ(RunElapsedAtPrecision(run, -1), 0);
    run.MicroFinish = TenOClock - 1234560;
    EXPECT_EQ(RunElapsedAtPrecision(run, 2), -1230);
    run.Status = 4;
    EXPECT_EQ(RunElapsedAtPrecision(run, 2), 0);
    // Beyond 32 bits: logged, 0.
    run.Status = 1;
    run.MicroStart = 0;
    run.MicroFinish = 3000000000LL * 1000;
    EXPECT_EQ(RunElapsedAtPrecision(run, 3), 0);
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(RunTimesTest, GettersAndSettersIgnoreOtherRuns)
{
    SetRunStart(c, 2, 17, TenOClock, 12345);
    SetRunFinish(c, 2, 18, TenOClock + 5);
    SetRunStatus(c, 2, 1);
    EXPECT_EQ(c.Time[2].StartSequence, 17);
    EXPECT_EQ(c.Time[2].SystemStart, 12345);
    EXPECT_EQ(c.Time[2].FinishSequence, 18);
    EXPECT_EQ(GetRunStart(c, 2), TenOClock);
    EXPECT_EQ(GetRunFinish(c, 2), TenOClock + 5);
    EXPECT_EQ(c.Time[2].Status, 1);

    const CompetitorType before = c;
    for (int run : {0, 4, -1}) {
        SetRunStart(c, run, 1, 2, 3);
        SetRunFinish(c, run, 1, 2);
        SetRunStatus(c, run, 1);
        SetRunElapsed(c, run, 1000);
        EXPECT_EQ(GetRunStart(c, run), 0);
        EXPECT_EQ(GetRunFinish(c, run), 0);
    }
    EXPECT_EQ(c, before);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(RunTimesTest, SetRunElapsed)
{
    // Without a start: start 1, finish 1 + the time.
    c.Time[1].Status = 2;
    SetRunElapsed(c, 1, 65210);
    EXPECT_EQ(c.Time[1].MicroStart, 1);
    EXPECT_EQ(c.Time[1].MicroFinish, 65210001);
    EXPECT_EQ(c.Time[1].Status, 2);

    // A real start is kept and the finish moved; the finish sequence becomes 0.
    SetRunStart(c, 2, 5, TenOClock, 777);
    SetRunFinish(c, 2, 9, TenOClock + 1);
    SetRunElapsed(c, 2, 45000);
    EXPECT_EQ(c.Time[2].MicroStart, TenOClock);
    EXPECT_EQ(c.Time[2].StartSequence, 5);
    EXPECT_EQ(c.Time[2].SystemStart, 777);
    EXPECT_EQ(c.Time[2].MicroFinish, TenOClock + 45000000);
    EXPECT_EQ(c.Time[2].FinishSequence, 0);
    c.Time[2].Status = 1;
    EXPECT_EQ(GetRunTime(c, 2), 45000);
}

}  // namespace
