#pragma once
// Scoreboard clocks the test sets and moves on by hand: a steady clock and a
// time of day that starts again at midnight.

#include <cstdint>

#include "timing/devices/output/OutputClock.h"

class ScriptedScoreboardClock : public ScoreboardClock {
public:
    static constexpr int32_t Day = 24 * 3600 * 1000;

    ScriptedScoreboardClock(int64_t steadyMs, int32_t timeOfDayMs) : steady(steadyMs), timeOfDay(timeOfDayMs) {}
    int64_t SteadyMs() override { return steady; }
    int32_t TimeOfDayMs() override { return timeOfDay; }
    // Both clocks move on.
    void Advance(int ms)
    {
        steady += ms;
        timeOfDay = (timeOfDay + ms) % Day;
    }

    int64_t steady;
    int32_t timeOfDay;
};
