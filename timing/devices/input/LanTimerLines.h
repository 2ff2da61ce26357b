#pragma once
// The decoder of the LAN timers' lines (TAG Heuer CP 540/545 times of day,
// the same box with net times only, Microgate RTPro/REIPro).
//
// The link hands on the bytes as they arrive, in any pieces. Each line ends
// at an LF; a CR just before the LF is removed; a partial line waits for its
// LF; empty lines are skipped. Every line goes to the raw data (the link adds
// it with CR LF), then it is decoded by the LAN type:
//   type 1 "TN" lines: input n (1..16) -> AddTime(map 1 [n], map 2 [n], us, n)
//   type 2 "RR" lines: bib b (not 0)   -> AddTime(1000 + b, 1000 + b, net us, 1000 + b)
//   type 3 lines read from their end:  input n (1..8) as for type 1
//   type 0: raw data only.
// Positions are 1-based; a position outside a short line reads as empty, so
// its field reads as 0. A field that is not a number reads as 0; a field
// outside 0..65535 or an input outside 1..16 is logged under unit
// "TimingTest" and the line dropped. Bytes are characters 0..255.
//
// Everything runs on the user-interface thread; nothing locks.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

#include "core/Defaults.h"
#include "timing/devices/input/TimerLineParser.h"

// What one line did.
enum class LanLineOutcome {
    RawOnly,    // not a timing line of the type (or input 0, bib 0): raw data only
    Decoded,    // an impulse was handed on
    Abandoned,  // a value out of range: logged, nothing queued
};

// Decodes one line of a LAN timer of type LANTimerIndex (0..3; any other
// number: raw data only) with the mapping given, handing an impulse to sink.
// The raw data is the caller's.
LanLineOutcome DecodeLanTimerLine(int32_t LANTimerIndex, const QString& s, const TimerMappingType& mapping,
                                  ImpulseSink& sink);

// The LAN timer's receive side: the partial line and the decoder.
class LanTimerLines {
public:
    using RawDataLine = std::function<void(const QString& line)>;

    // Each line as received (without its line end), before it is decoded.
    void SetRawDataLine(RawDataLine raw) { raw_ = std::move(raw); }
    // The set-up whose LANTimerIndex and TimerMapping are used (nullptr: the
    // working timing set-up).
    void SetTimingData(const TimingDataType* data) { timingData_ = data; }
    // The sink (nullptr: CurrentImpulseSink()).
    void SetSink(ImpulseSink* sink) { sink_ = sink; }

    // Received bytes: every complete line goes to LANProcessData; the rest
    // waits for its LF. A line that grows past MaxLineLength without one is
    // no timer's line: it is logged and dropped up to its LF, so a peer that
    // never ends a line cannot fill the memory.
    static constexpr qsizetype MaxLineLength = 4096;
    void ProcessBytes(const QByteArray& bytes);
    // One line: to the raw data, then decoded (a leading LF is dropped for
    // the decoding of types 1 and 2; the raw data keeps it).
    LanLineOutcome LANProcessData(const QString& s);

    // The partial line waiting for its LF, and forgetting it (a new
    // connection starts with none).
    const QString& PartialLine() const { return partial_; }
    void Clear()
    {
        partial_.clear();
        discarding_ = false;
    }

private:
    const TimingDataType& Data() const;

    QString partial_;
    bool discarding_ = false;  // dropping an overlong line up to its LF
    RawDataLine raw_;
    const TimingDataType* timingData_ = nullptr;
    ImpulseSink* sink_ = nullptr;
};

// The address check of "Change IP": the answer trimmed must be four decimal
// numbers 0..255 joined by periods (leading zeros read as decimal).
struct LanTimerIPCheck {
    bool Ok = false;
    QString Address;  // when Ok: the numbers without leading zeros ("010.0.0.1" -> "10.0.0.1")
    QString Error;    // when not: the message to show
};
LanTimerIPCheck CheckLanTimerIP(const QString& answer);
