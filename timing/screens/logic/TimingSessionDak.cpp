#include "timing/screens/logic/TimingSession.h"

// Stand-ins until the Dak and CODI feeds are built.
void TimingSession::DakSendCompetitor() {}
void TimingSession::UpdateCodi() {}
void TimingSession::DakSendLeaders() {}
void TimingSession::CodiSelectCompetitor() {}
QString TimingSession::DakCompetitorName(int) const { return {}; }
