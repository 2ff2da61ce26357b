#pragma once
// The PC clock of the timing screens as a test sets it: the time of day in
// Ms, 10:00:00.000 until the test moves it.

#include <cstdint>

#include "timing/screens/logic/TimingSeams.h"

class TestTimingClock : public TimingClock {
public:
    int32_t Ms = 36000 * 1000;
    int32_t TimeOfDayMs() const override { return Ms; }
};
