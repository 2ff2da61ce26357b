/*
 * Checks how the registry answers for timing screen windows: whether one exists, whether it is
 * showing, and which is brought to the front. Plain widgets play the screens, and the fixture
 * empties the shared registry and installs it as the program's timing screens before each test.
 * The last test asks the same through the race state functions, which reach the windows only by
 * way of the installed registry.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "core/CoreHooks.h"
#include "core/RaceState.h"
#include "tests/support/GlobalsFixture.h"
#include "timing/screens/TimingScreenRegistry.h"

namespace {

class TimingScreenRegistryTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        TimingScreenWindows().Clear();
        SetTimingScreens(&TimingScreenWindows());
    }
    void TearDown() override
    {
        TimingScreenWindows().Clear();
        GlobalsTest::TearDown();
    }
    TimingScreenRegistry& registry = TimingScreenWindows();
};

TEST_F(TimingScreenRegistryTest, AbsentHiddenShowingAndDeleted)
{
    EXPECT_FALSE(registry.Exists(TimingScreen::SingleCourse));
    EXPECT_FALSE(registry.Showing(TimingScreen::SingleCourse));
    registry.BringToFront(TimingScreen::SingleCourse);  // nothing to do, no crash

    auto single = std::make_unique<QWidget>();
    registry.SetWindow(TimingScreen::SingleCourse, single.get());
    EXPECT_TRUE(registry.Exists(TimingScreen::SingleCourse));
    EXPECT_FALSE(registry.Showing(TimingScreen::SingleCourse));
    EXPECT_FALSE(registry.Exists(TimingScreen::ThreeRun));

    single->show();
    EXPECT_TRUE(registry.Showing(TimingScreen::SingleCourse));

    single.reset();  // a window that is gone no longer exists
    EXPECT_FALSE(registry.Exists(TimingScreen::SingleCourse));
    EXPECT_FALSE(registry.Showing(TimingScreen::SingleCourse));
}

TEST_F(TimingScreenRegistryTest, RunNumberOnlyWhileSingleCourseExists)
{
    registry.SetSingleCourseRunNumber(2);
    // The number set without a window reads as 0, but it is not lost: once a window is registered
    // below, 2 is read without setting it again.
    EXPECT_EQ(registry.SingleCourseRunNumber(), 0);
    QWidget single;
    registry.SetWindow(TimingScreen::SingleCourse, &single);
    // Read through the installed interface this time, not the registry reference.
    EXPECT_EQ(TimingScreens().SingleCourseRunNumber(), 2);
}

TEST_F(TimingScreenRegistryTest, MinimisedScreenIsRestoredAndBroughtToFront)
{
    QWidget three;
    registry.SetWindow(TimingScreen::ThreeRun, &three);
    three.showMinimized();
    ASSERT_TRUE(three.isMinimized());
    registry.BringToFront(TimingScreen::ThreeRun);
    EXPECT_FALSE(three.isMinimized());
    EXPECT_TRUE(three.isVisible());
}

// The race library's questions answered through the installed registry.
TEST_F(TimingScreenRegistryTest, RaceStateSeesTheWindows)
{
    QWidget single, three;
    registry.SetWindow(TimingScreen::SingleCourse, &single);
    registry.SetWindow(TimingScreen::ThreeRun, &three);
    EXPECT_FALSE(IsTimingScreenShowing());  // both exist, both hidden

    single.show();
    EXPECT_TRUE(IsTimingScreenShowing());
    EXPECT_FALSE(IsThreeRunTimingShowing());

    single.showMinimized();
    // The three-run window is hidden here, so the single course one is the window to restore.
    BringTimingScreenToFront();
    EXPECT_FALSE(single.isMinimized());

    // A showing three-run screen is the one brought forward.
    three.showMinimized();
    // A minimised window still counts as showing, which is why the three-run screen takes
    // precedence next.
    ASSERT_TRUE(IsThreeRunTimingShowing());
    single.showMinimized();
    BringTimingScreenToFront();
    EXPECT_FALSE(three.isMinimized());
    EXPECT_TRUE(single.isMinimized());

    // With nothing installed the answer is false, even though both windows are still registered
    // and showing.
    SetTimingScreens(nullptr);
    EXPECT_FALSE(IsTimingScreenShowing());
}

}  // namespace
