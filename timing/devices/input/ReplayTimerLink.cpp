/*
 * Plays a stored capture as if its bytes were arriving from a timer. Open starts the clock,
 * release moves released_ forward as time passes and emits DataReady, and ReadChar hands out bytes
 * up to that mark. The positions keep the order 0 <= next_ <= released_ <= size of the capture.
 */
#include "timing/devices/input/ReplayTimerLink.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace {
constexpr int PaceIntervalMs = 10;
}  // namespace

ReplayTimerLink::ReplayTimerLink(QObject* parent) : TimerLink(parent), pace_(this)
{
    pace_.setInterval(PaceIntervalMs);
    pace_.setTimerType(Qt::PreciseTimer);
    connect(&pace_, &QTimer::timeout, this, [this]() { release(); });
}

bool ReplayTimerLink::Load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The capture file \"") + path + QStringLiteral("\" cannot be read: ") +
                     file.errorString();
        return false;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("The capture file \"") + path + QStringLiteral("\" cannot be read: ") +
                     file.errorString();
        return false;
    }
    // Each line of the file is a line the timer ended with its CR.
    bytes.replace('\n', '\r');
    SetCapture(bytes);
    return true;
}

void ReplayTimerLink::SetCapture(const QByteArray& bytes)
{
    // Resets the positions first, since next_ could lie beyond the end of a shorter capture.
    Close();
    capture_ = bytes;
}

bool ReplayTimerLink::Open()
{
    Close();
    open_ = true;
    if (factor_ <= 0) {
        // open_ is already set here, so a slot that reads directly on DataReady gets its bytes.
        released_ = capture_.size();
        if (released_ > 0)
            emit DataReady();
        return true;
    }
    started_.start();
    pace_.start();
    return true;
}

void ReplayTimerLink::Close()
{
    pace_.stop();
    open_ = false;
    released_ = 0;
    next_ = 0;
    finishedSent_ = false;
}

void ReplayTimerLink::release()
{
    if (!open_) {
        pace_.stop();
        return;
    }
    // At 9600 baud and factor 1 this is 960 bytes a second: 9 bytes are due after 10 ms and 19
    // after 20 ms. Counting from the start keeps fractions from being lost and lets a late tick
    // catch up.
    const double bytesPerSecond = (baud_ > 0 ? baud_ : 9600) / 10.0 * factor_;
    const double due = std::floor(bytesPerSecond * static_cast<double>(started_.elapsed()) / 1000.0);
    // Compared as double before the cast, because converting a value too large for qsizetype is
    // undefined.
    const qsizetype now = due >= static_cast<double>(capture_.size()) ? capture_.size() : static_cast<qsizetype>(due);
    if (now >= capture_.size())
        pace_.stop();
    // At slow rates a tick may bring no new byte, and then no signal is sent.
    if (now <= released_)
        return;
    released_ = now;
    emit DataReady();
}

bool ReplayTimerLink::ReadChar(uint8_t& c)
{
    if (!open_ || next_ >= released_)
        return false;
    c = static_cast<uint8_t>(capture_[next_++]);
    if (next_ == capture_.size() && !finishedSent_) {
        // Set before the signal, so a slot that calls ReadChar again cannot cause a second
        // Finished.
        finishedSent_ = true;
        emit Finished();
    }
    return true;
}

qint64 ReplayTimerLink::BytesWaiting() { return open_ ? released_ - next_ : 0; }

// Measured against the whole capture, so waiting for the next paced bytes does not count as the
// end.
bool ReplayTimerLink::AtEnd() const { return next_ >= capture_.size(); }
