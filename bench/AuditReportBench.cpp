// The TD's audit report of a three-run slalom of 500 competitors whose runs
// each hold all 20 audit lines, from several sources: every run, sorted by
// the number of lines, sectioned by source, with its pages.

#include <benchmark/benchmark.h>

#include <QDateTime>

#include "core/RaceStore.h"
#include "reports/GraphicReportModel.h"
#include "reports/PrintReport.h"
#include "scoring/AuditLines.h"

namespace {

void FullAuditField()
{
    ResetRaceStore();
    RaceType& race = Race();
    race.CurrentSex = 1;
    SexType& half = race.Sexes[1];
    HeaderDataType& h = half.NonComp.Header;
    h.NumRuns = 3;
    h.RaceType = 2;
    h.RaceLevel = QLatin1Char('U');
    h.RaceName = QStringLiteral("Benchmark Cup");
    h.SkiAreaName = QStringLiteral("Mount Bench");
    const char* sources[] = {AuditSourceThreeRun, AuditSourceTODEdit, AuditSourceImport, AuditSourceRefereeReport,
                             AuditSourceTimeEntry};
    const QDateTime when(QDate(2024, 1, 13), QTime(10, 0, 0));
    half.NumberComps = 500;
    for (int i = 1; i <= 500; ++i) {
        CompetitorType& c = half.Comps[i];
        // Bibs run against the row order: row 1 has bib 500 and row 500 has bib 1.
        c.Bib = QString::number(501 - i);
        c.StartNumber = c.Bib;
        c.Name = QStringLiteral("RACER, No%1").arg(i);
        c.CompID = i;
        // The source index moves on by one with each line, competitor and run, so neighbouring
        // lines never share a source. Competitor 1's first line in run 1 takes index (1 + 0 + 1) %
        // 5 = 2, the import source, stamped 10:00:01; the next takes index 3, a minute later.
        for (int r = 1; r <= 3; ++r)
            for (int j = 0; j < AuditLineCount; ++j)
                AddAuditLineAt(c.Time[r], QStringLiteral("   5%1.%2").arg(r).arg(10 + j),
                               QLatin1String(sources[(i + j + r) % 5]), when.addSecs(60 * j + i));
    }
}

void BM_AuditReportEveryRun(benchmark::State& state)
{
    // The field is filled once, outside the timed loop, so the measured time is that of the report
    // alone. The same engine then builds the report again on every pass.
    FullAuditField();
    ReportContext ctx;
    GraphicReportModel model;
    PrintReport engine(ctx, model);
    qsizetype lines = 0;
    for (auto _ : state) {
        engine.AuditReport(1, 500, 0);
        // Overwritten on each pass, so the counter shows the line count of the last report and not
        // a sum over the iterations.
        lines = engine.Lines().size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_AuditReportEveryRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
