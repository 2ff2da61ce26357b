#pragma once
// The manual time entry's rules: what the entry field shows for a bib, what
// leaving it stores by the entry kind (RunNumber), the DSQ gate, and the
// order the list keeps. Every box goes through Prompt(); the window
// (TTimeEntryForm) only moves the focus and refreshes the competitor grid.
//
// RunNumber: 1..3 the result of that run; 11 / 12 the start / finish time of
// day of run 1; 21 / 22 of run 2.

#include <QString>

#include "core/RaceRecords.h"

inline const QString TimeEntryResultHint =
    QStringLiteral("can be DNS, DNF, DSQ, S, F, Q or time as mm:ss.hh, sss.hh or mmsshh");
inline constexpr int TimeEntryResultMaxLength = 15;

// "  TOD:" for the time-of-day entries, else "Result".
QString TimeEntryLabelText(int runNumber);
// The run an entry kind writes (1..3); 0 for an unknown kind.
int TimeEntryRun(int runNumber);
bool IsTimeOfDayEntry(int runNumber);

// What the field shows for the competitor: the stored start or finish time
// of day to the microsecond (empty for none), or the run's result text
// (the cross-country text in a cross-country half), trimmed.
QString TimeEntryShownValue(const CompetitorType& competitor, int runNumber, bool crossCountry);
// The gate field shows for a result entry of a disqualified run.
bool TimeEntryGateVisible(const CompetitorType& competitor, int runNumber);

// Leaving the entry field: stores the text into the competitor by the entry
// kind, unless it is what the field showed for the bib (tabbing through
// stores nothing) or empty. Refused times of day and unreadable results give
// their box and store nothing.
// True when something was stored or an entry was refused (the window then
// stamps and refreshes); false when the text was the one shown.
bool StoreTimeEntry(CompetitorType& competitor, int runNumber, const QString& text, const QString& shown);
// Leaving the gate field: the run's gate from the text (0 when no number)
// with its audit line, in place of the line a DSQ typed before its gate
// left; nothing when the text is the gate that was shown.
bool StoreGateEntry(CompetitorType& competitor, int runNumber, const QString& text, const QString& shown);

// The order "Keep list sorted" keeps: the result order when the half's
// number of runs is the entry's run number, else the order of run 1.
enum class TimeEntrySort { Results, RunOne };
TimeEntrySort TimeEntrySortChoice(int numRuns, int runNumber);
// Sorts competitors 1..NumberComps of the current half so.
void SortForTimeEntry(int runNumber);
