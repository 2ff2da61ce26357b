#pragma once
// One timer connection, whatever it is made of: a serial port, the LAN
// timer's TCP connection, the ALGE Timy's USB driver, the printing timer
// box's library, the cross-country units' library, the simulator, or a
// recorded capture played back.
//
// The controller (TimerPortController) holds timer 1's link, chosen by the
// connection kind and the timer type, and timer 2's serial link. Every link
// hands what it receives to one receive path of the controller:
//   - byte-stream kinds (serial, LAN, simulator, replay) emit DataReady and
//     the receive path reads the waiting bytes one at a time (ReadChar), so
//     the diagnostics, the 10000-byte cap of one event and the raw data see
//     every byte the same way;
//   - message kinds (the Timy's lines, the box's messages) emit
//     LineReceived with one whole message;
//   - the cross-country units deliver records (Srt1000Link::TimingRecord).
// A link that goes away under the program emits Lost once; it is closed by
// then.
//
// Kinds that write (XON and the S4 bytes on serial, printer lines, the
// box's display line) take bytes through SerialLineOut; the others report
// no free space and drop what is written.
//
// Everything runs on the user-interface thread; nothing blocks.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>

#include "timing/devices/input/SerialLineOut.h"
#include "timing/devices/input/SerialPorts.h"

// Bytes received and not read yet, in the order they came (the byte-stream
// links' receive buffer). The read part is let go once everything is read.
class ReceivedBytes {
public:
    void Append(const QByteArray& bytes);
    // The next byte; false when none waits.
    bool ReadChar(uint8_t& c);
    qint64 Waiting() const { return bytes_.size() - next_; }
    void Clear();

private:
    QByteArray bytes_;
    qsizetype next_ = 0;
};

enum class TimerLinkKind { Serial, Lan, UsbTimy, PtbBox, Srt1000, Simulator, Replay };

class TimerLink : public QObject, public SerialByteSource, public SerialLineOut {
    Q_OBJECT

public:
    explicit TimerLink(QObject* parent = nullptr) : QObject(parent) {}
    ~TimerLink() override = default;

    virtual TimerLinkKind Kind() const = 0;
    // The name in log entries ("TimerSerial", "LANTimerClient", ...).
    virtual QString Name() const = 0;

    // Opens the link; false when it cannot be opened (it is closed then).
    // A link that connects in the background (LAN) returns true when it has
    // started and reports the outcome through its own state.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    bool IsOpen() override = 0;

    // Byte-stream kinds: one received byte (false when none waits), and the
    // bytes that wait. Other kinds: none.
    bool ReadChar(uint8_t& c) override
    {
        (void)c;
        return false;
    }
    qint64 BytesWaiting() override { return 0; }

    // Writing kinds: what fits now, and the bytes as they are (single-byte
    // text, already encoded). Other kinds: no space, nothing written.
    int FreeWriteSpace() override { return 0; }
    void WriteText(const QByteArray& text) override { (void)text; }

    // Polled kinds (the box, the units): one poll of the 100 ms tick. False
    // when the tick's remaining steps are to be skipped this time.
    virtual bool Poll() { return true; }

signals:
    // Bytes wait to be read.
    void DataReady();
    // One whole message (without a line end).
    void LineReceived(const QString& line);
    // The link went away under the program (reported once per loss).
    void Lost();
};

// A serial port as a timer link (not owned: the controller's TimerSerial
// and TimerSerial2 stay the ports every set-up rule works on).
class SerialTimerLink : public TimerLink {
    Q_OBJECT

public:
    explicit SerialTimerLink(TimingSerialPort& port, QObject* parent = nullptr);

    TimerLinkKind Kind() const override { return TimerLinkKind::Serial; }
    QString Name() const override { return port_.Name(); }
    bool Open() override { return port_.Open(); }
    void Close() override { port_.Close(); }
    bool IsOpen() override { return port_.IsOpen(); }
    bool ReadChar(uint8_t& c) override { return port_.ReadChar(c); }
    qint64 BytesWaiting() override { return port_.BytesWaiting(); }
    int FreeWriteSpace() override { return port_.FreeWriteSpace(); }
    void WriteText(const QByteArray& text) override { port_.WriteText(text); }

    TimingSerialPort& Port() { return port_; }

private:
    TimingSerialPort& port_;
};

// The timer simulator's output: each simulated line is fed in as received
// bytes of timer 1 (always open; Close forgets what waits).
class SimulatorTimerLink : public TimerLink {
    Q_OBJECT

public:
    using TimerLink::TimerLink;

    TimerLinkKind Kind() const override { return TimerLinkKind::Simulator; }
    QString Name() const override { return QStringLiteral("TimerSimulator"); }
    bool Open() override { return true; }
    void Close() override;
    bool IsOpen() override { return true; }
    bool ReadChar(uint8_t& c) override;
    qint64 BytesWaiting() override;

    // Bytes as a timer would have sent them; DataReady follows at once.
    void Feed(const QByteArray& bytes);

private:
    ReceivedBytes waiting_;
};
