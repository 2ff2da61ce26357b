#pragma once
// The parser of the serial timers' lines.
//
// A serial timer sends each impulse as a short text line. The parser is fed
// one received byte at a time, in whatever pieces the port delivers them; it
// collects the bytes of one timer in that timer's receive buffer (at most 50
// characters), recognises a complete line by the rules of the timer's type,
// decodes the timer input (or, for a net-time timer, the bib) and the time,
// and hands the impulse on:
//   input n (1..16): AddTime(mapping row 1 [n], mapping row 2 [n], us, n)
//   net time of bib b: AddTime(1000 + b, 1000 + b, us or -1 (did not finish), 1000 + b)
// with the time of day (net time: the run time) in microseconds. The mapping
// is TimerMapping of the working timing set-up for timer 1 and
// TimerMappingTwo for timer 2.
//
// Per byte the outcome is one of: keep (more bytes awaited, the buffer stays),
// clear (not a line of this timer: the buffer is emptied), decode (at most one
// impulse, then the buffer is emptied) or abandon (a value out of range: the
// error is logged under unit "TimingTest" and nothing is queued).
//
// Bytes are characters 0..255 (never decoded as UTF-8); a code above 150 is
// dropped before it reaches the buffer.
//
// Everything runs on the user-interface thread; nothing locks.

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "core/Defaults.h"

// The time of a timer line: ((hh x 60 + mm) x 60 + ss) x 1000 + fff
// milliseconds, as microseconds, with the ten-thousandths d4 and the
// hundred-thousandths d5 of a second.
int64_t TimerMicroTime(int64_t hh, int64_t mm, int64_t ss, int64_t fff, int64_t d4 = 0, int64_t d5 = 0);
// A time field's value, which must lie in 0..65535 (else ERangeError).
int64_t CheckedTimeField(int64_t value);

// Where decoded impulses go.
class ImpulseSink {
public:
    virtual ~ImpulseSink() = default;
    virtual void AddTime(int64_t Channel, int64_t DualChannel, int64_t MicroTime, int64_t InputNum) = 0;
};

// The program's timing event queue (AddTime of timing/devices/input/TimingQueue.h).
ImpulseSink& QueueImpulseSink();
// The sink of every parser that has none of its own: the queue, unless
// another is installed (nullptr: back to the queue).
void SetImpulseSink(ImpulseSink* sink);
ImpulseSink& CurrentImpulseSink();

// What one byte did to its buffer.
enum class TimerLineOutcome {
    Dropped,    // a code above 150: nothing happened
    Kept,       // appended; the line is not complete yet (or kept by its family)
    Cleared,    // the buffer was emptied without an impulse (not a line, or a line without one)
    Decoded,    // an impulse was handed on; the buffer is empty
    Abandoned,  // a value out of range: logged, nothing queued
};

// The maximum length of a receive buffer.
inline constexpr int TimerInStringMax = 50;

// The parser, one call per received byte. TNumber: the timer (1 or 2, which
// selects the mapping); TIndex: its type 0..25 (any other number reads as the
// TAG Heuer 502 family); TInString: its receive buffer; InChar: the byte.
void ProcessNewCharacter(int32_t TNumber, int32_t TIndex, QString& TInString, char16_t InChar);

// The same with the mapping and the sink given (what the above calls).
TimerLineOutcome ProcessTimerCharacter(int32_t TIndex, QString& TInString, char16_t InChar,
                                       const TimerMappingType& mapping, ImpulseSink& sink);

// One serial timer's parser: its receive buffer and, for tests and the
// simulator, an optional timing set-up and sink of its own.
class TimerLineParser {
public:
    explicit TimerLineParser(int32_t TNumber);

    int32_t TimerNumber() const { return number_; }

    // The receive buffer (TimerInString1 or TimerInString2 for the program's
    // parsers). Other handlers may fill it (the printing timer box puts a
    // whole message there and then passes a CR; the USB Timy uses timer 1's).
    QString& InString() { return buffer_; }
    const QString& InString() const { return buffer_; }

    // One received byte of a timer of type TIndex.
    TimerLineOutcome ProcessNewCharacter(int32_t TIndex, char16_t InChar);
    // Every byte in order.
    void ProcessBytes(int32_t TIndex, const QByteArray& bytes);
    // Empties the receive buffer.
    void Clear() { buffer_.clear(); }

    // The set-up whose mapping is used (nullptr: the working timing set-up).
    void SetTimingData(const TimingDataType* data) { timingData_ = data; }
    // The sink (nullptr: CurrentImpulseSink()).
    void SetSink(ImpulseSink* sink) { sink_ = sink; }

private:
    const TimerMappingType& Mapping() const;

    int32_t number_;
    QString buffer_;
    const TimingDataType* timingData_ = nullptr;
    ImpulseSink* sink_ = nullptr;
};

// The program's parsers of the 1st and 2nd serial timer (ERangeError for any
// other number), and their receive buffers.
TimerLineParser& TimerParser(int32_t TNumber);
QString& TimerInString1();
QString& TimerInString2();

// Start-up state (also for tests): both buffers empty, no own set-up or sink,
// the queue as the installed sink.
void ResetTimerParsers();
