#include "timing/devices/input/TimerLink.h"

SerialTimerLink::SerialTimerLink(TimingSerialPort& port, QObject* parent) : TimerLink(parent), port_(port)
{
    connect(&port_, &TimingSerialPort::RxChar, this, &TimerLink::DataReady);
    connect(&port_, &TimingSerialPort::Lost, this, &TimerLink::Lost);
}

void SimulatorTimerLink::Close()
{
    waiting_.clear();
    next_ = 0;
}

bool SimulatorTimerLink::ReadChar(uint8_t& c)
{
    if (next_ >= waiting_.size()) {
        waiting_.clear();
        next_ = 0;
        return false;
    }
    c = static_cast<uint8_t>(waiting_[next_++]);
    return true;
}

qint64 SimulatorTimerLink::BytesWaiting() { return waiting_.size() - next_; }

void SimulatorTimerLink::Feed(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    waiting_.append(bytes);
    emit DataReady();
}
