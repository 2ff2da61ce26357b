/*
 * Plays a Timy in memory and holds the choice of the driver the program talks to. The simulated
 * driver writes each ITimyUsbDriver call into a log, changes its state and then runs the matching
 * event handler before returning. Because state changes come first, a handler that queries the
 * driver sees the new situation. TimyUsbDriver() hands out the installed driver or, without one, a
 * shared missing driver whose Init fails.
 */
#include "platform/TimyUsbDriver.h"

namespace {
// Handlers are optional, and calling an empty std::function would throw, so every event goes
// through this test.
template <typename F, typename... A>
void deliver(const F& handler, A&&... args)
{
    if (handler)
        handler(std::forward<A>(args)...);
}

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }
}  // namespace

const QStringList& TimyDriverMissingLines()
{
    static const QStringList lines = {
        QStringLiteral("Error - TIMY USB Driver may not have been installed"),
        QStringLiteral("Driver must be downloaded via the link above and"),
        QStringLiteral("then the Timy must be attached to the computer for"),
        QStringLiteral("the computer to finish installation."),
        QStringLiteral("This must be done before starting the software."),
    };
    return lines;
}

// ---------------------------------------------------------------- simulated Timy

void SimulatedTimyUsbDriver::PlugIn()
{
    ++devices_;
    deliver(events_.OnPnPConnect);
}

void SimulatedTimyUsbDriver::Unplug()
{
    if (devices_ == 0)
        return;
    --devices_;
    // Devices leave from the end of the numbering. With two plugged in and device 1 open, the
    // count drops to 1 and the connection closes; with device 0 open it stays. When nothing is
    // open, -1 is below any count and no close event is sent.
    if (open_ >= devices_) {
        open_ = -1;
        deliver(events_.OnConnectionClosed);
    }
    deliver(events_.OnPnPRemove);
}

void SimulatedTimyUsbDriver::ScriptLine(const QString& line) { lines_.push_back(line); }

int SimulatedTimyUsbDriver::DeliverScriptedLines()
{
    int delivered = 0;
    // IsOpen() is asked again for each line because a handler may close the connection. The
    // remaining lines then stay queued for the next opening.
    while (IsOpen() && !lines_.empty()) {
        // Copied before pop_front, which destroys the queued element.
        const QString line = lines_.front();
        lines_.pop_front();
        // Must be set before OnUSBInputRaw: that event carries no data, and its handler fetches
        // the chunk with RawChunk().
        rawChunk_ = line;
        deliver(events_.OnUSBInputRaw);
        deliver(events_.OnUSBInput, line);
        ++delivered;
    }
    return delivered;
}

bool SimulatedTimyUsbDriver::Init()
{
    calls_ << QStringLiteral("Init()");
    return true;
}

int32_t SimulatedTimyUsbDriver::NumDevices()
{
    calls_ << QStringLiteral("NumDevices()");
    return devices_;
}

int16_t SimulatedTimyUsbDriver::OpenConnection(int32_t deviceNbr)
{
    calls_ << QStringLiteral("OpenConnection(%1)").arg(deviceNbr);
    // Refuses a second opening while one device is open, and any number outside 0..devices_ - 1.
    // The refused call is still in the log, since it was recorded above.
    if (IsOpen() || deviceNbr < 0 || deviceNbr >= devices_)
        return 1;
    open_ = deviceNbr;
    deliver(events_.OnConnectionOpen);
    return 0;
}

int16_t SimulatedTimyUsbDriver::CloseConnection()
{
    calls_ << QStringLiteral("CloseConnection()");
    if (!IsOpen())
        return 1;
    open_ = -1;
    deliver(events_.OnConnectionClosed);
    return 0;
}

bool SimulatedTimyUsbDriver::ConnectionStateDeviceIsConnected()
{
    calls_ << QStringLiteral("ConnectionStateDeviceIsConnected()");
    return IsOpen();
}

