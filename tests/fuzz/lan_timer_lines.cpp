// The LAN timers' line decoder: the first byte picks the LAN type (0..3) and
// where the stream is cut, the rest is the bytes the timer sends over TCP,
// handed on in two pieces as a socket may deliver them.

#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "tests/fuzz/MappedSetup.h"
#include "timing/devices/input/LanTimerLines.h"

namespace {

// Checks that each impulse carries a possible input or net-time channel.
class CheckingSink : public ImpulseSink {
public:
    void AddTime(int64_t, int64_t, int64_t MicroTime, int64_t InputNum) override
    {
        if (InputNum < 1 || (InputNum > 16 && InputNum < 1001) || InputNum > 1000 + 65535 || MicroTime < 0)
            __builtin_trap();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static TimingDataType setup = MappedSetup();
    setup.LANTimerIndex = data[0] & 0x03;
    CheckingSink sink;
    LanTimerLines lines;
    lines.SetTimingData(&setup);
    lines.SetSink(&sink);
    qsizetype rawChars = 0;
    lines.SetRawDataLine([&rawChars](const QString& line) {
        if (line.isEmpty())
            __builtin_trap();
        rawChars += line.size();
    });
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const qsizetype cut = bytes.isEmpty() ? 0 : (data[0] >> 2) % (bytes.size() + 1);
    lines.ProcessBytes(bytes.left(cut));
    lines.ProcessBytes(bytes.mid(cut));
    // Nothing is made up: the lines and the partial line hold at most what came in.
    if (rawChars + lines.PartialLine().size() > bytes.size())
        __builtin_trap();
    ResetErrorLog();
    return 0;
}
