#pragma once
// A recorded capture of a timer's output played back as timer 1's line: for
// tests and the benchmark (no control of the program offers it).
//
// A capture file holds one line of the timer's output per line of the file,
// ended by LF; each LF is played as the CR the timer itself ends its lines
// with. The bytes come at the pace of the timer type's baud rate (ten bits a
// byte), faster by SpeedFactor; a factor of 0 plays everything at once when
// the link is opened (no waiting at all).

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <cstdint>

#include "timing/devices/input/TimerLink.h"

class ReplayTimerLink : public TimerLink {
    Q_OBJECT

public:
    explicit ReplayTimerLink(QObject* parent = nullptr);

    TimerLinkKind Kind() const override { return TimerLinkKind::Replay; }
    QString Name() const override { return QStringLiteral("TimerReplay"); }

    // Reads a capture file whole (LF lines); false with a message when it
    // cannot be read. What was loaded before stays when loading fails.
    bool Load(const QString& path, QString* error = nullptr);
    // The capture's bytes as the timer sent them (LF already turned into CR).
    void SetCapture(const QByteArray& bytes);
    const QByteArray& Capture() const { return capture_; }

    // Bits per second of the timer type (0: 9600); SpeedFactor 0 = no pacing.
    // The bytes come at (baud / 10) x factor a second, released every 10 ms.
    void SetBaud(int32_t baud) { baud_ = baud; }
    int32_t Baud() const { return baud_; }
    void SetSpeedFactor(double factor) { factor_ = factor; }

    // Starts playing from the beginning.
    bool Open() override;
    void Close() override;
    bool IsOpen() override { return open_; }
    bool ReadChar(uint8_t& c) override;
    qint64 BytesWaiting() override;
    // Everything has been handed on.
    bool AtEnd() const;

signals:
    // The last byte has been read.
    void Finished();

private:
    void release();

    QByteArray capture_;
    qsizetype released_ = 0;  // bytes made available so far
    qsizetype next_ = 0;      // next byte to read
    int32_t baud_ = 0;
    double factor_ = 1.0;
    bool open_ = false;
    bool finishedSent_ = false;
    QElapsedTimer started_;
    QTimer pace_;
};
