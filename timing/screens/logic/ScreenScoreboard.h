/*
 * Adapts a timing screen's outputs to the ScoreboardTarget interface by passing each call on with
 * its arguments unchanged, so the callers' rules need not know the screen.
 */
#pragma once
// A timing screen's outputs as the target of the scoreboard callers' rules.

#include "timing/devices/output/ScoreboardCallers.h"
#include "timing/screens/logic/TimingSeams.h"

class ScreenScoreboard : public ScoreboardTarget {
public:
    explicit ScreenScoreboard(TimingScreenOutputs& out) : out(out) {}
    int NumberOfBoards() const override { return out.NumberOfBoards(); }
    void ResultToScoreboard(int board, const QString& bib, int place, int32_t t, int crs) override
    {
        out.ResultToScoreboard(board, bib, place, t, crs);
    }
    void ScoreboardCountFrom(int board, const QString& bib, int32_t startTime, int crs) override
    {
        out.ScoreboardCountFrom(board, bib, startTime, crs);
    }
    void ClearScoreboardCount(int board) override { out.ClearScoreboardCount(board); }

private:
    // Held by reference and not owned, so the outputs must outlive this object.
    TimingScreenOutputs& out;
};
