// The graphic team scoring of a 500-competitor two-run giant slalom in 25
// teams (best three, participation): from the entry point to the written PDF.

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

constexpr int64_t Second = 1000000;

void FillTeamRace()
{
    SexType& half = FreshTwoRunHalf(3, QLatin1Char('U'), QStringLiteral("Benchmark Team Cup"));
    for (int i = 1; i <= 500; ++i) {
        CompetitorType& c = NumberedCompetitor(half, i, i);
        // 7 and 25 share no factor, so the teams T00 to T24 get 20 competitors each; competitor 1
        // lands in T07.
        c.Team = QStringLiteral("T%1").arg(i * 7 % 25, 2, 10, QLatin1Char('0'));
        for (int r = 1; r <= 2; ++r) {
            TimeType& run = c.Time[r];
            // Every 50th competitor, ten in all, has status 2 in the second run and is given no
            // finish time there.
            run.Status = (i % 50 == 0 && r == 2) ? 2 : 1;
            run.MicroStart = (36000 + 3600 * r + 30 * i) * Second;
            // Run times are 60 seconds plus 0 to 4.99: for competitor 1, 7919 % 500 = 419, so
            // 64.19 seconds. No two competitors share a time within a run.
            if (run.Status == 1)
                run.MicroFinish = run.MicroStart + 60 * Second + (i * 7919 % 500) * 10000;
        }
    }
}

void BM_GraphicTeamScoringToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    AssignDataPath(dir.path());
    FillTeamRace();
    const QString file = QDir(dir.path()).filePath(QStringLiteral("team.pdf"));
    PrintReport& engine = TheReportEngine();
    // The engine is shared, so options set by earlier code are put back to their defaults.
    engine.TeamScoringOptions = TeamScoringChoices{};
    int pages = 0;
    int rows = 0;
    for (auto _ : state) {
        {
            // The inner block ends this scope before the model is read and drawn below.
            const DoingGraphicsReportScope graphics(true);
            engine.GraphicsTeamScoringReport(1, 500);
        }
        rows = GraphicReport().ReportData().NumLines;
        GraphicRenderInput input = RenderInputFromModel(GraphicReport(), true);
        ApplyReportGraphics(input, CurrentHalf().NonComp.Header);
        const PreparedReport report = PrepareReport(input);
        pages = static_cast<int>(report.Pages.size());
        // Fewer lines than competitors marks the benchmark as failed, so a short report can't pass
        // as a fast one.
        if (rows < 500 ||
            !WriteReportPdf(report, file,
                            ReportDocumentInfo(CurrentHalf().NonComp.Header, QStringLiteral("Team Scoring"))))
            state.SkipWithError("the team scoring was not written");
    }
    // Both counters hold the figures of the last pass.
    state.counters["pages"] = pages;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_GraphicTeamScoringToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
