/*
 * Keeps six fixed-size undo stacks and the handlers that show or hide the button belonging to
 * each. Stacks and handlers sit in two parallel arrays: a stack is recognised by its address, and
 * its position there picks its handlers. Pushing, popping, ageing and clearing change the entries
 * and then go through ShowUndoButton, so that button and content agree. Popping and ageing both
 * remove entries through DropOldestUndo.
 */
#include "core/UndoStacks.h"

#include <array>

#include "core/ErrorLog.h"
#include "core/RaceState.h"

namespace {

// Indexes of the six stacks; the first two are the alpine ones shared by the
// three-run and the single-course window.
enum StackIndex { FS = 0, FF, LeftFS, LeftFF, RightFS, RightFF, StackCount };

// The handlers of one button. An alpine stack uses threeRun and singleCourse, a dual-course stack
// uses dual and dualShown; the rest stays unset.
struct ButtonSeam {
    UndoButtonHandler threeRun;
    UndoButtonHandler singleCourse;
    UndoButtonHandler dual;
    bool dualShown = false;  // what the dual-course button shows now
};

std::array<UndoStackType, StackCount> stacks;
std::array<ButtonSeam, StackCount> buttons;

// Compares addresses, not contents: two empty stacks are equal by value, yet only the object
// inside the array has a button. A copy of a stack gives -1, and the callers then do nothing.
int IndexOf(const UndoStackType& stack)
{
    for (int i = 0; i < StackCount; ++i)
        if (&stack == &stacks[static_cast<std::size_t>(i)])
            return i;
    return -1;
}

bool IsAlpine(int index) { return index == FS || index == FF; }

void ZeroEntry(UndoStackType& stack, int i)
{
    stack.UndoTime[i] = 0;
    stack.UndoSystemStart[i] = 0;
    stack.Life[i] = 0;
    stack.UndoBib[i].clear();
    stack.UndoSequence[i] = 0;
}

void CopyEntry(UndoStackType& stack, int from, int to)
{
    stack.UndoTime[to] = stack.UndoTime[from];
    stack.UndoSystemStart[to] = stack.UndoSystemStart[from];
    stack.Life[to] = stack.Life[from];
    stack.UndoBib[to] = stack.UndoBib[from];
    stack.UndoSequence[to] = stack.UndoSequence[from];
}

}  // namespace

UndoStackType& UndoFSStack() { return stacks[FS]; }
UndoStackType& UndoFFStack() { return stacks[FF]; }
UndoStackType& LeftUndoFSStack() { return stacks[LeftFS]; }
UndoStackType& LeftUndoFFStack() { return stacks[LeftFF]; }
UndoStackType& RightUndoFSStack() { return stacks[RightFS]; }
UndoStackType& RightUndoFFStack() { return stacks[RightFF]; }

void PushUndo(UndoStackType& stack, int32_t systemStart, int64_t timeOfDay)
{
    PushUndo(stack, systemStart, timeOfDay, QString(), 0);
}

void PushUndo(UndoStackType& stack, int32_t systemStart, int64_t timeOfDay, const QString& bib, int32_t sequence)
{
    try {
        // Runs from the bottom up so that each entry is copied before it is overwritten: 4 to 5, 3
        // to 4, 2 to 3, 1 to 2. The other direction would spread entry 1 over the whole stack.
        for (int i = UndoStackDepth - 1; i >= 1; --i)
            CopyEntry(stack, i, i + 1);
        stack.UndoTime[1] = timeOfDay;
        stack.UndoSystemStart[1] = systemStart;
        stack.Life[1] = UndoEntryLife;
        stack.UndoBib[1] = bib;
        stack.UndoSequence[1] = sequence;
        // On a full stack Count stays at 5, since the old entry 5 has just been overwritten.
        if (stack.Count < UndoStackDepth)
            ++stack.Count;
        ShowUndoButton(stack, true);
    }
    LOG_CATCH("DORODaz", 7001)
}

void PopUndo(UndoStackType& stack)
{
    try {
        // With three entries, 2 goes to 1 and 3 to 2. Entry 3 is then a duplicate, which
        // DropOldestUndo zeroes while it lowers Count to 2.
        for (int i = 2; i <= stack.Count; ++i)
            CopyEntry(stack, i, i - 1);
        DropOldestUndo(stack);
    }
    LOG_CATCH("DORODaz", 7002)
}

void DropOldestUndo(UndoStackType& stack)
{
    try {
        if (stack.Count <= 0)
            return;
        // Cleared while Count still names the oldest entry; this keeps the entries above Count
        // zero.
        ZeroEntry(stack, stack.Count);
        --stack.Count;
        if (stack.Count == 0)
            ShowUndoButton(stack, false);
    }
    LOG_CATCH("DORODaz", 7003)
}

void TickUndoStack(UndoStackType& stack)
{
    try {
        // Oldest first: a newer entry never has less life left than an older
        // one, so an entry that runs out is always the oldest still held.
        for (int i = stack.Count; i >= 1; --i) {
            // Pushed with 30, an entry reaches 0 on its thirtieth tick. The drop lowers Count to i
            // - 1, which is where the loop goes on.
            --stack.Life[i];
            if (stack.Life[i] <= 0)
                DropOldestUndo(stack);
        }
    }
    LOG_CATCH("DORODaz", 7004)
}

void ClearUndoStack(UndoStackType& stack)
{
    try {
        stack = UndoStackType{};
        ShowUndoButton(stack, false);
    }
    LOG_CATCH("DORODaz", 7005)
}

void ShowUndoButton(UndoStackType& stack, bool visible)
{
    try {
        const int index = IndexOf(stack);
        if (index < 0)
            return;
        ButtonSeam& seam = buttons[static_cast<std::size_t>(index)];
        if (IsAlpine(index)) {
            // A copy, so that a handler that removes itself runs to its end.
            UndoButtonHandler handler;
            // The three-run window wins when both exist. If it shows without a handler, nothing is
            // called; the single-course handler is not tried.
            if (IsThreeRunTimingShowing())
                handler = seam.threeRun;
            else if (TimingScreens().Exists(TimingScreen::SingleCourse))
                handler = seam.singleCourse;
            if (handler)
                handler(visible);
            return;
        }
        if (!TimingScreens().Exists(TimingScreen::DualCourse) || !seam.dual || seam.dualShown == visible)
            return;
        UndoButtonHandler handler = seam.dual;
        handler(visible);
        // Set only after the handler has returned, so that a handler that throws leaves the old
        // state and the next call tries again.
        seam.dualShown = visible;
    }
    LOG_CATCH("DORODaz", 7006)
}

void SetUndoButtonHandler(UndoStackType& stack, TimingScreen window, UndoButtonHandler handler, bool shownNow)
{
    try {
        const int index = IndexOf(stack);
        if (index < 0)
            return;
        ButtonSeam& seam = buttons[static_cast<std::size_t>(index)];
        if (IsAlpine(index)) {
            if (window == TimingScreen::ThreeRun)
                seam.threeRun = std::move(handler);
            else if (window == TimingScreen::SingleCourse)
                seam.singleCourse = std::move(handler);
        } else if (window == TimingScreen::DualCourse) {
            seam.dual = std::move(handler);
            // The starting point for the comparison in ShowUndoButton; a wrong value here would
            // make it skip a change that is needed.
            seam.dualShown = shownNow;
        }
    }
    LOG_CATCH("DORODaz", 7007)
}

void ResetUndoStacks()
{
    stacks.fill(UndoStackType{});
    buttons.fill(ButtonSeam{});
}
