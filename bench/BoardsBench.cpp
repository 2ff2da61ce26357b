// One tick of each public board, offscreen, over a two-run race of 500
// competitors in run 2 (run 1 timed for all, run 2 for half of them, one on
// course): the timing board's 100 ms tick (the running time), its 500 ms
// leader tick (keys, sort and one page of ten) and the posting board's tick
// (bib keys, sort and a page of fifty). Each redraws ten or two times a
// second; a tick should stay far below one frame (16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <memory>
#include <random>

#include "bench/BenchApp.h"
#include "core/RaceStore.h"
#include "timing/devices/DSPostingBoardForm.h"
#include "timing/devices/DSTimingForm.h"
#include "timing/screens/logic/TimingSeams.h"
#include "timing/screens/logic/TimingSession.h"

namespace {

using bench::App;
using bench::TenOClock;

class SteppingClock : public TimingClock {
public:
    int32_t Ms = 11 * 3600 * 1000;
    int32_t TimeOfDayMs() const override { return Ms; }
};

struct Boards {
    Boards()
    {
        App();
        ResetRaceStore();
        RaceType& race = Race();
        race.CurrentSex = 1;
        SexType& half = race.Sexes[1];
        half.NonComp.Header.NumRuns = 2;
        half.NumberComps = 500;
        std::mt19937 random(4711);
        std::uniform_int_distribution<int64_t> elapsed(45000000, 65000000);
        for (int i = 1; i <= 500; ++i) {
            CompetitorType& c = half.Comps[i];
            c.Bib = QString::number(i);
            c.Name = QStringLiteral("COMPETITOR, Number %1").arg(i);
            c.Team = QStringLiteral("USA");
            c.CompClass = QStringLiteral("U16");
            for (int r = 1; r <= (i % 2 ? 2 : 1); ++r) {
                TimeType& run = c.Time[r];
                run.Status = 1;
                run.MicroStart = TenOClock + 60000000LL * i + 3600000000LL * (r - 1);
                run.MicroFinish = run.MicroStart + elapsed(random);
                run.SystemStart = static_cast<int32_t>(run.MicroStart / 1000);
            }
        }
        half.Comps[2].Time[2].SystemStart = clock.Ms - 20000;
        view.StartGrid.SetSize(2, 9);
        view.OnCourseGrid.SetSize(8, 9);
        view.OnCourseGrid.SetCell(7, 1, QStringLiteral("2"));
        SetTimingScreenClock(&clock);
        session = std::make_unique<TimingSession>(ScreenKind::SingleCourse);
        const auto describe = [this](TimingSourceType& s) {
            s = TimingSourceType{};
            s.Form = session.get();
            s.Run = 2;
            s.View = &view;
            s.StartGrid = &view.StartGrid;
            s.OnCourseGrid = &view.OnCourseGrid;
            return TimingSourceCodes(false, 2, s.ResultCode, s.PreviousCode, s.TotalCode);
        };
        timing = std::make_unique<TDSTimingForm>();
        timing->Board = DigitalTimingBoard(describe);
        timing->setAttribute(Qt::WA_DontShowOnScreen);
        timing->show();
        timing->Timer1->stop();
        timing->LeadersTimer->stop();
        posting = std::make_unique<TDSPostingBoardForm>();
        posting->Board = PostingBoard(describe);
        posting->setAttribute(Qt::WA_DontShowOnScreen);
        posting->show();
        posting->LeadersTimer->stop();
        QApplication::processEvents();
    }
    ~Boards() { ResetTimingSeams(); }

    SteppingClock clock;
    TimingScreenView view;
    std::unique_ptr<TimingSession> session;
    std::unique_ptr<TDSTimingForm> timing;
    std::unique_ptr<TDSPostingBoardForm> posting;
};

// The running time moves on by a tenth of a second each tick.
void BM_TimingBoardTimer1(benchmark::State& state)
{
    Boards boards;
    for (auto _ : state) {
        boards.clock.Ms += 100;
        boards.timing->Timer1Timer();
    }
}

void BM_TimingBoardLeadersTimer(benchmark::State& state)
{
    Boards boards;
    for (auto _ : state) {
        boards.clock.Ms += 500;
        boards.timing->LeadersTimerTimer();
    }
}

void BM_PostingBoardTick(benchmark::State& state)
{
    Boards boards;
    for (auto _ : state) {
        boards.clock.Ms += 500;
        boards.posting->LeadersTimerTimer();
    }
}

}  // namespace

BENCHMARK(BM_TimingBoardTimer1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimingBoardLeadersTimer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostingBoardTick)->Unit(benchmark::kMicrosecond);
