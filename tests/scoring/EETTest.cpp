#include <gtest/gtest.h>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "scoring/EET.h"
#include "scoring/RunTimes.h"
#include "tests/support/HalfFixture.h"

namespace {

constexpr int64_t Second = 1000000;

// Ten reference competitors (bibs 1..10) and three missed ones (21..23) in
// run 1 of set 1. Reference i starts at 10:00 + i minutes; its electronic
// time is 60.00 s + i x 0.11 s plus 4567 µs that the hundredths cut drops.
class EETTest : public HalfTest {
public:
    EETTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        Header().RaceType = 3;
        AddEETField(QString(), 4567);
        for (int i = 1; i <= 10; ++i)
            Set().GoodComp[i] = QString::number(i);
        for (int j = 1; j <= 3; ++j)
            Set().EETComp[j] = QString::number(20 + j);
    }

    EETDataType& Set(int n = 1) { return Half().NonComp.EETData[n]; }

    // Hand elapsed times: reference i is `diffs[i]` ms off its electronic
    // time, with 9999 µs below the hundredth that the cut drops.
    void HandElapsed(const int64_t (&diffs)[10])
    {
        Set().SourceNum = EETSourceHand;
        Set().InputData = EETBasedOnElapsed;
        Set().EETType = EETElapsedTime;
        for (int i = 1; i <= 10; ++i)
            Run(i).Alt1Elapsed = (ElectronicMs(i) + diffs[i - 1]) * 1000 + 9999;
    }

    static constexpr int64_t Diffs[10] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
};

