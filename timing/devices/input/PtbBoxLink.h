#pragma once
// The TAG Heuer PTB 605 printing timer box (timer type 15) as timer 1's
// link, through the box's library (platform/PtbBoxLibrary.h).
//
// Open opens the box on the port number given with every message enabled;
// a handle of 0 means the box could not be opened. The 100 ms tick polls
// it: every waiting message is handed on as one whole line (LineReceived),
// in the order the library returns them; a negative message count is logged
// and the tick's remaining steps are skipped. Messages are read up to 32
// bytes.
//
// WriteText is the box's display line (the scoreboard sharing the timer's
// line: the bytes given and a zero byte); WritePrinterLine prints one line of
// 24 characters on the box's printer.

#include <QString>
#include <array>
#include <cstdint>

#include "timing/devices/input/TimerLink.h"

// The box's clock record: year of the century, month, day, hour, minute, 255.
using PtbDateTimeRecord = std::array<uint8_t, 6>;

class PtbBoxLink : public TimerLink {
    Q_OBJECT

public:
    using TimerLink::TimerLink;

    TimerLinkKind Kind() const override { return TimerLinkKind::PtbBox; }
    QString Name() const override { return QStringLiteral("PTB605"); }

    // The serial port number the box is opened on.
    void SetPort(int port) { port_ = port; }
    int Port() const { return port_; }

    bool Open() override;
    void Close() override;
    // PTBOpen: the box is open through the library.
    bool IsOpen() override { return handle_ != 0; }
    // PTBHandle (0: not open).
    int32_t Handle() const { return handle_; }

    bool Poll() override;

    int FreeWriteSpace() override;
    void WriteText(const QByteArray& text) override;
    // s padded with blanks or cut to 24 characters, one byte each, and a
    // zero byte; nothing while the box is closed.
    void WritePrinterLine(const QString& s);
    bool SetDateTime(const PtbDateTimeRecord& record);
    void ClearMemory();

private:
    int port_ = 0;
    int32_t handle_ = 0;
};
