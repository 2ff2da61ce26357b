// Speed of the race file for a full race: both halves with 500 competitors
// and 500 hidden competitors, every field filled, three runs with all audit
// lines, a timing log of 2000 lines and a keypad log. The write is the
// building of the lines and their encoding; the read is the parse of the
// lines into a fresh race record.
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "bench/FullRaceFile.h"
#include "core/Cp1252.h"
#include "core/RaceFileReader.h"
#include "core/RaceFileWriter.h"

namespace {

QByteArray Encode(const QStringList& lines)
{
    return EncodeCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void BM_RaceFileWrite(benchmark::State& state)
{
    const auto race = FullRace();
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = Encode(BuildRaceFileLines(*race, true));
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["file_bytes"] = static_cast<double>(size);
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_RaceFileWrite)->Unit(benchmark::kMillisecond);

void BM_RaceFileRead(benchmark::State& state)
{
    const auto race = FullRace();
    const QStringList lines = BuildRaceFileLines(*race, true);
    const qsizetype size = Encode(lines).size();
    for (auto _ : state) {
        auto target = std::make_unique<RaceType>();
        XMLReader reader(lines);
        while (!reader.XMLAtEnd())
            if (reader.XMLReadElement().Tag == u"KRB_USSA_FIS_Race")
                break;
        reader.XMLReadRace(*target);
        benchmark::DoNotOptimize(target->Sexes[2].NumberHidden);
    }
    state.counters["file_bytes"] = static_cast<double>(size);
    state.counters["lines"] = static_cast<double>(lines.size());
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_RaceFileRead)->Unit(benchmark::kMillisecond);

}  // namespace
