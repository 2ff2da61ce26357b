/*
 * Times the formatting of milliseconds as text and the parsing of time texts, with input that
 * changes from call to call.
 */
#include <benchmark/benchmark.h>

#include <QString>

#include "core/TimeTexts.h"

namespace {

void BM_FormatMilliseconds(benchmark::State& state)
{
    int32_t ms = 0;
    for (auto _ : state) {
        // 7919 and 7,200,000 share no factor, so ms takes each value below two hours before
        // repeating.
        ms = (ms + 7919) % 7200000;
        benchmark::DoNotOptimize(FormatMilliseconds(ms + 1, 12));
    }
}
BENCHMARK(BM_FormatMilliseconds);

void BM_ParseTimeText(benchmark::State& state)
{
    const QString inputs[] = {QStringLiteral("1:23.45"), QStringLiteral("1234567"), QStringLiteral("1:02:03.456"),
                              QStringLiteral(".5")};
    int32_t ms = 0;
    size_t i = 0;
    for (auto _ : state) {
        QString text = inputs[i++ % 4];
        benchmark::DoNotOptimize(ParseTimeText(text, ms));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ParseTimeText);

}  // namespace
