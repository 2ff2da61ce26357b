// The FIS XML results file of a two-run FIS giant slalom of 500 competitors
// (a few of every kind of non-finisher), written into a temporary data
// folder with both penalties computed, as "Send SkiData (XML) Files" does
// for one destination.

#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>

#include "bench/ReportBenchRace.h"
#include "core/DataFolder.h"
#include "core/RaceStore.h"
#include "exchange/FisResultsFile.h"
#include "exchange/TransmittalRun.h"
#include "reports/GraphicReportModel.h"
#include "reports/PrintReport.h"
#include "reports/ReportContext.h"
#include "reports/TransmittalSession.h"

namespace {

// Of the 500, 20 fail in run 1 (multiples of 25), 16 have a first time but fail in run 2
// (multiples of 31, none of which up to 500 is also a multiple of 25), and 464 have two times. The
// benchmarks read the field back through CurrentHalf(), so the half filled here has to be that
// one.
void FisField()
{
    SexType& half = FreshTwoRunHalf(3, QLatin1Char('F'), QStringLiteral("Benchmark Cup"));
    HeaderDataType& h = half.NonComp.Header;
    h.Country = QStringLiteral("USA");
    h.LGB = QStringLiteral("USSA");
    h.FisRaceCode = QStringLiteral("1234");
    h.USSARaceCode = QStringLiteral("U0123");
    h.ScoredRace = true;
    // Dates are a day count with 30 December 1899 as day 0, so this one is 45672.
    h.RaceDate = double(QDate(1899, 12, 30).daysTo(QDate(2025, 1, 15)));
    half.NonComp.Officials.TDFISNumber = QStringLiteral("567");
    half.NonComp.Officials.TD.Name = QStringLiteral("Jones Pat (USA)");
    FFactorsDataType& ff = half.NonComp.FFactors;
    // Slot 3 is the same 3 given to FreshTwoRunHalf above; change them together.
    ff.FNumber[3] = 1010;
    ff.FISMaxSeed[3] = 150;
    ff.USSAMaxSeed[3] = 200;
    const int failures[] = {0, 2, 4, 6};
    for (int i = 1; i <= 500; ++i) {
        CompetitorType& c = NumberedCompetitor(half, i, i);
        c.Team = QStringLiteral("USA");
        c.FISNumber = QString::number(100000 + i);
        c.USSANumber = QStringLiteral("E%1").arg(i);
        c.YearOfBirth = 2000 + i % 8;
        for (int r = 1; r <= 10; ++r) {
            // Points rise with i and are equal in all ten slots: i = 1 gets 1037 and 941, i = 500
            // gets 19500 and 21400.
            c.FisPoints[r] = 1000 + 37 * i;
            c.UssaPoints[r] = 900 + 41 * i;
        }
        if (i % 25 == 0) {
            // i / 25 goes from 1 to 20, so the statuses come as 2, 4, 6, 0 in turn, five
            // competitors each: i = 25 gets 2, i = 100 gets 0.
            SetBenchRun(c.Time[1], failures[(i / 25) % 4], 0);
        } else if (i % 31 == 0) {
            SetBenchRun(c.Time[1], 1, 60000 + 13 * i);
            SetBenchRun(c.Time[2], 4, 0);
            c.Time[2].GateNumber = 12;
            c.Time[2].DSQRule = QStringLiteral("614.2");
        } else {
            SetBenchRun(c.Time[1], 1, 60000 + 13 * i);
            // 17 and 500 share no factor, so no two second times are equal and the order differs
            // from run 1: i = 30 gets 61070 and beats i = 1 with 61119, though it was slower in
            // the first run.
            SetBenchRun(c.Time[2], 1, 61000 + 7 * ((i * 17) % 500));
        }
    }
}

void BM_FisResultsFile500(benchmark::State& state)
{
    QTemporaryDir dir;
    AssignDataPath(dir.path());
    ReportContext context;
    GraphicReportModel model;
    PrintReport engine(context, model);
    FisXmlContext xml;
    xml.Version = QStringLiteral("9.1.0");
    xml.Engine = &engine;
    for (auto _ : state) {
        state.PauseTiming();
        // Rebuilt with the clock stopped, so that a pass does not start from what the one before
        // left in the half and the filling is not measured.
        FisField();
        state.ResumeTiming();
        benchmark::DoNotOptimize(MakeFISResultsFile(CurrentHalf(), xml));
    }
}
BENCHMARK(BM_FisResultsFile500)->Unit(benchmark::kMillisecond);

// The whole generation for FIS and the national federation: for each, the
// covering report with the race results as its hard copy, then the file.
void BM_TransmittalsTwoDestinations500(benchmark::State& state)
{
    QTemporaryDir dir;
    AssignDataPath(dir.path());
    TransmittalSteps steps;
    // Takes the place of a user's choice. The session is replaced first, so reports kept from an
    // earlier pass cannot pass for new ones.
    steps.ChooseDestinations = [] {
        TransmittalSession& s = TheTransmittalSession();
        s = TransmittalSession();
        s.SelectedDestinations = {0, 1};
        return true;
    };
    // The lambda captures nothing, so the version is spelled out again; keep it equal to
    // xml.Version below.
    steps.WriteCoveringReport = [](SexType& half, int first, int last) {
        WriteCoveringReport(half, first, last, QStringLiteral("9.1.0"), QStringLiteral("1"));
    };
    steps.MakeResultsFile = [](SexType& half, const FisXmlContext& context) {
        return MakeFISResultsFile(half, context);
    };
    steps.PreviewText = [] { return ReportPreviewText(); };
    // Does nothing, which keeps any display out of the measured time.
    steps.ShowGeneratedFiles = [] {};
    FisXmlContext xml;
    xml.Version = QStringLiteral("9.1.0");
    for (auto _ : state) {
        state.PauseTiming();
        FisField();
        state.ResumeTiming();
        benchmark::DoNotOptimize(RunTransmittals(CurrentHalf(), 1, 500, xml, steps));
    }
    // Looked at once, after the loop, so it speaks for the last session chosen, not for each pass.
    if (TheTransmittalSession().GeneratedReports[1].isEmpty())
        state.SkipWithError("no hard copy was made");
}
BENCHMARK(BM_TransmittalsTwoDestinations500)->Unit(benchmark::kMillisecond);

}  // namespace
