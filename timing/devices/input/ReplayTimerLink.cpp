#include "timing/devices/input/ReplayTimerLink.h"

// Stub: the replay is filled in with the receive path.
ReplayTimerLink::ReplayTimerLink(QObject* parent) : TimerLink(parent) {}
bool ReplayTimerLink::Load(const QString&, QString* error)
{
    if (error)
        *error = QStringLiteral("not built");
    return false;
}
void ReplayTimerLink::SetCapture(const QByteArray& bytes) { capture_ = bytes; }
bool ReplayTimerLink::Open() { return false; }
void ReplayTimerLink::Close() { open_ = false; }
bool ReplayTimerLink::ReadChar(uint8_t&) { return false; }
qint64 ReplayTimerLink::BytesWaiting() { return 0; }
bool ReplayTimerLink::AtEnd() const { return true; }
void ReplayTimerLink::release() {}
