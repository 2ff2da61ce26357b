#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <random>

#include "app/CompetitorGrid.h"
#include "core/RaceStore.h"

namespace {

constexpr int64_t TenOClock = 36000LL * 1000000;

// A three-run slalom of 500 competitors, most with three timed runs, some
// DNF, DSQ or DNS in a run.
void FillThreeRunRace()
{
    ResetRaceStore();
    RaceType& race = Race();
    race.CurrentSex = 1;
    SexType& half = race.Sexes[1];
    half.NonComp.Header.NumRuns = 3;
    half.NonComp.Header.RaceType = 2;
    half.NonComp.Header.ScoredRace = true;
    half.NumberComps = 500;
    std::mt19937 random(4711);
    std::uniform_int_distribution<int64_t> elapsed(45000000, 65000000);
    std::uniform_int_distribution<int> outcome(0, 39);
    for (int i = 1; i <= 500; ++i) {
        CompetitorType& c = half.Comps[i];
        c.Bib = QString::number(i);
        c.StartNumber = QString::number(i);
        c.Name = QStringLiteral("COMPETITOR, Number %1").arg(i);
        c.Team = QStringLiteral("USA");
        c.CompClass = QStringLiteral("U16");
        c.YearOfBirth = 2008 + i % 5;
        for (int r = 1; r <= 3; ++r) {
            TimeType& run = c.Time[r];
            const int o = outcome(random);
            run.Status = o == 0 ? 2 : o == 1 ? 4 : o == 2 ? 0 : 1;
            if (run.Status == 0)
                continue;
            run.MicroStart = TenOClock + i * 60000000LL;
            run.MicroFinish = run.Status == 2 ? 0 : run.MicroStart + elapsed(random) / 10000 * 10000;
            run.Audit[1] = o == 3 ? QStringLiteral("Keyed in") : QStringLiteral("Electronic");
        }
    }
}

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
