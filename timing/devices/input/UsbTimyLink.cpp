/*
 * Links the Timy's USB driver to the program: requests go down to the driver, and what the driver
 * reports comes back through a set of callbacks that fill the public fields a window reads. Init
 * must succeed first, since it takes the driver and registers those callbacks. Open and Close only
 * ask for a change; the connection state itself moves when the driver's open or closed event
 * arrives. Handlers update the fields before emitting Changed, so a slot reads finished values.
 * Input lines are also passed on through LineReceived unless they start with "TIMY".
 */
#include "timing/devices/input/UsbTimyLink.h"

#include <QFileInfo>

#include "core/ErrorLog.h"
#include "core/Exceptions.h"

namespace {
const QString unit = QStringLiteral("USBTimy");

// Makes room before appending, so the memo never exceeds the limit: with 30 lines held and a limit
// of 30, the oldest goes and the new one makes 30 again. The limit must be at least 1, because the
// loop's condition would hold even for an empty list at 0.
void keepLast(QStringList& memo, const QString& line, int lines = UsbTimyLink::MemoLines)
{
    while (memo.size() >= lines)
        memo.removeFirst();
    memo.append(line);
}
}  // namespace

UsbTimyLink::~UsbTimyLink()
{
    // The driver outlives the link: it must not call back into it. A driver
    // that is no longer installed is not touched (it may be gone).
    if (driver_ && driver_ == &TimyUsbDriver())
        driver_->SetEvents({});
}

// Can be called again: the earlier driver loses its callbacks and the connection fields, buttons
// and device list start afresh. Messages, the other memos and the automatic-opening permission are
// kept.
bool UsbTimyLink::Init()
{
    try {
        if (driver_)
            driver_->SetEvents({});
        driver_ = nullptr;
        connected_ = false;
        StatusConnected = false;
        OpenEnabled = CloseEnabled = SendEnabled = FlashEnabled = false;
        Devices.clear();
        DeviceIndex = -1;
        ITimyUsbDriver& driver = TimyUsbDriver();
        driver_ = &driver;
        // Registered before the driver's Init, so that events raised during that call already
        // reach the link.
        attachEvents();
        bool ok = false;
        // An exception here leaves ok false, so a driver that throws is treated like one that
        // reports failure: callbacks removed, driver dropped, explanation shown.
        try {
            ok = driver.Init();
        }
        LOG_CATCH(unit, 13401)
        if (!ok) {
            driver.SetEvents({});
            driver_ = nullptr;
            Messages += TimyDriverMissingLines();
            emit Changed();
            return false;
        }
        addMessage(QStringLiteral("Init done"));
        refreshDevices();
        emit Changed();
        return true;
    }
    // After a failure outside the inner try the driver is forgotten too, so Initialized() is false
    // and later actions stop at their driver test.
    LOG_CATCH(unit, 13402)
    driver_ = nullptr;
    return false;
}

// The callbacks capture this, which is why the destructor has to take them back. Each one catches
// for itself or calls a method that does, so no exception of a handler runs on into the driver's
// code.
void UsbTimyLink::attachEvents()
{
    TimyUsbEvents e;
    e.OnMessage = [this](const QString& message) {
        try {
            addMessage(message);
            emit Changed();
        }
        LOG_CATCH(unit, 13403)
    };
    e.OnUSBInputRaw = [this]() { onUSBInputRaw(); };
    e.OnUSBInput = [this](const QString& line) { onUSBInput(line); };
    e.OnPnPConnect = [this]() {
        try {
            addMessage(QStringLiteral("OnPnPConnect"));
            refreshDevices();
            emit Changed();
        }
        LOG_CATCH(unit, 13404)
    };
    e.OnPnPRemove = [this]() {
        try {
            addMessage(QStringLiteral("OnPnPRemove"));
            refreshDevices();
            emit Changed();
        }
        LOG_CATCH(unit, 13405)
    };
    // Only the text is kept; the error number is not shown.
    e.OnError = [this](int32_t, const QString& error) {
        try {
            keepLast(ErrorMemo, error, LogLines);
            emit Changed();
        }
        LOG_CATCH(unit, 13406)
    };
    e.OnProgress = [this](int32_t numBytes, int32_t maxNumBytes) { onProgress(numBytes, maxNumBytes); };
    e.OnUpdateCompleted = [this]() {
        try {
            addMessage(QStringLiteral("Update Complete"));
            ProgressVisible = false;
            emit Changed();
        }
        LOG_CATCH(unit, 13407)
    };
    e.OnConnectionOpen = [this]() { onConnectionOpen(); };
    e.OnConnectionClosed = [this]() { onConnectionClosed(); };
    e.OnSendComplete = [this]() {
        try {
            addMessage(QStringLiteral("Send Complete"));
            emit Changed();
        }
        LOG_CATCH(unit, 13408)
    };
    driver_->SetEvents(std::move(e));
}

