#pragma once
// The Summit Systems SRT1000 cross-country timer units (timer type 17) as
// timer 1's link, through the units' library (platform/SRT1000Library.h).
//
// The units are started by the initialisation steps (RunInitialization),
// their clocks set by SyncTimers. The 100 ms tick polls one record at a time
// (never while the judges' keypads are open: those records belong to the
// keypad log); a record with a valid time is handed on as TimingRecord. A
// record whose time text does not read is logged (unit "SummitSRT1000") and
// dropped quietly: the tick shows no box.

#include <QString>
#include <cstdint>
#include <functional>

#include "timing/devices/input/TimerLink.h"

// The channel of a unit's input, by the code unit * 10 + input: 11..18
// (unit 1, inputs 1..8) -> 1..8, 21..24 -> 9..12, 31, 41, 51, 61 -> 13..16,
// any other code 0.
int Srt1000Channel(int32_t device, int32_t input);
// The raw-data line of a record: "Device d Input i at " + the time of day in
// thousandths, without surrounding blanks.
QString Srt1000RawLine(int32_t device, int32_t input, int32_t ms);

// Type 17 can be chosen for timer 1 only while the units' library is there
// (the program here has none; tests install the simulated units).
bool Srt1000TypeUsable();
// The hint of the disabled type-17 item.
inline const QString Srt1000LibraryMissingHint = QStringLiteral(
    "The Summit Systems SRT1000 units need their maker's library (xc_timer_dll), which this computer does not have.");

class Srt1000Link : public TimerLink {
    Q_OBJECT

public:
    using TimerLink::TimerLink;

    TimerLinkKind Kind() const override { return TimerLinkKind::Srt1000; }
    QString Name() const override { return QStringLiteral("SummitSRT1000"); }

    // The units need no opening of their own: the initialisation steps start
    // them. Open and Close only mark the link in use.
    bool Open() override;
    void Close() override;
    bool IsOpen() override { return open_; }

    // One record a poll.
    bool Poll() override;

    // The next timing record: DeviceNum 0 when there was none or its time
    // did not read; otherwise DeviceNum, InputNum and Time (ms of the day).
    void CheckKeyPads(int32_t& DeviceNum, int32_t& InputNum, int32_t& Time);
    // Copies at most 201 characters of Time into the 202-byte buffer (so it
    // keeps its zero) and synchronises the units' clocks (method 0: to the
    // computer's clock, 1: to the time given).
    void SyncTimers(int32_t Method, const QString& Time);

    // The five initialisation steps, in order: the library task, the number
    // of units, the port, communicating, and (when reset) clearing the units.
    // progress gets "Step 1" .. "Step 5" after each step and "Running" at the
    // end. An error in a step is logged and the rest are skipped: false.
    // Without the library nothing is called: it is logged, false.
    bool RunInitialization(int32_t units, int32_t port, bool reset,
                           const std::function<void(const QString&)>& progress);

signals:
    void TimingRecord(int32_t device, int32_t input, int32_t ms);

private:
    bool open_ = false;
};
