// The cost of one impulse on the dual-course screen: a start or a finish
// taken from the dual queue by the poll and given to its run, then the rows
// of all six course grids worked out again as the window redraws them. A
// two-run race of 500; three competitors on each course and nine finishers
// shown throughout.
#include <benchmark/benchmark.h>

#include "core/RaceStore.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/screens/logic/DualCourseSession.h"

namespace {

constexpr int64_t TenOClock = 36000LL * 1000000;

void FillRace()
{
    ResetRaceStore();
    RaceType& race = Race();
    race.CurrentSex = 1;
    SexType& half = race.Sexes[1];
    half.NonComp.Header.NumRuns = 2;
    half.NumberComps = 500;
    for (int i = 1; i <= 500; ++i) {
        CompetitorType& c = half.Comps[i];
        c.Bib = QString::number(i);
        c.Name = QStringLiteral("COMPETITOR, Number %1").arg(i);
    }
}

// Every row of the six grids, as the window asks for them after a poll.
void RedrawAll(const DualCourseSession& session)
{
    for (int course = 1; course <= 2; ++course) {
        const DualCourseLane& lane = session.Lane(course);
        benchmark::DoNotOptimize(session.RowText(course, DualGrid::Start, lane.StartBibKeep));
        for (const QString& bib : lane.OnCourse)
            benchmark::DoNotOptimize(session.RowText(course, DualGrid::OnCourse, bib));
        for (const QString& bib : lane.Finished)
            benchmark::DoNotOptimize(session.RowText(course, DualGrid::Finished, bib));
    }
}

void BM_DualImpulseWithRedraw(benchmark::State& state)
{
    FillRace();
    ResetTimingQueue();
    DualCourseSession session;
    session.Show();
    int64_t t = TenOClock;
    const auto impulse = [&](int channel) {
        TimingQueue().AddTime(0, channel, t, channel);
        t += 10000000;
        session.Tick();
        RedrawAll(session);
    };
    // Forerunners off the gates, then the courses filled: nine finishers
    // and three on course each.
    session.Left.StartCell = QStringLiteral("1");
    session.StartGridExit(1, false);
    session.Right.StartCell = QStringLiteral("2");
    session.StartGridExit(2, false);
    for (int i = 0; i < 3; ++i) {
        impulse(1);
        impulse(3);
    }
    for (int i = 0; i < 9; ++i) {
        impulse(1);
        impulse(2);
        impulse(3);
        impulse(4);
    }
    for (int course = 1; course <= 2; ++course) {
        const DualCourseLane& lane = session.Lane(course);
        if (lane.Finished.size() != DualFinishedMax || lane.OnCourse[2].isEmpty() || !lane.OnCourse[3].isEmpty())
            state.SkipWithError("the courses are not filled");
    }
    // One iteration: a start and a finish on one course, each redrawn.
    int course = 1;
    for (auto _ : state) {
        impulse(course == 1 ? 1 : 3);
        impulse(course == 1 ? 2 : 4);
        course = 3 - course;
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["us_per_impulse"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    session.Close();
}
BENCHMARK(BM_DualImpulseWithRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
