#pragma once
// Undo stacks of the timing screens. A start or finish that the operator
// declared false is kept here for a short while, so that the undo button next
// to the false-start or false-finish button can put the time back. One stack
// per undo button; each entry lives 30 ticks (the screens tick about once a
// second) and the button shows only while its stack holds an entry.
//
// The stacks know nothing about widgets: each button is a handler that the
// timing window installs and removes.

#include <QString>
#include <cstdint>
#include <functional>

#include "core/CoreHooks.h"
#include "core/FixedArray.h"

inline constexpr int UndoStackDepth = 5;
inline constexpr int32_t UndoEntryLife = 30;

// One stack. Entry 1 is the newest, entry Count the oldest; entries above
// Count are zero.
struct UndoStackType {
    int32_t Count = 0;                             // entries in use, 0 to 5
    FixedArray<int64_t, UndoStackDepth> UndoTime;  // time of day taken away, microseconds since midnight
    FixedArray<int64_t, UndoStackDepth>
        UndoSystemStart;                       // PC time (ms) of the start impulse taken away; 0 for a finish
    FixedArray<int32_t, UndoStackDepth> Life;  // remaining life in ticks
    // Whose time it was (the bib as stored) and the queue sequence of its
    // impulse, so that an undo goes back to that competitor and that row.
    FixedArray<QString, UndoStackDepth> UndoBib;
    FixedArray<int32_t, UndoStackDepth> UndoSequence;

    bool operator==(const UndoStackType&) const = default;
};

// The six program-wide stacks. UndoFSStack and UndoFFStack belong to the
// buttons of the three-run window while it shows, else of the single-course
// window; the other four to the buttons of the dual-course window.
UndoStackType& UndoFSStack();
UndoStackType& UndoFFStack();
UndoStackType& LeftUndoFSStack();
UndoStackType& LeftUndoFFStack();
UndoStackType& RightUndoFSStack();
UndoStackType& RightUndoFFStack();

// Entries 1 to 4 move down (the fifth, oldest, is lost without a message);
// entry 1 becomes the new one with a life of 30; the button is shown.
void PushUndo(UndoStackType& stack, int32_t systemStart, int64_t timeOfDay);
// The same, keeping whose time it was and its impulse's queue sequence.
void PushUndo(UndoStackType& stack, int32_t systemStart, int64_t timeOfDay, const QString& bib, int32_t sequence);
// Removes the newest entry; the older ones move up in order. Hides the button
// when the stack becomes empty. Does nothing on an empty stack.
void PopUndo(UndoStackType& stack);
// Removes the oldest entry; hides the button when the stack becomes empty.
// Does nothing on an empty stack.
void DropOldestUndo(UndoStackType& stack);
// One tick of age: every entry's life goes down by one, and the entries whose
// life has run out are dropped, so each entry lives 30 ticks from its push.
void TickUndoStack(UndoStackType& stack);
// Empties the stack and hides its button.
void ClearUndoStack(UndoStackType& stack);
// Shows or hides the stack's button. UndoFSStack and UndoFFStack: the button
// of the three-run window while it shows, else of the single-course window,
// nothing while neither window exists. The dual-course buttons are touched
// only when their visibility changes. A stack that is none of the six has no
// button.
void ShowUndoButton(UndoStackType& stack, bool visible);

// The button seam: a timing window installs a handler for each of its undo
// buttons when it is created and removes it (empty handler) when it is freed.
// UndoFSStack and UndoFFStack take one handler per window (ThreeRun,
// SingleCourse); the four dual-course stacks one for DualCourse. Any other
// pairing is ignored. For a dual-course button, shownNow tells whether the
// button shows at the time the handler is installed.
using UndoButtonHandler = std::function<void(bool visible)>;
void SetUndoButtonHandler(UndoStackType& stack, TimingScreen window, UndoButtonHandler handler, bool shownNow = false);

// Start-up state: all six stacks empty, no button handlers.
void ResetUndoStacks();
