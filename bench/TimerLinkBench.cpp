// A whole race's timer output through the timer link: the ALGE TdC 8001
// recording race-run1.dump, repeated to about 1 MB, played by the replay link
// without pacing as timer 1 of type 5 ("ALGE TdC8000 Plus"), through the
// controller's receive path (the cap of one receive event and its deferred
// reads, the raw data) and the timer-line parser into the timing queue.
// bytes_per_second is the figure: a timer at 9600 baud sends 960 bytes a
// second.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>

#include "core/Defaults.h"
#include "timing/devices/input/ReplayTimerLink.h"
#include "timing/devices/input/TimerLineParser.h"
#include "timing/devices/input/TimerPorts.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "tindrel_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// The recording as the replay link loads it (each LF the timer's CR),
// repeated to about 1 MB.
QByteArray RaceCapture()
{
    ReplayTimerLink file;
    if (!file.Load(QStringLiteral(TINDREL_BENCH_DATA "/alge-tdc8001/race-run1.dump")))
        return {};
    const QByteArray run = file.Capture();
    QByteArray capture;
    while (!run.isEmpty() && capture.size() < 1024 * 1024)
        capture += run;
    return capture;
}

void BM_ReplayRaceThroughReceivePath(benchmark::State& state)
{
    App();
    constexpr int algeTdc8000Plus = 5;
    TimingDataType& setup = WorkingTimingData();
    ApplyTimingSetupDefaults(setup);
    setup.SerialLAN = 0;
    setup.TimerIndex = algeTdc8000Plus;
    setup.TimerMapping = ExternalTimers[algeTdc8000Plus].DefaultMapping;
    TimerPortController ports(setup);
    ReplayTimerLink replay;
    replay.SetCapture(RaceCapture());
    if (replay.Capture().isEmpty()) {
        state.SkipWithError("race-run1.dump not found");
        return;
    }
    replay.SetSpeedFactor(0);
    ports.SetTimer1Replay(&replay);
    int64_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TimingQueue().Reset();
        TimerParser(1).Clear();
        state.ResumeTiming();
        replay.Open();
        while (!replay.AtEnd())
            QCoreApplication::processEvents();
        rows = TimingQueue().TimesGrid().EventCount();
    }
    ports.SetTimer1Replay(nullptr);
    if (rows == 0)
        state.SkipWithError("no queue rows");
    state.counters["rows"] = static_cast<double>(rows);
    state.SetBytesProcessed(state.iterations() * replay.Capture().size());
}
BENCHMARK(BM_ReplayRaceThroughReceivePath)->Unit(benchmark::kMillisecond);

}  // namespace
