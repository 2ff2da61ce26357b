// The scoreboard output on a three-run slalom of 500 competitors.
//
// One CheckScoreboard, the set-up window's 100 ms tick step, with both
// boards of a two-board ALGE counting and the custom scoreboard showing the
// competitor on course from its template on every tick: it should cost well
// under 1 ms (1 % of the tick).
//
// One custom leader page of 100 rows (the leaders in result order, a
// template per row): under 10 ms.
#include <benchmark/benchmark.h>

#include <QByteArray>

#include "bench/BenchRace.h"
#include "core/RaceStore.h"
#include "timing/devices/input/SerialLineOut.h"
#include "timing/devices/input/TimingSetup.h"
#include "timing/devices/output/CustomScoreboard.h"
#include "timing/devices/output/OutputClock.h"
#include "timing/devices/output/ScoreboardEngine.h"
#include "timing/devices/output/ScoreboardFormats.h"

namespace {

// A clock the benchmark moves on by one tick at a time.
class SteppedClock : public ScoreboardClock {
public:
    int64_t SteadyMs() override { return steady; }
    int32_t TimeOfDayMs() override { return tod; }
    void Tick()
    {
        steady += 100;
        tod += 100;
    }
    int64_t steady = 1000;
    int32_t tod = 11 * 3600000;
};

// A port that takes every text and keeps only their total size.
class SinkLine : public SerialLineOut {
public:
    int FreeWriteSpace() override { return 4096; }
    void WriteText(const QByteArray& text) override { bytes += text.size(); }
    bool IsOpen() override { return true; }
    int64_t bytes = 0;
};

const QString CompetitorTemplate =
    QStringLiteral("'#2.'+[BIB,R,4]+' '+[FULLNAME,L,20]+' '+[TEAM,L,3]+[TIME,R,10]+[RANK1,R,4]+'#13.'");

void BM_CheckScoreboard(benchmark::State& state)
{
    FillThreeRunRace();
    ResetWorkingTimingData();
    SteppedClock clock;
    SinkLine board;
    SinkLine customPort;
    CustomScoreboard custom(WorkingTimingData(), &customPort, nullptr);
    custom.TimeText = CompetitorTemplate;
    ScoreboardEngine engine(clock, &board);
    engine.Settings.SBSerialPort = 1;
    engine.Settings.Baud = 9600;
    engine.Formats.Options.Type = SBType::TwoAlge;
    engine.CustomFeed = &custom;
    engine.ResetScoreboardBoards();
    // The last competitors of the list on course, one per board, started a
    // minute ago.
    engine.ScoreboardCountFrom(1, QStringLiteral("499"), clock.tod - 60000, 2);
    engine.ScoreboardCountFrom(2, QStringLiteral("500"), clock.tod - 59000, 2);
    // Past the 2 s after the count start: the custom output runs each tick.
    for (int i = 0; i < 30; ++i) {
        clock.Tick();
        engine.CheckScoreboard();
    }
    for (auto _ : state) {
        clock.Tick();
        engine.CheckScoreboard();
    }
    benchmark::DoNotOptimize(board.bytes);
    benchmark::DoNotOptimize(customPort.bytes);
    state.counters["board bytes/tick"] =
        benchmark::Counter(static_cast<double>(board.bytes), benchmark::Counter::kAvgIterations);
    state.counters["custom bytes/tick"] =
        benchmark::Counter(static_cast<double>(customPort.bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CheckScoreboard)->Unit(benchmark::kMicrosecond);

void BM_CustomLeaderPage100(benchmark::State& state)
{
    FillThreeRunRace();
    ResetWorkingTimingData();
    TimingDataType& data = WorkingTimingData();
    data.CustomSBLNum = 100;
    data.CustomSBLStart = QStringLiteral("'#2.LEADERS#13.'");
    data.CustomSBLData = QStringLiteral("[RANKTOTAL,R,3]+' '+[BIB,R,4]+' '+[FULLNAME,L,20]+[RESULTTOTAL,R,10]+'#13.'");
    data.CustomSBLAlt = QStringLiteral("[,L,38]+'#13.'");
    data.CustomSBLEnd = QStringLiteral("'#3.'");
    SinkLine port;
    CustomScoreboard custom(data, &port, nullptr);
    custom.SetMode(CustomDisplayLeaders);
    int64_t characters = 0;
    for (auto _ : state) {
        custom.CustomPageStart = 1;
        const QString page = custom.BuildLeaderPage();
        characters += page.size();
        benchmark::DoNotOptimize(page);
    }
    state.counters["characters/page"] =
        benchmark::Counter(static_cast<double>(characters), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CustomLeaderPage100)->Unit(benchmark::kMillisecond);

}  // namespace
