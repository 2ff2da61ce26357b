// The first-run start list of a 500-competitor race: from the entry point
// to the written PDF (the wait after "Generate Report"), and as text pages.
// The race results of a 500-competitor FIS race of two runs: the text report
// with the FIS and the national set and both penalty calculations, and the
// graphic report to the PDF.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <functional>

#include "bench/ReportBenchRace.h"
#include "core/DataFolder.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "reports/GraphicReportModel.h"
#include "reports/PrintReport.h"
#include "reports/windows/GraphicReportOutput.h"
#include "reports/windows/ReportLayout.h"
#include "reports/windows/ReportPainter.h"

namespace {

// A fresh race whose current half is a two-run giant slalom of the given
// level with 500 competitors to fill.
SexType& TwoRunGiantSlalom(QChar level)
{
    SexType& half = FreshTwoRunHalf(3, level, QStringLiteral("Benchmark Cup"));
    half.NonComp.Header.LGB = QStringLiteral("USSA");
    return half;
}

// The graphic report that fill makes, laid out and written to file as a PDF
// titled title; pages is its page count.
bool WriteGraphicReport(const std::function<bool()>& fill, const QString& file, const QString& title, int& pages)
{
    bool ok = false;
    {
        const DoingGraphicsReportScope graphics(true);
        ok = fill();
    }
    GraphicRenderInput input = RenderInputFromModel(GraphicReport(), true);
    ApplyReportGraphics(input, CurrentHalf().NonComp.Header);
    const PreparedReport report = PrepareReport(input);
    pages = static_cast<int>(report.Pages.size());
    return ok && WriteReportPdf(report, file, ReportDocumentInfo(CurrentHalf().NonComp.Header, title));
}

// A two-run national giant slalom of 500 competitors in reverse start order.
void FillStartListRace()
{
    SexType& half = TwoRunGiantSlalom(QLatin1Char('U'));
    for (int i = 1; i <= 500; ++i) {
        CompetitorType& c = NumberedCompetitor(half, i, 501 - i);
        c.Team = QStringLiteral("USA");
        c.CompClass = QStringLiteral("U16");
        c.YearOfBirth = 2008 + i % 5;
        c.UssaPoints[3] = 2000 + 37 * i;
    }
}

void BM_GraphicFirstRunStartListToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    AssignDataPath(dir.path());
    FillStartListRace();
    const QString file = QDir(dir.path()).filePath(QStringLiteral("start list.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const bool ok = WriteGraphicReport([] { return TheReportEngine().FirstRunStartList(1, 500, true, false); },
                                           file, QStringLiteral("Run 1 Start List"), pages);
        if (!ok)
            state.SkipWithError("the start list was not written");
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_GraphicFirstRunStartListToPdf)->Unit(benchmark::kMillisecond);

// Answers Yes to the "Include Club/Quota" question of the text list.
class ClubYesPrompt final : public SilentPrompt {
public:
    PromptAnswer ConfirmYesNoCancel(const QString&) override { return PromptAnswer::Yes; }
};

void BM_TextFirstRunStartList(benchmark::State& state)
{
    FillStartListRace();
    ClubYesPrompt prompt;
    SetPrompt(&prompt);
    qsizetype lines = 0;
    for (auto _ : state) {
        if (!TheReportEngine().FirstRunStartList(1, 500, true, false))
            state.SkipWithError("the start list was not made");
        lines = TheReportEngine().Lines().size();
        benchmark::DoNotOptimize(lines);
    }
    SetPrompt(nullptr);
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_TextFirstRunStartList)->Unit(benchmark::kMillisecond);

// A two-run FIS giant slalom of 500 competitors with FIS and national points,
// most with both runs, some DNF, DSQ or DNS in a run.
void FillFISRaceResultsRace()
{
    SexType& half = TwoRunGiantSlalom(QLatin1Char('F'));
    HeaderDataType& h = half.NonComp.Header;
    h.Country = QStringLiteral("USA");
    FFactorsDataType& f = half.NonComp.FFactors;
    f.FNumber[3] = 1010;
    f.FISMaxSeed[3] = 330;
    f.USSAMaxSeed[3] = 330;
    f.CategoryAdder[3] = 15;
    half.NonComp.Officials.TD.Name = QStringLiteral("Tess Delegate");
    constexpr int64_t tenOClock = 36000LL * 1000000;
    for (int i = 1; i <= 500; ++i) {
        CompetitorType& c = NumberedCompetitor(half, i, i);
        c.Team = i % 3 == 0 ? QStringLiteral("CAN") : QStringLiteral("USA");
        c.FISNumber = QString::number(540000 + i);
        c.USSANumber = QString::number(6530000 + i);
        c.YearOfBirth = 2004 + i % 5;
        c.FisPoints[3] = 1500 + 53 * ((i * 7) % 500);
        c.UssaPoints[3] = 1200 + 47 * ((i * 11) % 500);
        for (int r = 1; r <= 2; ++r) {
            TimeType& t = c.Time[r];
            t.Status = 1;
            t.MicroStart = tenOClock + 60000000LL * i;
            t.MicroFinish = t.MicroStart + 1000LL * (61000 + 37 * ((i * 13 + r * 5) % 997));
        }
        if (i % 41 == 0)
            c.Time[2].Status = 2;  // DNF
        else if (i % 53 == 0)
            c.Time[1].Status = 4;  // DSQ
        else if (i % 67 == 0)
            c.Time[1].Status = 0;  // DNS
    }
}

// Both sets and both penalty reports, official, without a window.
void ChooseBothSets()
{
    TheReportContext().ShowReportOptions = [](const ReportOptionsWanted&, ReportOptionsChoices& choices) {
        choices.OfficialResults = true;
        choices.IncludeFISResults = true;
        choices.IncludeUSSAResults = true;
        choices.IncludePenaltyReport = true;
        return true;
    };
}

void BM_TextRaceResultsBothSetsAndPenalties(benchmark::State& state)
{
    FillFISRaceResultsRace();
    SilentPrompt prompt;
    SetPrompt(&prompt);
    ChooseBothSets();
    qsizetype lines = 0;
    for (auto _ : state) {
        if (!TheReportEngine().RaceResults(1, 500, true, false, false))
            state.SkipWithError("the race results were not made");
        lines = TheReportEngine().Lines().size();
        benchmark::DoNotOptimize(lines);
    }
    TheReportContext().ShowReportOptions = nullptr;
    SetPrompt(nullptr);
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_TextRaceResultsBothSetsAndPenalties)->Unit(benchmark::kMillisecond);

void BM_GraphicRaceResultsToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    AssignDataPath(dir.path());
    FillFISRaceResultsRace();
    SilentPrompt prompt;
    SetPrompt(&prompt);
    const QString file = QDir(dir.path()).filePath(QStringLiteral("race results.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const bool ok = WriteGraphicReport([] { return TheReportEngine().RaceResults(1, 500, true, false, false); },
                                           file, QStringLiteral("Race Results"), pages);
        if (!ok)
            state.SkipWithError("the race results were not written");
    }
    SetPrompt(nullptr);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_GraphicRaceResultsToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The layout measures text with Qt's fonts: a GUI application without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
