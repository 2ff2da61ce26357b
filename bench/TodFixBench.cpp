// The impulse fix opening on a day's timing log of 20,000 lines: every line
// read and its time parsed, the page put at the competitor's start, and the
// first twenty rows drawn into the window's grid. The operator waits for it
// after the click; it should stay well under 100 ms.
#include <benchmark/benchmark.h>

#include <QStringList>

#include "bench/BenchApp.h"
#include "core/RaceLogs.h"
#include "core/TimeTexts.h"
#include "timing/screens/TODFixForm.h"

namespace {

using bench::App;
using bench::TenOClock;

// Starts and finishes of 5,000 competitors with their received lines, as
// the single-course screen writes them; bib 2500's start in the middle.
void FillLog()
{
    ClearTimingLog();
    for (int i = 0; i < 5000; ++i) {
        const QString bib = QStringLiteral("Bib %1").arg(i + 1, -4);
        const int64_t start = TenOClock + int64_t{i} * 5000000;
        const int64_t finish = start + 61234567;
        AddToTimingLog(QStringLiteral("Start received  ") + FormatMicroseconds(start, 15).trimmed(), false);
        AddToTimingLog(bib + QStringLiteral(" start assigned ") + FormatMicroseconds(start, 15).trimmed() +
                           QStringLiteral(" run 1"),
                       false);
        AddToTimingLog(QStringLiteral("Finish received  ") + FormatMicroseconds(finish, 15).trimmed(), false);
        AddToTimingLog(
            bib + QStringLiteral(" finish assigned ") + FormatMicroseconds(finish, 15) + QStringLiteral(" run 1"),
            false);
    }
}

void BM_TodFixOpenOn20000Lines(benchmark::State& state)
{
    App();
    FillLog();
    CompetitorType comp;
    comp.Bib = QStringLiteral("2500");
    comp.Time[1].Status = 1;
    comp.Time[1].MicroStart = TenOClock + int64_t{2499} * 5000000;
    comp.Time[1].MicroFinish = comp.Time[1].MicroStart + 61234567;
    TTODFixForm form;
    for (auto _ : state) {
        form.Open(comp, 2500, 1);
        benchmark::DoNotOptimize(form.Model.LogStart);
    }
    if (form.Model.LinesInLog != 20000 || form.Model.LogStart != 4 * 2499 - 5)
        state.SkipWithError("the log was not read as written");
    ClearTimingLog();
}
BENCHMARK(BM_TodFixOpenOn20000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
