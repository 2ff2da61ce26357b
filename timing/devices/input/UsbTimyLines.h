#pragma once
// The lines of an ALGE Timy connected over USB.
//
// The Timy's USB driver hands over whole text lines. A line whose first four
// characters are "TIMY" is the Timy talking about itself: it is shown, never
// decoded. Any other line goes to USBTimyTimeReceived, which reads it as a
// timing line once its last four characters are cut off (the driver's line
// ends with four characters that are not part of the time). With L the
// length of the shortened line and positions counted from 1:
//   - shorter than 16, no "." at L-4, or "T" at L-15: not a timing line;
//   - a blank at L-2, L-1 or L reads as "0";
//   - the Timy's channel is the character at L-15 (0..7 give inputs 1..8;
//     any character that is not a digit reads as channel 0, so input 1);
//   - hh at L-12, mm at L-9, ss at L-6 (two digits each), thousandths at
//     L-3 (three), the ten-thousandths digit at L;
//   - inputs 1..8 are queued as AddTime(row 1 [n], row 2 [n], us, n) of the
//     1st timer's mapping; other inputs are dropped.
// A time field outside 0..65535 is logged (unit "TimingTest") and the line
// dropped. The shortened line is left in the 1st timer's receive buffer, as
// the serial parser of the 1st timer would hold it.
//
// Every line handed over, decoded or not, goes to the raw data as it came,
// followed by CR LF.
//
// Everything runs on the user-interface thread; nothing locks.

#include <QString>

#include "core/Defaults.h"
#include "timing/devices/input/TimerLineParser.h"

// What one line did.
enum class UsbTimyOutcome {
    Shown,      // a "TIMY" line: shown and kept in the raw data, not decoded
    Ignored,    // not a timing line
    Decoded,    // one impulse was handed on
    NotQueued,  // a timing line of an input outside 1..8
    Abandoned,  // a time field out of range: logged, nothing queued
};

struct UsbTimyLineResult {
    UsbTimyOutcome Outcome = UsbTimyOutcome::Ignored;
    // What the raw data get: the line and CR LF.
    QString RawData;
};

// The decoder proper: s as the driver delivered it (a line not starting with
// "TIMY"), TInString the receive buffer it leaves the shortened line in.
UsbTimyOutcome DecodeUsbTimyLine(const QString& s, QString& TInString, const TimerMappingType& mapping,
                                 ImpulseSink& sink);

// The program's decoder: TimerInString1, the working set-up's mapping of the
// 1st timer and the installed sink.
void USBTimyTimeReceived(const QString& s);

// The Timy's line stream as the coming USB link feeds it: one call per line
// the driver delivers.
class UsbTimyLines {
public:
    UsbTimyLines() = default;

    // One line from the driver.
    UsbTimyLineResult LineReceived(const QString& line);

    // The set-up whose 1st-timer mapping is used (nullptr: the working set-up).
    void SetTimingData(const TimingDataType* data) { timingData_ = data; }
    // The sink (nullptr: CurrentImpulseSink()).
    void SetSink(ImpulseSink* sink) { sink_ = sink; }
    // The receive buffer (nullptr: TimerInString1()).
    void SetBuffer(QString* buffer) { buffer_ = buffer; }

private:
    const TimingDataType* timingData_ = nullptr;
    ImpulseSink* sink_ = nullptr;
    QString* buffer_ = nullptr;
};
