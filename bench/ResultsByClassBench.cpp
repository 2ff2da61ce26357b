// Results by class of a two-run national race of 500 competitors in ten
// classes, with the run ranks and a few of every kind of non-finisher, each
// time sorted from the bib order: the text report as the Report pop-up
// makes it.

#include <benchmark/benchmark.h>

#include "bench/ReportBenchRace.h"
#include "core/RaceStore.h"
#include "reports/GraphicReportModel.h"
#include "reports/PrintReport.h"
#include "scoring/Sort.h"

namespace {

void TwoRunField()
{
    SexType& half = FreshTwoRunHalf(3, QLatin1Char('U'), QStringLiteral("Benchmark Cup"), QString());
    HeaderDataType& h = half.NonComp.Header;
    h.LGB = QStringLiteral("ACA");
    h.ScoredRace = true;
    const int statuses[] = {0, 2, 3, 4, 6};
    for (int i = 1; i <= 500; ++i) {
        CompetitorType& c = half.Comps[i];
        c.Bib = QString::number(i);
        c.StartNumber = c.Bib;
        c.Name = QStringLiteral("RACER, No%1").arg(i);
        c.Team = QStringLiteral("QC");
        c.USSANumber = QStringLiteral("10%1").arg(i);
        c.YearOfBirth = 2000 + i % 12;
        c.CompClass = QStringLiteral("U%1").arg(10 + 2 * (i * 7 % 10));
        c.CompID = i;
        // One in ten fails run 1, one in ten more run 2.
        const bool fails1 = i % 10 == 3;
        const bool fails2 = i % 10 == 7;
        SetBenchRun(c.Time[1], fails1 ? statuses[(i / 10) % 5] : 1, fails1 ? 0 : 30000 + (i * 37) % 5000);
        SetBenchRun(c.Time[2], fails1 || fails2 ? statuses[(i / 10) % 5] : 1,
                    fails1 || fails2 ? 0 : 31000 + (i * 53) % 5000);
    }
}

void BM_ResultsByClassTwoRuns(benchmark::State& state)
{
    TwoRunField();
    ReportContext ctx;
    ctx.ShowReportOptions = [](const ReportOptionsWanted&, ReportOptionsChoices&) { return true; };
    GraphicReportModel model;
    PrintReport engine(ctx, model);
    qsizetype lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SortByBib(1, 500, true);
        state.ResumeTiming();
        engine.ResultsByClass(1, 500, true, true, QStringLiteral("RESULTS BY CLASS WITH RANKS"));
        lines = engine.Lines().size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ResultsByClassTwoRuns)->Unit(benchmark::kMillisecond);

}  // namespace
