#pragma once
// The serial port of the timing log: every line added to the log is sent
// there with CR LF, when the port is open and its write buffer has more than
// 200 bytes free; otherwise the line is dropped for the port (the log keeps
// it). The serial event lines for video use the same port.
//
// The port number is SerialPortForLog of the defaults file's peripheral
// settings (0 = none). The port itself comes from an opener: by default the
// serial layer's port (TimingSerialPort) at 9600 baud, no parity, 8 data bits,
// 1 stop bit, no flow control, DTR and RTS off, write buffer 4096 bytes; it
// gives nullptr when the port cannot be opened. Tests give a recording line.
//
// Lines restored from a race file (added with okToPrint false) are not sent:
// they went out when they were first written.
//
// Errors are logged with the unit "TimingLogToSerial".

#include <QString>
#include <functional>
#include <memory>

#include "timing/devices/input/SerialLineOut.h"

// A text goes to the log port only with more than this many bytes free.
inline constexpr int LogPortMinFreeSpace = 200;

// Sends s + CR LF as Windows-1252 when the line is open and has more than 200
// bytes free. True when it was written.
bool SendLineToLogPort(SerialLineOut* line, const QString& s);

class TimingLogPort {
public:
    using Opener = std::function<std::unique_ptr<SerialLineOut>(int port)>;

    TimingLogPort();
    ~TimingLogPort();
    TimingLogPort(const TimingLogPort&) = delete;
    TimingLogPort& operator=(const TimingLogPort&) = delete;

    // How a numbered port is opened (empty: no port ever opens).
    void SetOpener(Opener opener);

    // The choice of the log-port window's box: "none", a port number, or any
    // other text (which counts as none). Closes the port; refuses a port that
    // another function holds (the port registry: the timers, the
    // scoreboards, the Dak board, ...; warning, back to none); opens the
    // chosen port, or says "Serial Port n cannot be found" (the setting
    // stays).
    void ChoosePort(const QString& itemText);
    // Sets the number and opens that port (the defaults file at start-up);
    // a port that does not open is left closed without a message.
    void OpenLogSerialPort(int port);
    void Close();

    int Port() const;
    bool IsOpen() const;
    // The open line, or nullptr.
    SerialLineOut* Line() const;

private:
    void Open(int port);

    Opener opener_;
    std::unique_ptr<SerialLineOut> line_;
    int watchToken_ = 0;
};

// Registers the log port (SerialPortForLog) as the timing log's in the port
// registry; the log port does so when it is made.
void RegisterTimingLogPortOwner();

// The program's log port.
TimingLogPort& LogSerialPort();
// Closes it and forgets the opener (start-up state).
void ResetLogSerialPort();
