/*
 * Checks the race-state queries: run and intermediate codes, forerunner bib codes, the three-run
 * slalom rule and the choice of timing screen. The slalom tests write header fields straight into
 * the global race store and then call the queries, which take no header argument and depend on the
 * current sex. The screen tests instead register a fake through SetTimingScreens and steer the
 * answers by changing its maps between calls.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/CoreHooks.h"
#include "core/ErrorLog.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class RaceStateTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first. Logging is then on for every test, including the one
        // that expects ErrorCount() to stay at 0.
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
    }
    // Selecting the sex is a side effect the callers rely on: the queries read the current half.
    // The result refers to the stored header, so later edits through it take effect at once.
    HeaderDataType& Header(int sex = 1)
    {
        Race().CurrentSex = sex;
        return Race().Sexes[sex].NonComp.Header;
    }
};

TEST_F(RaceStateTest, RunCodes)
{
    EXPECT_EQ(IntermediateCode(1, 1), 11);
    EXPECT_EQ(IntermediateCode(2, 6), 96);
    EXPECT_EQ(IntermediateCode(3, 6), 406);
    // Arguments out of range give 0, not an error: intermediate 7 in run 2, intermediate 0, and
    // run 4.
    EXPECT_EQ(IntermediateCode(2, 7), 0);
    EXPECT_EQ(IntermediateCode(1, 0), 0);
    EXPECT_EQ(IntermediateCode(4, 1), 0);

    EXPECT_EQ(CumulativeRunCode(1), 1);
    EXPECT_EQ(CumulativeRunCode(2), 9997);
    EXPECT_EQ(CumulativeRunCode(3), 9999);
    EXPECT_EQ(CumulativeRunCode(0), 0);
    EXPECT_EQ(CumulativeRunCode(4), 0);

    // The previous code for run n equals the cumulative code for run n - 1, so run 3 gives 9997
    // and run 1 gives 0.
    EXPECT_EQ(PreviousCumulativeRunCode(1), 0);
    EXPECT_EQ(PreviousCumulativeRunCode(2), 1);
    EXPECT_EQ(PreviousCumulativeRunCode(3), 9997);
}

TEST_F(RaceStateTest, ForerunnerCodes)
{
    // Both letters must be upper case, and a lone F, a digit or a Z in second place is refused.
    // FY1 below shows that a character may follow the pair.
    for (const char* bib : {"F", "fa", "FZ", "F1", "", "fA", "Fa"})
        EXPECT_FALSE(IsForerunnerCode(QString::fromLatin1(bib))) << bib;
    for (const char* bib : {"FA", "FY1", "FM"})
        EXPECT_TRUE(IsForerunnerCode(QString::fromLatin1(bib))) << bib;
}

TEST_F(RaceStateTest, ThreeRunSlalomNeedsPlainAlpineSlalomOfThreeRuns)
{
    HeaderDataType& h = Header(2);
    h.RaceType = 2;
    h.NumRuns = 3;
    EXPECT_TRUE(IsThreeRunSlalom());
    EXPECT_TRUE(IsRunIndexAllowed(2));

    // Run indexes count from zero, so index 2 is the third run and is allowed only while the race
    // is a three-run slalom.
    h.NumRuns = 2;
    EXPECT_FALSE(IsThreeRunSlalom());
    EXPECT_FALSE(IsRunIndexAllowed(2));
    EXPECT_TRUE(IsRunIndexAllowed(0));
    EXPECT_TRUE(IsRunIndexAllowed(1));
    EXPECT_FALSE(IsRunIndexAllowed(-1));
    EXPECT_FALSE(IsRunIndexAllowed(3));
    h.NumRuns = 3;

    // Each disqualifying field is set alone and put back before the next, so every expectation has
    // just one possible reason to be false.
    h.RaceType = 3;  // giant slalom
    EXPECT_FALSE(IsThreeRunSlalom());
    h.RaceType = 2;
    h.ParaEvent = true;
    EXPECT_FALSE(IsThreeRunSlalom());
    h.ParaEvent = false;
    h.TelemarkEvent = true;
    EXPECT_FALSE(IsThreeRunSlalom());
    h.TelemarkEvent = false;
    h.Masters = true;
    EXPECT_FALSE(IsThreeRunSlalom());
    h.Masters = false;

    // The header of sex 2 still describes a valid three-run slalom here. With no sex selected the
    // answer must be false, and asking must not log an error.
    Race().CurrentSex = 0;
    EXPECT_FALSE(IsThreeRunSlalom());
    EXPECT_EQ(ErrorCount(), 0);
}

// Stands in for the real screens. A screen absent from a map counts as false, and calls to
// BringToFront are recorded in order.
class FakeScreens final : public TimingScreenQuery {
public:
    std::map<TimingScreen, bool> exists, showing;
    std::vector<TimingScreen> broughtToFront;
    bool Exists(TimingScreen s) const override { return exists.count(s) && exists.at(s); }
    bool Showing(TimingScreen s) const override { return showing.count(s) && showing.at(s); }
    void BringToFront(TimingScreen s) override { broughtToFront.push_back(s); }
    int SingleCourseRunNumber() const override { return 0; }
};

TEST_F(RaceStateTest, TimingScreenShowing)
{
    FakeScreens screens;
    SetTimingScreens(&screens);
    EXPECT_FALSE(IsTimingScreenShowing());

    screens.exists[TimingScreen::SingleCourse] = true;
    screens.exists[TimingScreen::ThreeRun] = true;
    EXPECT_FALSE(IsTimingScreenShowing());  // both exist, both hidden
    EXPECT_FALSE(IsThreeRunTimingShowing());

    screens.showing[TimingScreen::SingleCourse] = true;
    EXPECT_TRUE(IsTimingScreenShowing());
    EXPECT_FALSE(IsThreeRunTimingShowing());

    screens.showing[TimingScreen::SingleCourse] = false;
    screens.showing[TimingScreen::ThreeRun] = true;
    EXPECT_TRUE(IsTimingScreenShowing());
    EXPECT_TRUE(IsThreeRunTimingShowing());

    // A screen reported showing that does not exist does not count.
    screens.exists[TimingScreen::ThreeRun] = false;
    EXPECT_FALSE(IsThreeRunTimingShowing());
}

TEST_F(RaceStateTest, BringTimingScreenToFrontPrefersShowingThreeRunScreen)
{
    FakeScreens screens;
    SetTimingScreens(&screens);
    BringTimingScreenToFront();
    EXPECT_TRUE(screens.broughtToFront.empty());

    screens.exists[TimingScreen::SingleCourse] = true;
    screens.exists[TimingScreen::ThreeRun] = true;
    BringTimingScreenToFront();  // three-run hidden: the single-course screen
    screens.showing[TimingScreen::ThreeRun] = true;
    BringTimingScreenToFront();
    // An assertion that stops the test, because the two lines after it index the vector.
    ASSERT_EQ(screens.broughtToFront.size(), 2u);
    EXPECT_EQ(screens.broughtToFront[0], TimingScreen::SingleCourse);
    EXPECT_EQ(screens.broughtToFront[1], TimingScreen::ThreeRun);
}

}  // namespace
