// The competitor action list as the alpine screens open it offscreen: its
// caption and place beside the screen, kept inside the work area, the Dak
// entries by the opener's own box, a drag pulled back, the close box, and
// the opener's poll stopped while it is open and put back as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <memory>
#include <ostream>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/TestTimingClock.h"
#include "tests/support/WhileModal.h"
#include "timing/devices/TimingPopUpForm.h"
#include "timing/screens/EditIntervalMinTimesForm.h"
#include "timing/screens/SingleCourseForm.h"
#include "timing/screens/ThreeRunTimingForm.h"
#include "timing/screens/TimingScreenRegistry.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

// Opens the competitor action list over a real screen, plays the user from inside the modal call,
// and compares the screen's timer, session and lists before and after. Open() comes first: it
// shows the chosen screen for run 1 and puts bib 2 among the finishers. Click() then opens the
// list for that bib and passes it to the test's callback, which has to close it before the call
// can return. Values seen in the callback are copied to locals and checked afterwards. The last
// test works the interval settings window in the same way.
class ScreenPopUpTest : public HalfTest {
protected:
    ScreenPopUpTest() : HalfTest(3) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        H().RaceType = 2;  // a three-run slalom: both screens may show
        TimingScreenWindows().Clear();
        SetTimingScreens(&TimingScreenWindows());
        SetTimingScreenClock(&clock);
        AddRacers(3);
    }
    void TearDown() override
    {
        // Empty when a test has already destroyed its screen, as the Dak test does.
        if (screen)
            screen->close();
        // Destroyed while the test clock is still set, since the screen may use it until the end.
        screen.reset();
        TimingScreenWindows().Clear();
        SetTimingScreenClock(nullptr);
        HalfTest::TearDown();
    }
    void Open(bool threeRun)
    {
        if (threeRun)
            screen = std::make_unique<TThreeRunTimingForm>();
        else
            screen = std::make_unique<TSingleCourseForm>();
        screen->RunNumber = 1;
        // Qt treats the window as shown, with its events and visibility, but puts nothing on the
        // display.
        screen->setAttribute(Qt::WA_DontShowOnScreen);
        screen->show();
        QApplication::processEvents();
        // A fatal assertion needs a function that returns void, so Open() cannot return the
        // screen.
        ASSERT_TRUE(screen->Session.Showing);
        // A finisher to click.
        screen->Session.Finished = QStringList{QStringLiteral("2")};
    }
    // Clicks bib 2 in the finished grid; `act` plays the user on the list.
    bool Click(const std::function<void(TTimingPopUpForm&)>& act)
    {
        // 250 is the grid's top, which the position test adds to the screen's own; the last
        // argument is the bib.
        return WhileModal<TTimingPopUpForm>([this] { screen->ShowCompetitorPopUp(3, 250, 0, QStringLiteral("2")); },
                                            act);
    }

    // Declared before the screen, so it outlives it.
    TestTimingClock clock;
    std::unique_ptr<TAlpineTimingScreen> screen;
};

struct PollCase {
    bool threeRun;
    bool runningBefore;
};

// GoogleTest finds this by the argument's namespace and uses it to describe a case in its
// messages, instead of printing raw bytes.
void PrintTo(const PollCase& c, std::ostream* os)
{
    *os << (c.threeRun ? "three-run" : "single-course") << (c.runningBefore ? ", running before" : ", stopped before");
}

class ScreenPollTest : public ScreenPopUpTest, public testing::WithParamInterface<PollCase> {};

TEST_P(ScreenPollTest, TheOpenersPollStopsWhileOpenAndIsPutBackAsItWas)
{
    const auto [threeRun, runningBefore] = GetParam();
    Open(threeRun);
    // A screen just opened has its poll running, so only the stopped case needs preparing. The
    // timer and the session's flag are separate and are changed together.
    if (!runningBefore) {
        screen->Timer1.stop();
        screen->Session.TimerRunning = false;
    }
    ASSERT_EQ(screen->Timer1.isActive(), runningBefore);
    bool stoppedWhileOpen = false;
    ASSERT_TRUE(Click([&](TTimingPopUpForm& popUp) {
        // Must be read here, because the poll is put back by the time Click() returns.
        stoppedWhileOpen = !screen->Timer1.isActive() && !screen->Session.TimerRunning;
        popUp.CancelLabel->click();
    }));
    EXPECT_TRUE(stoppedWhileOpen);
    // Compared with the earlier state and not with true: a poll that was stopped must not be
    // started by closing the list.
    EXPECT_EQ(screen->Timer1.isActive(), runningBefore);
    EXPECT_EQ(screen->Session.TimerRunning, runningBefore);
}

