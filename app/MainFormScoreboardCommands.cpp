// The grid pop-up's "Run to Scoreboard" items: a competitor's run sent by
// hand to scoreboard 1, as the timing screens send it at a finish. The board
// shows it once the engine's next tick finds the board free.

#include "app/MainForm.h"

#include <QTableView>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/output/ScoreboardCallers.h"

namespace {
// The checks every item makes; then run `run` of the competitor in the
// selected row goes to the board. Without competitors the item's warning.
void RunToScoreboard(const TMainForm& form, int run, const QString& caption)
{
    const SexType& half = CurrentHalf();
    if (half.NumberComps <= 0) {
        Prompt().Warning(caption + QStringLiteral("\r\rNo competitors in race yet!"));
        return;
    }
    const int row = form.CurrentCompetitorRow();
    if (row < 1 || row > half.NumberComps)
        return;
    ScoreboardEngine* engine = ScoreboardOutput();
    if (!engine)
        return;
    EngineScoreboardTarget target(*engine);
    MainWindowRunToScoreboard(target, half.Comps[row], row, run);
}
}  // namespace

void TMainForm::N1stRuntoScoreboard1Click()
{
    try {
        RunToScoreboard(*this, 1, QStringLiteral("1st Run to Scoreboard"));
    }
    LOG_CATCH("Main", 12533)
}

void TMainForm::N2ndRuntoScoreboard1Click()
{
    try {
        // Only in a race of more than one run.
        if (CurrentHalf().NonComp.Header.NumRuns <= 1)
            return;
        RunToScoreboard(*this, 2, QStringLiteral("2nd Run to Scoreboard"));
    }
    LOG_CATCH("Main", 12549)
}

void TMainForm::ThirdRunToScoreboardClick()
{
    try {
        if (!IsThreeRunSlalom())
            return;
        RunToScoreboard(*this, 3, QStringLiteral("3rd Run to Scoreboard"));
    }
    LOG_CATCH("Main.ThirdRunToScoreboardClick", 0)
}
