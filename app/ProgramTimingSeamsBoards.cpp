#include "app/ProgramTimingSeams.h"

// Stand-ins until these outputs are wired.
bool ProgramTimingOutputs::DSTimingShowing() const { return false; }
void ProgramTimingOutputs::DSAddToQueue(const QString&) {}
void ProgramTimingOutputs::DSRemoveFromQueue(const QString&) {}
