#pragma once
// The impulses a timer-line decoder hands to the queue, recorded for the
// decoders' tables, and the mapping those tables use: input n goes to channel
// n and dual channel 20 + n (all 16 inputs), so every impulse shows the input
// it came from.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "core/Defaults.h"
#include "timing/devices/input/TimerLineParser.h"

namespace recorded_impulses {

struct Impulse {
    int64_t Channel = 0;
    int64_t DualChannel = 0;
    int64_t MicroTime = 0;
    int64_t InputNum = 0;
    bool operator==(const Impulse&) const = default;
};

inline void PrintTo(const Impulse& i, std::ostream* os)
{
    *os << "{" << i.Channel << ", " << i.DualChannel << ", " << i.MicroTime << ", " << i.InputNum << "}";
}

class RecordingSink final : public ImpulseSink {
public:
    std::vector<Impulse> got;
    void AddTime(int64_t Channel, int64_t DualChannel, int64_t MicroTime, int64_t InputNum) override
    {
        got.push_back({Channel, DualChannel, MicroTime, InputNum});
    }
};

inline TimerMappingType TableMapping()
{
    TimerMappingType m;
    for (int n = 1; n <= 16; ++n) {
        m[1][n] = static_cast<int8_t>(n);
        m[2][n] = static_cast<int8_t>(20 + n);
    }
    return m;
}

inline TimingDataType TableSetup()
{
    TimingDataType d;
    d.TimerMapping = TableMapping();
    return d;
}

// The impulse of input n at us; a net time of bib.
inline Impulse In(int n, int64_t us) { return {n, 20 + n, us, n}; }
inline Impulse Net(int bib, int64_t us) { return {1000 + bib, 1000 + bib, us, 1000 + bib}; }

}  // namespace recorded_impulses
