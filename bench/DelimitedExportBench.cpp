// A delimited export of a two-run giant slalom of 500 competitors with every
// column of the catalogue (ranks, race points, judged scores and speeds
// included), quoted, with its header line, as the bytes of a UTF-8 file.

#include <benchmark/benchmark.h>

#include "bench/ReportBenchRace.h"
#include "core/Defaults.h"
#include "exchange/DelimitedExport.h"

namespace {

void ExportField()
{
    SexType& half = FreshTwoRunHalf(3, QLatin1Char('F'), QStringLiteral("Benchmark Cup"));
    half.NonComp.FFactors.FNumber[3] = 1010;
    half.NonComp.Header.STData.STNumSTs = 1;
    half.NonComp.Header.STData.STLength[1] = 1000;
    for (int i = 1; i <= 500; ++i) {
        CompetitorType& c = NumberedCompetitor(half, i, i);
        c.Team = QStringLiteral("USA");
        c.Name = QStringLiteral("COMPETITOR, Number \"%1\"").arg(i);
        c.Notes = QStringLiteral("note, with a comma\r\nand a second line");
        c.YearOfBirth = 2000 + i % 8;
        for (int r = 1; r <= 6; ++r) {
            c.FisPoints[r] = 1000 + 37 * i;
            c.UssaPoints[r] = 900 + 41 * i;
        }
        c.HalfPRound[1].Run[1].Status = 1;
        c.HalfPRound[1].Run[1].Score[1] = static_cast<uint16_t>(5000 + i);
        if (i % 25 == 0) {
            SetBenchRun(c.Time[1], 2, 0);
        } else {
            SetBenchRun(c.Time[1], 1, 60000 + 13 * i);
            SetBenchRun(c.Time[2], 1, 61000 + 7 * ((i * 17) % 500));
            c.Time[1].MicroStartOfSpeed[1] = c.Time[1].MicroStart + 20000000;
            c.Time[1].MicroEndOfSpeed[1] = c.Time[1].MicroStartOfSpeed[1] + 400000;
        }
    }
}

void BM_DelimitedExport500AllColumns(benchmark::State& state)
{
    ExportField();
    ExportType options;
    options.QuotedTextFields = true;
    options.IncludeHeaderLine = true;
    options.ExportUTF8 = true;
    options.ExportColumn = ExportColumnNames();
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportFileBytes(options, 1, 500));
}
BENCHMARK(BM_DelimitedExport500AllColumns)->Unit(benchmark::kMillisecond);

}  // namespace
