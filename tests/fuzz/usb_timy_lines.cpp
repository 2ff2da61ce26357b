// The ALGE Timy's USB lines: each LF-separated piece of the input is one line
// as the driver delivers it (with its four trailing characters).

#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "tests/fuzz/MappedSetup.h"
#include "timing/devices/input/UsbTimyLines.h"

namespace {

// Checks that each impulse carries one of the Timy's inputs and a time
// within the day's possible range of the fields.
class CheckingSink : public ImpulseSink {
public:
    void AddTime(int64_t, int64_t, int64_t MicroTime, int64_t InputNum) override
    {
        if (InputNum < 1 || InputNum > 8 || MicroTime < 0)
            __builtin_trap();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TimingDataType setup = MappedSetup();
    CheckingSink sink;
    QString buffer;
    UsbTimyLines lines;
    lines.SetTimingData(&setup);
    lines.SetSink(&sink);
    lines.SetBuffer(&buffer);
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const UsbTimyLineResult r = lines.LineReceived(line);
        if (r.RawData != line + QStringLiteral("\r\n"))
            __builtin_trap();
        // A decoded line leaves itself without the driver's four characters
        // in the buffer; a "TIMY" line leaves the buffer alone.
        if (r.Outcome != UsbTimyOutcome::Shown && buffer.size() != qMax<qsizetype>(0, line.size() - 4))
            __builtin_trap();
    }
    ResetErrorLog();
    return 0;
}