void UsbTimyLink::addMessage(const QString& text) { keepLast(Messages, text, LogLines); }

// Rebuilds the list and puts the selection back on the first device, whatever was chosen before.
// Names count from 1 but DeviceIndex from 0: two devices give "Timy1" and "Timy2", with index 0
// meaning "Timy1".
void UsbTimyLink::refreshDevices()
{
    Devices.clear();
    const int32_t n = driver_ ? driver_->NumDevices() : 0;
    for (int32_t i = 1; i <= n; ++i)
        Devices.append(QStringLiteral("Timy") + QString::number(i));
    DeviceIndex = Devices.isEmpty() ? -1 : 0;
    OpenEnabled = !Devices.isEmpty();
}

// An index outside the list becomes -1, which Open refuses.
void UsbTimyLink::SelectDevice(int index) { DeviceIndex = index >= 0 && index < Devices.size() ? index : -1; }

QString UsbTimyLink::StatusText() const
{
    return StatusConnected ? UsbTimyTexts::StatusConnected : UsbTimyTexts::StatusNotConnected;
}

void UsbTimyLink::setStatus(bool connected)
{
    // Compared before the assignment, so a repeated event emits nothing, and a slot that calls
    // StatusText() already gets the new text.
    const bool changed = StatusConnected != connected;
    StatusConnected = connected;
    if (changed)
        emit ConnectionChanged(connected);
}

// True means that the driver accepted the request (it returned 0). connected_ and the status are
// left to onConnectionOpen.
bool UsbTimyLink::Open()
{
    try {
        if (!driver_ || DeviceIndex < 0 || DeviceIndex >= Devices.size())
            return false;
        if (driver_->OpenConnection(DeviceIndex) != 0) {
            emit Changed();
            return false;
        }
        addMessage(QStringLiteral("ALGEUSB Version: ") + driver_->Version());
        addMessage(QStringLiteral("Driver API Version: ") + driver_->DriverInfoAPIVersionAsString());
        addMessage(QStringLiteral("Driver Version: ") + driver_->DriverInfoDriverVersionAsString() +
                   QStringLiteral(" Build:") + driver_->DriverInfoDriverBuildNumberAsString() +
                   QStringLiteral(" Flags:") + driver_->DriverInfoFlagsAsString());
        SendEnabled = true;
        FlashEnabled = true;
        emit Changed();
        return true;
    }
    LOG_CATCH(unit, 13409)
    return false;
}

void UsbTimyLink::Close()
{
    try {
        // Cleared before anything else, even without a driver; otherwise the next timer step could
        // reopen the device just closed.
        autoOpen_ = false;
        if (!driver_)
            return;
        if (driver_->CloseConnection() == 0)
            addMessage(QStringLiteral("Close done"));
        emit Changed();
    }
    LOG_CATCH(unit, 13410)
}

void UsbTimyLink::AutoOpenTick(bool usbChosen, int usbTimerIndex)
{
    try {
        // connected_ is tested besides OpenEnabled because refreshDevices sets OpenEnabled from
        // the device list alone.
        if (usbChosen && usbTimerIndex == 1 && !connected_ && !Devices.isEmpty() && OpenEnabled && autoOpen_)
            Open();
    }
    LOG_CATCH(unit, 13411)
}

void UsbTimyLink::onConnectionOpen()
{
    try {
        // Set whatever the flash state is, while the buttons and the status change only for an
        // updated or undefined state. IsOpen() can therefore be true while StatusConnected is
        // still false.
        connected_ = true;
        addMessage(QStringLiteral("Connection opend") + driver_->FlashStateAsString());
        if (driver_->FlashStateIsUpdated() || driver_->FlashStateIsUndefined()) {
            CloseEnabled = true;
            SendEnabled = true;
            FlashEnabled = true;
            OpenEnabled = false;
            setStatus(true);
        }
        emit Changed();
    }
    LOG_CATCH(unit, 13412)
}