TEST_F(EETTest, AverageIsRoundedHalfAwayFromZero)
{
    struct Case {
        int64_t total;
        int type;
        int64_t average;
    };
    const Case cases[] = {
        {555, EETElapsedTime, 60},         {-555, EETElapsedTime, -60},     {-549, EETElapsedTime, -50},
        {549, EETElapsedTime, 50},         {550, EETElapsedTime, 60},       {0, EETElapsedTime, 0},
        {1234500, EETStartTime, 123500},   {1234400, EETStartTime, 123400}, {-1234500, EETFinishTime, -123500},
        {-1234400, EETStartTime, -123400}, {23700, EETFinishTime, 2400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(EETAverageOfTotal(c.total, c.type), c.average);
    }
}

// Ten good references 0.01 .. 0.10 s slow by hand: total 0.55 s, average
// 0.055 s rounded to 0.06 s. The missed competitor's hand time 61.234567 s
// is cut to 61.23 s and corrected to 61.17 s.
TEST_F(EETTest, HandElapsedTimesGiveTheWorkedOutEET)
{
    HandElapsed(Diffs);
    Run(11).Alt1Elapsed = 61234567;
    Run(12).Alt1Elapsed = 0;  // no backup: no EET for this one
    Run(13).Alt1Elapsed = 59990000;
    CalcEET(1);

    const CalcEETType& r = EETResult();
    ASSERT_TRUE(r.EETvalid);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(r.GoodDiff[i], Diffs[i - 1]) << i;
    EXPECT_EQ(TrimText(r.GoodDiffString[1]), QStringLiteral("+0.01"));
    EXPECT_EQ(r.EETtot, 550);
    EXPECT_EQ(TrimText(r.EETtotString), QStringLiteral("+0.55"));
    EXPECT_EQ(r.EETave, 60);
    EXPECT_EQ(TrimText(r.EETaveString), QStringLiteral("+0.06"));
    EXPECT_EQ(r.EETtime[1], 61170);
    EXPECT_EQ(r.EETtime[2], 0);
    EXPECT_EQ(r.EETtime[3], 59930);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(EETTest, BackupFasterThanElectronicGivesNegativeDifferences)
{
    const int64_t fast[10] = {-10, -20, -30, -40, -50, -60, -70, -80, -90, -100};
    HandElapsed(fast);
    Run(11).Alt1Elapsed = 61234567;
    CalcEET(1);
    const CalcEETType& r = EETResult();
    ASSERT_TRUE(r.EETvalid);
    EXPECT_EQ(r.EETtot, -550);
    EXPECT_EQ(r.EETave, -60);
    EXPECT_EQ(TrimText(r.EETaveString), QStringLiteral("-0.06"));
    EXPECT_EQ(r.EETtime[1], 61290);
}

// Only ten counted references make an EET; the counted ones still show.
TEST_F(EETTest, FewerThanTenReferencesGiveNoEET)
{
    struct Case {
        const char* what;
        void (*spoil)(EETTest&);
    };
    const Case cases[] = {
        {"no hand time", [](EETTest& t) { t.Run(7).Alt1Elapsed = 0; }},
        {"DNF run", [](EETTest& t) { t.Run(7).Status = 2; }},
        {"no start time of day", [](EETTest& t) { t.Run(7).MicroStart = 0; }},
        {"finish before start", [](EETTest& t) { t.Run(7).MicroFinish = t.Run(7).MicroStart - 5 * Second; }},
        {"bib not given", [](EETTest& t) { t.Set().GoodComp[7].clear(); }},
        {"bib of nobody", [](EETTest& t) { t.Set().GoodComp[7] = QStringLiteral("77"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        HandElapsed(Diffs);
        Run(11).Alt1Elapsed = 61234567;
        c.spoil(*this);
        CalcEET(1);
        const CalcEETType& r = EETResult();
        EXPECT_FALSE(r.EETvalid);
        EXPECT_EQ(r.GoodDiff[7], 0);
        EXPECT_TRUE(r.GoodDiffString[7].isEmpty());
        EXPECT_EQ(r.GoodDiff[6], 60);
        EXPECT_FALSE(r.GoodDiffString[6].isEmpty());
        EXPECT_EQ(r.EETtot, 0);
        EXPECT_EQ(r.EETave, 0);
        EXPECT_EQ(r.EETtime[1], 0);
    }
}

// The electronic side is the raw run time. In a para race the results show
// a factored time and in telemark a time with penalties; neither may enter a
// difference with a raw backup time, or the EET applied would be factored
// or penalised twice.
TEST_F(EETTest, ElectronicSideIsTheRawRunTimeInParaAndTelemarkRaces)
{
    HandElapsed(Diffs);
    Run(11).Alt1Elapsed = 61234567;

    Header().ParaEvent = true;
    for (int i = 1; i <= 13; ++i)
        Half().Comps[i].ParaFactor = 9000;
    ASSERT_EQ(GetRunTime(Half().Comps[1], 1), 54090);  // 60.11 s x 0.9: what results show
    CalcEET(1);
    ASSERT_TRUE(EETResult().EETvalid);
    EXPECT_EQ(EETResult().GoodDiff[1], 10);
    EXPECT_EQ(EETResult().EETave, 60);
    EXPECT_EQ(EETResult().EETtime[1], 61170);

    Header().ParaEvent = false;
    Header().TelemarkEvent = true;
    Run(3).TeleGate = 2;
    Run(3).TeleJump = 1;
    CalcEET(1);
    ASSERT_TRUE(EETResult().EETvalid);
    EXPECT_EQ(EETResult().GoodDiff[3], 30);
    EXPECT_EQ(EETResult().EETtime[1], 61170);

    // A DNF with penalty seconds is no electronic time at all.
    Run(4).Status = 2;
    Run(4).MicroFinish = 0;
    Run(4).TeleGate = 5;
    CalcEET(1);
    EXPECT_FALSE(EETResult().EETvalid);
    EXPECT_EQ(EETResult().GoodDiff[4], 0);
}

TEST_F(EETTest, ElectronicSideIsAtHundredthsWhateverThePrecision)
{
    HandElapsed(Diffs);
    Run(11).Alt1Elapsed = 61234567;
    Header().XC = true;  // cross country: results at tenths
    CalcEET(1);
    ASSERT_TRUE(EETResult().EETvalid);
    EXPECT_EQ(EETResult().GoodDiff[1], 10);
    EXPECT_EQ(EETResult().EETtime[1], 61170);
}

// Elapsed times from System B times of day: every reference and the missed
// competitor need both times.
TEST_F(EETTest, ElapsedFromBackupTimesOfDayNeedsBothTimes)
{
    Set().SourceNum = EETSourceSystemB;
    Set().InputData = EETBasedOnTimesOfDay;
    Set().EETType = EETElapsedTime;
    for (int i = 1; i <= 10; ++i) {
        Run(i).Alt2Start = Run(i).MicroStart + 3000;
        Run(i).Alt2Fini = Run(i).Alt2Start + (ElectronicMs(i) - 20) * 1000 + 9000;
        Run(i).Alt1Elapsed = 99 * Second;  // the other source is not read
    }
    Run(11).Alt2Start = TenOClock;
    Run(11).Alt2Fini = TenOClock + 61234567;
    Run(12).Alt2Start = TenOClock;  // no finish
    CalcEET(1);
    const CalcEETType& r = EETResult();
    ASSERT_TRUE(r.EETvalid);
    EXPECT_EQ(r.GoodDiff[5], -20);
    EXPECT_EQ(r.EETave, -20);
    EXPECT_EQ(r.EETtime[1], 61250);
    EXPECT_EQ(r.EETtime[2], 0);

    Run(10).Alt2Start = 0;
    CalcEET(1);
    EXPECT_FALSE(EETResult().EETvalid);
    EXPECT_EQ(EETResult().GoodDiff[10], 0);
}

// Time-of-day EETs: both sides of each reference are cut to 100 µs first;
// the missed competitor's backup time is corrected as it stands.
TEST_F(EETTest, StartAndFinishTimeOfDayEETs)
{
    for (int type : {EETStartTime, EETFinishTime}) {
        SCOPED_TRACE(type);
        SetUp();
        Set().EETType = type;
        Set().SourceNum = EETSourceHand;
        for (int i = 1; i <= 10; ++i) {
            TimeType& t = Run(i);
            int64_t& electronic = type == EETStartTime ? t.MicroStart : t.MicroFinish;
            int64_t& backup = type == EETStartTime ? t.Alt1Start : t.Alt1Fini;
            electronic = TenOClock + i * 60 * Second + 123456;
            backup = electronic - 123456 + (i == 10 ? 130099 : 125399);  // 1900 µs, the last 6600 µs
        }
        if (type == EETStartTime)
            Run(11).Alt1Start = TenOClock + 500050;
        else
            Run(11).Alt1Fini = TenOClock + 500050;
        CalcEET(1);
        const CalcEETType& r = EETResult();
        ASSERT_TRUE(r.EETvalid);
        EXPECT_EQ(r.GoodDiff[1], 1900);
        EXPECT_EQ(TrimText(r.GoodDiffString[1]), QStringLiteral("+0.0019"));
        EXPECT_EQ(r.GoodDiff[10], 6600);
        EXPECT_EQ(r.EETtot, 23700);
        EXPECT_EQ(r.EETave, 2400);
        EXPECT_EQ(r.EETtime[1], TenOClock + 497650);
        EXPECT_EQ(r.EETtime[2], 0);
    }
}

TEST_F(EETTest, SetsThatCannotBeCalculatedLeaveTheResultCleared)
{
    HandElapsed(Diffs);
    Run(11).Alt1Elapsed = 61234567;
    CalcEET(1);
    ASSERT_TRUE(EETResult().EETvalid);
    const CalcEETType cleared;

    for (int n : {0, 11}) {
        CalcEET(n);
        EXPECT_EQ(EETResult(), cleared) << n;
    }
    Set().EETrun = 2;  // run 3 outside a three-run slalom
    CalcEET(1);
    EXPECT_EQ(EETResult(), cleared);
    Set().EETrun = 0;
    Set().SourceNum = 2;
    CalcEET(1);
    EXPECT_EQ(EETResult(), cleared);
    Set().SourceNum = 0;
    Race().CurrentSex = 0;
    CalcEET(1);
    EXPECT_EQ(EETResult(), cleared);
    EXPECT_EQ(ErrorCount(), 1);  // the race half that does not exist
}

TEST_F(EETTest, RunThreeCountsInAThreeRunSlalom)
{
    Header().RaceType = 2;
    Header().NumRuns = 3;
    for (int i = 1; i <= 13; ++i)
        Run(i, 3) = Run(i, 1);
    for (int i = 1; i <= 10; ++i) {
        Run(i, 1).Status = 2;
        Run(i, 3).Alt1Elapsed = (ElectronicMs(i) + Diffs[i - 1]) * 1000;
    }
    Run(11, 3).Alt1Elapsed = 61234567;
    Set().EETrun = 2;
    Set().InputData = EETBasedOnElapsed;
    CalcEET(1);
    ASSERT_TRUE(EETResult().EETvalid);
    EXPECT_EQ(EETResult().EETtime[1], 61170);
}

TEST_F(EETTest, BackupFieldsOfBothSources)
{
    TimeType t;
    int64_t* fields[2][3] = {{&t.Alt1Start, &t.Alt1Fini, &t.Alt1Elapsed}, {&t.Alt2Start, &t.Alt2Fini, &t.Alt2Elapsed}};
    for (int source = 0; source <= 1; ++source)
        for (int field = 1; field <= 3; ++field)
            EXPECT_EQ(&EETBackupField(t, source, field), fields[source][field - 1]);
    EXPECT_THROW(EETBackupField(t, 2, 1), ERangeError);
    EXPECT_THROW(EETBackupField(t, 0, 4), ERangeError);
    EXPECT_EQ(EETBackupValue(t, 2, 1), 0);
    EXPECT_EQ(ErrorCount(), 1);
}

}  // namespace
