// The single-course timing window at work, offscreen, on a two-run race of
// 500 competitors with run 1 timed: one impulse from the timing queue to the
// competitor's run with the grids drawn again (the finished list on the
// impulse's tick, the leaders two ticks later, on their own tick), and the
// idle tick with four on course. A 25-byte timer line takes 26 ms at 9600
// baud; the impulse should cost well under 1 % of that.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "bench/BenchApp.h"
#include "core/RaceStore.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/screens/SingleCourseForm.h"
#include "timing/screens/TimingScreenRegistry.h"

namespace {

using bench::App;
using bench::FillTwoRunRace;
using bench::TenOClock;

struct Screen {
    Screen()
    {
        App();
        FillTwoRunRace();
        TimingQueue().Reset();
        SetTimingScreens(&TimingScreenWindows());
        form = std::make_unique<TSingleCourseForm>();
        form->RunNumber = 2;
        form->setAttribute(Qt::WA_DontShowOnScreen);
        form->show();
        form->Timer1.stop();  // the benchmark ticks
        QApplication::processEvents();
    }
    ~Screen()
    {
        form->Session.OnCourse = {};
        form->close();
        form.reset();
        TimingScreenWindows().Clear();
    }
    // Puts competitor k (1..500) at the start, as the operator would.
    void AtStart(int k) { form->Session.StartBibKeep = QString::number(k); }
    // One impulse queued as the timer's parser queues it, then the ticks up
    // to and with the leaders' redraw.
    void Impulse(int channel, int64_t time)
    {
        TimingQueue().AddTime(channel, 0, time, channel);
        for (int t = 0; t < 3; ++t)
            form->tick();
    }
    std::unique_ptr<TSingleCourseForm> form;
};

// Alternate starts and finishes, two on course, so every impulse is
// assigned: a start to the competitor at the start, a finish to row 7.
void BM_TimingScreenImpulseToRun(benchmark::State& state)
{
    Screen screen;
    int64_t time = TenOClock + 3600LL * 1000000 * 3;
    int next = 1;
    const auto start = [&] {
        screen.AtStart(next);
        next = next % 500 + 1;
        time += 20000000;
        screen.Impulse(1, time);
    };
    start();
    start();
    bool finish = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (!finish) {
            screen.AtStart(next);
            next = next % 500 + 1;
        }
        time += 20000000;
        state.ResumeTiming();
        TimingQueue().AddTime(finish ? 2 : 1, 0, time, finish ? 2 : 1);
        for (int t = 0; t < 3; ++t)
            screen.form->tick();
        finish = !finish;
    }
    state.counters["on course"] =
        static_cast<double>(!screen.form->Session.OnCourse[0].isEmpty()) + !screen.form->Session.OnCourse[1].isEmpty();
}

// Nothing queued: the on-course rows (four competitors with their running
// times and intermediate lines) are drawn again, and the finished and
// leaders lists on their ticks.
void BM_TimingScreenIdleTick(benchmark::State& state)
{
    Screen screen;
    int64_t time = TenOClock + 3600LL * 1000000 * 3;
    for (int k = 1; k <= 4; ++k) {
        screen.AtStart(k);
        time += 20000000;
        screen.Impulse(1, time);
    }
    for (auto _ : state)
        screen.form->tick();
    state.counters["on course"] = 4;
}

}  // namespace

// A fixed count, so every run measures the same stretch of the race (the
// field fills with second-run times as the impulses go on).
BENCHMARK(BM_TimingScreenImpulseToRun)->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(BM_TimingScreenIdleTick)->Unit(benchmark::kMicrosecond);
