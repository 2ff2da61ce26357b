// A capture file played through the replay link and the timer controller's
// receive path: the first byte picks timer 1's type (0..25; types 15 and 17
// read from the port like any other here, since no box or unit is open), the
// rest is the capture as the file holds it (LF lines). Played without pacing;
// the receive events run, the cap of one event included, until the capture
// has been read.

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QCoreApplication>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "timing/devices/input/ReplayTimerLink.h"
#include "timing/devices/input/TimerLineParser.h"
#include "timing/devices/input/TimerPorts.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

// Checks that each impulse carries a possible input or net-time channel.
class CheckingSink : public ImpulseSink {
public:
    void AddTime(int64_t, int64_t, int64_t, int64_t InputNum) override
    {
        if (InputNum < 1 || (InputNum > 16 && InputNum < 1000))
            __builtin_trap();
    }
};

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "replay_capture";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    App();
    static TimerPortController ports(WorkingTimingData());
    static CheckingSink sink;
    SetImpulseSink(&sink);
    TimingDataType& setup = WorkingTimingData();
    setup.SerialLAN = 0;
    setup.TimerIndex = static_cast<int8_t>(data[0] % 26);
    for (int n = 1; n <= 16; ++n) {
        setup.TimerMapping[1][n] = static_cast<int8_t>(n);
        setup.TimerMapping[2][n] = static_cast<int8_t>(n);
    }
    QByteArray capture(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    capture.replace('\n', '\r');
    ReplayTimerLink replay;
    replay.SetCapture(capture);
    replay.SetSpeedFactor(0);
    ports.SetTimer1Replay(&replay);
    replay.Open();
    // Each posted receive event reads up to the cap; a capture is read in
    // a few more than size / cap of them.
    for (size_t i = 0; i <= 2 * (size / 10000) + 4 && !replay.AtEnd(); ++i)
        QCoreApplication::processEvents();
    if (!replay.AtEnd() || TimerInString1().size() > TimerInStringMax)
        __builtin_trap();
    ports.SetTimer1Replay(nullptr);
    TimerParser(1).Clear();
    ResetErrorLog();
    return 0;
}
