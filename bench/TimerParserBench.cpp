// The serial timers' line parser: a day's worth of timer output (100,000
// lines) of each timer type, fed byte by byte as the receive event does.
// items_per_second is lines per second; a timer at 9600 baud sends at most
// about 30 lines a second.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "core/Defaults.h"
#include "timing/devices/input/TimerLineParser.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

class CountingSink final : public ImpulseSink {
public:
    int64_t count = 0;
    int64_t sum = 0;
    void AddTime(int64_t Channel, int64_t, int64_t MicroTime, int64_t) override
    {
        ++count;
        sum += Channel + MicroTime;
    }
};

// One line of each type, as the timer sends it (with the line end that
// follows it on the wire).
QByteArray LineOfType(int type)
{
    switch (type) {
    case 5:
    case 25: return QByteArray(" 0001 C3  10:00:00.1234 00\r\n");
    case 6:
    case 7: return QByteArray("01 12:34:56.789\r\n");
    case 8: return QByteArray("8 12:34:56.789\r\n");
    case 9: return QByteArray(" 3  12:34:56.789\r\n");
    case 1:
    case 2:
    case 15: return QByteArray("T     00000 03 09:15:00.012500\r\n");
    case 20: return QByteArray("R        42    00:01:02.345   \r\n");
    case 23: return QByteArray("TN           03 09:15:00.01234\r\n");
    case 24: return QByteArray("RR        42    00:01:02.3456 \r\n");
    case 10:
    case 11:
    case 22: return QByteArray("00000015   091500012\r\n");
    case 16: return QByteArray("xxxxxxxxxxxxxx11152550091500012500000001 \r\n");
    case 12: return QByteArray("042C       01:02.34   \r\n");
    case 14: return QByteArray("0  12:34:56.7891 00\r\n");
    case 18: return QByteArray("T R        1 09:15:00.012   \r\n");
    case 19:
        return QByteArray(
            "\x02"
            "F   091500012 3 \r\n");
    case 21: return QByteArray("042 00:01:02.345\x04\r\n");
    case 3: return QByteArray("  2 091500012\r\n");
    case 4: return QByteArray("   2091500012\0\r\n", 16);
    default:  // 0, 13, 17
        return QByteArray("   2091500012\r\n");
    }
}

void BM_TimerParserDay(benchmark::State& state)
{
    constexpr int LinesPerDay = 100'000;
    const int type = static_cast<int>(state.range(0));
    const QByteArray line = LineOfType(type);
    const TimerMappingType mapping = ExternalTimers[type == 0 ? 13 : type].DefaultMapping;
    CountingSink sink;
    QString buffer;
    for (auto _ : state) {
        for (int n = 0; n < LinesPerDay; ++n)
            for (char c : line)
                ProcessTimerCharacter(type, buffer, static_cast<unsigned char>(c), mapping, sink);
    }
    benchmark::DoNotOptimize(sink.sum);
    if (sink.count != static_cast<int64_t>(state.iterations()) * LinesPerDay)
        state.SkipWithError("not every line gave an impulse");
    state.SetItemsProcessed(state.iterations() * LinesPerDay);
    state.SetBytesProcessed(state.iterations() * LinesPerDay * line.size());
    state.SetLabel(TimerTypeText(1, type).toStdString());
}

}  // namespace

BENCHMARK(BM_TimerParserDay)->DenseRange(0, 25)->Unit(benchmark::kMillisecond);
