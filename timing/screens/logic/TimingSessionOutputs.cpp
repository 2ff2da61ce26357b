#include "timing/screens/logic/TimingSession.h"

// Stand-ins until the snapshot and the text outputs are built.
QString TimingSession::BrackwinData() const { return {}; }
QString TimingSession::ScoreboardText(const QString&, int, bool, int32_t) const { return {}; }
void TimingSession::MicrographLeadersTick() {}