// Both screens with both states; the first case, false and true, is the single-course screen with
// its poll running.
INSTANTIATE_TEST_SUITE_P(BothScreens, ScreenPollTest,
                         testing::Values(PollCase{false, true}, PollCase{false, false}, PollCase{true, true},
                                         PollCase{true, false}));

TEST_F(ScreenPopUpTest, OpensBesideTheScreenInsideTheWorkArea)
{
    Open(false);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Seen {
        QPoint pos;
        QSize size;
        QString title;
    };
    // Moves the screen, opens the list and copies its geometry and caption while it is still open.
    const auto shown = [this](const QPoint& screenAt) {
        screen->move(screenAt);
        Seen seen;
        EXPECT_TRUE(Click([&seen](TTimingPopUpForm& popUp) {
            seen = {popUp.pos(), popUp.size(), popUp.windowTitle()};
            popUp.CancelLabel->click();
        }));
        return seen;
    };
    // Room enough: left + 370, top + the finished grid's 250.
    Seen s = shown(area.topLeft());
    EXPECT_EQ(s.title, QStringLiteral("Bib - 2"));
    // A taller list would be pulled up and miss the expected place: in an area 600 high it may
    // have at most 350.
    ASSERT_LE(s.size.height() + 250, area.height()) << "the list is taller than the test expects";
    EXPECT_EQ(s.pos, area.topLeft() + QPoint(370, 250));
    // Over the right and the bottom edge: pulled in to touch both.
    s = shown(area.bottomRight() - QPoint(300, 100));
    // Left alone, the list would start 70 past the right edge (370 - 300) and 150 below the bottom
    // (250 - 100). QRect::right() is the last pixel inside, so an area from 0 and 800 wide has
    // right() 799 and the list must end at 800.
    EXPECT_EQ(s.pos.x() + s.size.width(), area.right() + 1);
    EXPECT_EQ(s.pos.y() + s.size.height(), area.bottom() + 1);
    // A screen that is not the program's single-course screen: logged, and
    // the list opens at 100, 100.
    TimingScreenWindows().Clear();
    // The screen is still open, but the emptied registry no longer knows it as the single-course
    // screen.
    s = shown(area.topLeft());
    EXPECT_EQ(s.pos, QPoint(100, 100));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("SingleCourseForm is not assigned")));
}

TEST_F(ScreenPopUpTest, DakEntriesFollowTheOpenersOwnBox)
{
    for (const bool threeRun : {false, true}) {
        SCOPED_TRACE(threeRun ? "three-run" : "single-course");
        Open(threeRun);
        // Both states are tried on one open screen, so the entries must be decided anew at each
        // opening.
        for (const bool box : {true, false}) {
            screen->DakControlBox->setVisible(box);
            // Starts as the opposite of what is expected, so a callback that never ran cannot
            // pass.
            bool visible = !box, enabled = false;
            ASSERT_TRUE(Click([&](TTimingPopUpForm& popUp) {
                // isHidden() tells of the label itself, while isVisible() would also depend on its
                // parents.
                visible = !popUp.ToDakLabel->isHidden() && !popUp.ToCodiLabel->isHidden();
                enabled = popUp.ToDakLabel->isEnabled() && popUp.ToCodiLabel->isEnabled();
                popUp.CancelLabel->click();
            }));
            EXPECT_EQ(visible, box);
            if (box) {
                EXPECT_TRUE(enabled);
            }
        }
        screen->close();
        // Open() builds the new screen before it replaces the old one, so the old one is removed
        // here to keep the two from existing together.
        screen.reset();
    }
}

