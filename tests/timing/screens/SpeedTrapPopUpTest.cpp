// Speed-trap impulses that come while the timing window's competitor pop-up
// is open wait, and are taken in the order they came once it closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "core/RaceStore.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/TestTimingClock.h"
#include "tests/support/WhileModal.h"
#include "timing/devices/TimingPopUpForm.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"
#include "timing/screens/SingleCourseForm.h"
#include "timing/screens/TimingScreenRegistry.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

// One racer, bib 1, and one speed trap whose start and end are set to channels 5 and 6. Those are
// the numbers the tests pass last to AddTime, so an impulse on 5 opens the trap and one on 6
// closes it.
class SpeedTrapPopUpTest : public HalfTest {
protected:
    SpeedTrapPopUpTest() : HalfTest(1) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        TimingScreenWindows().Clear();
        SetTimingScreens(&TimingScreenWindows());
        SetTimingScreenClock(&clock);
        CompetitorType& c = Append();
        c.Bib = QStringLiteral("1");
        c.Name = QStringLiteral("Racer 1");
        H().STData.STNumSTs = 1;
        H().STData.STLength[1] = 10000;
        WorkingTimingData().STStart[1] = 5;
        WorkingTimingData().STEnd[1] = 6;
    }
    void TearDown() override
    {
        // The form goes first, while the registry, the clock and the race data it was built on are
        // all still there.
        form.reset();
        TimingScreenWindows().Clear();
        HalfTest::TearDown();
    }

    TestTimingClock clock;
    std::unique_ptr<TSingleCourseForm> form;
};

TEST_F(SpeedTrapPopUpTest, TrapImpulsesWaitForThePopUpToClose)
{
    form = std::make_unique<TSingleCourseForm>();
    form->RunNumber = 1;
    form->show();
    QApplication::processEvents();
    form->Session.StartBibCell = QStringLiteral("1");
    form->Session.StartGridExit();
    form->Session.PracticeStartButtonClick();  // bib 1 on course from 10:00:00
    ASSERT_EQ(form->Session.OnCourse[0], QStringLiteral("1"));

    const int64_t entry = TenOClock + 20000000;
    // A reference, not a copy, so the checks inside the pop-up and after it both read the run as
    // it stands at that moment.
    const TimeType& run = Comp(1).Time[1];
    // The first lambda opens the pop-up and does not return until it closes; the second runs while
    // it is open and has to close it, or the test would hang.
    const bool shown = WhileModal<TTimingPopUpForm>([&] { form->ShowCompetitorPopUp(2, 100, 7, QStringLiteral("1")); },
                                                    [&](TTimingPopUpForm& popUp) {
                                                        TimingQueue().AddTime(0, 0, entry, 5);
                                                        TimingQueue().AddTime(0, 0, entry + 1000000, 6);
                                                        // Both impulses are queued by now, so the zeros show
                                                        // that neither has been taken yet.
                                                        EXPECT_EQ(run.MicroStartOfSpeed[1], 0);
                                                        EXPECT_EQ(run.MicroEndOfSpeed[1], 0);
                                                        popUp.reject();
                                                    });
    ASSERT_TRUE(shown);
    // The end found the start it needed: they came in that order.
    EXPECT_EQ(run.MicroStartOfSpeed[1], entry);
    // The trap times are 10:00:20 and 10:00:21, one second (1000000 microseconds) apart, stored
    // unchanged although they were taken late.
    EXPECT_EQ(run.MicroEndOfSpeed[1], entry + 1000000);
}

TEST_F(SpeedTrapPopUpTest, AWaitingImpulseMeetsTheCourseAsThePopUpsActionLeftIt)
{
    CompetitorType& second = Append();
    second.Bib = QStringLiteral("2");
    second.Name = QStringLiteral("Racer 2");
    form = std::make_unique<TSingleCourseForm>();
    form->RunNumber = 1;
    form->show();
    QApplication::processEvents();
    form->Session.StartBibCell = QStringLiteral("1");
    form->Session.StartGridExit();
    form->Session.PracticeStartButtonClick();
    form->Session.StartBibCell = QStringLiteral("2");
    form->Session.StartGridExit();
    form->Session.PracticeStartButtonClick();
    // Bib 1 is first on course, so a trap start taken on arrival would have gone to bib 1.
    ASSERT_EQ(form->Session.OnCourse[0], QStringLiteral("1"));
    ASSERT_EQ(form->Session.OnCourse[1], QStringLiteral("2"));

    // Bib 1 is made DNF while bib 2's trap start comes in: the start is
    // bib 2's, not that of the competitor who is no longer on course.
    const int64_t entry = TenOClock + 20000000;
    const bool shown = WhileModal<TTimingPopUpForm>([&] { form->ShowCompetitorPopUp(2, 100, 7, QStringLiteral("1")); },
                                                    [&](TTimingPopUpForm& popUp) {
                                                        // The impulse has to be queued before the action
                                                        // below, since the test is about one that arrived
                                                        // while bib 1 was still on course.
                                                        TimingQueue().AddTime(0, 0, entry, 5);
                                                        // Action 1 followed by accept() is what makes bib 1
                                                        // DNF, seen below as status 2.
                                                        popUp.puAction = 1;
                                                        popUp.accept();
                                                    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(Comp(1).Time[1].Status, 2);
    EXPECT_EQ(Comp(1).Time[1].MicroStartOfSpeed[1], 0);
    EXPECT_EQ(Comp(2).Time[1].MicroStartOfSpeed[1], entry);
}

}  // namespace
