#include "timing/devices/output/ScoreboardCallers.h"

#include "core/Defaults.h"
#include "core/RaceState.h"
#include "scoring/Ranks.h"
#include "scoring/RunTimes.h"
#include "timing/devices/input/TimingSetup.h"
#include "timing/devices/output/ScoreboardEngine.h"
#include "timing/devices/output/ScoreboardFormats.h"

namespace {
// The two text outputs and the Quorvane display show one result at a time:
// they never get the combined result.
bool TakesCombined(int type)
{
    return type != SBType::TextOutput1 && type != SBType::TextOutput2 && type != SBType::Quorvane;
}

// The combined result goes below the run's own on a two-board type.
int CombinedBoard(const ScoreboardTarget& target) { return target.NumberOfBoards() == 1 ? 1 : 2; }

// The course number of a run's result: runs 2 and 3 both count as the
// second course.
int CourseOfRun(int run) { return run == 1 ? 1 : 2; }
}  // namespace

int EngineScoreboardTarget::NumberOfBoards() const { return engine.NumberOfBoards(); }

void EngineScoreboardTarget::ResultToScoreboard(int board, const QString& bib, int place, int32_t t, int crs)
{
    engine.ResultToScoreboard(board, bib, place, t, crs);
}

void EngineScoreboardTarget::ScoreboardCountFrom(int board, const QString& bib, int32_t startTime, int crs)
{
    engine.ScoreboardCountFrom(board, bib, startTime, crs);
}

void EngineScoreboardTarget::ClearScoreboardCount(int board) { engine.ClearScoreboardCount(board); }

ScoreboardCallerOptions CurrentScoreboardCallerOptions()
{
    const TimingDataType& working = WorkingTimingData();
    ScoreboardCallerOptions options;
    options.WorldCupFormat = working.SBWorldCupFormat;
    options.SavedWorldCupFormat = Defaults().TimingData.SBWorldCupFormat;
    options.Only2ndRun = working.SBOnly2ndRun;
    options.Type = working.SBIndex;
    return options;
}

// ---------------------------------------------------------------- finishes

void SingleCourseFinishToScoreboard(ScoreboardTarget& target, const ScoreboardCallerOptions& options,
                                    const CompetitorType& c, int slot, const QString& bib, int run)
{
    if (IsForerunnerCode(c.Bib))
        return;
    // With the World Cup choice the board counted the combined time, so the
    // run's own result is left out after run 1.
    if (!(options.WorldCupFormat && run != 1))
        target.ResultToScoreboard(1, bib, RankInRun(c, slot, run), GetRunTime(c, run), run);
    if (c.Time[1].Status == 1 && c.Time[2].Status == 1 && !options.Only2ndRun && TakesCombined(options.Type))
        target.ResultToScoreboard(CombinedBoard(target), bib, RankInRun(c, slot, 9999),
                                  GetRunTime(c, 1) + GetRunTime(c, 2), 3);
}

void ThreeRunFinishToScoreboard(ScoreboardTarget& target, const ScoreboardCallerOptions& options,
                                const CompetitorType& c, int slot, const QString& bib, int run)
{
    if (IsForerunnerCode(c.Bib))
        return;
    const int code = CumulativeRunCode(run);
    const int32_t cumulative = GetRunTime(c, code);
    const bool combinedShown = !options.Only2ndRun && TakesCombined(options.Type);
    // With the World Cup choice the cumulative time stands for the run, as
    // long as there is one and it goes out.
    if (!(options.WorldCupFormat && run != 1 && combinedShown && cumulative != 0))
        target.ResultToScoreboard(1, bib, RankInRun(c, slot, run), GetRunTime(c, run), CourseOfRun(run));
    if (run > 1 && cumulative > 0 && combinedShown)
        target.ResultToScoreboard(CombinedBoard(target), bib, RankInRun(c, slot, code), cumulative, 3);
}

void CrossCountryFinishToScoreboard(ScoreboardTarget& target, const CompetitorType& c, int slot, const QString& bib,
                                    int code)
{
    target.ResultToScoreboard(1, bib, RankInRun(c, slot, code), GetRunTime(c, code), 0);
}

void DualCourseFinishToScoreboard(ScoreboardTarget& target, const CompetitorType& c, int slot, const QString& bib,
                                  bool rightCourse)
{
    const int board = rightCourse ? 2 : 1;
    const int run = rightCourse ? 2 : 1;
    target.ResultToScoreboard(board, bib, RankInRun(c, slot, run), GetRunTime(c, run), run);
    const int32_t total = GetRunTime(c, 9999);
    if (target.NumberOfBoards() == 2 && total != 0)
        target.ResultToScoreboard(board, bib, RankInRun(c, slot, 9999), total, run);
}

void MainWindowRunToScoreboard(ScoreboardTarget& target, const CompetitorType& c, int slot, int run)
{
    target.ResultToScoreboard(1, c.Bib, RankInRun(c, slot, run), GetRunTime(c, run), CourseOfRun(run));
}

// ---------------------------------------------------------------- the count

namespace {
// Board 1 counts for the bib on course from its start in the run, moved back
// by timeBefore(c) (the time of the runs before, where the board counts a
// combined time); no bib on course stops the count; a forerunner is not
// counted.
template <typename TimeBefore>
void CountToScoreboard(ScoreboardTarget& target, const QString& onCourseBib, const CompetitorType* c, int run,
                       TimeBefore timeBefore)
{
    if (onCourseBib.isEmpty()) {
        target.ClearScoreboardCount(1);
        return;
    }
    if (!c || IsForerunnerCode(c->Bib))
        return;
    const int32_t before = timeBefore(*c);
    target.ScoreboardCountFrom(1, onCourseBib, c->Time[run].SystemStart - before, run);
}
}  // namespace

void SingleCourseCountToScoreboard(ScoreboardTarget& target, const ScoreboardCallerOptions& options,
                                   const QString& onCourseBib, const CompetitorType* c, int run)
{
    CountToScoreboard(target, onCourseBib, c, run, [&](const CompetitorType& on) -> int32_t {
        // The World Cup choice runs the combined time in run 2.
        if (options.SavedWorldCupFormat && run == 2 && on.Time[1].Status == 1)
            return GetRunTime(on, 1);
        return 0;
    });
}

void ThreeRunCountToScoreboard(ScoreboardTarget& target, const ScoreboardCallerOptions& options,
                               const QString& onCourseBib, const CompetitorType* c, int run)
{
    CountToScoreboard(target, onCourseBib, c, run, [&](const CompetitorType& on) -> int32_t {
        if (options.SavedWorldCupFormat && run > 1 && options.Type != SBType::TextOutput1 &&
            options.Type != SBType::TextOutput2) {
            const int32_t before = GetRunTime(on, PreviousCumulativeRunCode(run));
            if (before > 0)
                return before;
        }
        return 0;
    });
}

void DualCourseCountToScoreboard(ScoreboardTarget& target, bool rightCourse, const QString& onCourseBib,
                                 const CompetitorType* c)
{
    if (target.NumberOfBoards() != 2)
        return;
    const int board = rightCourse ? 2 : 1;
    const int run = rightCourse ? 2 : 1;
    if (onCourseBib.isEmpty()) {
        target.ClearScoreboardCount(board);
        return;
    }
    if (!c)
        return;
    target.ScoreboardCountFrom(board, onCourseBib, c->Time[run].SystemStart, run);
}