TEST_F(ScreenPopUpTest, ADragIsPulledBackAndTheCloseBoxDoesNothing)
{
    Open(false);
    const QStringList finished = screen->Session.Finished;
    QPoint opened, dragged;
    // Not a value the test expects, so the 0 checked below must have come from the list.
    int action = -1;
    ASSERT_TRUE(Click([&](TTimingPopUpForm& popUp) {
        opened = popUp.pos();
        // Dragged by its background 600 pixels to the right.
        const QPoint inside(2, 2);
        const QPoint global = popUp.mapToGlobal(inside);
        QMouseEvent press(QEvent::MouseButtonPress, inside, global, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(&popUp, &press);
        // A move changes no button, hence NoButton, but the left one is still held. Only the
        // global position differs from the press.
        QMouseEvent move(QEvent::MouseMove, inside, global + QPoint(600, 0), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&popUp, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, inside, global + QPoint(600, 0), Qt::LeftButton, Qt::NoButton,
                            {});
        QApplication::sendEvent(&popUp, &release);
        dragged = popUp.pos();
        // Stands for the close box; the action is read afterwards, while the list still exists.
        popUp.close();
        action = popUp.puAction;
    }));
    // Of the 600 pixels dragged, 400 remain after the pull back.
    EXPECT_EQ(dragged, opened + QPoint(400, 0));
    EXPECT_EQ(action, 0);
    // Nothing was done to the finisher.
    EXPECT_EQ(screen->Session.Finished, finished);
    EXPECT_TRUE(screen->Session.DNFList.empty());
}

// The settings window from the screen's button: with two intermediates and
// one trap only their boxes can change, yet every box is written back; an
// emptied box is 0; Cancel leaves everything as it was.
TEST_F(ScreenPopUpTest, SettingsWindowWritesEveryBoxBackOnOKAndNothingOnCancel)
{
    H().NumIntervals = 2;
    H().STData.STNumSTs = 1;
    // A reference to the stored data, so the checks below see what the window writes.
    RunDataType& run = Half().NonComp.RunData[1];
    for (int k = 1; k <= 6; ++k)
        run.IntervalMinTime[k] = 10 * k;
    STDataType& traps = H().STData;
    for (int t = 1; t <= 3; ++t) {
        // Each trap and field gets its own value, trap 2 having 2, 32 and 92, so a box written to
        // the wrong place would show.
        traps.STMinTime[t] = t;
        traps.STMinSpeed[t] = 30 + t;
        traps.STMaxSpeed[t] = 90 + t;
    }
    // Copies, unlike `run` and `traps`, which change with the stored data.
    const RunDataType runBefore = run;
    const STDataType trapsBefore = traps;
    Open(false);

    ASSERT_TRUE(WhileModal<TEditIntervalMinTimesForm>([this] { screen->IntervalMinTimesButtonClick(); },
                                                      [](TEditIntervalMinTimesForm& form) {
                                                          form.IntervalEdit[1]->setText(QStringLiteral("99"));
                                                          // The second index picks the field: 2 is the minimum
                                                          // speed and 3, used below, the maximum.
                                                          form.SpeedTrapEdit[1][2]->setText(QStringLiteral("1"));
                                                          form.CancelButton->click();
                                                      }));
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(run.IntervalMinTime[k], runBefore.IntervalMinTime[k]) << k;
    EXPECT_EQ(traps.STMinSpeed[1], trapsBefore.STMinSpeed[1]);

    std::vector<bool> enabled;
    ASSERT_TRUE(WhileModal<TEditIntervalMinTimesForm>([this] { screen->IntervalMinTimesButtonClick(); },
                                                      [&enabled](TEditIntervalMinTimesForm& form) {
                                                          // Collected as six intermediates, then three traps,
                                                          // which is the order of the expected list: the first
                                                          // two and the seventh are true.
                                                          for (int k = 1; k <= 6; ++k)
                                                              enabled.push_back(form.IntervalEdit[k]->isEnabled());
                                                          for (int t = 1; t <= 3; ++t)
                                                              enabled.push_back(form.SpeedTrapEdit[t][2]->isEnabled());
                                                          form.IntervalEdit[1]->clear();
                                                          form.IntervalEdit[2]->setText(QStringLiteral("25"));
                                                          form.SpeedTrapEdit[1][3]->setText(QStringLiteral("120"));
                                                          form.OKButton->click();
                                                      }));
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, false, false, false, false, true, false, false}));
    EXPECT_EQ(run.IntervalMinTime[1], 0);
    EXPECT_EQ(run.IntervalMinTime[2], 25);
    // These boxes were disabled, yet they are written back with the values they were filled with,
    // 30 to 60.
    for (int k = 3; k <= 6; ++k)
        EXPECT_EQ(run.IntervalMinTime[k], 10 * k) << k;
    EXPECT_EQ(traps.STMaxSpeed[1], 120);
    for (int t = 1; t <= 3; ++t) {
        EXPECT_EQ(traps.STMinTime[t], t) << t;
        // For trap 1 this also shows that the 1 typed before Cancel did not come back when the
        // window was opened again.
        EXPECT_EQ(traps.STMinSpeed[t], 30 + t) << t;
    }
    EXPECT_EQ(traps.STMaxSpeed[3], 93);
    // Only the two intermediates in use are listed, and a minimum of 0 reads "none".
    EXPECT_EQ(screen->Session.IntervalMinTimesText1, QStringLiteral("Int: none,25"));
}

}  // namespace
