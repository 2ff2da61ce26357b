#pragma once
// The ALGE Timy on USB as timer 1's link, through the Timy's USB driver
// (platform/TimyUsbDriver.h).
//
// The link is the driver's handler: it keeps what the USB window shows (the
// device list, the messages, the last 30 input and raw lines, the errors,
// which buttons can be used), opens and closes the chosen device and follows
// the driver's connection events. Every line the Timy sends is kept in the
// input memo; a line that does not start with "TIMY" (the Timy talking
// about itself) is handed on (LineReceived) for the Timy's line decoder.
//
// Automatic opening: while USB is the connection kind and the USB type is
// the Timy, each step of the 1000 ms timer opens a plugged-in Timy when it is
// not connected; after Close no automatic opening happens until the
// connection kind is chosen again (AllowAutoOpen). The rule follows the
// connection state, not a label's text.
//
// Until Init has succeeded (the driver is missing, or Init was not called)
// every action does nothing, except that the log button logs
// "TimyUSB1 is not initialized." (unit "USBTimy").
//
// Every handler catches at its boundary and logs (unit "USBTimy").

#include <QString>
#include <QStringList>

#include "platform/TimyUsbDriver.h"
#include "timing/devices/input/TimerLink.h"

namespace UsbTimyTexts {
inline const QString StatusConnected = QStringLiteral("ALGE Timy Status : connected");
inline const QString StatusNotConnected = QStringLiteral("ALGE Timy Status : not connected");
inline const QString LogOnCaption = QStringLiteral("Timy Log ON");
inline const QString LogOffCaption = QStringLiteral("Timy Log OFF");
inline const QString NotInitialized = QStringLiteral("TimyUSB1 is not initialized.");
}  // namespace UsbTimyTexts

class UsbTimyLink : public TimerLink {
    Q_OBJECT

public:
    // Lines kept by the input and the raw-chunk memo.
    static constexpr int MemoLines = 30;
    // The messages and errors keep their last LogLines lines, so a driver
    // that talks all day cannot fill the memory.
    static constexpr int LogLines = 500;

    using TimerLink::TimerLink;
    ~UsbTimyLink() override;

    TimerLinkKind Kind() const override { return TimerLinkKind::UsbTimy; }
    QString Name() const override { return QStringLiteral("TimyUSB1"); }

    // The window's creation: takes the installed driver (TimyUsbDriver()),
    // becomes its handler and calls its Init. Then Messages gets "Init done"
    // and the device list is read; when the driver is missing Messages gets
    // TimyDriverMissingLines() and nothing can be opened. False then.
    bool Init();
    // The driver was set up.
    bool Initialized() const { return driver_ != nullptr; }

    // Opens the device chosen in the list (the window's Open). True when the
    // driver opened it.
    bool Open() override;
    // The window's Close: stops automatic opening, then closes the connection.
    void Close() override;
    // A device is connected (the driver's connection events).
    bool IsOpen() override { return connected_; }

    // One step of the 1000 ms timer.
    void AutoOpenTick(bool usbChosen, int usbTimerIndex);
    void AllowAutoOpen() { autoOpen_ = true; }
    bool AutoOpenAllowed() const { return autoOpen_; }

    // ---- the window's other actions
    // The device chosen in the list (-1 none).
    void SelectDevice(int index);
    // "Send Command": only while a device is connected; "With CR" appends
    // the two characters backslash and "r".
    void SendCommand(const QString& command, bool withCR);
    // "Timy Log ON": switches the driver's log and the caption (the caption
    // names the state set last).
    void ToggleLog();
    // Flash: writes the firmware in fileName to the open Timy.
    void Flash(const QString& fileName);
    // "Flash State" and "Connection State": the driver's texts to Messages.
    void ShowFlashState();
    void ShowConnectionState();

    // ---- what the USB window shows
    QStringList Devices;  // "Timy1" .. "Timyn"
    int DeviceIndex = -1;
    bool OpenEnabled = false;
    bool CloseEnabled = false;
    bool SendEnabled = false;
    bool FlashEnabled = false;
    QString LogCaption = UsbTimyTexts::LogOnCaption;
    bool ProgressVisible = false;
    int Progress = 0;
    QStringList Messages;  // the last LogLines messages
    QStringList USBInput;  // the last MemoLines lines
    QStringList RawChunk;  // the last MemoLines chunks
    QStringList ErrorMemo;  // the last LogLines errors
    // The set-up window's status label follows this (the connection events
    // under the flash-state condition).
    bool StatusConnected = false;
    QString StatusText() const;

signals:
    // Something the window shows changed.
    void Changed();
    // The status changed (the set-up window's status label).
    void ConnectionChanged(bool connected);

protected:
    bool connected_ = false;
    bool autoOpen_ = true;

private:
    void attachEvents();
    void refreshDevices();
    void addMessage(const QString& text);
    void setStatus(bool connected);
    void onConnectionOpen();
    void onConnectionClosed();
    void onUSBInput(const QString& line);
    void onUSBInputRaw();
    void onProgress(int32_t numBytes, int32_t maxNumBytes);

    ITimyUsbDriver* driver_ = nullptr;
};
