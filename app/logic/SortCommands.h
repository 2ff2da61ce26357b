#pragma once
// The commands of the main window's Sort pop-up: which items it holds, in
// which order and under which sub-menus, which sort routine each item calls
// with which arguments, and the questions a few of them ask first. The
// window builds the pop-up from SortMenuEntries and runs an item through
// RunSortCommand; the orders themselves are the scoring engine's.

#include <QString>
#include <functional>
#include <variant>
#include <vector>

#include "core/RaceRecords.h"

// One entry of the pop-up, in pop-up order. A sub-menu's entries follow it
// and name it as their Parent; an item's click handler is its Name + "Click".
struct SortMenuEntry {
    QString Parent;  // object name of the sub-menu holding it; empty: the pop-up
    QString Name;    // object name of the item or sub-menu
    QString Caption;
    bool SubMenu = false;
};
const std::vector<SortMenuEntry>& SortMenuEntries();

// A call of a sort routine with all its arguments (First and Last included),
// in the routine's order.
struct SortCall {
    QString Routine;  // empty: nothing is sorted
    std::vector<std::variant<int, bool>> Arguments;
    // "SortByRun(2, 1, 12, true)"; "none" for no call.
    QString Text() const;
};

// What an item asks before it sorts.
enum class SortQuestion { None, Confirmation, MastersOptions, BibboNumber };

// The call of an item's handler ("Ascending1Click") over first..last, for the
// half's header (the "Third Run" items choose by race kind). For the masters
// options item the call holds the options' item indexes as given; for the
// Bibbo items, n. An unknown handler gives no call.
SortCall SortCallFor(const QString& handler, int first, int last, const HeaderDataType& header, int timeOrder = 0,
                     int dnfPlacement = 0, int n = 0);
SortQuestion SortQuestionFor(const QString& handler);
// The confirmation text of the age-class and running-order items; empty for
// the others.
QString SortConfirmationText(const QString& handler);

// Runs the call with the scoring engine's routine. Returns the Bibbo routines'
// count of competitors reversed, 0 for the others; false in known when the
// routine is none the pop-up calls.
int RunSortCall(const SortCall& call, bool* known = nullptr);

// The Bibbo texts: the box for an entry that is no positive number, and the
// report after reversing count of n asked for (empty when they are equal).
QString BibboInvalidEntryText(const QString& entry);
QString BibboReversedText(const QString& entry, int64_t n, int count);

// What the window supplies to a command.
struct SortCommandContext {
    int First = 1;
    int Last = 1;
    HeaderDataType Header;
    // Shows the masters options dialog; true for OK, with its two item
    // indexes.
    std::function<bool(int& timeOrder, int& dnfPlacement)> MastersOptions;
    // Performs the call (RunSortCall by default; tests record it).
    std::function<int(const SortCall&)> Run;
};

// The whole command of a pop-up item: its question through Prompt() (or the
// masters options dialog), the call, the Bibbo report. Returns true when the
// grid is to be refreshed: not after a Cancel, and not when a Bibbo number
// does not fit 32 bits (that range error is logged, unit "Main", and nothing
// sorts). Any other failure is logged the same way and refreshes nothing.
bool RunSortCommand(const QString& handler, const SortCommandContext& context);
