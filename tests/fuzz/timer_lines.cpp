// The timer-line parser of every timer type: the first byte picks the type
// (0..25), the rest is the byte stream the timer sent, fed one byte at a
// time as the serial port hands them on.

#include <cstddef>
#include <cstdint>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "timing/devices/input/TimerLineParser.h"

namespace {

// Counts the impulses and checks that each carries a possible input.
class CountingSink : public ImpulseSink {
public:
    void AddTime(int64_t, int64_t, int64_t, int64_t InputNum) override
    {
        if (InputNum < 1 || (InputNum > 16 && InputNum < 1000))
            __builtin_trap();
        ++count;
    }
    int64_t count = 0;
};

// A mapping that hands every input on, as a set-up with all inputs in use.
TimingDataType MappedSetup()
{
    TimingDataType setup;
    for (int n = 1; n <= 16; ++n) {
        setup.TimerMapping[1][n] = n;
        setup.TimerMapping[2][n] = n;
        setup.TimerMappingTwo[1][n] = n;
        setup.TimerMappingTwo[2][n] = n;
    }
    return setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const TimingDataType setup = MappedSetup();
    CountingSink sink;
    TimerLineParser parser(1 + (data[0] & 0x80 ? 1 : 0));
    parser.SetTimingData(&setup);
    parser.SetSink(&sink);
    const int32_t type = (data[0] & 0x7F) % 26;
    for (size_t i = 1; i < size; ++i) {
        parser.ProcessNewCharacter(type, static_cast<char16_t>(data[i]));
        if (parser.InString().size() > TimerInStringMax)
            __builtin_trap();
    }
    ResetErrorLog();
    return 0;
}
