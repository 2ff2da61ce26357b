/*
 * Passes a serial port's receive and loss signals on as the link's own, and queues fed bytes for
 * the simulator link. ReceivedBytes reads by moving an index and cuts the read part off later, so
 * taking one byte does not shift the rest.
 */
#include "timing/devices/input/TimerLink.h"

SerialTimerLink::SerialTimerLink(TimingSerialPort& port, QObject* parent) : TimerLink(parent), port_(port)
{
    connect(&port_, &TimingSerialPort::RxChar, this, &TimerLink::DataReady);
    connect(&port_, &TimingSerialPort::Lost, this, &TimerLink::Lost);
}

void ReceivedBytes::Append(const QByteArray& bytes)
{
    // What has been read is let go before the buffer grows.
    if (next_ > 0 && next_ >= bytes_.size() / 2) {
        bytes_.remove(0, next_);
        next_ = 0;
    }
    bytes_.append(bytes);
}

bool ReceivedBytes::ReadChar(uint8_t& c)
{
    if (next_ >= bytes_.size()) {
        Clear();
        return false;
    }
    // The cast gives bytes above 127 as 128 to 255 even where char is signed.
    c = static_cast<uint8_t>(bytes_[next_++]);
    return true;
}

void ReceivedBytes::Clear()
{
    bytes_.clear();
    next_ = 0;
}

void SimulatorTimerLink::Close() { waiting_.Clear(); }

bool SimulatorTimerLink::ReadChar(uint8_t& c) { return waiting_.ReadChar(c); }

qint64 SimulatorTimerLink::BytesWaiting() { return waiting_.Waiting(); }

void SimulatorTimerLink::Feed(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    waiting_.Append(bytes);
    emit DataReady();
}
