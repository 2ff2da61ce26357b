#pragma once
// The ALGE Timy's USB driver.
//
// On Windows the Timy is reached over USB through its maker's driver, used as
// a control with operations and events; Linux has no such driver. The
// program talks to it through ITimyUsbDriver, one member per operation it
// calls, and receives the driver's events through TimyUsbEvents.
//
// Three implementations: the simulated Timy (SimulatedTimyUsbDriver: scripted
// devices and lines, for tests and practice; it records every call), the
// missing driver (MissingTimyUsbDriver: what the program uses here; Init
// fails, so the window shows TimyDriverMissingLines and offers nothing), and
// later a real backend once the Timy's USB protocol is known.
//
// Every call returns at once; events are delivered on the caller's thread,
// inside the call that causes them (the simulated Timy) or from the driver's
// own notifications.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

// The driver's events; an unset member is not delivered.
struct TimyUsbEvents {
    std::function<void(const QString& message)> OnMessage;
    // A raw chunk arrived; RawChunk() holds it.
    std::function<void()> OnUSBInputRaw;
    // One text line from the Timy.
    std::function<void(const QString& line)> OnUSBInput;
    std::function<void()> OnPnPConnect;
    std::function<void()> OnPnPRemove;
    std::function<void(int32_t errorCode, const QString& error)> OnError;
    std::function<void(int32_t numBytes, int32_t maxNumBytes)> OnProgress;
    std::function<void()> OnUpdateCompleted;
    std::function<void()> OnConnectionOpen;
    std::function<void()> OnConnectionClosed;
    std::function<void()> OnSendComplete;
};

// What the window shows when the driver could not be set up, one line each.
const QStringList& TimyDriverMissingLines();

class ITimyUsbDriver {
public:
    virtual ~ITimyUsbDriver() = default;

    // The handlers the driver calls (replacing any set before).
    void SetEvents(TimyUsbEvents events) { events_ = std::move(events); }
    const TimyUsbEvents& Events() const { return events_; }

    // Once after creation; false means the driver is missing.
    virtual bool Init() = 0;
    // Timy devices found.
    virtual int32_t NumDevices() = 0;
    // Opens device deviceNbr (0-based); 0 = opened.
    virtual int16_t OpenConnection(int32_t deviceNbr) = 0;
    // 0 = closed.
    virtual int16_t CloseConnection() = 0;
    virtual bool ConnectionStateDeviceIsConnected() = 0;
    virtual QString ConnectionStateAsString() = 0;
    virtual QString FlashStateAsString() = 0;
    virtual bool FlashStateIsUpdated() = 0;
    virtual bool FlashStateIsUndefined() = 0;
    virtual void SendCommand(const QString& command) = 0;
    // Writes the firmware in file pn to the open Timy; 0 = success.
    virtual int32_t FlashUpdate(const QString& pn) = 0;
    virtual void LogSwitchOn() = 0;
    virtual void LogSwitchOff() = 0;
    virtual QString Version() = 0;
    virtual QString DriverInfoAPIVersionAsString() = 0;
    virtual QString DriverInfoDriverVersionAsString() = 0;
    virtual QString DriverInfoDriverBuildNumberAsString() = 0;
    virtual QString DriverInfoFlagsAsString() = 0;
    // The last raw input chunk.
    virtual QString RawChunk() = 0;

protected:
    TimyUsbEvents events_;
};

// A simulated Timy: devices are plugged in and out by the caller, lines are
// scripted beforehand and delivered while a device is open. Every call is
// kept as a line of text ("OpenConnection(0)") for the caller to check.
class SimulatedTimyUsbDriver : public ITimyUsbDriver {
public:
    // Devices come and go (OnPnPConnect / OnPnPRemove). Unplugging the open
    // device closes its connection first.
    void PlugIn();
    void Unplug();
    // Lines the Timy will send, in order.
    void ScriptLine(const QString& line);
    int PendingLines() const { return static_cast<int>(lines_.size()); }
    // While a device is open: every scripted line is delivered (OnUSBInputRaw
    // with the line as the raw chunk, then OnUSBInput); returns how many.
    // Closed: nothing is delivered and the lines wait.
    int DeliverScriptedLines();
    // The next FlashUpdate reports this result (0 by default).
    void SetFlashResult(int32_t result) { flashResult_ = result; }

    // Every call made so far, in order.
    const QStringList& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    bool IsOpen() const { return open_ >= 0; }

    bool Init() override;
    int32_t NumDevices() override;
    int16_t OpenConnection(int32_t deviceNbr) override;
    int16_t CloseConnection() override;
    bool ConnectionStateDeviceIsConnected() override;
    QString ConnectionStateAsString() override;
    QString FlashStateAsString() override;
    bool FlashStateIsUpdated() override;
    bool FlashStateIsUndefined() override;
    void SendCommand(const QString& command) override;
    int32_t FlashUpdate(const QString& pn) override;
    void LogSwitchOn() override;
    void LogSwitchOff() override;
    QString Version() override;
    QString DriverInfoAPIVersionAsString() override;
    QString DriverInfoDriverVersionAsString() override;
    QString DriverInfoDriverBuildNumberAsString() override;
    QString DriverInfoFlagsAsString() override;
    QString RawChunk() override;

private:
    int32_t devices_ = 0;
    int32_t open_ = -1;  // the open device, -1 none
    std::deque<QString> lines_;
    QString rawChunk_;
    int32_t flashResult_ = 0;
    QStringList calls_;
};

// The driver when it is not installed: Init fails, no device is ever found,
// nothing opens, every other call does nothing and gives empty texts, and no
// event is ever delivered.
class MissingTimyUsbDriver : public ITimyUsbDriver {
public:
    bool Init() override { return false; }
    int32_t NumDevices() override { return 0; }
    int16_t OpenConnection(int32_t) override { return -1; }
    int16_t CloseConnection() override { return -1; }
    bool ConnectionStateDeviceIsConnected() override { return false; }
    QString ConnectionStateAsString() override { return {}; }
    QString FlashStateAsString() override { return {}; }
    bool FlashStateIsUpdated() override { return false; }
    bool FlashStateIsUndefined() override { return false; }
    void SendCommand(const QString&) override {}
    int32_t FlashUpdate(const QString&) override { return -1; }
    void LogSwitchOn() override {}
    void LogSwitchOff() override {}
    QString Version() override { return {}; }
    QString DriverInfoAPIVersionAsString() override { return {}; }
    QString DriverInfoDriverVersionAsString() override { return {}; }
    QString DriverInfoDriverBuildNumberAsString() override { return {}; }
    QString DriverInfoFlagsAsString() override { return {}; }
    QString RawChunk() override { return {}; }
};

// The program's driver: the one installed, else the program's missing driver.
ITimyUsbDriver& TimyUsbDriver();
// Not owned; nullptr goes back to the missing driver.
void SetTimyUsbDriver(ITimyUsbDriver* driver);
