#pragma once
// The Summit Systems SRT1000 cross-country timer units' library.
//
// The units (up to nine on one serial port, also used as the judges'
// keypads) are reached through the maker's library xc_timer_dll, which does
// not exist on Linux. The program talks to it through ISrtTimerLibrary, one
// member per library call, with the arguments the library takes:
//   xc_timer_dll                         ISrtTimerLibrary
//   dll_initialize_dll_task(status, text)  initializeDllTask
//   dll_set_number_of_timers(n)            setNumberOfTimers
//   dll_set_comm_port(port)                setCommPort
//   dll_start_communicating_with_timers()  startCommunicatingWithTimers
//   dll_reset_timers()                     resetTimers
//   dll_get_next_timer_record(17 args)     getNextTimerRecord
//   dll_synch_timers(method, text)         synchTimers
//
// Three implementations: the simulated units (SimulatedSrtTimerLibrary: they
// deliver records scripted beforehand, for tests and practice), the missing
// library (MissingSrtTimerLibrary: what the program uses here; it says once
// that the library is not available and delivers nothing), and later a real
// backend once the units' own protocol is known.
//
// The layer knows nothing of what a record means to its reader: the timing
// poll reads the unit, its input and the time, the keypad log the keypad, the
// score and the bib.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>

inline constexpr int SrtRecordIntegers = 7;
inline constexpr int SrtRecordTexts = 10;
// Bytes of each text buffer of a record and of the initialisation call.
inline constexpr int SrtTextBufferSize = 22;
// Bytes of the clock synchronisation's text buffer.
inline constexpr int SrtSynchTextSize = 202;

using SrtTextBuffer = std::array<char, SrtTextBufferSize>;
using SrtSynchText = std::array<char, SrtSynchTextSize>;

// The bytes of a zero-terminated buffer up to its first NUL (all of it when
// it has none).
QByteArray SrtBufferText(const char* buffer, int size);
// Copies text into a buffer, cut to its size, the rest zeroed. (The text
// fills the whole buffer when it is as long as the buffer: the reader stops
// at the end.)
void SetSrtBufferText(char* buffer, int size, const QByteArray& text);

// The 17 arguments of dll_get_next_timer_record, all passed by address:
// arguments 1..7 are Integers, 8..17 text buffers of 22 single-byte
// characters. A record is all zeros before the call.
struct SrtRecord {
    std::array<int32_t, SrtRecordIntegers> Integers{};
    std::array<SrtTextBuffer, SrtRecordTexts> Texts{};

    // Integer argument 1..7; std::out_of_range for another number.
    int32_t Integer(int argument) const;
    void SetInteger(int argument, int32_t value);
    // Text buffer 1..10 (argument 7 + n) up to its first NUL, at most 22
    // bytes; std::out_of_range for another number.
    QByteArray Text(int buffer) const;
    void SetText(int buffer, const QByteArray& text);

    bool operator==(const SrtRecord&) const = default;
};

// What the program passes to the units' library. Every call returns at once.
class ISrtTimerLibrary {
public:
    virtual ~ISrtTimerLibrary() = default;

    // False for the missing library.
    virtual bool available() const = 0;

    // The library gets ready; status and text are outputs nobody reads.
    virtual void initializeDllTask(int32_t& status, SrtTextBuffer& text) = 0;
    // Units chained on the port, 1..9.
    virtual void setNumberOfTimers(int32_t count) = 0;
    virtual void setCommPort(int32_t port) = 0;
    virtual void startCommunicatingWithTimers() = 0;
    // The units are cleared and synchronised to 0.
    virtual void resetTimers() = 0;
    // The next record. record is zeroed and argument 1 set to argument1
    // before the library fills it (the timing poll passes 1, the keypad log
    // 0). 1 when a record was delivered; any other value: none, and the
    // record's contents mean nothing.
    virtual int32_t getNextTimerRecord(int32_t argument1, SrtRecord& record) = 0;
    // method 0: to the computer's clock; 1: to the time text in text.
    virtual void synchTimers(int32_t method, SrtSynchText& text) = 0;
};

// Simulated units: records are delivered in the order they were scripted,
// one a call, whatever argument 1 is; every call is kept as a line of text
// ("dll_set_comm_port(3)") for the caller to check.
class SimulatedSrtTimerLibrary : public ISrtTimerLibrary {
public:
    // The record is delivered as given, except argument 1, which is the
    // caller's.
    void AddRecord(const SrtRecord& record);
    int PendingRecords() const { return static_cast<int>(records_.size()); }
    // Every call made so far, in order.
    const QStringList& Calls() const { return calls_; }

    bool available() const override { return true; }
    void initializeDllTask(int32_t& status, SrtTextBuffer& text) override;
    void setNumberOfTimers(int32_t count) override;
    void setCommPort(int32_t port) override;
    void startCommunicatingWithTimers() override;
    void resetTimers() override;
    int32_t getNextTimerRecord(int32_t argument1, SrtRecord& record) override;
    void synchTimers(int32_t method, SrtSynchText& text) override;

private:
    std::deque<SrtRecord> records_;
    QStringList calls_;
};

// The text the missing library reports.
inline const QString SrtLibraryNotAvailableText =
    QStringLiteral("The Summit Systems SRT1000 timer library is not available on this computer");

// The library when it is not there: every call does nothing and
// getNextTimerRecord never delivers. The first call of any kind reports
// SrtLibraryNotAvailableText through report; later calls report nothing.
class MissingSrtTimerLibrary : public ISrtTimerLibrary {
public:
    explicit MissingSrtTimerLibrary(std::function<void(const QString&)> report = {});

    bool Reported() const { return reported_; }
    // The next call reports again.
    void ClearReported() { reported_ = false; }

    bool available() const override { return false; }
    void initializeDllTask(int32_t& status, SrtTextBuffer& text) override;
    void setNumberOfTimers(int32_t count) override;
    void setCommPort(int32_t port) override;
    void startCommunicatingWithTimers() override;
    void resetTimers() override;
    int32_t getNextTimerRecord(int32_t argument1, SrtRecord& record) override;
    void synchTimers(int32_t method, SrtSynchText& text) override;

private:
    void reportOnce();
    std::function<void(const QString&)> report_;
    bool reported_ = false;
};

// The program's library: the one installed, else the program's missing
// library, which reports through the function of SetSrtLibraryReport (the
// program logs it; without one it goes to Qt's warning output).
ISrtTimerLibrary& SrtTimerLibrary();
// Not owned; nullptr goes back to the missing library.
void SetSrtTimerLibrary(ISrtTimerLibrary* library);
void SetSrtLibraryReport(std::function<void(const QString&)> report);
// The program's missing library as at start-up: not yet reported.
void ResetMissingSrtTimerLibrary();
