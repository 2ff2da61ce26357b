#include "timing/devices/input/LanTimerLink.h"

// Stub: the LAN connection is filled in with the LAN timers.
QString LanTimerLink::StateText(State state)
{
    switch (state) {
    case State::Connecting:
        return QStringLiteral("Connecting...");
    case State::Connected:
        return QStringLiteral("Connected");
    case State::NotConnected:
        break;
    }
    return QStringLiteral("Not Connected");
}

LanTimerLink::LanTimerLink(QObject* parent) : TimerLink(parent) {}
LanTimerLink::~LanTimerLink() = default;
void LanTimerLink::SetTarget(const QString& host, quint16 port)
{
    host_ = host;
    port_ = port;
}
bool LanTimerLink::Open() { return false; }
void LanTimerLink::Close() {}
bool LanTimerLink::ReadChar(uint8_t&) { return false; }
qint64 LanTimerLink::BytesWaiting() { return 0; }
int LanTimerLink::FreeWriteSpace() { return 0; }
void LanTimerLink::WriteText(const QByteArray&) {}
void LanTimerLink::WriteLine(const QString&) {}
