#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <random>

#include "app/CompetitorGrid.h"
#include "bench/BenchRace.h"
#include "core/RaceStore.h"

namespace {

// What drawing the first rows of a grid asks of its model: every cell's text.
qsizetype DrawRows(const QAbstractItemModel& model, int rows)
{
    qsizetype characters = 0;
    const int shown = std::min(rows, model.rowCount());
    for (int r = 0; r < shown; ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            characters += model.data(model.index(r, c)).toString().size();
    return characters;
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
        benchmark::DoNotOptimize(DrawRows(model, rows));
    }
}

void BM_GridRefresh500ThreeRunsVisible40(benchmark::State& state) { GridRefresh(state, 40); }
void BM_GridRefresh500ThreeRunsAllRows(benchmark::State& state) { GridRefresh(state, 500); }
BENCHMARK(BM_GridRefresh500ThreeRunsVisible40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridRefresh500ThreeRunsAllRows)->Unit(benchmark::kMillisecond);

}  // namespace

#include <QApplication>
#include <QTableView>

#include "app/MainForm.h"
#include "core/CompetitorLists.h"

namespace {

QApplication& BenchApplication()
{
    static int argc = 1;
    static char name[] = "tindrel_app_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// The whole refresh the race library asks of the main window after a change:
// the set-up sheets shown twice with the per-discipline layout, the grid's
// model reset, the labels and buttons around it, and the cells of the first
// 40 rows as the view draws them.
void BM_MainWindowRefresh500ThreeRuns(benchmark::State& state)
{
    BenchApplication();
    FillThreeRunRace();
    TMainForm form;
    auto* model = form.CompGrid->model();
    for (auto _ : state) {
        MainWindowViewsInUse().RefreshCompetitorGrid();
        benchmark::DoNotOptimize(DrawRows(*model, 40));
    }
}
BENCHMARK(BM_MainWindowRefresh500ThreeRuns)->Unit(benchmark::kMillisecond);

}  // namespace

#include "app/MainFormSortMenu.h"

namespace {

// A Sort pop-up order over the 500 competitors of a half, as the item's
// click runs it: the range from the grid (one row selected: all), the order
// by bib, then the whole refresh with the first 40 rows drawn. Ascending
// and descending in turn, so every pass moves the records.
void BM_SortPopUpBib500WithRefresh(benchmark::State& state)
{
    BenchApplication();
    FillThreeRunRace();
    TMainForm form;
    auto* model = form.CompGrid->model();
    MainWindowViewsInUse().RefreshCompetitorGrid();
    form.CompGrid->selectRow(0);
    bool ascending = false;
    for (auto _ : state) {
        SortPopUpItemClick(form, ascending ? QStringLiteral("Ascending1Click") : QStringLiteral("Descending1Click"));
        ascending = !ascending;
        benchmark::DoNotOptimize(DrawRows(*model, 40));
    }
}
BENCHMARK(BM_SortPopUpBib500WithRefresh)->Unit(benchmark::kMillisecond);

}  // namespace
