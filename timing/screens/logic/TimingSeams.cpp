/*
 * Gives the timing code one access point for each outside service: a getter answers the installed
 * object, or a static default while the pointer is null, so its reference always has an object
 * behind it when installers keep theirs alive.
 */
#include "timing/screens/logic/TimingSeams.h"

#include "core/TimeTexts.h"

int32_t TimingClock::TimeOfDayMs() const { return CurrentTimeOfDayMs(); }

QDateTime TimingClock::Now() const { return QDateTime::currentDateTime(); }

namespace {
TimingClock defaultClock;
TimingScreenOutputs defaultOutputs;
FisLiveSink defaultFisLive;
TimingEditorLauncher defaultEditors;

TimingClock* installedClock = nullptr;
TimingScreenOutputs* outputs = nullptr;
FisLiveSink* fisLive = nullptr;
TimingEditorLauncher* editors = nullptr;
}  // namespace

TimingClock& TimingScreenClock() { return installedClock ? *installedClock : defaultClock; }
void SetTimingScreenClock(TimingClock* c) { installedClock = c; }
TimingScreenOutputs& TimingOutputs() { return outputs ? *outputs : defaultOutputs; }
void SetTimingOutputs(TimingScreenOutputs* o) { outputs = o; }
FisLiveSink& FisLive() { return fisLive ? *fisLive : defaultFisLive; }
void SetFisLive(FisLiveSink* sink) { fisLive = sink; }
TimingEditorLauncher& TimingEditors() { return editors ? *editors : defaultEditors; }
void SetTimingEditors(TimingEditorLauncher* e) { editors = e; }

// Only the pointers are cleared; the installed objects are left to their owners.
void ResetTimingSeams()
{
    installedClock = nullptr;
    outputs = nullptr;
    fisLive = nullptr;
    editors = nullptr;
}
