/*
 * Checks how a timed passage through a speed trap becomes a speed, a fixed-width text, a unit and
 * a rank, and how timing screens hook up receivers for trap signals. The fixture prepares three
 * traps in the current half's header, and the tests build runs from an entry and an exit time.
 * Expected failures fall into two groups: missing or unusable timings give empty results silently,
 * while bad global state or a bad run number is also logged. That is why several tests end by
 * checking the error count.
 */
#include <gtest/gtest.h>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/SpeedTraps.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// Passages start from a nonzero time because an entry time of 0 counts as no entry. The LL suffix
// matters: 43,200,000,000 does not fit in 32 bits.
constexpr int64_t Noon = 12LL * 3600 * 1000000;

class SpeedTrapsTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        Race().CurrentSex = 1;
        st().STNumSTs = 3;
        for (int t = 1; t <= 3; ++t)
            st().STLength[t] = 10000;  // 100 feet
    }
    static STDataType& st() { return CurrentHalf().NonComp.Header.STData; }
    // Fills one trap and leaves the others at their defaults, so the same run has no speed when
    // asked about another trap. A negative duration puts the exit before the entry.
    static TimeType Passing(int trap, int64_t microseconds)
    {
        TimeType run;
        run.MicroStartOfSpeed[trap] = Noon;
        run.MicroEndOfSpeed[trap] = Noon + microseconds;
        return run;
    }
};