QString SimulatedTimyUsbDriver::ConnectionStateAsString()
{
    calls_ << QStringLiteral("ConnectionStateAsString()");
    // Devices count from 0 but are shown from 1, so device 0 reads "Simulated Timy 1 connected".
    return IsOpen() ? QStringLiteral("Simulated Timy %1 connected").arg(open_ + 1)
                    : QStringLiteral("Simulated Timy not connected");
}

QString SimulatedTimyUsbDriver::FlashStateAsString()
{
    calls_ << QStringLiteral("FlashStateAsString()");
    return QStringLiteral("Simulated firmware up to date");
}

bool SimulatedTimyUsbDriver::FlashStateIsUpdated()
{
    calls_ << QStringLiteral("FlashStateIsUpdated()");
    return true;
}

bool SimulatedTimyUsbDriver::FlashStateIsUndefined()
{
    calls_ << QStringLiteral("FlashStateIsUndefined()");
    return false;
}

void SimulatedTimyUsbDriver::SendCommand(const QString& command)
{
    calls_ << QStringLiteral("SendCommand(%1)").arg(quoted(command));
    // A command sent while closed is recorded but brings no completion event, so a caller cannot
    // count on one.
    if (IsOpen())
        deliver(events_.OnSendComplete);
}

int32_t SimulatedTimyUsbDriver::FlashUpdate(const QString& pn)
{
    calls_ << QStringLiteral("FlashUpdate(%1)").arg(quoted(pn));
    if (!IsOpen())
        return -1;
    // Success reports progress 0 and 100 of 100 and then completion, all before the call returns.
    // Any other result is returned without events, and it stays in force for later calls until
    // SetFlashResult changes it.
    if (flashResult_ == 0) {
        deliver(events_.OnProgress, 0, 100);
        deliver(events_.OnProgress, 100, 100);
        deliver(events_.OnUpdateCompleted);
    }
    return flashResult_;
}

void SimulatedTimyUsbDriver::LogSwitchOn() { calls_ << QStringLiteral("LogSwitchOn()"); }

void SimulatedTimyUsbDriver::LogSwitchOff() { calls_ << QStringLiteral("LogSwitchOff()"); }

QString SimulatedTimyUsbDriver::Version()
{
    calls_ << QStringLiteral("Version()");
    return QStringLiteral("simulated");
}

QString SimulatedTimyUsbDriver::DriverInfoAPIVersionAsString()
{
    calls_ << QStringLiteral("DriverInfoAPIVersionAsString()");
    return QStringLiteral("simulated");
}

QString SimulatedTimyUsbDriver::DriverInfoDriverVersionAsString()
{
    calls_ << QStringLiteral("DriverInfoDriverVersionAsString()");
    return QStringLiteral("simulated");
}

QString SimulatedTimyUsbDriver::DriverInfoDriverBuildNumberAsString()
{
    calls_ << QStringLiteral("DriverInfoDriverBuildNumberAsString()");
    return QStringLiteral("0");
}

QString SimulatedTimyUsbDriver::DriverInfoFlagsAsString()
{
    calls_ << QStringLiteral("DriverInfoFlagsAsString()");
    return QStringLiteral("none");
}

QString SimulatedTimyUsbDriver::RawChunk()
{
    calls_ << QStringLiteral("RawChunk()");
    return rawChunk_;
}

// ---------------------------------------------------------------- the program's driver

namespace {
// The pointer is not owned. Whoever installs a driver must keep it alive, and pass nullptr before
// destroying it.
ITimyUsbDriver* installed = nullptr;

// One object for the whole program, created at first use, so handlers set on it remain between
// calls.
MissingTimyUsbDriver& programMissingDriver()
{
    static MissingTimyUsbDriver missing;
    return missing;
}
}  // namespace

ITimyUsbDriver& TimyUsbDriver() { return installed ? *installed : programMissingDriver(); }

// Handlers live in each driver object and are not carried over, so SetEvents has to be called on
// the new driver. A reference taken from TimyUsbDriver() earlier still points to the old one.
void SetTimyUsbDriver(ITimyUsbDriver* driver) { installed = driver; }
