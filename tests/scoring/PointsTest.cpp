/*
 * Checks how points are read, computed and turned into race values and place points. The header of
 * the current half decides which list and index of a competitor apply and what counts as no
 * points. RacePointsFromTime sets a competitor's time against the best one in a range of slots.
 * CalcRaceValue averages the five best starters and stores the result, which PlacePoints
 * multiplies later, so it or SetRaceValue has to run first. Points are whole numbers in
 * hundredths: 5050 is 50.50.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "core/CoreHooks.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "scoring/Points.h"
#include "scoring/Sort.h"
#include "tests/support/HalfFixture.h"

namespace {

class PointsTest : public HalfTest {
protected:
    PointsTest() : HalfTest(1) {}

    // Appends a competitor (bib = slot) whose run 1 lasts ms with the status.
    static int Add(int64_t ms, int status = 1)
    {
        const int i = HalfTest::Add();
        SetRunMsOrUntimed(Comp(i), 1, ms, status);
        return i;
    }
    // A snowboard race at a FIS level in which run 1 counts a starter.
    static void SnowboardRace(int level)
    {
        // Type 1 and level 'N' together select the FIS list at index 2, the same field
        // AddSnowboarder fills. Changing one without the other would make the calculation read a
        // field that was not set.
        H().Snowboard = true;
        H().RaceType = 1;  // SBFISPoints[2]
        H().RaceLevel = QLatin1Char('N');
        H().SnowboardLevel = level;
    }
    static int AddSnowboarder(int32_t points, int status = 1)
    {
        // A rider with status 0 gets no time either. The others, a DNF included, get 60 seconds,
        // so their status alone tells them apart.
        const int i = Add(status == 0 ? 0 : 60000, status);
        Comp(i).SBFISPoints[2] = points;
        return i;
    }
    static int PlaceWithDigit(int place, QChar& digit) { return PlacePoints(place, digit); }
};

// ---------------------------------------------------------------- no points

TEST_F(PointsTest, DefaultPointsFollowTheSportAndTheCountry)
{
    // In snowboard high points are good, so no points are 0 whatever the country. In the alpine
    // cases low points are good and no points are a high number, 99900 in Canada and 99999 for the
    // USA.
    struct Case {
        bool snowboard;
        const char* country;
        int32_t points;
        const char* text;
    };
    const Case cases[] = {
        {false, "USA", 99999, "999.99"},
        {false, "CAN", 99900, "999.00"},
        {true, "USA", 0, "0.00"},
        {true, "CAN", 0, "0.00"},
    };
    for (const Case& c : cases) {
        H().Snowboard = c.snowboard;
        H().Country = QString::fromLatin1(c.country);
        EXPECT_EQ(DefaultPoints(), c.points) << c.country << c.snowboard;
        EXPECT_EQ(DefaultPointsText(), QString::fromLatin1(c.text)) << c.country << c.snowboard;
    }
    // Half 0 does not exist. The 0 returned is also a valid snowboard answer, so the log entry is
    // what tells the fault apart.
    Race().CurrentSex = 0;
    EXPECT_EQ(DefaultPoints(), 0);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 5301 ERangeError")));
}

// ---------------------------------------------------------------- points of a competitor

// Every list field holds a value that names it: national 1000+k, FIS 2000+k,
// XC 3000+k / 3100+k, freeski 4000+k / 4100+k, snowboard 5000+k / 5100+k.
CompetitorType Labelled()
{
    CompetitorType c;
    for (int k = 1; k <= 10; ++k) {
        c.UssaPoints[k] = 1000 + k;
        c.FisPoints[k] = 2000 + k;
    }
    for (int k = 1; k <= 3; ++k) {
        c.XCPoints[k] = 3000 + k;
        c.XCFISPoints[k] = 3100 + k;
    }
    for (int k = 1; k <= 5; ++k) {
        c.FreestylePoints[k] = 4000 + k;
        c.FreestyleFISPoints[k] = 4100 + k;
    }
    for (int k = 1; k <= 8; ++k) {
        c.SBPoints[k] = 5000 + k;
        c.SBFISPoints[k] = 5100 + k;
    }
    return c;
}

TEST_F(PointsTest, EachSportReadsItsListAndIndex)
{
    enum Sport { Alpine, Masters, XC, Freeski, Snowboard };
    struct Case {
        const char* what;
        Sport sport;
        int raceType;
        char level;
        int xcRaceType;
        bool xcClassic;
        int32_t seed, nat, fis;
    };
    // The seed column follows the level: 'U' reads the national list, 'N' and the masters' 'M' the
    // FIS list, and 'X' gives 999. The national and FIS columns do not depend on the level. In XC
    // the race type picks the national index and the classic flag the FIS index. Snowboard indexes
    // are shifted: type 1 reads index 2, type 6 reads 7 and type 7 reads 1.
    const Case cases[] = {
        {"alpine GS national", Alpine, 3, 'U', 0, false, 1003, 1003, 2003},
        {"alpine GS FIS", Alpine, 3, 'N', 0, false, 2003, 1003, 2003},
        {"alpine GS other level", Alpine, 3, 'X', 0, false, 999, 1003, 2003},
        {"alpine parallel (7)", Alpine, 7, 'U', 0, false, 1007, 1007, 2007},
        {"no discipline", Alpine, 0, 'U', 0, false, 999, 99999, 99999},
        {"masters SL national", Masters, 2, 'U', 0, false, 1002, 99999, 2002},
        {"masters SL FIS", Masters, 2, 'M', 0, false, 2002, 99999, 2002},
        {"XC sprint national", XC, 1, 'U', 4, false, 3001, 3001, 3102},
        {"XC sprint FIS, classic", XC, 1, 'N', 4, true, 3101, 3001, 3101},
        {"XC individual national, classic", XC, 1, 'U', 1, true, 3002, 3002, 3101},
        {"freeski 3 national", Freeski, 3, 'U', 0, false, 4003, 4003, 4103},
        {"freeski 5 FIS", Freeski, 5, 'N', 0, false, 4105, 4005, 4105},
        {"freeski 6", Freeski, 6, 'U', 0, false, 999, 99999, 99999},
        {"snowboard 1 national", Snowboard, 1, 'U', 0, false, 5002, 5002, 5102},
        {"snowboard 6 FIS", Snowboard, 6, 'N', 0, false, 5107, 5007, 5107},
        {"snowboard 7", Snowboard, 7, 'U', 0, false, 5001, 5001, 5101},
        {"snowboard 8", Snowboard, 8, 'N', 0, false, 5101, 0, 0},
        {"snowboard 9", Snowboard, 9, 'U', 0, false, 999, 0, 0},
    };
    const CompetitorType c = Labelled();
    for (const Case& k : cases) {
        HeaderDataType& h = H();
        // A fresh header keeps a sport flag of the previous case from selecting the wrong list.
        // Assigning through h changes the header in place, so the reference stays valid.
        h = HeaderDataType();
        h.Masters = k.sport == Masters;
        h.XC = k.sport == XC;
        h.Freestyle = k.sport == Freeski;
        h.Snowboard = k.sport == Snowboard;
        h.RaceType = k.raceType;
        h.RaceLevel = QLatin1Char(k.level);
        h.XCRaceType = k.xcRaceType;
        h.XCClassic = k.xcClassic;
        EXPECT_EQ(CompetitorSeedPoints(c), k.seed) << k.what;
        EXPECT_EQ(NATPointsForRace(c), k.nat) << k.what;
        EXPECT_EQ(FISPointsForRace(c), k.fis) << k.what;
    }
    EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();
}

TEST_F(PointsTest, AnAlpineDisciplineBeyondTheListsIsARangeFault)
{
    // The alpine lists end at 10. The seed and FIS lookups answer 11 without logging, so the error
    // count is checked before NATPointsForRace, which does log.
    H().RaceType = 11;
    H().RaceLevel = QLatin1Char('U');
    const CompetitorType c = Labelled();
    EXPECT_EQ(CompetitorSeedPoints(c), 999);
    EXPECT_EQ(FISPointsForRace(c), 99999);
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_EQ(NATPointsForRace(c), 99999);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 5304 ERangeError")));
    // There is no half 3 either; the seed lookup still answers 999, but this time with a log
    // entry.
    Race().CurrentSex = 3;
    EXPECT_EQ(CompetitorSeedPoints(c), 999);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 5303 ERangeError")));
}

TEST_F(PointsTest, FallbackGivesFISPointsOnlyForNationalNoPoints)
{
    H().RaceType = 3;
    H().RaceLevel = QLatin1Char('U');
    CompetitorType c;
    // The fallback replaces a national value only when it equals the no-points value. While it is
    // off, 99999 is returned as it stands.
    c.UssaPoints[3] = 99999;
    c.FisPoints[3] = 4567;
    EXPECT_EQ(CompetitorSeedPoints(c), 99999);
    EXPECT_EQ(NATPointsForRace(c), 99999);

    SetFISPointsFallback(true);
    EXPECT_EQ(CompetitorSeedPoints(c), 4567);
    EXPECT_EQ(NATPointsForRace(c), 4567);

    c.UssaPoints[3] = 12000;  // real national points stay
    EXPECT_EQ(CompetitorSeedPoints(c), 12000);
    EXPECT_EQ(NATPointsForRace(c), 12000);

    // In Canada no points are 99900: 99999 is a value like any other.
    H().Country = QStringLiteral("CAN");
    c.UssaPoints[3] = 99999;
    EXPECT_EQ(NATPointsForRace(c), 99999);
    c.UssaPoints[3] = 99900;
    EXPECT_EQ(NATPointsForRace(c), 4567);
    EXPECT_EQ(CompetitorSeedPoints(c), 4567);

    // Masters: the seed points fall back, the national points do not exist.
    H().Masters = true;
    EXPECT_EQ(CompetitorSeedPoints(c), 4567);
    EXPECT_EQ(NATPointsForRace(c), 99900);
}

TEST_F(PointsTest, ResetsSetTheSixAlpinePointsAndStamp)
{
    CompetitorType& c = Comp(1);
    // Fields 7 to 10 are filled as well, so a reset that ran past the sixth would show.
    for (int k = 1; k <= 10; ++k) {
        c.UssaPoints[k] = 1234;
        c.FisPoints[k] = 1234;
    }
    ResetFISPoints(c);
    EXPECT_GT(c.ChangeStamp, 0);
    EXPECT_GT(c.CompID, 0);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(c.FisPoints[k], k <= 6 ? 99999 : 1234) << k;
        EXPECT_EQ(c.UssaPoints[k], 1234) << k;
    }
    // Kept to show that the second reset gives a later stamp, not just one above 0.
    const int64_t stamp = c.ChangeStamp;
    H().Country = QStringLiteral("CAN");
    ResetAllPoints(c);
    EXPECT_GT(c.ChangeStamp, stamp);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(c.FisPoints[k], 99900) << k;
        EXPECT_EQ(c.UssaPoints[k], 99900) << k;
    }
    EXPECT_EQ(c.UssaPoints[7], 1234);

    // Without a current half the no-points value is unknown: nothing changes
    // (rather than writing 0, the best points there are).
    CompetitorType other;
    other.UssaPoints[1] = 5555;
    other.FisPoints[1] = 5555;
    Race().CurrentSex = 0;
    ResetAllPoints(other);
    EXPECT_EQ(other.UssaPoints[1], 5555);
    EXPECT_EQ(other.FisPoints[1], 5555);
    EXPECT_EQ(other.ChangeStamp, 0);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 5306 ERangeError")));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 5307 ERangeError")));
}

// ---------------------------------------------------------------- race points

TEST_F(PointsTest, RacePointsFollowTheFederationFormula)
{
    // P = round-half-up((Tx - To) x F x 100 / To), worked out by hand.
    struct Case {
        const char* what;
        int raceType;
        int f;
        int64_t to, tx;
        int32_t points;
    };
    // F enters the product times 100, so 1010 appears as 101000. The exact halves matter because
    // rounding to even would turn 50.5 into 50 and 312.5 into 312. The 3548.5001 lies barely above
    // a half and must go up too.
    const Case cases[] = {
        {"GS 63.00 against 60.00: 3000 x 101000 / 60000 = 5050", 3, 1010, 60000, 63000, 5050},
        {"GS 60.03 against 60.00: 30 x 101000 / 60000 = 50.5 up", 3, 1010, 60000, 60030, 51},
        {"DH 102.00 against 100.00: 2000 x 125000 / 100000", 1, 1250, 100000, 102000, 2500},
        {"DH 96.24 against 96.00: 240 x 125000 / 96000 = 312.5 up", 1, 1250, 96000, 96240, 313},
        {"DH 1:41.23 against 1:38.76: 308750000 / 98760 = 3126.27", 1, 1250, 98760, 101230, 3126},
        {"SL 51.00 against 50.00: 1000 x 73000 / 50000", 2, 730, 50000, 51000, 1460},
        {"SL 47.89 against 45.67: 162060000 / 45670 = 3548.5001", 2, 730, 45670, 47890, 3549},
        {"SL 46.17 against 45.60: 57 x 7300000 / 45600 = 912.5 up", 2, 730, 45600, 46170, 913},
        {"SG 82.00 against 80.00: 2000 x 119000 / 80000 = 2975", 4, 1190, 80000, 82000, 2975},
        {"SG 75.01 against 73.45: 185640000 / 73450 = 2527.43", 4, 1190, 73450, 75010, 2527},
        {"SG 71.28 against 70.40: 880 x 119000 / 70400 = 1487.5 up", 4, 1190, 70400, 71280, 1488},
        {"the winner", 3, 1010, 60000, 60000, 0},
    };
    for (const Case& k : cases) {
        // With the store emptied, the two competitors of each case land in slots 1 and 2, the
        // range searched for the best time.
        ResetRaceStore();
        Race().CurrentSex = 1;
        H().NumRuns = 1;
        H().RaceType = k.raceType;
        // F-values are held per race type, so the index has to match the RaceType just set.
        Half().NonComp.FFactors.FNumber[k.raceType] = k.f;
        Add(k.to);
        const int x = Add(k.tx);
        EXPECT_EQ(RacePointsFromTime(Comp(x), 1, 2), k.points) << k.what;
    }
}

TEST_F(PointsTest, CombinedRacePointsComeFromTheTotal)
{
    struct Case {
        const char* what;
        int64_t to1, to2, tx1, tx2;
        int32_t points;
    };
    // AC, F 1360.
    const Case cases[] = {
        {"2:03.00 against 2:00.00: 3000 x 136000 / 120000 = 3400", 60000, 60000, 60000, 63000, 3400},
        {"1:44.56 against 1:41.23: 452880000 / 101230 = 4473.77", 50000, 51230, 52000, 52560, 4474},
        {"1:36.03 against 1:36.00: 30 x 136000 / 96000 = 42.5 up", 48000, 48000, 48010, 48020, 43},
    };
    for (const Case& k : cases) {
        ResetRaceStore();
        Race().CurrentSex = 1;
        H().NumRuns = 2;
        H().RaceType = 5;
        Half().NonComp.FFactors.FNumber[5] = 1360;
        const int o = Add(k.to1);
        SetRunMsOrUntimed(Comp(o), 2, k.to2);
        const int x = Add(k.tx1);
        SetRunMsOrUntimed(Comp(x), 2, k.tx2);
        EXPECT_EQ(RacePointsFromTime(Comp(x), 1, 2), k.points) << k.what;
    }
}

TEST_F(PointsTest, RacePointsWithoutTimesAndAtTheCap)
{
    H().RaceType = 3;
    Half().NonComp.FFactors.FNumber[3] = 1010;
    const int winner = Add(30000);
    const int slow = Add(300000);   // 9 x 101000 = 909000, above no points
    const int none = Add(0, 2);     // no time
    const int broken = Add(-5000);  // finishes before its start
    // Points are capped at the no-points value, so 909000 becomes 99999. A missing or negative run
    // time is not capped but answered with NoRacePoints.
    EXPECT_EQ(RacePointsFromTime(Comp(slow), 1, 4), 99999);
    EXPECT_EQ(RacePointsFromTime(Comp(none), 1, 4), NoRacePoints);
    EXPECT_EQ(RacePointsFromTime(Comp(broken), 1, 4), NoRacePoints);
    // A time of one's own is not enough: the formula divides by the best time in the range, and
    // this range has none.
    EXPECT_EQ(RacePointsFromTime(Comp(winner), 3, 4), NoRacePoints);  // nobody in 3..4 has a time
    H().Country = QStringLiteral("CAN");
    EXPECT_EQ(RacePointsFromTime(Comp(slow), 1, 4), 99900);

    // Snowboard: no points are 0, so only a time better than the best passes.
    H().Snowboard = true;
    EXPECT_EQ(RacePointsFromTime(Comp(slow), 1, 4), 0);
    // With slot 2 as the whole range, its 300 seconds are the best time. The winner is faster than
    // that, so the points turn negative and stay below the cap of 0.
    EXPECT_EQ(RacePointsFromTime(Comp(winner), 2, 2), -90900);  // (30/300 - 1) x 101000
    EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();

    // An F-value past any sense overflows: logged, no points.
    H().Snowboard = false;
    Half().NonComp.FFactors.FNumber[3] = 2147483647;
    // The half is still Canadian, so the no-points value is 99900.
    EXPECT_EQ(RacePointsFromTime(Comp(winner), 2, 2), 99900);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 5309 EIntOverflow")));
}

// ---------------------------------------------------------------- race value

TEST_F(PointsTest, RaceValueFromTheFiveHighestPoints)
{
    SnowboardRace(0);
    AddSnowboarder(60000);
    AddSnowboarder(80000);
    AddSnowboarder(10000);
    AddSnowboarder(99000, 0);  // did not start
    AddSnowboarder(65000);
    AddSnowboarder(59000);
    AddSnowboarder(70000, 2);  // a DNF started
    CalcRaceValue(Half());
    // 800.00, 700.00, 650.00, 600.00, 590.00 average 668.00.
    EXPECT_EQ(RaceValue(), 500);
    // A list line holds the points in six digits, the slot in three characters and the bib in
    // five, lowest points first. All six starters are listed, although the average leaves out the
    // lowest, 100.00.
    EXPECT_EQ(RaceValueList(), (QStringList{QStringLiteral("010000  3    3"), QStringLiteral("059000  6    6"),
                                            QStringLiteral("060000  1    1"), QStringLiteral("065000  5    5"),
                                            QStringLiteral("070000  7    7"), QStringLiteral("080000  2    2")}));
    const struct {
        int level;
        int32_t value;
    } levels[] = {{2, 500}, {3, 360}, {4, 260}, {1, 500}};
    // The average stays 668.00 and only the range of the level changes: its top holds the value at
    // 500, 360 or 260. Level 1 has no range of its own and gets 500, like level 0 above.
    for (const auto& l : levels) {
        H().SnowboardLevel = l.level;
        CalcRaceValue(Half());
        EXPECT_EQ(RaceValue(), l.value) << l.level;
    }
}

TEST_F(PointsTest, RaceValueTableAndLimits)
{
    // Five riders with the same points: the average is those points.
    struct Case {
        int level;
        int32_t points;
        int32_t value;
    };
    // The average is raised to a whole number and then looked up: 65.01 becomes 66 and reaches the
    // row worth 70, while 65.00 stays at 50. The range of the level comes after that: level 4
    // holds 300.00 at 260, and level 0 lifts 100.00 to 500.
    const Case cases[] = {
        {2, 0, 50},                        // below the first row: 50, and level 2 keeps it
        {2, 6500, 50},   {2, 6501, 70},    // rounded up to 66.00: not below 66
        {2, 10500, 100}, {2, 10501, 110},  // rounded up to 106.00
        {2, 47500, 450}, {2, 47501, 500}, {3, 30000, 290}, {4, 30000, 260},  // lowered to the level's top
        {0, 10000, 500},                                                     // any other level: 500..1000
        {4, 10000, 100},
    };
    SnowboardRace(2);
    for (int i = 1; i <= 5; ++i)
        AddSnowboarder(0);
    for (const Case& c : cases) {
        H().SnowboardLevel = c.level;
        for (int i = 1; i <= 5; ++i)
            Comp(i).SBFISPoints[2] = c.points;
        CalcRaceValue(Half());
        EXPECT_EQ(RaceValue(), c.value) << c.level << " " << c.points;
    }
    // The overwrite range limits the value, which then becomes its top.
    H().SnowboardOverwritePtsRange = true;
    H().SnowboardOverwriteMinPts = 30;
    H().SnowboardOverwriteMaxPts = 80;
    CalcRaceValue(Half());
    EXPECT_EQ(RaceValue(), 80);
    EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();
}

TEST_F(PointsTest, FourStartersGiveNoRaceValueNorPlacePoints)
{
    SnowboardRace(3);
    for (int32_t p : {80000, 70000, 65000, 60000})
        AddSnowboarder(p);
    // A race value needs five starters, and status 0 keeps this rider from being the fifth. The
    // earlier 360 must give way to 0, or place points would be handed out from a value that no
    // longer holds.
    AddSnowboarder(59000, 0);
    SetRaceValue(360);  // from an earlier calculation
    CalcRaceValue(Half());
    EXPECT_EQ(RaceValue(), 0);
    EXPECT_EQ(RaceValueList().size(), 4);
    // Starting from 'x' shows that PlacePoints writes the digit even when it returns 0.
    QChar digit = QLatin1Char('x');
    EXPECT_EQ(PlaceWithDigit(1, digit), 0);
    EXPECT_EQ(digit, QLatin1Char(' '));
}

TEST_F(PointsTest, JudgedAndCrossEventsCountTheirOwnStarters)
{
    SnowboardRace(2);
    H().SnowboardRounds = 2;
    // With status 0 throughout, starts come only from the fields set below. Points of 10000 x slot
    // show in the list who was counted.
    for (int i = 1; i <= 5; ++i)
        AddSnowboarder(10000 * i, 0);
    SetShownEventIndex(SnowboardHalfPipeItem);
    Comp(1).HalfPRound[2].Run[1].Status = 1;  // rode the final round
    Comp(2).SnowboardPreQ = true;             // prequalified, rode round 1
    Comp(2).HalfPRound[1].Run[1].Status = 1;
    Comp(3).HalfPRound[1].Run[1].Status = 1;  // round 1 only, not prequalified
    Comp(4).Time[1].Status = 1;               // a timed run does not count here
    CalcRaceValue(Half());
    EXPECT_EQ(RaceValueList(), (QStringList{QStringLiteral("010000  1    1"), QStringLiteral("020000  2    2")}));

    // The same riders are counted again under the cross rules, where the half-pipe rounds of slots
    // 1 and 2 have no effect.
    SetShownEventIndex(SnowboardCrossItem);
    Comp(3).BXRound[2].Rank = 4;  // ranked in round 2
    Comp(4).Time[1].Status = 1;   // started run 1
    CalcRaceValue(Half());
    EXPECT_EQ(RaceValueList(), (QStringList{QStringLiteral("030000  3    3"), QStringLiteral("040000  4    4")}));
    EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();
}

TEST_F(PointsTest, EqualPointsAreListedBySlot)
{
    SnowboardRace(2);
    // Eleven riders reach the two-digit slots, where 10 must follow 9 and not 1.
    for (int i = 1; i <= 11; ++i)
        AddSnowboarder(5000);
    Comp(11).Bib = QStringLiteral("123456");  // cut to 5
    CalcRaceValue(Half());
    ASSERT_EQ(RaceValueList().size(), 11);
    EXPECT_EQ(RaceValueList().at(1), QStringLiteral("005000  2    2"));
    EXPECT_EQ(RaceValueList().at(9), QStringLiteral("005000 10   10"));
    EXPECT_EQ(RaceValueList().at(10), QStringLiteral("005000 1112345"));
}

// ---------------------------------------------------------------- place points

TEST_F(PointsTest, PlacePointsWithinNinetyPercentOfTheEligible)
{
    // A one-run race: the eligible are those with a time in run 1.
    for (int i = 1; i <= 40; ++i)
        Add(60000 + i * 10);
    Add(0, 2);
    Add(0, 4);
    // PlacePoints reads the stored race value, so it can be set here without CalcRaceValue.
    SetRaceValue(500);
    struct Case {
        int place;
        int32_t points;
        char digit;
    };
    // The limit is 40 x 0.9 + 0.5 = 36.5, cut to 36, so place 37 gets nothing. Points are a share
    // of the race value: place 1 gives 1000 x 500 div 10 = 50000. At place 36 the share has one
    // more decimal, which comes back as the digit: 197 x 500 div 10 = 9850, split into 985 and
    // '0'.
    const Case with40[] = {{1, 50000, ' '}, {2, 40000, ' '}, {35, 1000, ' '}, {36, 985, '0'},
                           {37, 0, ' '},    {0, 0, ' '},     {101, 0, ' '}};
    EXPECT_EQ(PlacePointsEligibleCount(), 40);
    for (const Case& c : with40) {
        QChar digit;
        EXPECT_EQ(PlaceWithDigit(c.place, digit), c.points) << "40 eligible, place " << c.place;
        EXPECT_EQ(digit, QLatin1Char(c.digit)) << "40 eligible, place " << c.place;
    }
    Add(60500);  // 41 eligible: 36.9 + 0.5 cut to 37
    const Case with41[] = {{36, 985, '0'}, {37, 970, '0'}, {38, 0, ' '}};
    for (const Case& c : with41) {
        QChar digit;
        EXPECT_EQ(PlaceWithDigit(c.place, digit), c.points) << "41 eligible, place " << c.place;
        EXPECT_EQ(digit, QLatin1Char(c.digit)) << "41 eligible, place " << c.place;
    }
    EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();
}

TEST_F(PointsTest, PlacePointsNextDigitAndTheTail)
{
    for (int i = 1; i <= 120; ++i)  // limit 108.5 cut to 108
        Add(60000 + i * 10);
    // A value of 123 leaves digits other than 0: 197 x 123 = 24231, div 10 is 2423, which splits
    // into 242 points and '3'. The 120 riders keep place 100 within the limit.
    SetRaceValue(123);
    struct Case {
        int place;
        int32_t points;
        char digit;
    };
    const Case cases[] = {
        {2, 9840, ' '},  // 800 x 123 div 10
        {7, 4428, ' '},  // 360 x 123 div 10
        {36, 242, '3'},  // q = 197 x 123 div 10 = 2423
        {50, 190, '6'},  // q = 155 x 123 div 10 = 1906
        {100, 6, '1'},   // q = 5 x 123 div 10 = 61
    };
    for (const Case& c : cases) {
        QChar digit;
        EXPECT_EQ(PlaceWithDigit(c.place, digit), c.points) << c.place;
        EXPECT_EQ(digit, QLatin1Char(c.digit)) << c.place;
    }
}

TEST_F(PointsTest, EligibleCountByRaceKind)
{
    // Cross: run 1 with TIME, DNF or DSQ; nobody gives every competitor.
    H().Snowboard = true;
    H().RaceType = 5;
    SetShownEventIndex(SnowboardCrossItem);
    // Nobody here has status 1, 2 or 4, so the count falls back to all four. Once three riders
    // have one of these, the fourth with status 6 no longer counts.
    for (int status : {0, 0, 0, 6})
        Add(0, status);
    EXPECT_EQ(PlacePointsEligibleCount(), 4);
    Comp(1).Time[1].Status = 1;
    Comp(2).Time[1].Status = 2;
    Comp(3).Time[1].Status = 4;
    EXPECT_EQ(PlacePointsEligibleCount(), 3);

    // Parallel: a qualifying time above 0 (the best run).
    SetShownEventIndex(5);
    H().RaceType = 6;
    // If the header did not make a parallel race, the counts below would test another rule, so the
    // test stops here.
    ASSERT_TRUE(IsParallelRace(H()));
    SetRunMsOrUntimed(Comp(1), 1, 40000);
    SetRunMsOrUntimed(Comp(2), 1, 41000);
    EXPECT_EQ(PlacePointsEligibleCount(), 2);

    // Judged: prequalified, or the round's status 1 (a total, or run 1
    // scored).
    SetShownEventIndex(SnowboardHalfPipeItem);
    H().SnowboardRounds = 1;
    H().SnowboardNumJudges = 1;
    H().SnowboardBestOf = 1;
    H().SnowboardNumBest = 1;
    // Slot 1 counts as prequalified without having ridden, slot 2 through status 1 with a score.
    // Slot 3 has status 2 and is left out.
    Comp(1).SnowboardPreQ = true;
    Comp(2).HalfPRound[1].Run[1].Status = 1;
    Comp(2).HalfPRound[1].Run[1].Score[1] = 4200;
    Comp(3).HalfPRound[1].Run[1].Status = 2;
    EXPECT_EQ(PlacePointsEligibleCount(), 2);
    EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();

    // A round outside 1..3: logged, the count so far (the prequalified one).
    H().SnowboardRounds = 4;
    EXPECT_EQ(PlacePointsEligibleCount(), 1);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 5311 ERangeError")));
}

TEST_F(PointsTest, InstalledForTheOrders)
{
    // Connects the points functions to the lookups the sort uses. Race type 2 then leads to index
    // 2 of both lists, just as in a direct call.
    InstallPointsSortLookups();
    H().RaceType = 2;
    CompetitorType c;
    c.UssaPoints[2] = 1500;
    c.FisPoints[2] = 2500;
    EXPECT_EQ(SortLookupsInUse().DefaultPoints(), 99999);
    EXPECT_EQ(SortLookupsInUse().NATPointsForRace(c), 1500);
    EXPECT_EQ(SortLookupsInUse().FISPointsForRace(c), 2500);
}

}  // namespace

TEST_F(PointsTest, FreeskiRidersWithoutPointsCountAsZero)
{
    // Two listed riders at 300.00 and three holding the no-points value.
    H().Freestyle = true;
    H().RaceType = 5;  // FreestyleFISPoints[5], not a judged event
    H().RaceLevel = QLatin1Char('N');
    H().SnowboardLevel = 2;
    for (int32_t p : {99999, 30000, 99999, 30000, 99999}) {
        const int i = Add(60000);
        Comp(i).FreestyleFISPoints[5] = p;
    }
    CalcRaceValue(Half());
    // 600.00 / 5 = 120.00, rounded 120: below 126, the value 120 (the
    // no-points values averaged in would give 500).
    EXPECT_EQ(RaceValue(), 120);
    // The stored 99999 is listed as 0, which puts these riders at the front of the ascending list,
    // slot 1 first.
    EXPECT_EQ(RaceValueList().first(), QStringLiteral("000000  1    1"));
    QChar digit;
    // Place 1 earns 1000 x 120 div 10 = 12000. Five timed riders give a limit of 4.5 + 0.5 = 5, so
    // the place is within it.
    EXPECT_EQ(PlaceWithDigit(1, digit), 12000);
    EXPECT_EQ(DefaultPoints(), 99999) << "the no-points value itself stays";

    // A Canadian freeski race: its no-points value is 999.00.
    H().Country = QStringLiteral("CAN");
    // The stored values have to follow the country, since no points now read 99900. They count as
    // 0 again and the average stays 120.00.
    for (int i : {1, 3, 5})
        Comp(i).FreestyleFISPoints[5] = 99900;
    CalcRaceValue(Half());
    EXPECT_EQ(RaceValue(), 120);
    EXPECT_EQ(DefaultPoints(), 99900);
    EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();
}
