// The cost of a timing screen's 100 ms poll of the timing event queue, with
// few rows (start of the day) and many (end of a long day).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

#include <sys/resource.h>

#include "core/Defaults.h"
#include "timing/devices/input/TimingQueue.h"

namespace {

constexpr int64_t TenOClock = 36000LL * 1000000;

// A queue of rows impulses, 3 s apart on the finish channel (none ignored).
// When used is set, every row carries an Action, as a screen leaves them.
std::unique_ptr<TimingEventQueue> FilledQueue(TimingDataType& data, int rows, bool used)
{
    data.InputDelay[1][1] = 2500;
    data.InputDelay[1][2] = 2500;
    auto queue = std::make_unique<TimingEventQueue>();
    queue->SetTimingData(&data);
    queue->SetClock([] { return 36000000; });
    for (int i = 0; i < rows; ++i) {
        queue->AddTime(2, 0, TenOClock + int64_t{i} * 3000000, 2);
        if (used)
            queue->SetTimeAction(queue->TimeSequence(), QStringLiteral("Finish 12"));
    }
    return queue;
}

// A screen's poll of a queue of range(0) rows, the screen's last sequence
// number lying back events behind the newest one.
void PollQueue(benchmark::State& state, bool used, int32_t back)
{
    TimingDataType data;
    const auto queue = FilledQueue(data, static_cast<int>(state.range(0)), used);
    int32_t channel = 0, stime = 0;
    int64_t micro = 0;
    for (auto _ : state) {
        int32_t seq = queue->TimeSequence() - back;
        benchmark::DoNotOptimize(queue->TimeAvailable(seq, channel, micro, stime));
    }
}

// Nothing new since the screen's last poll.
void BM_QueuePollNothingNew(benchmark::State& state) { PollQueue(state, true, 0); }
BENCHMARK(BM_QueuePollNothingNew)->Arg(10)->Arg(100000);

// One new impulse at the bottom of the queue.
void BM_QueuePollNewEvent(benchmark::State& state) { PollQueue(state, false, 1); }
BENCHMARK(BM_QueuePollNewEvent)->Arg(10)->Arg(100000);

// A full screen cycle: an impulse arrives, the poll takes it, the screen
// marks it used. The queue grows by one row per iteration.
void BM_QueueAddPollMark(benchmark::State& state)
{
    TimingDataType data;
    const auto queue = FilledQueue(data, static_cast<int>(state.range(0)), true);
    int32_t seq = queue->TimeSequence();
    int32_t channel = 0, stime = 0;
    int64_t micro = 0;
    int64_t t = TenOClock;
    for (auto _ : state) {
        t += 3000000;
        queue->AddTime(2, 0, t, 2);
        if (queue->TimeAvailable(seq, channel, micro, stime))
            queue->SetTimeAction(seq, QStringLiteral("Finish 12"));
    }
}
BENCHMARK(BM_QueueAddPollMark)->Arg(10)->Arg(100000)->Iterations(100000);


// The program's application, for its event loop; the one another benchmark
// of this program made, if any.
void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "tindrel_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// The thread's own CPU time in µs: what a line costs, without the time
// other programs of a busy machine take the processor away meanwhile.
double ThreadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The cost of every single timer line as the day's queue grows to range(0)
// rows: each AddTime (the row written with the computer's clock, as the
// program does) is timed on its own. Reported: the worst line of the day
// (max, not mean) by the wall clock and by the thread's CPU time (page
// faults included, other programs left out), the line that makes the queue
// range(0) rows long, the worst against the line's own wire time (25 ms),
// and the lines whose CPU time passed 1 % of it with the page faults they
// took (on a busy machine a single fault of new memory can take that long).
// As in the program, where timer lines reach the queue from the event loop,
// the loop runs between two lines (outside the timed span): the queue makes
// its room for the next rows there.
void BM_QueueWorstLine(benchmark::State& state)
{
    EnsureApplication();
    const int rows = static_cast<int>(state.range(0));
    double worstUs = 0;
    double worstCpuUs = 0;
    double lastUs = 0;
    int64_t linesOverOnePercent = 0;
    int64_t faultsInSlowLines = 0;
    for (auto _ : state) {
        TimingDataType data;
        data.InputDelay[1][1] = 10;
        data.InputDelay[1][2] = 10;
        auto queue = std::make_unique<TimingEventQueue>();
        queue->SetTimingData(&data);
        for (int i = 0; i < rows; ++i) {
            // A line every 80 ms from 00:00:10: a million fit in the day.
            const int64_t t = 10000000 + int64_t{i} * 80000;
            rusage before{};
            getrusage(RUSAGE_THREAD, &before);
            const double cpu = ThreadCpuUs();
            const auto start = std::chrono::steady_clock::now();
            queue->AddTime(2, 0, t, 2);
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            const double cpuUs = ThreadCpuUs() - cpu;
            worstCpuUs = std::max(worstCpuUs, cpuUs);
            if (cpuUs > 250) {
                ++linesOverOnePercent;
                rusage after{};
                getrusage(RUSAGE_THREAD, &after);
                faultsInSlowLines += after.ru_minflt - before.ru_minflt + after.ru_majflt - before.ru_majflt;
            }
            worstUs = std::max(worstUs, us);
            lastUs = us;
            QCoreApplication::processEvents();
        }
        benchmark::DoNotOptimize(queue->TimeSequence());
        state.PauseTiming();
        queue.reset();
        state.ResumeTiming();
    }
    state.counters["worst_line_us"] = worstUs;
    state.counters["worst_line_cpu_us"] = worstCpuUs;
    state.counters["last_line_us"] = lastUs;
    state.counters["lines_over_1pct_cpu"] = static_cast<double>(linesOverOnePercent);
    state.counters["page_faults_in_those"] = static_cast<double>(faultsInSlowLines);
    state.counters["worst_of_wire_time_pct"] = worstUs / 25000.0 * 100.0;
    state.counters["worst_cpu_of_wire_time_pct"] = worstCpuUs / 25000.0 * 100.0;
}
BENCHMARK(BM_QueueWorstLine)
    ->Arg(65537)
    ->Arg(131073)
    ->Arg(262145)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
