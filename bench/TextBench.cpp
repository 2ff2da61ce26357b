// Speed of the width and fixed-point texts that every report line is built
// from, and of encoding one report line for a Windows-1252 file.
#include <benchmark/benchmark.h>

#include <QString>

#include "core/Cp1252.h"
#include "core/TextHelpers.h"

namespace {

void BM_FixedToStrAndPadLeft(benchmark::State& state)
{
    for (auto _ : state) {
        for (int64_t v = -500; v < 500; ++v) {
            benchmark::DoNotOptimize(FixedToStr(v * 137, 8, 2));
            benchmark::DoNotOptimize(PadLeft(QString::number(v), 6));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FixedToStrAndPadLeft);

void BM_StrToHundredths(benchmark::State& state)
{
    const QString texts[] = {QStringLiteral("12.34"), QStringLiteral("-1.5"), QStringLiteral(" 250 "),
                             QStringLiteral("0.07")};
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(StrToHundredths(t));
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_StrToHundredths);

void BM_EncodeCp1252ReportLine(benchmark::State& state)
{
    // An 80-character result line with accented names and one best fit (ł).
    const QString line =
        PadRight(QStringLiteral("  1   12  MÜLLER, Zoë          GER  1:02.34  1:03.45  2:05.79  Łukasz"), 80);
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeCp1252(line));
    state.SetBytesProcessed(state.iterations() * line.size());
}
BENCHMARK(BM_EncodeCp1252ReportLine);

void BM_DecodeCp1252ReportLine(benchmark::State& state)
{
    const QByteArray bytes =
        EncodeCp1252(PadRight(QStringLiteral("  1   12  MÜLLER, Zoë          GER  1:02.34  1:03.45  2:05.79  €"), 80));
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeCp1252(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeCp1252ReportLine);

}  // namespace
