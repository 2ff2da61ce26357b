#pragma once
// What the graphic results of a three-run slalom decide per competitor: in
// which run it failed, under which status that run's section lists it, and
// the text of each run's cell.

#include <QString>
#include <functional>

#include "core/RaceRecords.h"

// The first run 1..3 whose status is not TIME or whose time is not above 0;
// with three valid runs 0 (a finisher) when the total is a result, else 3.
int FirstFailedRun(const CompetitorType& competitor);
// The run's status when it is 0, 1, 2, 4, 5 or 6 (a section of its own);
// -1 for any other status.
int ThreeRunSectionStatus(const CompetitorType& competitor, int run);
// The cell of run 1..3: empty after the failed run (failed 0: none), else the
// time ("-" below 1 ms) or the status word ("DNS" .. "NPS3", "?" otherwise).
QString ThreeRunCellText(const CompetitorType& competitor, int run, int failed);

// Called with the slot of every row of the graphic three-run results just
// before it is written; unset in the program. Tests make a report fail
// part-way through it.
std::function<void(int slot)>& ThreeRunRowHook();
