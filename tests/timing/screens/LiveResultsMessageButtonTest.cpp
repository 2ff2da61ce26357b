// "Quorvane Message" on the single-course and dual-course screens: enabled
// only while the half is registered with the live results service, and a
// click asks the outputs for the message window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <memory>

#include "core/RaceStore.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/TestTimingClock.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/screens/DualCourseForm.h"
#include "timing/screens/SingleCourseForm.h"
#include "timing/screens/TimingScreenRegistry.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

// Builds each timing screen with a race id of 0 and then of 4711, and compares the button's state
// and the effect of a click. The fixture hands a counting output and a settable clock to the
// timing seams before a form exists, so the click has to travel from the form through the seam to
// the counter. The id is written to the half before each form is built.
class MessageWindowOutputs : public TimingScreenOutputs {
public:
    int shown = 0;
    void ShowLiveResultsMessage() override { ++shown; }
};

class LiveResultsMessageButtonTest : public HalfTest {
protected:
    LiveResultsMessageButtonTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        TimingScreenWindows().Clear();
        SetTimingScreens(&TimingScreenWindows());
        SetTimingOutputs(&outputs);
        SetTimingScreenClock(&clock);
        TimingQueue().SetClock([this] { return clock.Ms; });
        AddRacers(3);
    }
    void TearDown() override
    {
        // The screens and the clock were registered by address, and the clock is a member of this
        // fixture, so both are detached before the base class tears down and the members are
        // destroyed.
        TimingScreenWindows().Clear();
        SetTimingScreens(nullptr);
        SetTimingScreenClock(nullptr);
        ResetTimingSeams();
        HalfTest::TearDown();
    }

    MessageWindowOutputs outputs;
    TestTimingClock clock;
};

TEST_F(LiveResultsMessageButtonTest, TheSingleCourseButtonFollowsRegistration)
{
    for (const int raceId : {0, 4711}) {
        SCOPED_TRACE(raceId);
        // One counter serves both passes, so it starts again at 0.
        outputs.shown = 0;
        Half().NonComp.RTData.RTRaceID = raceId;
        auto single = std::make_unique<TSingleCourseForm>();
        single->RunNumber = 1;
        single->show();
        QApplication::processEvents();
        EXPECT_EQ(single->RTMessageButton->isEnabled(), raceId != 0);
        // Qt ignores click() on a disabled button, so id 0 must leave the count at 0 while 4711
        // raises it to 1.
        single->RTMessageButton->click();
        EXPECT_EQ(outputs.shown, raceId != 0 ? 1 : 0);
        single->close();
    }
}

TEST_F(LiveResultsMessageButtonTest, TheDualCourseButtonFollowsRegistration)
{
    for (const int raceId : {0, 4711}) {
        SCOPED_TRACE(raceId);
        outputs.shown = 0;
        Half().NonComp.RTData.RTRaceID = raceId;
        auto dual = std::make_unique<TDualCourseForm>();
        dual->show();
        QApplication::processEvents();
        EXPECT_EQ(dual->RTMessageButton->isEnabled(), raceId != 0);
        dual->RTMessageButton->click();
        EXPECT_EQ(outputs.shown, raceId != 0 ? 1 : 0);
        dual->close();
    }
}

}  // namespace
