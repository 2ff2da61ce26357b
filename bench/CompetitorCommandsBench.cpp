// The Competitors tab's commands that touch all 500 competitors of a half,
// each with the main window's grid refresh: the automatic draw with its bib
// list, a title-click sort, and a block edit of every row.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QList>

#include "app/MainForm.h"
#include "app/logic/CompetitorCommands.h"
#include "bench/BenchApp.h"
#include "bench/BenchRace.h"
#include "competitors/logic/BibsAndMoves.h"
#include "competitors/logic/BlockEdit.h"
#include "core/CompetitorLists.h"
#include "core/RaceStore.h"
#include "scoring/ProgramRandom.h"

namespace {

void StartWindow()
{
    bench::App();
}

void BM_AutomaticDraw500WithRefresh(benchmark::State& state)
{
    StartWindow();
    FillThreeRunRace();
    TMainForm form;
    SeedProgramRandom(1);
    SexType& half = CurrentHalf();
    for (auto _ : state) {
        QList<BibListItem> items;
        FillBibList(half, 1, half.NumberComps, QStringLiteral("1"), items);
        DrawStartOrder(half);
        AssignBibs(half, 1, items);
        MarkCompetitorsChanged(half, 1, half.NumberComps);
        MainWindowViewsInUse().RefreshCompetitorGrid();
    }
}
BENCHMARK(BM_AutomaticDraw500WithRefresh)->Unit(benchmark::kMillisecond);

void BM_TitleSort500WithRefresh(benchmark::State& state)
{
    StartWindow();
    FillThreeRunRace();
    TMainForm form;
    for (auto _ : state) {
        TitleClickSort(CurrentHalf(), QStringLiteral("Name"), 1, CurrentHalf().NumberComps);
        MainWindowViewsInUse().RefreshCompetitorGrid();
    }
}
BENCHMARK(BM_TitleSort500WithRefresh)->Unit(benchmark::kMillisecond);

// The block edit's OK over every row: the texts checked once, the club and
// the notes set on all 500 (two values in turn, so every pass writes), then
// the grid refresh.
void BM_BlockEdit500WithRefresh(benchmark::State& state)
{
    StartWindow();
    FillThreeRunRace();
    TMainForm form;
    SexType& half = CurrentHalf();
    bool first = true;
    for (auto _ : state) {
        BlockEditTexts texts;
        texts.Club = first ? QStringLiteral("KMC") : QStringLiteral("SVB");
        texts.Notes = first ? QStringLiteral("seeded") : QStringLiteral("*");
        first = !first;
        BlockEditPlan plan;
        if (!CheckBlockEdit(half.NonComp.Header, texts, plan)) {
            state.SkipWithError("block edit refused");
            break;
        }
        ApplyBlockEdit(half, 1, half.NumberComps, plan);
        MainWindowViewsInUse().RefreshCompetitorGrid();
    }
}
BENCHMARK(BM_BlockEdit500WithRefresh)->Unit(benchmark::kMillisecond);

}  // namespace
