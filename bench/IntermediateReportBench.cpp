// The graphic intermediate report of two runs with two intermediates and
// the speeds through two traps (number 3) for a 500-competitor slalom: from
// the entry point to the written PDF.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "bench/ReportBenchRace.h"
#include "core/DataFolder.h"
#include "core/RaceStore.h"
#include "reports/GraphicReportModel.h"
#include "reports/PrintReport.h"
#include "reports/windows/GraphicReportOutput.h"
#include "reports/windows/ReportLayout.h"

namespace {

// Microseconds in a second; 64 bits wide so that the clock times below, around 4e10, do not
// overflow an int.
constexpr int64_t Second = 1000000;

// A two-run national slalom of 500 competitors with three intermediates and
// two traps, every run timed through all of them.
void FillIntermediatesRace()
{
    SexType& half = FreshTwoRunHalf(2, QLatin1Char('U'), QStringLiteral("Benchmark Slalom"));
    HeaderDataType& h = half.NonComp.Header;
    h.NumIntervals = 3;
    h.STData.STNumSTs = 2;
    h.STData.STLength[1] = 8800;
    h.STData.STLength[2] = 4400;
    h.STData.STDescription[1] = QStringLiteral("Upper trap");
    h.STData.STDescription[2] = QStringLiteral("Lower trap");
    for (int i = 1; i <= 500; ++i) {
        CompetitorType& c = NumberedCompetitor(half, i, i);
        c.Team = QStringLiteral("USA");
        for (int r = 1; r <= 2; ++r) {
            TimeType& run = c.Time[r];
            // Starts are 30 s apart within a run and an hour apart between a competitor's two
            // runs: i = 1 starts run 1 at 39630 s.
            const int64_t start = (36000 + 3600 * r + 30 * i) * Second;
            // 7919 and 500 share no factor, so each competitor gets a different spread from 0 to
            // 499 ms, in an order unlike the bibs: i = 1 gets 419 ms, i = 500 gets 0. It is the
            // same in both runs.
            const int64_t spread = (i * 7919 % 500) * 1000;
            run.Status = 1;
            run.MicroStart = start;
            // Each leg takes 10 s plus the spread, so times always increase down the course. For i
            // = 1 the intermediates come 10.419, 20.838 and 31.257 s after the start, and the
            // finish at 41.676 s.
            for (int k = 1; k <= 3; ++k)
                run.MicroInterval[k] = start + k * 10 * Second + k * spread;
            run.MicroFinish = start + 40 * Second + 4 * spread;
            for (int t = 1; t <= 2; ++t) {
                // The traps are entered 15 and 30 s after the start and take 0.5 s plus a tenth of
                // the spread, 0.5419 s for i = 1. Both take equally long, so the trap of twice the
                // length gives twice the speed.
                run.MicroStartOfSpeed[t] = start + (t * 15) * Second;
                run.MicroEndOfSpeed[t] = run.MicroStartOfSpeed[t] + Second / 2 + spread / 10;
            }
        }
    }
}

void BM_GraphicIntermediatesWithSpeedsToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    AssignDataPath(dir.path());
    // Filled once, before the loop, so the filling is not timed.
    FillIntermediatesRace();
    const QString file = QDir(dir.path()).filePath(QStringLiteral("intermediates.pdf"));
    PrintReport& engine = TheReportEngine();
    // The engine is shared by the program, so this setting outlasts the function unless it is put
    // back after the loop.
    engine.IntermediatesGraphicsIncludeSpeeds = true;
    int pages = 0;
    int rows = 0;
    for (auto _ : state) {
        bool ok = false;
        {
            // The inner block ends this scope as soon as the report is generated, before the model
            // is read and laid out.
            const DoingGraphicsReportScope graphics(true);
            ok = engine.GraphicsIntermediateReports(3, 1, 500, true);
        }
        rows = GraphicReport().ReportData().NumLines;
        GraphicRenderInput input = RenderInputFromModel(GraphicReport(), true);
        ApplyReportGraphics(input, CurrentHalf().NonComp.Header);
        const PreparedReport report = PrepareReport(input);
        pages = static_cast<int>(report.Pages.size());
        // A failed report short-circuits here, so no PDF is written for it.
        ok = ok &&
             WriteReportPdf(report, file,
                            ReportDocumentInfo(CurrentHalf().NonComp.Header, QStringLiteral("Intermediate Report")));
        if (!ok)
            state.SkipWithError("the intermediate report was not written");
    }
    engine.IntermediatesGraphicsIncludeSpeeds = false;
    // Both counts are those of the last pass, not sums over the passes.
    state.counters["pages"] = pages;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_GraphicIntermediatesWithSpeedsToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
