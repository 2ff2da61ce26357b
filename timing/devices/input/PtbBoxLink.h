#pragma once
// The TAG Heuer PTB 605 printing timer box (timer type 15) as timer 1's
// link, through the box's library (platform/PtbBoxLibrary.h).
//
// Open opens the box on the port number given with every message enabled;
// a handle of 0 means the box could not be opened. The 100 ms tick polls
// it: every waiting message is handed on as one whole line (LineReceived),
// in the order the library returns them; a negative message count is logged
// and the tick's remaining steps are skipped. Messages are read up to 32
// bytes. A box that is not open is not polled.
//
// WriteText is the box's display line (the scoreboard sharing the timer's
// line: the bytes given and a zero byte); WritePrinterLine prints one line of
// 24 characters on the box's printer.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/PtbBoxLibrary.h"
#include "timing/devices/input/TimerLink.h"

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

    // Large while the box is open (the library takes the whole line), 0
    // while it is closed.
    int FreeWriteSpace() override;
    // The bytes and a zero byte to the display line; nothing while closed.
    void WriteText(const QByteArray& text) override;
    // s padded with blanks or cut to 24 characters, one byte each, and a
    // zero byte; nothing while the box is closed.
    void WritePrinterLine(const QString& s);
    // The box's clock; false (nothing passed) while the box is closed.
    bool SetDateTime(const PtbDateTimeRecord& record);
    // The box's memory; nothing while the box is closed.
    void ClearMemory();

    // A line of the box's printer: s padded with blanks or cut to 24
    // characters (one byte each, Windows-1252) and a zero byte.
    static QByteArray PrinterLineBytes(const QString& s);

private:
    int port_ = 0;
    int32_t handle_ = 0;
};

// The options window's clock for the box: {year of the century, month, day,
// hour, minute, 255}; nothing when a value is above 255 or below 0.
std::optional<PtbDateTimeRecord> PtbDateTimeRecordFor(const QDate& date, int64_t hour, int64_t minute);
// The same for the serial TAG Heuer boxes (types 1 and 2): "BDMY" + the date
// as dd.mm.yy + " " + the hour and the minute with two digits at least
// ("09h05") + CR.
QString PtbBdmyCommand(const QDate& date, int64_t hour, int64_t minute);
