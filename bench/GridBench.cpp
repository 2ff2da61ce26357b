#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <random>

#include "app/CompetitorGrid.h"
#include "bench/BenchRace.h"
#include "core/RaceStore.h"

namespace {

// One grid refresh: the model reset, then the data of every cell of the
// first rows rows (the view asks only for the rows it shows: about 30 in a
// full-screen window; 500 is the whole list scrolled through).
void GridRefresh(benchmark::State& state, int rows)
{
    FillThreeRunRace();
    CompGridModel model;
    GridSettings settings;
    CompGridWidths widths{25, 30, 65, 130, 30, 35, 35, 35, 40};
    for (auto _ : state) {
        model.Refresh(CurrentHalf(), settings, widths);
        qsizetype characters = 0;
        const int shown = std::min(rows, model.rowCount());
        for (int r = 0; r < shown; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                characters += model.data(model.index(r, c)).toString().size();
        benchmark::DoNotOptimize(characters);
    }
}

void BM_GridRefresh500ThreeRunsVisible40(benchmark::State& state) { GridRefresh(state, 40); }
void BM_GridRefresh500ThreeRunsAllRows(benchmark::State& state) { GridRefresh(state, 500); }
BENCHMARK(BM_GridRefresh500ThreeRunsVisible40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridRefresh500ThreeRunsAllRows)->Unit(benchmark::kMillisecond);

}  // namespace
