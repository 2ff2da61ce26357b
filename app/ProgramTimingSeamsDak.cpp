#include "app/ProgramTimingSeams.h"

// Stand-ins until these outputs are wired.
bool ProgramTimingOutputs::DakAvailable() const { return false; }
bool ProgramTimingOutputs::DakFastData() const { return false; }
void ProgramTimingOutputs::SetDakDisplayChoice(int) {}
void ProgramTimingOutputs::SendToDak(int, const QString&) {}
void ProgramTimingOutputs::DakClearSeries() {}
void ProgramTimingOutputs::DakAddToSeries(const QString&) {}
void ProgramTimingOutputs::DakStartSeries(int) {}
bool ProgramTimingOutputs::CodiAvailable() const { return false; }
TimingScreenOutputs::CodiTimingSettings ProgramTimingOutputs::CodiSettings() const { return {}; }
void ProgramTimingOutputs::CodiDisplayTimeToBeat(int32_t) {}
void ProgramTimingOutputs::CodiClearTimeToBeat() {}
void ProgramTimingOutputs::CodiClearPlace() {}
void ProgramTimingOutputs::CodiShowSpeed(const QString&) {}
void ProgramTimingOutputs::CodiCountFrom(int32_t) {}
void ProgramTimingOutputs::CodiStopAt(int32_t, const QString&, int32_t) {}
int32_t ProgramTimingOutputs::CodiToBeat(int, int, int) const { return 0; }
void ProgramTimingOutputs::CodiReset() {}
