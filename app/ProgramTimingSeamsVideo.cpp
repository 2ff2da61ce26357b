#include "app/ProgramTimingSeams.h"

// Stand-ins until these outputs are wired.
bool ProgramTimingOutputs::VideoOutputActive() const { return false; }
void ProgramTimingOutputs::SendSerialEvent(int, int, const QString&) {}
