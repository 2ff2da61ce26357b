/*
 * Drives the undo stacks through pushes, ticks, pops, drops and clears, and checks both the
 * entries left and the visibility calls that reached the buttons. The fixture installs a fake
 * window query and a recording handler for the FS stack, so a test decides which windows exist or
 * show and then reads back what the button was told. Entries are counted from 1, with the newest
 * first. Alpine buttons are told at each change, while dual-course buttons are told only when
 * their visibility differs. Failures are expected in the error log instead of as exceptions, so
 * several tests end by checking the error count.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

#include "core/CoreHooks.h"
#include "core/ErrorLog.h"
#include "core/UndoStacks.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// Existing and showing are separate maps, so a test can have a window that exists but is hidden. A
// window that was never set counts as neither.
class FakeScreens final : public TimingScreenQuery {
public:
    std::map<TimingScreen, bool> exists, showing;
    // The count comes first because at() throws for a missing key, and operator[] would insert one
    // and so can't be used in a const method.
    bool Exists(TimingScreen s) const override { return exists.count(s) && exists.at(s); }
    bool Showing(TimingScreen s) const override { return showing.count(s) && showing.at(s); }
    void BringToFront(TimingScreen) override {}
    int SingleCourseRunNumber() const override { return 0; }
};

// Records every visibility a button handler was given.
struct ButtonLog {
    std::vector<bool> calls;
    // The handler holds a pointer to this log, so the log must stay in place for as long as the
    // handler can be called.
    UndoButtonHandler Handler()
    {
        return [this](bool visible) { calls.push_back(visible); };
    }
};

class UndoStacksTest : public GlobalsTest {
protected:
    // The single-course window exists and shows, so calls for the FS stack land in fsButton. Only
    // that stack gets a handler here; tests of other stacks register their own. Logging is on so
    // that the error counts mean something.
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        SetTimingScreens(&screens);
        screens.exists[TimingScreen::SingleCourse] = true;
        screens.showing[TimingScreen::SingleCourse] = true;
        SetUndoButtonHandler(UndoFSStack(), TimingScreen::SingleCourse, fsButton.Handler());
    }
    void Tick(UndoStackType& stack, int times)
    {
        for (int i = 0; i < times; ++i)
            TickUndoStack(stack);
    }
    FakeScreens screens;
    ButtonLog fsButton;
};

TEST_F(UndoStacksTest, SixthPushLosesTheOldest)
{
    UndoStackType& stack = UndoFSStack();
    // The times reach 21'600'000'000, which needs more than 32 bits, so a time cut short in
    // storage would fail the comparison below.
    for (int n = 1; n <= 6; ++n)
        PushUndo(stack, 1000 + n, int64_t(n) * 3'600'000'000);

    EXPECT_EQ(stack.Count, 5);
    for (int i = 1; i <= 5; ++i) {
        const int pushed = 7 - i;  // entry 1 holds push 6, entry 5 push 2
        EXPECT_EQ(stack.UndoTime[i], int64_t(pushed) * 3'600'000'000) << i;
        EXPECT_EQ(stack.UndoSystemStart[i], 1000 + pushed) << i;
        // No tick ran between the pushes, so even the oldest survivor has its full life.
        EXPECT_EQ(stack.Life[i], UndoEntryLife) << i;
    }
    // Six calls for six pushes: the button is told to show again although it shows already, and
    // losing the oldest entry hides nothing.
    EXPECT_EQ(fsButton.calls, std::vector<bool>(6, true));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(UndoStacksTest, EntryLivesThirtyTicks)
{
    UndoStackType& stack = UndoFSStack();
    PushUndo(stack, 0, 123);
    Tick(stack, 29);
    EXPECT_EQ(stack.Count, 1);
    // A life of 30 less 29 ticks leaves 1; the next tick brings it to 0 and removes the entry.
    EXPECT_EQ(stack.Life[1], 1);
    EXPECT_EQ(fsButton.calls, std::vector<bool>{true});

    TickUndoStack(stack);
    // Comparing with a fresh stack also proves that the vacated slot was zeroed, not just that the
    // count fell.
    EXPECT_EQ(stack, UndoStackType{});
    EXPECT_EQ(fsButton.calls, (std::vector<bool>{true, false}));

    TickUndoStack(stack);  // an empty stack stays as it is
    EXPECT_EQ(fsButton.calls.size(), 2u);
}

TEST_F(UndoStacksTest, EntriesExpireOnTheirOwnTimes)
{
    UndoStackType& stack = UndoFSStack();
    PushUndo(stack, 11, 100);
    Tick(stack, 10);
    PushUndo(stack, 22, 200);

    // The first entry has 30 - 29 = 1 left and the second 30 - 19 = 11. The next tick removes the
    // first and leaves the second with 10.
    Tick(stack, 19);  // 29 ticks after the first push
    EXPECT_EQ(stack.Count, 2);
    TickUndoStack(stack);  // 30: the older one goes, the newer stays
    EXPECT_EQ(stack.Count, 1);
    EXPECT_EQ(stack.UndoTime[1], 200);
    EXPECT_EQ(stack.UndoSystemStart[1], 22);
    EXPECT_EQ(stack.Life[1], 10);
    EXPECT_EQ(stack.UndoTime[2], 0);
    EXPECT_EQ(stack.Life[2], 0);

    Tick(stack, 9);
    EXPECT_EQ(stack.Count, 1);
    TickUndoStack(stack);  // 30 after the second push
    EXPECT_EQ(stack.Count, 0);
    // The first expiry makes no call, because an entry is still there to undo. The button is
    // hidden when the last one goes.
    EXPECT_EQ(fsButton.calls, (std::vector<bool>{true, true, false}));
}

TEST_F(UndoStacksTest, PopRemovesTheNewestAndKeepsTheOlderInOrder)
{
    UndoStackType& stack = UndoFSStack();
    PushUndo(stack, 1, 10);
    TickUndoStack(stack);
    PushUndo(stack, 2, 20);
    TickUndoStack(stack);
    PushUndo(stack, 3, 30);

    // Push 3 goes and the others move up one place with their lives: push 2 saw one tick and has
    // 29, push 1 saw two and has 28.
    PopUndo(stack);
    EXPECT_EQ(stack.Count, 2);
    EXPECT_EQ(stack.UndoTime[1], 20);
    EXPECT_EQ(stack.UndoSystemStart[1], 2);
    EXPECT_EQ(stack.Life[1], 29);
    EXPECT_EQ(stack.UndoTime[2], 10);
    EXPECT_EQ(stack.UndoSystemStart[2], 1);
    EXPECT_EQ(stack.Life[2], 28);
    EXPECT_EQ(stack.UndoTime[3], 0);
    EXPECT_EQ(stack.UndoSystemStart[3], 0);
    EXPECT_EQ(stack.Life[3], 0);
    EXPECT_EQ(fsButton.calls, std::vector<bool>(3, true));  // not hidden yet

    PopUndo(stack);
    PopUndo(stack);
    EXPECT_EQ(stack, UndoStackType{});
    EXPECT_EQ(fsButton.calls, (std::vector<bool>{true, true, true, false}));
}

TEST_F(UndoStacksTest, EmptyPopAndDropDoNothing)
{
    ButtonLog left;
    // The dual-course window exists, so the silence of its button does not come from a missing
    // window.
    screens.exists[TimingScreen::DualCourse] = true;
    SetUndoButtonHandler(LeftUndoFFStack(), TimingScreen::DualCourse, left.Handler());

    for (UndoStackType* stack : {&UndoFSStack(), &LeftUndoFFStack()}) {
        PopUndo(*stack);
        DropOldestUndo(*stack);
        EXPECT_EQ(*stack, UndoStackType{});
    }
    EXPECT_TRUE(fsButton.calls.empty());
    EXPECT_TRUE(left.calls.empty());
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(UndoStacksTest, DropOldestHidesOnlyWhenEmpty)
{
    UndoStackType& stack = UndoFSStack();
    PushUndo(stack, 0, 10);
    PushUndo(stack, 0, 20);
    // The entry with time 10 goes and 20 stays as entry 1, so this drop makes no call; the second
    // drop empties the stack and hides the button.
    DropOldestUndo(stack);
    EXPECT_EQ(stack.Count, 1);
    EXPECT_EQ(stack.UndoTime[1], 20);
    EXPECT_EQ(stack.UndoTime[2], 0);
    DropOldestUndo(stack);
    EXPECT_EQ(fsButton.calls, (std::vector<bool>{true, true, false}));
}

TEST_F(UndoStacksTest, ClearEmptiesAndHides)
{
    UndoStackType& stack = UndoFFStack();
    ButtonLog ffButton;
    SetUndoButtonHandler(stack, TimingScreen::SingleCourse, ffButton.Handler());
    PushUndo(stack, 0, 5);
    PushUndo(stack, 0, 6);
    ClearUndoStack(stack);
    EXPECT_EQ(stack, UndoStackType{});
    ClearUndoStack(stack);  // the alpine buttons are set every time
    EXPECT_EQ(ffButton.calls, (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(fsButton.calls.empty());  // each stack has its own button
}

TEST_F(UndoStacksTest, AlpineButtonsBelongToTheShowingThreeRunWindowElseSingleCourse)
{
    ButtonLog threeRun;
    SetUndoButtonHandler(UndoFSStack(), TimingScreen::ThreeRun, threeRun.Handler());
    screens.exists[TimingScreen::ThreeRun] = true;

    ShowUndoButton(UndoFSStack(), true);  // three-run exists but hidden
    // Both windows show now, and the three-run window wins: its button gets the hide and the
    // single-course button gets nothing.
    screens.showing[TimingScreen::ThreeRun] = true;
    ShowUndoButton(UndoFSStack(), false);
    EXPECT_EQ(fsButton.calls, std::vector<bool>{true});
    EXPECT_EQ(threeRun.calls, std::vector<bool>{false});

    // Three-run hidden and no single-course window: nothing is touched.
    screens.showing[TimingScreen::ThreeRun] = false;
    screens.exists[TimingScreen::SingleCourse] = false;
    ShowUndoButton(UndoFSStack(), true);
    PushUndo(UndoFSStack(), 0, 1);
    ClearUndoStack(UndoFSStack());
    EXPECT_EQ(fsButton.calls.size(), 1u);
    EXPECT_EQ(threeRun.calls.size(), 1u);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(UndoStacksTest, DualButtonsChangeOnlyWhenTheirVisibilityChanges)
{
    ButtonLog right;
    UndoStackType& stack = RightUndoFSStack();
    SetUndoButtonHandler(stack, TimingScreen::DualCourse, right.Handler());

    PushUndo(stack, 0, 1);  // no dual-course window: nothing
    EXPECT_TRUE(right.calls.empty());
    // Removes the entry pushed without a window, so the sequence below starts from an empty stack.
    ClearUndoStack(stack);

    screens.exists[TimingScreen::DualCourse] = true;
    ClearUndoStack(stack);  // hidden already
    // The first push shows the button and the second changes nothing. The first pop leaves one
    // entry, the second pop empties the stack and hides the button, and the last clear finds it
    // hidden already.
    PushUndo(stack, 7, 1);
    PushUndo(stack, 8, 2);
    PopUndo(stack);
    TickUndoStack(stack);
    PopUndo(stack);
    ClearUndoStack(stack);
    EXPECT_EQ(right.calls, (std::vector<bool>{true, false}));

    // A new window whose button starts shown: the first hide is passed on.
    ButtonLog again;
    SetUndoButtonHandler(stack, TimingScreen::DualCourse, again.Handler(), true);
    ClearUndoStack(stack);
    ClearUndoStack(stack);
    EXPECT_EQ(again.calls, std::vector<bool>{false});
    // The replaced handler hears nothing more.
    EXPECT_EQ(right.calls.size(), 2u);
}

TEST_F(UndoStacksTest, HandlersOnlyForTheirOwnWindow)
{
    ButtonLog wrong;
    screens.exists[TimingScreen::DualCourse] = true;
    // FS belongs to an alpine window and left FS to the dual-course one, so both registrations are
    // dropped without an error, and the handler set up by the fixture stays in use.
    SetUndoButtonHandler(UndoFSStack(), TimingScreen::DualCourse, wrong.Handler());
    SetUndoButtonHandler(LeftUndoFSStack(), TimingScreen::SingleCourse, wrong.Handler());
    PushUndo(UndoFSStack(), 0, 1);
    PushUndo(LeftUndoFSStack(), 0, 1);
    EXPECT_TRUE(wrong.calls.empty());
    EXPECT_EQ(fsButton.calls, std::vector<bool>{true});

    // A stack of its own works the same and has no button.
    UndoStackType local;
    PushUndo(local, 4, 40);
    Tick(local, 30);
    EXPECT_EQ(local, UndoStackType{});
    EXPECT_EQ(fsButton.calls.size(), 1u);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(UndoStacksTest, FailuresAreLoggedNotRaised)
{
    UndoStackType broken;
    // The count lies outside the entries, so each of the two calls fails and logs one error of its
    // own.
    broken.Count = 7;  // beyond the five entries
    EXPECT_NO_THROW(TickUndoStack(broken));
    EXPECT_NO_THROW(DropOldestUndo(broken));
    EXPECT_EQ(ErrorCount(), 2);
    EXPECT_TRUE(ErrorLogText().startsWith(QStringLiteral("DORODaz 7004 ERangeError"))) << ErrorLogText().toStdString();

    // A handler that throws must not cost the user the entry: the push keeps it and logs the
    // failure as the third error.
    SetUndoButtonHandler(UndoFSStack(), TimingScreen::SingleCourse, [](bool) { throw std::runtime_error("gone"); });
    EXPECT_NO_THROW(PushUndo(UndoFSStack(), 0, 9));
    EXPECT_EQ(UndoFSStack().Count, 1);  // the entry is kept
    EXPECT_EQ(ErrorCount(), 3);
}

}  // namespace
