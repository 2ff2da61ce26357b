#include "timing/devices/input/Srt1000Link.h"

// Stub: the units' link is filled in with the cross-country timers.
int Srt1000Channel(int32_t, int32_t) { return 0; }
QString Srt1000RawLine(int32_t, int32_t, int32_t) { return QString(); }
bool Srt1000Link::Open()
{
    open_ = true;
    return true;
}
void Srt1000Link::Close() { open_ = false; }
bool Srt1000Link::Poll() { return true; }
void Srt1000Link::CheckKeyPads(int32_t& DeviceNum, int32_t&, int32_t&) { DeviceNum = 0; }
void Srt1000Link::SyncTimers(int32_t, const QString&) {}
bool Srt1000Link::RunInitialization(int32_t, int32_t, bool, const std::function<void(const QString&)>&) { return false; }
