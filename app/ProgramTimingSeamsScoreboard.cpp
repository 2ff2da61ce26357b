#include "app/ProgramTimingSeams.h"

// Stand-ins until these outputs are wired.
bool ProgramTimingOutputs::MicroGraphScoreboard() const { return false; }
int ProgramTimingOutputs::ScoreboardType() const { return 0; }
void ProgramTimingOutputs::SendToScoreboard(const QByteArray&) {}
