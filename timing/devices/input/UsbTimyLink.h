#pragma once
// The ALGE Timy on USB as timer 1's link, through the Timy's USB driver
// (platform/TimyUsbDriver.h).
//
// The link is the driver's handler: it keeps what the USB window shows (the
// device list, the messages, the last 30 input and raw lines, the errors),
// opens and closes the chosen device and follows the driver's connection
// events. Every line the Timy sends is handed on (LineReceived) for the
// Timy's line decoder, which shows "TIMY" lines and decodes the others.
//
// Automatic opening: while USB is the connection kind and the USB type is
// the Timy, each step of the 1000 ms timer opens a plugged-in Timy when it is
// not connected; after Close no automatic opening happens until the
// connection kind is chosen again (AllowAutoOpen). The rule follows the
// connection state, not a label's text.

#include <QString>
#include <QStringList>

#include "timing/devices/input/TimerLink.h"

class UsbTimyLink : public TimerLink {
    Q_OBJECT

public:
    using TimerLink::TimerLink;

    TimerLinkKind Kind() const override { return TimerLinkKind::UsbTimy; }
    QString Name() const override { return QStringLiteral("TimyUSB1"); }

    // Opens the device chosen in the list (the window's Open).
    bool Open() override;
    // The window's Close: closes the connection and stops automatic opening.
    void Close() override;
    // A device is connected (the driver's connection events).
    bool IsOpen() override { return connected_; }

    // One step of the 1000 ms timer.
    void AutoOpenTick(bool usbChosen, int usbTimerIndex);
    void AllowAutoOpen() { autoOpen_ = true; }
    bool AutoOpenAllowed() const { return autoOpen_; }

signals:
    // The connection state changed (the set-up window's status label).
    void ConnectionChanged(bool connected);

protected:
    bool connected_ = false;
    bool autoOpen_ = true;
};
