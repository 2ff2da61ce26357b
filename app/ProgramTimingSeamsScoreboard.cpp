#include "app/ProgramTimingSeams.h"

#include "core/ErrorLog.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/output/ScoreboardEngine.h"

// The scoreboard's raw output goes through the timing set-up window's
// scoreboard engine; without that window there is no board.

namespace {
const char* const unit = "Main";
}

bool ProgramTimingOutputs::MicroGraphScoreboard() const
{
    try {
        const ScoreboardEngine* engine = ScoreboardOutput();
        return engine && engine->MicroGraphScoreboard();
    }
    LOG_CATCH(unit, 7361)
    return false;
}

int ProgramTimingOutputs::ScoreboardType() const
{
    try {
        const TTimingTestForm* setup = TimingTestForm();
        return setup ? setup->TimingData.SBIndex : 0;
    }
    LOG_CATCH(unit, 7362)
    return 0;
}

void ProgramTimingOutputs::SendToScoreboard(const QByteArray& text)
{
    try {
        if (ScoreboardEngine* engine = ScoreboardOutput())
            engine->SendToScoreboard(text);
    }
    LOG_CATCH(unit, 7363)
}
