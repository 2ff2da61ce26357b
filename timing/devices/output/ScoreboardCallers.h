#pragma once
// What each caller of the scoreboard sends: the timing screens at a finish
// and after every start and finish, and the main window's "Run to
// Scoreboard" commands. The rules (which result goes to which board, when the
// combined result follows, the World Cup count that runs the combined time,
// nothing for forerunners) live here once; the callers only pick their row.
//
// The calls go to a ScoreboardTarget, which the engine answers through
// EngineScoreboardTarget and a test answers by recording them.

#include <QString>
#include <cstdint>

#include "core/RaceRecords.h"

class ScoreboardEngine;

// The four entry points of the scoreboard output the callers use.
class ScoreboardTarget {
public:
    virtual ~ScoreboardTarget() = default;
    virtual int NumberOfBoards() const = 0;
    virtual void ResultToScoreboard(int board, const QString& bib, int place, int32_t t, int crs) = 0;
    virtual void ScoreboardCountFrom(int board, const QString& bib, int32_t startTime, int crs) = 0;
    virtual void ClearScoreboardCount(int board) = 0;
};

// The engine as a target.
class EngineScoreboardTarget : public ScoreboardTarget {
public:
    explicit EngineScoreboardTarget(ScoreboardEngine& engine) : engine(engine) {}
    int NumberOfBoards() const override;
    void ResultToScoreboard(int board, const QString& bib, int place, int32_t t, int crs) override;
    void ScoreboardCountFrom(int board, const QString& bib, int32_t startTime, int crs) override;
    void ClearScoreboardCount(int board) override;

private:
    ScoreboardEngine& engine;
};

// The set-up's choices the callers read. At a finish the check boxes of the
// set-up window count (the working set-up); the count reads the World Cup
// choice of the saved set-up.
struct ScoreboardCallerOptions {
    bool WorldCupFormat = false;       // "Include 1st run time when displaying 2nd run elapsed"
    bool SavedWorldCupFormat = false;  // the same choice in the saved set-up
    bool Only2ndRun = false;           // "Only send 2nd Run time instead of 2nd Run then Combined"
    int Type = 0;                      // the scoreboard type (SBIndex)
};
// From the working set-up and the saved one.
ScoreboardCallerOptions CurrentScoreboardCallerOptions();

// ---------------------------------------------------------------- finishes
// c is the competitor in slot `slot` of the current half (ranks are counted
// there); bib is the bib as the board shows it.

// Single-course screen, finish of run `run`.
void SingleCourseFinishToScoreboard(ScoreboardTarget& target, const ScoreboardCallerOptions& options,
                                    const CompetitorType& c, int slot, const QString& bib, int run);
// Three-run screen, finish of run `run`.
void ThreeRunFinishToScoreboard(ScoreboardTarget& target, const ScoreboardCallerOptions& options,
                                const CompetitorType& c, int slot, const QString& bib, int run);
// Cross-country screen: the result of the screen's result code.
void CrossCountryFinishToScoreboard(ScoreboardTarget& target, const CompetitorType& c, int slot, const QString& bib,
                                    int code);
// Dual-course screen: a finish on the left course (run 1, board 1) or the
// right course (run 2, board 2).
void DualCourseFinishToScoreboard(ScoreboardTarget& target, const CompetitorType& c, int slot, const QString& bib,
                                  bool rightCourse);
// Main window, "&1st/2nd/3rd Run to Scoreboard": run `run` of the competitor
// to board 1.
void MainWindowRunToScoreboard(ScoreboardTarget& target, const CompetitorType& c, int slot, int run);

// ---------------------------------------------------------------- the count
// After every start and finish: the first competitor on course counts on the
// board, or nobody does. onCourseBib empty: nobody on course; c null: the bib
// is no competitor of the half (nothing is sent).

void SingleCourseCountToScoreboard(ScoreboardTarget& target, const ScoreboardCallerOptions& options,
                                   const QString& onCourseBib, const CompetitorType* c, int run);
void ThreeRunCountToScoreboard(ScoreboardTarget& target, const ScoreboardCallerOptions& options,
                               const QString& onCourseBib, const CompetitorType* c, int run);
// Dual-course screen, one course (left: board 1, run 1; right: board 2,
// run 2); only for two-board types.
void DualCourseCountToScoreboard(ScoreboardTarget& target, bool rightCourse, const QString& onCourseBib,
                                 const CompetitorType* c);
