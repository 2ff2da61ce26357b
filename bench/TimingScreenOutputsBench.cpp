// The single-course timing window's outputs at a finish, offscreen, on a
// two-run race of 500 competitors with run 1 timed: one run-2 finish from the
// timing queue through the screen with every output on (scoreboard, the
// timing board's queue, the video event lines, the Dak board with fast
// output, the CODI overlay, FIS Live), each recorded as a line, then the
// companion snapshot, with one tick of each public board following the
// screen (the timing board's two timers, the posting board, the announcer's
// copy); the announcer's tick alone; the Micrograph leader page tick over the
// whole field. A frame is 16 ms; all of it should take well under that.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGroupBox>
#include <QStringList>
#include <memory>

#include "bench/BenchApp.h"
#include "core/RaceStore.h"
#include "timing/devices/DSPostingBoardForm.h"
#include "timing/devices/DSTimingForm.h"
#include "timing/devices/SingleCourseAnnouncerForm.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/output/ScoreboardFormats.h"
#include "timing/screens/SingleCourseForm.h"
#include "timing/screens/TimingScreenRegistry.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

using bench::App;
using bench::TenOClock;

// The screen's race, every competitor with a club.
void FillTwoRunRace()
{
    bench::FillTwoRunRace();
    SexType& half = Race().Sexes[1];
    for (int i = 1; i <= 500; ++i)
        half.Comps[i].ClubQuota = QStringLiteral("CLUB");
}

// Every output on; each call becomes a recorded line.
class RecordingOutputs : public TimingScreenOutputs {
public:
    QStringList lines;
    QList<QByteArray> board;

    bool TimerHasPrinter() const override { return true; }
    void SendToPrinter(const QString& line) override { lines << line; }
    void ResultToScoreboard(int b, const QString& bib, int place, int32_t ms, int course) override
    {
        lines << QStringLiteral("board %1 %2 %3 %4 %5").arg(b).arg(bib).arg(place).arg(ms).arg(course);
    }
    void ScoreboardCountFrom(int b, const QString& bib, int32_t startMs, int course) override
    {
        lines << QStringLiteral("count %1 %2 %3 %4").arg(b).arg(bib).arg(startMs).arg(course);
    }
    void ClearScoreboardCount(int b) override { lines << QStringLiteral("clear %1").arg(b); }
    bool DSTimingShowing() const override { return true; }
    void DSAddToQueue(const QString& bib) override { lines << QStringLiteral("ds add ") + bib; }
    void DSRemoveFromQueue(const QString& bib) override { lines << QStringLiteral("ds remove ") + bib; }
    bool VideoOutputActive() const override { return true; }
    void SendSerialEvent(int slot, int code, const QString& event) override
    {
        lines << QStringLiteral("event %1 %2 ").arg(slot).arg(code) + event;
    }
    bool DakAvailable() const override { return true; }
    bool DakFastData() const override { return true; }
    void SendToDak(int frame, const QString& text) override { lines << QString::number(frame) + text; }
    bool MicroGraphScoreboard() const override { return true; }
    int ScoreboardType() const override { return SBType::Micrograph2High2Wide; }
    void SendToScoreboard(const QByteArray& text) override { board << text; }
    bool CodiAvailable() const override { return true; }
    void CodiCountFrom(int32_t ms) override { lines << QStringLiteral("codi count %1").arg(ms); }
    void CodiStopAt(int32_t ms, const QString& place, int32_t toBeat) override
    {
        lines << QStringLiteral("codi stop %1 %2 %3").arg(ms).arg(place).arg(toBeat);
    }
};

class RecordingFisLive : public FisLiveSink {
public:
    QStringList lines;
    bool Active() const override { return true; }
    bool PrepareRun(int) override { return true; }
    void Start(const QString& bib, int64_t) override { lines << bib; }
    void NextStart(const QString& bib) override { lines << bib; }
    void Finish(const QString& bib, const QString& time, const QString& diff, const QString& rank, bool,
                int64_t) override
    {
        lines << bib + time + diff + rank;
    }
};

