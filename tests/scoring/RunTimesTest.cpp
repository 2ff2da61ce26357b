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

TEST_F(RunTimesTest, RunTimeIsCutToThePrecisionOfTheRaceKindNeverRounded)
{
    SetRun(c, 1, 62345678);  // 1:02.345678
    struct Case {
        bool xc;
        int xcRaceType;
        int global;
        int expected;
    };
    const Case cases[] = {
        {false, 0, 100, 62340},                          // alpine: hundredths
        {false, 0, 10, 62340},                           // whatever a text set last
        {false, 0, 7, 62340},    {true, 1, 100, 62300},  // cross country: tenths
        {true, 1, 10, 62300},    {true, 4, 10, 62340},   // cross-country sprint: hundredths
        {false, 4, 100, 62340},                          // a sprint type without the XC flag is no cross country
        {false, 0, 1000, 62345},                         // a thousandths text being formatted
        {true, 1, 1000, 62345},
    };
    for (const Case& k : cases) {
        Header().XC = k.xc;
        Header().XCRaceType = k.xcRaceType;
        SetTimePrecision(k.global);
        EXPECT_EQ(GetRunTime(c, 1), k.expected) << k.xc << " " << k.xcRaceType << " " << k.global;
        EXPECT_EQ(RunTimePrecision(), k.global == 1000 ? 1000 : (k.xc && k.xcRaceType != 4 ? 10 : 100));
        EXPECT_EQ(RaceTimePrecision(), k.xc && k.xcRaceType != 4 ? 10 : 100);
    }
    Race().CurrentSex = 0;
    EXPECT_EQ(RaceTimePrecision(), 100);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(RunTimesTest, ThousandthsScopePutsThePrecisionBack)
{
    SetRun(c, 1, 62345678);
    Header().XC = true;
    SetTimePrecision(10);
    {
        ThousandthsPrecisionScope scope;
        EXPECT_EQ(TimePrecision(), 1000);
        EXPECT_EQ(GetRunTime(c, 1), 62345);
        {
            ThousandthsPrecisionScope inner;
        }
        EXPECT_EQ(TimePrecision(), 1000);
    }
    EXPECT_EQ(TimePrecision(), 10);
    EXPECT_EQ(GetRunTime(c, 1), 62300);
    try {
        ThousandthsPrecisionScope scope;
        throw ERangeError("fault");
    } catch (const ERangeError&) {
    }
    EXPECT_EQ(TimePrecision(), 10);
}

TEST_F(RunTimesTest, FinishBeforeStartIsCutTowardZero)
{
    SetRun(c, 1, -1234560);
    EXPECT_EQ(GetRunTime(c, 1), -1230);
    Header().XC = true;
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

TEST_F(RunTimesTest, TelemarkPenaltiesOnlyOnAValidTime)
{
    Header().TelemarkEvent = true;
    SetRun(c, 1, 62345678);
    c.Time[1].TeleGate = 2;
    c.Time[1].TeleJump = 1;
    EXPECT_EQ(GetRunTime(c, 1), 65340);
    EXPECT_EQ(TelemarkPenaltyMs(c, 1), 3000);

    // A DNF, a DSQ, a competitor still on course or one that finished before
    // the start has no run time made of penalty seconds.
    for (int status : {0, 2, 4, 5}) {
        c.Time[1].Status = status;
        EXPECT_EQ(GetRunTime(c, 1), 0) << status;
        EXPECT_EQ(RunResultMs(c, 1), 0) << status;
    }
    SetRun(c, 1, 62345678);
    c.Time[1].MicroFinish = 0;  // on course
    EXPECT_EQ(GetRunTime(c, 1), 0);
    SetRun(c, 1, -5000000);
    EXPECT_EQ(GetRunTime(c, 1), -5000);
    EXPECT_EQ(RunResultMs(c, 1), 0);

    // The penalties themselves stay readable for the texts that show them.
    c.Time[1].Status = 4;
    EXPECT_EQ(TelemarkPenaltyMs(c, 1), 3000);
    Header().TelemarkEvent = false;
    EXPECT_EQ(TelemarkPenaltyMs(c, 1), 0);
    SetRun(c, 1, 62345678);
    EXPECT_EQ(GetRunTime(c, 1), 62340);

    // In the combined codes a DNF run never becomes its penalties either.
    Header().TelemarkEvent = true;
    SetRun(c, 2, 0, 2);
    c.Time[2].TeleGate = 4;
    Header().NumRuns = 2;
    EXPECT_EQ(GetRunTime(c, 9998), 65340);
    EXPECT_EQ(GetRunTime(c, 9999), 0);
    EXPECT_EQ(TelemarkPenaltyMs(c, 4), 0);  // no run 4: logged
    EXPECT_EQ(ErrorCount(), 1);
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
    SetTimePrecision(10);                                                // splits ignore the precision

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

TEST_F(RunTimesTest, ResultMsLooksAtTheStatusAndReadsZeroOrLessAsNoResult)
{
    Header().NumRuns = 2;
    SetRun(c, 1, 50000000);
    SetRun(c, 2, 40000000);
    EXPECT_EQ(RunResultMs(c, 1), 50000);
    EXPECT_EQ(RunResultMs(c, 3), 90000);  // the total of a two-run race
    EXPECT_EQ(RunResultMs(c, 9999), 90000);
    EXPECT_EQ(RunResultMs(c, 9997), 90000);
    EXPECT_EQ(RunResultMs(c, 4), 40000);
    EXPECT_EQ(RunResultMs(c, 0), 0);
    EXPECT_EQ(RunResultMs(c, -5), 0);

    c.Time[2].Status = 2;
    EXPECT_EQ(RunResultMs(c, 2), 0);
    EXPECT_EQ(RunResultMs(c, 9999), 0);
    EXPECT_EQ(RunResultMs(c, 9998), 50000);

    // A finish before the start: no result for ranks and orders, yet the
    // raw result keeps the error for the texts ("[-error]").
    SetRun(c, 2, -1234560);
    EXPECT_EQ(GetRunTime(c, 2), -1230);
    EXPECT_EQ(RunResultMs(c, 2), 0);
    EXPECT_EQ(RawRunResultMs(c, 2), -1230);
    EXPECT_EQ(RunResultMs(c, 9999), 0);
    EXPECT_LT(RawRunResultMs(c, 9999), 0);
    // The totals that take in such a run are errors, never a smaller time.
    EXPECT_LT(GetRunTime(c, 9999), 0);
    EXPECT_LT(GetRunTime(c, 9997), 0);
    EXPECT_EQ(GetRunTime(c, 9998), 50000);  // never the best run
    EXPECT_EQ(GetRunTime(c, 91), 0);        // run 2 has no intermediate yet
    c.Time[2].MicroInterval[1] = TenOClock + 1000000;
    EXPECT_EQ(GetRunTime(c, 91), 50000 + 1000);
    SetRun(c, 1, -2000000);
    EXPECT_EQ(GetRunTime(c, 91), -2000);

    // One-run race: the total is run 1.
    Header().NumRuns = 1;
    SetRun(c, 1, 50000000);
    EXPECT_EQ(RunResultMs(c, 9999), 50000);
    c.Time[1].Status = 4;
    EXPECT_EQ(RunResultMs(c, 9999), 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(RunTimesTest, ResultMsOfCrossCountryTotals)
{
    Header().XC = true;
    SetRun(c, 1, 1501900000);  // 25:01.9
    SetRun(c, 2, 1800000000);  // 30:00.0
    // Not a pursuit: the runs' results added, run 1 not cut to whole seconds.
    Header().XCRaceType = 1;
    EXPECT_EQ(RunResultMs(c, 9999), 3301900);
    EXPECT_EQ(GetRunTime(c, 9999), 3301000);
    // A two-day pursuit: the total with day 1 in whole seconds.
    Header().XCRaceType = 3;
    EXPECT_EQ(RunResultMs(c, 9999), 3301000);
}

TEST_F(RunTimesTest, ParseResultStatusTable)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"q", "DSQ"},
        {"DQ", "DSQ"},
        {"Disqualified", "DSQ"},
        {"dsq", "DSQ"},
        {"f", "DNF"},
        {"DF", "DNF"},
        {"did not finish", "DNF"},
        {"Did Not Start", "DNS"},
        {"s", "DNS"},
        {"ds", "DNS"},
        {"dnq", "DNQ"},
        {"DID NOT QUALIFY", "DNQ"},
        {"p", "NPS"},
        {"Not Permitted To Start", "NPS"},
        {"nps2", "NPS2"},
        {"dns2", "DNS2"},
        {"DNF2", "DNF2"},
        {"dsq2", "DSQ2"},
        {" DNS", ""},  // compared whole, no trimming
        {"DNS3", ""},
        {"1:02:03.4", "3723400000"},
        {"59.123", "59123000"},
        {"45", "45000000"},
        {"99", "99000000"},
        {"100", "1000000"},     // 00 minutes, 0100 hundredths
        {"12345", "83450000"},  // 1:23.45
        {"8345", "83450000"},
        {"1234567", "754560000"},  // the first six digits: 12:34.56
        {"0", "0"},
        {"", "0"},
        {"1:2:3:4", ""},
        {"12.5 ", ""},
        {"1.2.3", ""},
        {"12.1234567", "12000000"},  // more than six decimals add nothing
        {"12.", "12000000"},
        {"12.000001", "12000001"},
        {"1:05.21", "65210000"},
        {":5", "5000000"},
        {"1:", "60000000"},
        {"-5", ""},
        {"1,5", ""},
    };
    for (const Case& k : cases) {
        QString text = QString::fromUtf8(k.in);
        ParseResultStatus(text);
        EXPECT_EQ(text, QString::fromUtf8(k.out)) << k.in;
    }
    EXPECT_EQ(ErrorCount(), 0);

    // Hours too large to hold are no valid time (logged).
    QString huge = QStringLiteral("999999999999999:00:00");
    ParseResultStatus(huge);
    EXPECT_EQ(huge, QString());
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(RunTimesTest, SetRunResultFromText)
{
    TimeType run;
    run.MicroStart = TenOClock;
    run.MicroFinish = TenOClock + 61000000;
    run.Status = 1;
    const TimeType timed = run;

    // Nothing changes for an empty text or one that is no valid result.
    for (const char* text : {"", "abc", "12.5 ", "1:2:3:4"}) {
        SetRunResultFromText(run, QString::fromLatin1(text));
        EXPECT_EQ(run, timed) << text;
    }

    struct Case {
        const char* text;
        int status;
    };
    const Case words[] = {{"DNS", 0},  {"f", 2},    {"q", 4},    {"dnq", 5},  {"NPS", 6},
                          {"DNS2", 7}, {"DNF2", 8}, {"DSQ2", 9}, {"NPS2", 10}};
    for (const Case& k : words) {
        run = timed;
        SetRunResultFromText(run, QString::fromLatin1(k.text));
        EXPECT_EQ(run.Status, k.status) << k.text;
        EXPECT_EQ(run.MicroStart, timed.MicroStart);  // the times are kept
        EXPECT_EQ(run.MicroFinish, timed.MicroFinish);
    }

    // A typed time keeps a real start and moves the finish.
    run = timed;
    run.Status = 2;
    SetRunResultFromText(run, QStringLiteral("1:05.21"));
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.MicroStart, TenOClock);
    EXPECT_EQ(run.MicroFinish, TenOClock + 65210000);

    // A run without a start gets the start 1.
    TimeType fresh;
    SetRunResultFromText(fresh, QStringLiteral("1:05.21"));
    EXPECT_EQ(fresh.Status, 1);
    EXPECT_EQ(fresh.MicroStart, 1);
    EXPECT_EQ(fresh.MicroFinish, 65210001);

    // A finish that would overflow is logged and nothing is half-changed.
    TimeType late;
    late.MicroStart = std::numeric_limits<int64_t>::max() - 10;
    late.Status = 2;
    const TimeType lateBefore = late;
    SetRunResultFromText(late, QStringLiteral("45"));
    EXPECT_EQ(late, lateBefore);
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(RunTimesTest, ReaderGivesWhatTheRoutinesGiveAndThrowsItsFaults)
{
    Header().NumRuns = 3;
    Header().XC = true;
    SetRun(c, 1, 62345678);
    SetRun(c, 2, -1234560);
    SetRun(c, 3, 50000000, 2);
    const RunTimeReader reader;
    for (int code : {0, 1, 2, 3, 4, 9997, 9998, 9999, 11, 91, 401}) {
        EXPECT_EQ(reader.RunTime(c, code), GetRunTime(c, code)) << code;
        EXPECT_EQ(reader.RunStatus(c, code), GetRunStatus(c, code)) << code;
        EXPECT_EQ(reader.ResultMs(c, code), RunResultMs(c, code)) << code;
    }
    Header().NumRuns = 5;  // a damaged file: there is no run 4
    SetRun(c, 2, 1000000);
    SetRun(c, 3, 1000000);
    EXPECT_THROW(reader.RunTime(c, 9999), ERangeError);
    Race().CurrentSex = 0;
    EXPECT_THROW(RunTimeReader{}, ERangeError);
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
