// Speed of the start tools over a half of 500 competitors: filling the bib
// list for the whole list while the other half of the bibs is held outside
// the block, a refill after one bib is unchecked, and a block edit of all 500.
#include <benchmark/benchmark.h>

#include <QString>

#include "competitors/logic/BibsAndMoves.h"
#include "competitors/logic/BlockEdit.h"
#include "core/RaceStore.h"

namespace {

constexpr int Count = 500;

void FillHalf()
{
    ResetRaceStore();
    Race().CurrentSex = 1;
    SexType& half = Race().Sexes[1];
    half.NonComp.Header.XC = true;
    half.NumberComps = Count;
    for (int i = 1; i <= Count; ++i) {
        CompetitorType& c = half.Comps[i];
        c.Bib = QString::number(i);
        c.Name = QStringLiteral("NAME %1, First").arg(i);
        c.Team = QStringLiteral("T%1").arg(i % 7);
    }
}

void BM_FillBibListWholeList(benchmark::State& state)
{
    FillHalf();
    for (auto _ : state) {
        QList<BibListItem> items;
        FillBibList(CurrentHalf(), 1, Count, QStringLiteral("1"), items);
        benchmark::DoNotOptimize(items);
    }
}
BENCHMARK(BM_FillBibListWholeList)->Unit(benchmark::kMicrosecond);

// The block is the first 250; the other 250 hold every second bib up to 500.
void BM_FillBibListWithBibsHeldOutside(benchmark::State& state)
{
    FillHalf();
    SexType& half = CurrentHalf();
    for (int i = 251; i <= Count; ++i)
        half.Comps[i].Bib = QString::number(2 * (i - 250));
    for (auto _ : state) {
        QList<BibListItem> items;
        FillBibList(half, 1, 250, QStringLiteral("1"), items);
        benchmark::DoNotOptimize(items);
    }
}
BENCHMARK(BM_FillBibListWithBibsHeldOutside)->Unit(benchmark::kMicrosecond);

void BM_RefillBibListAfterUncheck(benchmark::State& state)
{
    FillHalf();
    QList<BibListItem> filled;
    FillBibList(CurrentHalf(), 1, Count, QStringLiteral("1"), filled);
    for (auto _ : state) {
        state.PauseTiming();
        QList<BibListItem> items = filled;
        items[100].Checked = false;
        state.ResumeTiming();
        FillBibList(CurrentHalf(), 1, Count, QStringLiteral("1"), items);
        benchmark::DoNotOptimize(items);
    }
}
BENCHMARK(BM_RefillBibListAfterUncheck)->Unit(benchmark::kMicrosecond);

void BM_BlockEditAll(benchmark::State& state)
{
    FillHalf();
    SexType& half = CurrentHalf();
    for (auto _ : state) {
        BlockEditTexts texts;
        texts.Team = QStringLiteral("NEW");
        texts.Club = QStringLiteral("CLUB");
        texts.AmountPaid = QStringLiteral("12.5");
        texts.PublishedStart = QStringLiteral("10:00:00");
        texts.ActualStart = QStringLiteral("10:00:00.5");
        texts.Custom1 = QStringLiteral("x");
        BlockEditPlan plan;
        if (!CheckBlockEdit(half.NonComp.Header, texts, plan))
            state.SkipWithError("refused");
        ApplyBlockEdit(half, 1, Count, plan);
        benchmark::DoNotOptimize(half.Comps[Count].Team);
    }
}
BENCHMARK(BM_BlockEditAll)->Unit(benchmark::kMicrosecond);

}  // namespace
