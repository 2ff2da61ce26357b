#pragma once
// The timing set-up of the timer-line fuzz targets: every input n mapped to
// channel n and dual channel n, so each decoded impulse reaches the sink.

#include <cstdint>

#include "core/Defaults.h"

inline TimingDataType MappedSetup()
{
    TimingDataType setup;
    for (int n = 1; n <= 16; ++n) {
        setup.TimerMapping[1][n] = static_cast<int8_t>(n);
        setup.TimerMapping[2][n] = static_cast<int8_t>(n);
    }
    return setup;
}