TEST_F(SpeedTrapsTest, SpeedsAndTextsAreCutToHundredths)
{
    struct Case {
        int length, distanceUnits, speedUnits;
        int64_t micro;
        const char* text;
        const char* withUnit;
    };
    // Lengths are in hundredths of the distance unit: 3000 with unit 1 is 30 m, and 30 m in 0.5 s
    // is 60 m/s, or 216 km/h. The number is padded to six characters, hence the leading space in "
    // 68.18 mph".
    const Case cases[] = {
        {10000, 0, 0, 1000000, "68.18", " 68.18 mph"},
        {10000, 0, 1, 1000000, "109.72", "109.72 km/h"},  // 109.728: cut, not rounded
        {3000, 1, 0, 500000, "134.21", "134.21 mph"},
        {3000, 1, 1, 500000, "216.00", "216.00 km/h"},
        {100000, 0, 0, 500000, "******", "****** mph"},  // 1363.63 does not fit 6
        {100000, 0, 1, 1000000, "******", "****** km/h"},
    };
    for (const Case& c : cases) {
        st().STLength[2] = c.length;
        st().STDistanceUnits = c.distanceUnits;
        st().STSpeedUnits = c.speedUnits;
        const TimeType run = Passing(2, c.micro);
        // Rows whose text overflows to asterisks still have a positive speed; the limit applies to
        // the text alone.
        EXPECT_GT(SpeedTrapSpeed(run, 2), 0);
        EXPECT_EQ(SpeedTrapSpeedText(run, 2), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(SpeedTrapSpeedWithUnit(run, 2), QString::fromLatin1(c.withUnit)) << c.withUnit;
        EXPECT_EQ(SpeedUnitText(run, 2), c.speedUnits ? QStringLiteral("km/h") : QStringLiteral("mph"));
    }
    // Relies on the last row having left feet and km/h selected. Trap 1 keeps its 100 feet from
    // SetUp: 30.48 m/s times 3.6 is 109.728, uncut here.
    EXPECT_NEAR(SpeedTrapSpeed(Passing(1, 1000000), 1), 109.7280, 1e-9);
}

TEST_F(SpeedTrapsTest, NoSpeedCases)
{
    TimeType sameTime = Passing(1, 0);
    TimeType noEntry = Passing(1, 1000000);
    noEntry.MicroStartOfSpeed[1] = 0;
    TimeType exitFirst = Passing(1, -1000);
    const TimeType good = Passing(3, 1000000);

    // The second row varies the trap, not the timing: 0 and 4 lie outside the three traps, and
    // trap 2 has no times in this run.
    std::vector<std::pair<TimeType, int>> none = {{sameTime, 1}, {noEntry, 1}, {exitFirst, 1},
                                                  {good, 0},     {good, 4},    {good, 2}};
    st().STNumSTs = 2;  // trap 3 is not in use
    none.push_back({good, 3});
    for (const auto& [run, trap] : none) {
        EXPECT_EQ(SpeedTrapSpeed(run, trap), 0) << trap;
        EXPECT_EQ(SpeedTrapSpeedText(run, trap), QString());
        EXPECT_EQ(SpeedUnitText(run, trap), QString());
        EXPECT_EQ(SpeedTrapSpeedWithUnit(run, trap), QStringLiteral("    ? "));
        EXPECT_EQ(SpeedTrapRankText(run, 1, trap), QString());
    }
    // Bringing trap 3 back into use leaves its zero length as the sole reason for having no speed.
    st().STNumSTs = 3;
    st().STLength[3] = 0;
    EXPECT_EQ(SpeedTrapSpeed(good, 3), 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SpeedTrapsTest, RanksShareOnExactTies)
{
    SexType& half = CurrentHalf();
    half.NumberComps = 4;
    half.Comps[1].Time[2] = Passing(1, 1100000);
    half.Comps[2].Time[2] = Passing(1, 1000000);
    half.Comps[3].Time[2] = Passing(1, 1000000);
    half.Comps[4].Time[2] = Passing(1, 0);       // no speed
    // At half the time of the best run 2 passage, this would take first place if ranking mixed
    // runs.
    half.Comps[4].Time[1] = Passing(1, 500000);  // faster, but in another run

    EXPECT_EQ(SpeedTrapRankText(half.Comps[2].Time[2], 2, 1), QStringLiteral("1="));
    EXPECT_EQ(SpeedTrapRankText(half.Comps[3].Time[2], 2, 1), QStringLiteral("1="));
    // Two equal speeds share first place, so the next rank is 3, not 2.
    EXPECT_EQ(SpeedTrapRankText(half.Comps[1].Time[2], 2, 1), QStringLiteral("3"));
    EXPECT_EQ(SpeedTrapRankText(half.Comps[4].Time[2], 2, 1), QString());
    EXPECT_EQ(SpeedTrapRankText(half.Comps[4].Time[1], 1, 1), QStringLiteral("1"));
    // A run from outside the list is ranked among the list.
    EXPECT_EQ(SpeedTrapRankText(Passing(1, 1050000), 2, 1), QStringLiteral("3"));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SpeedTrapsTest, FaultsAreLoggedAndGiveNoSpeed)
{
    SexType& half = CurrentHalf();
    half.NumberComps = 1;
    const TimeType run = Passing(1, 1000000);
    // Run number 4 is out of range; this accounts for the first logged error.
    EXPECT_EQ(SpeedTrapRankText(run, 4, 1), QString());
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 9005 ERangeError")));

    Race().CurrentSex = 0;
    EXPECT_EQ(SpeedTrapSpeed(run, 1), 0);
    EXPECT_EQ(SpeedTrapSpeedText(run, 1), QString());
    EXPECT_EQ(SpeedTrapSpeedWithUnit(run, 1), QStringLiteral("    ? "));
    // One error from the rank call plus one from each of the three calls made with CurrentSex at
    // 0.
    EXPECT_EQ(ErrorCount(), 4);
}

class RecordingReceiver : public SpeedTrapReceiver {
public:
    void SpeedTrapStartReceived(int trap, int64_t microTime) override { calls.push_back({trap, microTime}); }
    // The negated trap number lets one list tell exits from entries, so trap 2's end is recorded
    // as -2.
    void SpeedTrapEndReceived(int trap, int64_t microTime) override { calls.push_back({-trap, microTime}); }
    std::vector<std::pair<int, int64_t>> calls;
};

TEST_F(SpeedTrapsTest, ScreensInstallTheirReceivers)
{
    EXPECT_EQ(SpeedTrapReceiverOf(TimingScreen::SingleCourse), nullptr);
    RecordingReceiver single, threeRun;
    SetSpeedTrapReceiver(TimingScreen::SingleCourse, &single);
    SetSpeedTrapReceiver(TimingScreen::ThreeRun, &threeRun);
    SpeedTrapReceiverOf(TimingScreen::ThreeRun)->SpeedTrapEndReceived(2, 77);
    EXPECT_EQ(threeRun.calls, (std::vector<std::pair<int, int64_t>>{{-2, 77}}));
    EXPECT_TRUE(single.calls.empty());
    EXPECT_EQ(SpeedTrapReceiverOf(TimingScreen::SingleCourse), &single);
    // The registry holds plain pointers to the two local receivers, so they are cleared before
    // those objects go out of scope.
    ResetSpeedTrapReceivers();
    EXPECT_EQ(SpeedTrapReceiverOf(TimingScreen::ThreeRun), nullptr);
}

}  // namespace
