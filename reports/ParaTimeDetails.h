#pragma once
// The para time details: a graphic list by para category with each
// competitor's factor, measured and factored times.

#include <functional>

#include "core/RaceRecords.h"

// Called with every competitor just before its row of the para time details
// is formatted; unset in the program. Tests make the report fail part-way.
std::function<void(const CompetitorType& competitor)>& ParaTimeRowHook();
