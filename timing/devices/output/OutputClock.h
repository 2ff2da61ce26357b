#pragma once
// The clocks of the board outputs: steady milliseconds for every interval
// (they never jump at midnight or when the clock is set) and the time of day
// for what a board shows.

#include <cstdint>

class ScoreboardClock {
public:
    virtual ~ScoreboardClock() = default;
    virtual int64_t SteadyMs() = 0;
    virtual int32_t TimeOfDayMs() = 0;
};

// The computer's clocks.
class SystemScoreboardClock : public ScoreboardClock {
public:
    SystemScoreboardClock();
    int64_t SteadyMs() override;
    int32_t TimeOfDayMs() override;

private:
    int64_t origin;
};
