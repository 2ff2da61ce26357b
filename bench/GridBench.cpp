#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <random>

#include "app/CompetitorGrid.h"
#include "bench/BenchRace.h"
#include "core/RaceStore.h"
#include "scoring/Ranks.h"

namespace {

// What drawing the first rows of a grid asks of its model: every cell's text,
// inside the rank table scope that the grid's paint opens.
qsizetype DrawRows(const QAbstractItemModel& model, int rows)
{
    const RankTableScope paint;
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
    FillThreeRunRace(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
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
BENCHMARK(BM_GridRefresh500ThreeRunsVisible40)->Args({500, 0})->Unit(benchmark::kMillisecond);
// The texts of every row: the field (range(0)) with range(1) hidden aside.
BENCHMARK(BM_GridRefresh500ThreeRunsAllRows)
    ->Args({100, 0})
    ->Args({500, 0})
    ->Args({500, 500})
    ->Unit(benchmark::kMillisecond);

}  // namespace

#include <QApplication>
#include <QTableView>

#include "app/MainForm.h"
#include "bench/BenchApp.h"
#include "core/CompetitorLists.h"

namespace {

QApplication& BenchApplication() { return bench::App(); }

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

#include <QHeaderView>
#include <chrono>
#include <vector>

namespace {

// A plain table model that only hands out texts made beforehand: what the
// grid frame is measured against.
class PlainTextModel : public QAbstractTableModel {
public:
    PlainTextModel(std::vector<std::vector<QString>> texts, std::vector<QString> titles)
        : texts_(std::move(texts)), titles_(std::move(titles))
    {
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(texts_.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(titles_.size());
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        return texts_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        return titles_[static_cast<size_t>(section)];
    }
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    std::vector<std::vector<QString>> texts_;
    std::vector<QString> titles_;
};

// A view as the main window sets its grid up, 1200 x 800 pixels (about 38
// rows), shown offscreen.
void SetUpView(QTableView& view, const CompGridWidths& widths)
{
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.verticalHeader()->setDefaultSectionSize(20);
    view.verticalHeader()->setVisible(false);
    view.resize(1200, 800);
    for (int c = 0; c < view.model()->columnCount(); ++c)
        view.setColumnWidth(c, c < CompGridWidthCount ? std::max(widths[static_cast<size_t>(c)], 20) : 40);
    view.show();
    QCoreApplication::processEvents();
}

// One frame: the model refreshed, the view laid out and painted at once.
template <typename Refresh>
double FrameMs(QTableView& view, Refresh refresh)
{
    const auto start = std::chrono::steady_clock::now();
    refresh();
    view.doItemsLayout();
    view.viewport()->repaint();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A grid frame, the refresh and the paint of the grid's own view, against a
// plain QTableView over the same texts made beforehand, measured in turn in
// the same pass. range(0) competitors, range(1) hidden aside.
void BM_GridFrameAgainstPlainView(benchmark::State& state)
{
    BenchApplication();
    FillThreeRunRace(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    GridSettings settings;
    CompGridWidths widths{25, 30, 65, 130, 30, 35, 35, 35, 40};
    CompGridModel model;
    model.Refresh(CurrentHalf(), settings, widths);
    std::vector<std::vector<QString>> texts(static_cast<size_t>(model.rowCount()));
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            texts[static_cast<size_t>(r)].push_back(model.CellText(r, c));
    std::vector<QString> titles;
    for (int c = 0; c < model.columnCount(); ++c)
        titles.push_back(model.headerData(c, Qt::Horizontal).toString());
    PlainTextModel plain(std::move(texts), std::move(titles));

    CompGridView gridView;
    gridView.setModel(&model);
    SetUpView(gridView, widths);
    QTableView plainView;
    plainView.setModel(&plain);
    SetUpView(plainView, widths);

    double gridTotal = 0;
    double plainTotal = 0;
    for (auto _ : state) {
        const double grid = FrameMs(gridView, [&] { model.Refresh(CurrentHalf(), settings, widths); });
        plainTotal += FrameMs(plainView, [&] { plain.Reset(); });
        gridTotal += grid;
        state.SetIterationTime(grid / 1000.0);
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["plain_view_ms"] = plainTotal / n;
    state.counters["ratio_vs_plain_view"] = gridTotal / plainTotal;
}
BENCHMARK(BM_GridFrameAgainstPlainView)
    ->Args({100, 0})
    ->Args({500, 0})
    ->Args({500, 500})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