struct Screen {
    Screen()
    {
        App();
        FillTwoRunRace();
        TimingQueue().Reset();
        SetTimingScreens(&TimingScreenWindows());
        SetTimingOutputs(&outputs);
        SetFisLive(&fis);
        form = std::make_unique<TSingleCourseForm>();
        form->RunNumber = 2;
        form->setAttribute(Qt::WA_DontShowOnScreen);
        form->DakControlBox->show();
        form->show();
        form->Timer1.stop();  // the benchmark ticks
        form->MicrographLeadersTimer.stop();
        // The public boards follow the screen; the benchmark ticks them.
        timingBoard = std::make_unique<TDSTimingForm>();
        postingBoard = std::make_unique<TDSPostingBoardForm>();
        announcer = std::make_unique<TSingleCourseAnnouncerForm>();
        for (QWidget* w : {static_cast<QWidget*>(timingBoard.get()), static_cast<QWidget*>(postingBoard.get()),
                           static_cast<QWidget*>(announcer.get())}) {
            w->setAttribute(Qt::WA_DontShowOnScreen);
            w->show();
        }
        timingBoard->Timer1->stop();
        timingBoard->LeadersTimer->stop();
        postingBoard->LeadersTimer->stop();
        announcer->Timer1.stop();
        QApplication::processEvents();
    }
    // One tick of each board.
    void TickBoards()
    {
        timingBoard->Timer1Timer();
        timingBoard->LeadersTimerTimer();
        postingBoard->LeadersTimerTimer();
        announcer->Timer1Timer();
    }
    ~Screen()
    {
        announcer.reset();
        postingBoard.reset();
        timingBoard.reset();
        form->Session.OnCourse = {};
        form->close();
        form.reset();
        TimingScreenWindows().Clear();
        ResetTimingSeams();
    }
    void Impulse(int channel, int64_t time)
    {
        TimingQueue().AddTime(channel, 0, time, channel);
        for (int t = 0; t < 3; ++t)
            form->tick();
    }
    RecordingOutputs outputs;
    RecordingFisLive fis;
    std::unique_ptr<TSingleCourseForm> form;
    std::unique_ptr<TDSTimingForm> timingBoard;
    std::unique_ptr<TDSPostingBoardForm> postingBoard;
    std::unique_ptr<TSingleCourseAnnouncerForm> announcer;
};

// One competitor starts (not measured), then finishes run 2: the impulse's
// tick with every output, the ticks up to the leaders' redraw, and the
// snapshot the companion program would ask for.
void BM_TimingScreenFinishWithEveryOutput(benchmark::State& state)
{
    Screen screen;
    int64_t time = TenOClock + 3600LL * 1000000 * 3;
    int next = 1;
    size_t sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        screen.form->Session.StartBibKeep = QString::number(next);
        next = next % 500 + 1;
        time += 20000000;
        screen.Impulse(1, time);
        screen.outputs.lines.clear();
        screen.fis.lines.clear();
        time += 50000000;
        state.ResumeTiming();
        TimingQueue().AddTime(2, 0, time, 2);
        for (int t = 0; t < 3; ++t)
            screen.form->tick();
        screen.TickBoards();
        benchmark::DoNotOptimize(screen.form->BrackwinData());
        sent += static_cast<size_t>(screen.outputs.lines.size() + screen.fis.lines.size());
    }
    state.counters["lines"] = benchmark::Counter(static_cast<double>(sent), benchmark::Counter::kAvgIterations);
}

// The announcer's copy of the screen: the four grids, the status panels and
// the caption compared with what it shows, at every 100 ms tick.
void BM_AnnouncerTick(benchmark::State& state)
{
    Screen screen;
    screen.form->Session.StartBibKeep = QStringLiteral("1");
    screen.Impulse(1, TenOClock + 3600LL * 1000000 * 3);
    for (auto _ : state)
        screen.announcer->Timer1Timer();
}

// The Micrograph leader pages over 500 run-2 finishers (run 2 of everybody
// timed): order, ranks and three rows per tick.
void BM_MicrographLeadersTick(benchmark::State& state)
{
    Screen screen;
    SexType& half = Race().Sexes[1];
    for (int i = 1; i <= 500; ++i) {
        TimeType& run = half.Comps[i].Time[2];
        run.Status = 1;
        run.MicroStart = TenOClock + 7200000000LL + 60000000LL * i;
        run.MicroFinish = run.MicroStart + 50000000 + 10000LL * ((i * 37) % 500);
    }
    for (auto _ : state) {
        screen.outputs.board.clear();
        screen.form->Session.MicrographLeadersTick();
    }
}

}  // namespace

BENCHMARK(BM_TimingScreenFinishWithEveryOutput)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_MicrographLeadersTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnnouncerTick)->Unit(benchmark::kMicrosecond);
