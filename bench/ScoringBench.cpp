#include <benchmark/benchmark.h>

#include <QString>
#include <random>

#include "bench/BenchRace.h"
#include "core/RaceStore.h"
#include "scoring/Points.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"

namespace {

const int Codes[] = {1, 2, 3, 9999};

void BM_RanksOf500CompetitorsFourCodes(benchmark::State& state)
{
    FillThreeRunRace();
    const SexType& half = CurrentHalf();
    for (auto _ : state) {
        int sum = 0;
        for (int code : Codes)
            for (int i = 1; i <= 500; ++i)
                sum += RankInRun(half.Comps[i], i, code);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RanksOf500CompetitorsFourCodes)->Unit(benchmark::kMillisecond);

void BM_ResultTextsWithRanksOf500CompetitorsFourCodes(benchmark::State& state)
{
    FillThreeRunRace();
    const SexType& half = CurrentHalf();
    for (auto _ : state) {
        for (int code : Codes)
            for (int i = 1; i <= 500; ++i)
                benchmark::DoNotOptimize(RunResultWithRankText(half.Comps[i], code));
    }
}
BENCHMARK(BM_ResultTextsWithRanksOf500CompetitorsFourCodes)->Unit(benchmark::kMillisecond);

void BM_PlainResultTextsOf500CompetitorsFourCodes(benchmark::State& state)
{
    FillThreeRunRace();
    const SexType& half = CurrentHalf();
    for (auto _ : state) {
        for (int code : Codes)
            for (int i = 1; i <= 500; ++i) {
                benchmark::DoNotOptimize(RunResultText(half.Comps[i], code));
                benchmark::DoNotOptimize(LiveResultText(half.Comps[i], code));
            }
    }
}
BENCHMARK(BM_PlainResultTextsOf500CompetitorsFourCodes)->Unit(benchmark::kMillisecond);

void BM_RunTimesOf500CompetitorsFourCodes(benchmark::State& state)
{
    FillThreeRunRace();
    const SexType& half = CurrentHalf();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int code : Codes)
            for (int i = 1; i <= 500; ++i)
                sum += GetRunTime(half.Comps[i], code) + RunResultMs(half.Comps[i], code);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RunTimesOf500CompetitorsFourCodes)->Unit(benchmark::kMicrosecond);

// Race points of every competitor of a 500-strong three-run race against the
// best total, as a results report asks for them.
void BM_RacePointsOf500Competitors(benchmark::State& state)
{
    FillThreeRunRace();
    CurrentHalf().NonComp.FFactors.FNumber[2] = 730;
    const SexType& half = CurrentHalf();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 1; i <= 500; ++i)
            sum += RacePointsFromTime(half.Comps[i], 1, 500);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RacePointsOf500Competitors)->Unit(benchmark::kMillisecond);

}  // namespace