void UsbTimyLink::onConnectionClosed()
{
    try {
        connected_ = false;
        addMessage(QStringLiteral("Connection closed"));
        // In any other flash state the buttons and the shown status stay as they were, although
        // connected_ is already false.
        if (driver_->FlashStateIsUpdated() || driver_->FlashStateIsUndefined()) {
            OpenEnabled = true;
            CloseEnabled = false;
            SendEnabled = false;
            FlashEnabled = false;
            setStatus(false);
        }
        emit Changed();
    }
    LOG_CATCH(unit, 13413)
}

void UsbTimyLink::onUSBInput(const QString& line)
{
    try {
        // The memo gets every line before the "TIMY" test, so lines that are not handed on can
        // still be seen.
        keepLast(USBInput, line);
        emit Changed();
        if (!line.startsWith(QStringLiteral("TIMY")))
            emit LineReceived(line);
    }
    LOG_CATCH(unit, 13414)
}

void UsbTimyLink::onUSBInputRaw()
{
    try {
        keepLast(RawChunk, driver_->RawChunk());
        emit Changed();
    }
    LOG_CATCH(unit, 13415)
}

void UsbTimyLink::onProgress(int32_t numBytes, int32_t maxNumBytes)
{
    try {
        ProgressVisible = true;
        // Multiplied in 64 bits because numBytes * 100 passes the 32-bit limit from about 21.5
        // million bytes. A maximum of 0 keeps the last percentage instead of dividing by zero.
        if (maxNumBytes > 0)
            Progress = static_cast<int>(static_cast<int64_t>(numBytes) * 100 / maxNumBytes);
        emit Changed();
    }
    LOG_CATCH(unit, 13416)
}

void UsbTimyLink::SendCommand(const QString& command, bool withCR)
{
    try {
        // Asks the driver for the state instead of using connected_; without a connected device
        // the command is dropped silently.
        if (!driver_ || !driver_->ConnectionStateDeviceIsConnected())
            return;
        // Two characters, backslash and "r", as the Timy's command syntax
        // writes a carriage return; not the control character.
        driver_->SendCommand(withCR ? command + QStringLiteral("\\r") : command);
    }
    LOG_CATCH(unit, 13417)
}

void UsbTimyLink::ToggleLog()
{
    if (!driver_) {
        LogError(unit, 13418, UsbTimyTexts::NotInitialized);
        return;
    }
    try {
        // The caption doubles as the stored state. It changes only after the driver call has
        // returned, so a call that throws leaves it as it was.
        if (LogCaption != UsbTimyTexts::LogOnCaption) {
            driver_->LogSwitchOn();
            LogCaption = UsbTimyTexts::LogOnCaption;
        } else {
            driver_->LogSwitchOff();
            LogCaption = UsbTimyTexts::LogOffCaption;
        }
        emit Changed();
    } catch (const std::exception& e) {
        LogError(
            unit, 13419,
            QStringLiteral("General error: ") + ExceptionClassName(e) + QStringLiteral(" - ") + ExceptionMessage(e),
            &e);
    } catch (...) {
        LogError(unit, 13419, QStringLiteral("General error: Exception - "));
    }
}

void UsbTimyLink::Flash(const QString& fileName)
{
    try {
        if (!driver_)
            return;
        if (!driver_->ConnectionStateDeviceIsConnected()) {
            addMessage(QStringLiteral("No device open!"));
        } else if (!QFileInfo(fileName).isFile()) {
            addMessage(QStringLiteral("Flash File not found!"));
        } else {
            // The buttons are locked and Changed is emitted before the update begins, so the
            // window can show the lock first. Nothing here unlocks them; onConnectionOpen does so
            // once the flash state is updated or undefined.
            FlashEnabled = false;
            CloseEnabled = false;
            SendEnabled = false;
            Progress = 0;
            emit Changed();
            if (driver_->FlashUpdate(fileName) == 0)
                addMessage(QStringLiteral("Flash ok"));
        }
        emit Changed();
    }
    LOG_CATCH(unit, 13420)
}

void UsbTimyLink::ShowFlashState()
{
    try {
        if (!driver_)
            return;
        addMessage(driver_->FlashStateAsString());
        emit Changed();
    }
    LOG_CATCH(unit, 13421)
}

void UsbTimyLink::ShowConnectionState()
{
    try {
        if (!driver_)
            return;
        addMessage(driver_->ConnectionStateAsString());
        emit Changed();
    }
    LOG_CATCH(unit, 13422)
}
