#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "bench/BenchRace.h"
#include "core/RaceStore.h"
#include "scoring/Points.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"

namespace {

const int Codes[] = {1, 2, 3, 9999};

// The competitors of the half, the hidden ones aside: range(0) and range(1).
void FillRace(const benchmark::State& state)
{
    FillThreeRunRace(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// The median in ms of a few runs of work, measured before a benchmark's
// loop: the baseline its ratio is printed against.
template <typename Work>
double BaselineMs(Work work)
{
    std::vector<double> ms;
    for (int i = 0; i < 7; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The counters of a benchmark measured against its baseline: the baseline's
// ms and the ratio of the loop's mean (wall clock, from start) to it.
void SetRatio(benchmark::State& state, std::chrono::steady_clock::time_point start, double baselineMs)
{
    const double loopMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["counted_ms"] = baselineMs;
    state.counters["ratio_vs_counted"] = loopMs / baselineMs;
}

int RankEveryone()
{
    const SexType& half = CurrentHalf();
    int sum = 0;
    for (int code : Codes)
        for (int i = 1; i <= half.NumberComps; ++i)
            sum += RankInRun(half.Comps[i], i, code);
    return sum;
}

void TextEveryone()
{
    const SexType& half = CurrentHalf();
    for (int code : Codes)
        for (int i = 1; i <= half.NumberComps; ++i)
            benchmark::DoNotOptimize(RunResultWithRankText(half.Comps[i], code));
}

// Every competitor's rank for four codes as a report or a paint asks for
// them: inside one rank table scope, made afresh every pass. The baseline
// is the same ranks counted (no scope), in the same run.
void BM_RanksFourCodes(benchmark::State& state)
{
    FillRace(state);
    const double counted = BaselineMs([] { benchmark::DoNotOptimize(RankEveryone()); });
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        RankTableScope scope;
        benchmark::DoNotOptimize(RankEveryone());
    }
    SetRatio(state, start, counted);
}
BENCHMARK(BM_RanksFourCodes)->Args({100, 0})->Args({500, 0})->Args({500, 500})->Unit(benchmark::kMillisecond);

// The result texts with their ranks (the grid's run cells), the same way.
void BM_ResultTextsWithRanksFourCodes(benchmark::State& state)
{
    FillRace(state);
    const double counted = BaselineMs(TextEveryone);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        RankTableScope scope;
        TextEveryone();
    }
    SetRatio(state, start, counted);
}
BENCHMARK(BM_ResultTextsWithRanksFourCodes)
    ->Args({100, 0})
    ->Args({500, 0})
    ->Args({500, 500})
    ->Unit(benchmark::kMillisecond);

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
