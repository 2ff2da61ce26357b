#pragma once
// The para time details: a graphic list by para category with each
// competitor's factor, measured and factored times.

#include <functional>

#include "core/RaceRecords.h"

// Called with every competitor of the para time details between its
// measured and its factored times; unset in the program. Tests make the
// report fail there.
std::function<void(const CompetitorType& competitor)>& ParaTimeRowHook();
