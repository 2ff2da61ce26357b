/*
 * Couples the timing log to a serial line through a watcher that lives as long as the port object.
 * Each printable line added to the log reaches SendLineToLogPort with whatever line is held at
 * that moment, so opening, closing or switching ports needs no new registration. The chosen number
 * lives in the peripheral settings, not in the object, and therefore survives a closed or failed
 * port.
 */
#include "timing/devices/input/TimingLogPort.h"

#include <limits>
#include <utility>

#include "core/Cp1252.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceLogs.h"
#include "core/TextHelpers.h"
#include "timing/devices/input/PortOwnership.h"
#include "timing/devices/input/SerialPorts.h"

namespace {
const QString Unit = QStringLiteral("TimingLogToSerial");

// The log port as the serial layer opens it: 9600 N 8 1, no flow control.
std::unique_ptr<SerialLineOut> OpenSerialLogPort(int port)
{
    auto line = std::make_unique<TimingSerialPort>(QStringLiteral("LogSerialPort"));
    line->SetPortNumber(port);
    line->SetLineSettings(SerialLineSettings{9600, u'N', 8, 1});
    if (!line->Open())
        return nullptr;
    return line;
}
}  // namespace

bool SendLineToLogPort(SerialLineOut* line, const QString& s)
{
    try {
        // The null test must come first, since a closed port is passed in as nullptr. The limit is
        // strict: with 200 bytes free the line is dropped, with 201 it is written.
        if (!line || !line->IsOpen() || line->FreeWriteSpace() <= LogPortMinFreeSpace)
            return false;
        line->WriteText(EncodeCp1252(s) + QByteArrayLiteral("\r\n"));
        return true;
    }
    LOG_CATCH(Unit, 1)
    return false;
}

void RegisterTimingLogPortOwner()
{
    // The setting outlives every log port object.
    SerialPortOwners().SetProvider(PortFunction::TimingLog, []() { return PeripheralSettings().SerialPortForLog; });
}

TimingLogPort::TimingLogPort() : opener_(OpenSerialLogPort)
{
    RegisterTimingLogPortOwner();
    TimingLogWatcher watcher;
    watcher.LineAdded = [this](const QString& line, bool okToPrint) {
        if (okToPrint)
            SendLineToLogPort(line_.get(), line);
    };
    watchToken_ = WatchTimingLog(std::move(watcher));
}

// The watcher holds this object's address, so it is removed before line_ is destroyed.
TimingLogPort::~TimingLogPort() { UnwatchTimingLog(watchToken_); }

void TimingLogPort::SetOpener(Opener opener) { opener_ = std::move(opener); }

void TimingLogPort::ChoosePort(const QString& itemText)
{
    try {
        const int64_t number = StrToInt64Safe(itemText);
        // A text that is not a port number counts as no port.
        int port = (number > 0 && number <= std::numeric_limits<int32_t>::max()) ? static_cast<int>(number) : 0;
        PeripheralSettings().SerialPortForLog = port;
        // The old line closes before the new choice is checked, so a refused choice also leaves
        // the log without a port.
        Close();
        const QString refusal = SerialPortOwners().Refusal(port, PortFunction::TimingLog);
        if (!refusal.isEmpty()) {
            Prompt().Warning(refusal);
            port = 0;
            PeripheralSettings().SerialPortForLog = 0;
        }
        if (port != 0) {
            Open(port);
            // Open catches its own errors, so success can only be seen from the line it leaves
            // behind.
            if (!IsOpen())
                Prompt().Error(QStringLiteral("Serial Port ") + QString::number(port) +
                               QStringLiteral(" cannot be found"));
        }
    }
    LOG_CATCH(Unit, 2)
}

void TimingLogPort::OpenLogSerialPort(int port)
{
    try {
        PeripheralSettings().SerialPortForLog = port;
        Close();
        if (port != 0)
            Open(port);
    }
    LOG_CATCH(Unit, 3)
}

void TimingLogPort::Close() { line_.reset(); }

int TimingLogPort::Port() const { return PeripheralSettings().SerialPortForLog; }

bool TimingLogPort::IsOpen() const
{
    try {
        return line_ && line_->IsOpen();
    }
    LOG_CATCH(Unit, 4)
    return false;
}

// The pointer is borrowed and dangles once the port is closed or reopened.
SerialLineOut* TimingLogPort::Line() const { return IsOpen() ? line_.get() : nullptr; }

void TimingLogPort::Open(int port)
{
    try {
        // Released first, because plain assignment would destroy the old line only after the
        // opener had run, and reopening the same port would find it still held.
        line_.reset();
        if (opener_)
            line_ = opener_(port);
    }
    LOG_CATCH(Unit, 5)
}

namespace {
std::unique_ptr<TimingLogPort> logPort;
}  // namespace

TimingLogPort& LogSerialPort()
{
    if (!logPort)
        logPort = std::make_unique<TimingLogPort>();
    return *logPort;
}

// References obtained from LogSerialPort earlier become invalid; the next call builds a new object
// with the default opener.
void ResetLogSerialPort() { logPort.reset(); }
