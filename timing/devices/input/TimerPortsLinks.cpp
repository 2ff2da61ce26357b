// The controller's timer links and its one receive path.
#include "timing/devices/input/TimerPorts.h"

// Stubs until the receive path moves here.
TimerLink& TimerPortController::Timer1Link()
{
    if (replay_)
        return *replay_;
    return TimerSerialLink;
}
void TimerPortController::SetTimer1Replay(ReplayTimerLink* link) { replay_ = link; }
void TimerPortController::ReceiveBytes(int timerNumber, TimerLink& link) { ReceiveFrom(timerNumber, link); }
void TimerPortController::ReceiveLine(TimerLink&, const QString&) {}
void TimerPortController::ReceiveSrtTiming(int32_t, int32_t, int32_t) {}
bool TimerPortController::PollTimerLinks(bool) { return true; }
