#pragma once
// One serial port of the timing hardware (1st timer, 2nd timer, scoreboard,
// log output): chosen by its number (see platform/SerialPortList.h), with
// baud rate, parity, data bits and stop bits, and every kind of flow control
// off (no hardware or software handshake, DTR and RTS low).
//
// Received bytes are read one at a time (ReadChar); RxChar is emitted when
// bytes arrive, on the thread that owns the port (the user-interface
// thread). When the device goes away under an open port (an unplugged
// adapter, the far end of a pseudo-terminal closed) the port reports a read
// or resource error over and over until it is closed: the first such error
// closes the port, logs the loss once and emits Lost; nothing spins.

#include <QByteArray>
#include <QChar>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <cstdint>
#include <memory>

#include "timing/devices/input/SerialLineOut.h"

// What a receive loop reads from.
class SerialByteSource {
public:
    virtual ~SerialByteSource() = default;
    // One received byte; false when none waits.
    virtual bool ReadChar(uint8_t& c) = 0;
    // Bytes that wait to be read.
    virtual qint64 BytesWaiting() = 0;
};

// The line settings a port is given.
struct SerialLineSettings {
    int32_t Baud = 0;     // bits per second; 0 = not set
    QChar Parity = u'N';  // 'N' none, 'E' even, 'O' odd
    int DataBits = 8;     // 7 or 8
    int StopBits = 1;     // 1 or 2
    bool operator==(const SerialLineSettings&) const = default;
};

class TimingSerialPort : public QObject, public SerialLineOut, public SerialByteSource {
    Q_OBJECT

public:
    // Name of the port in log entries ("TimerSerial", "TimerSerial2", ...).
    explicit TimingSerialPort(const QString& name, QObject* parent = nullptr);
    ~TimingSerialPort() override;

    const QString& Name() const { return name_; }

    // The port number (0 = none). Changing it closes an open port.
    void SetPortNumber(int number);
    int PortNumber() const { return number_; }

    // Line settings; applied at once to an open port, kept for the next open.
    void SetBaud(int32_t baud);
    void SetParity(QChar parity);
    void SetDataBits(int bits);
    void SetStopBits(int bits);
    void SetLineSettings(const SerialLineSettings& settings);
    const SerialLineSettings& LineSettings() const { return settings_; }
    // Bytes the receive buffer holds at most (0, the default: no limit).
    void SetReadBufferSize(qint64 size) { readBufferSize_ = size; }

    // Opens the device of the port number with the line settings (a baud
    // rate of 0 opens at 2400). False when there is no number, the number is
    // not present or the device cannot be opened; the port is then closed.
    bool Open();
    void Close();
    bool IsOpen() override;

    // SerialByteSource.
    bool ReadChar(uint8_t& c) override;
    qint64 BytesWaiting() override;

    // SerialLineOut: free space is the write buffer's size less the bytes
    // that wait to be sent.
    int FreeWriteSpace() override;
    void WriteText(const QByteArray& text) override;

    // The device file opened (empty while closed), and the settings the
    // device was really given (for tests and the diagnostics).
    QString DevicePath() const;
    QSerialPort& Device() { return port_; }

    static constexpr int WriteBufferSize = 4096;

signals:
    // Bytes arrived.
    void RxChar();
    // The device went away under the open port; the port is closed now.
    void Lost();

private:
    void applySettings();
    void onError(QSerialPort::SerialPortError error);

    QString name_;
    int number_ = 0;
    SerialLineSettings settings_;
    QSerialPort port_;
    QString openedPath_;
    qint64 readBufferSize_ = 0;
    bool lostReported_ = false;
};

// Opens a numbered port for output at 9600 baud, no parity, 8 data bits, 1
// stop bit (write buffer 4096, read buffer 1024 bytes); nullptr when it
// cannot be opened. The timing log's port uses it.
std::unique_ptr<SerialLineOut> OpenSerialLineOut(int port);

// The Qt parity of a parity letter ('E' even, 'O' odd, anything else none).
QSerialPort::Parity ParityOfLetter(QChar letter);
