#pragma once
// The TAG Heuer PTB 605 printing timer box's library.
//
// The box (timer type 15) is reached through its maker's library PTBDll,
// which does not exist on Linux. The program talks to it through
// IPtbBoxLibrary, one member per library call, with the arguments the
// library takes:
//   PTBDll                                IPtbBoxLibrary
//   PTB_Open(port)                        PTB_Open
//   PTB_EnableMessage(handle, mask)       PTB_EnableMessage
//   PTB_GetMessageCount(handle)           PTB_GetMessageCount
//   PTB_GetMessage(handle, buffer)        PTB_GetMessage
//   PTB_WriteToPrinter(handle, text)      PTB_WriteToPrinter
//   PTB_WriteToLine(handle, text)         PTB_WriteToLine
//   PTB_SetDateTime(handle, record)       PTB_SetDateTime
//   PTB_ClearMemory(handle)               PTB_ClearMemory
//   PTB_Close(handle)                     PTB_Close
//
// Three implementations: the simulated box (SimulatedPtbBoxLibrary: it
// delivers messages scripted beforehand and records every call, for tests
// and practice), the missing library (MissingPtbBoxLibrary: what the program
// uses here; the box never opens), and later a real backend once the box's
// own protocol is known.
//
// The layer knows nothing of what a message means: the box's link hands it
// on as one timer line.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>

// Bytes of the message buffer PTB_GetMessage fills.
inline constexpr int PtbMessageBufferSize = 32;
using PtbMessageBuffer = std::array<char, PtbMessageBufferSize>;

// The box's clock record: year of the century, month, day, hour, minute, 255.
using PtbDateTimeRecord = std::array<uint8_t, 6>;

// What the program passes to the box's library. Every call returns at once.
class IPtbBoxLibrary {
public:
    virtual ~IPtbBoxLibrary() = default;

    // False for the missing library.
    virtual bool available() const = 0;

    // The box on a serial port number; its handle, 0 when it could not be
    // opened.
    virtual int32_t PTB_Open(int32_t port) = 0;
    // mask -1: every message.
    virtual void PTB_EnableMessage(int32_t handle, int32_t mask) = 0;
    // Messages waiting (a negative count is an error).
    virtual int32_t PTB_GetMessageCount(int32_t handle) = 0;
    // Copies the next message into buffer; true when one was copied. The
    // message is the buffer's text up to its first zero byte (all 32 bytes
    // when it has none).
    virtual bool PTB_GetMessage(int32_t handle, PtbMessageBuffer& buffer) = 0;
    // One printer line: single-byte characters and a zero byte.
    virtual void PTB_WriteToPrinter(int32_t handle, const QByteArray& text) = 0;
    // The box's display line: single-byte characters and a zero byte.
    virtual void PTB_WriteToLine(int32_t handle, const QByteArray& text) = 0;
    virtual void PTB_SetDateTime(int32_t handle, const PtbDateTimeRecord& record) = 0;
    virtual void PTB_ClearMemory(int32_t handle) = 0;
    virtual void PTB_Close(int32_t handle) = 0;
};

// The bytes of a message buffer up to its first zero byte, at most 32.
QByteArray PtbMessageText(const PtbMessageBuffer& buffer);

// A simulated box: PTB_Open gives the scripted handle (1 unless set), the
// scripted messages come out in order, the count is the messages waiting
// unless a count is scripted; every call is kept as a line of text
// ("PTB_Open(3)", "PTB_WriteToPrinter(1, \"Line\\0\")") for the caller to
// check, and the bytes of each printer and display line apart.
class SimulatedPtbBoxLibrary : public IPtbBoxLibrary {
public:
    void SetOpenHandle(int32_t handle) { openHandle_ = handle; }
    // A message as the box would copy it (cut to 32 bytes; 32 bytes leave
    // no zero byte).
    void AddMessage(const QByteArray& message);
    int PendingMessages() const { return static_cast<int>(messages_.size()); }
    // The count reported from now on, whatever waits (also negative);
    // std::nullopt goes back to the messages waiting.
    void SetMessageCount(std::optional<int32_t> count) { count_ = count; }

    const QStringList& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // The bytes passed to PTB_WriteToPrinter and PTB_WriteToLine, in order.
    const QList<QByteArray>& PrinterLines() const { return printerLines_; }
    const QList<QByteArray>& DisplayLines() const { return displayLines_; }
    // The records passed to PTB_SetDateTime.
    const QList<PtbDateTimeRecord>& DateTimes() const { return dateTimes_; }

    bool available() const override { return true; }
    int32_t PTB_Open(int32_t port) override;
    void PTB_EnableMessage(int32_t handle, int32_t mask) override;
    int32_t PTB_GetMessageCount(int32_t handle) override;
    bool PTB_GetMessage(int32_t handle, PtbMessageBuffer& buffer) override;
    void PTB_WriteToPrinter(int32_t handle, const QByteArray& text) override;
    void PTB_WriteToLine(int32_t handle, const QByteArray& text) override;
    void PTB_SetDateTime(int32_t handle, const PtbDateTimeRecord& record) override;
    void PTB_ClearMemory(int32_t handle) override;
    void PTB_Close(int32_t handle) override;

private:
    int32_t openHandle_ = 1;
    std::deque<QByteArray> messages_;
    std::optional<int32_t> count_;
    QStringList calls_;
    QList<QByteArray> printerLines_;
    QList<QByteArray> displayLines_;
    QList<PtbDateTimeRecord> dateTimes_;
};

// The hint the program shows where the box would be chosen.
inline const QString PtbLibraryNotAvailableText =
    QStringLiteral("The TAG Heuer PTB 605 printing timer box needs its maker's library, which this computer does not have");

// The library when it is not there: the box never opens (PTB_Open gives 0),
// no message waits, and every other call does nothing.
class MissingPtbBoxLibrary : public IPtbBoxLibrary {
public:
    bool available() const override { return false; }
    int32_t PTB_Open(int32_t) override { return 0; }
    void PTB_EnableMessage(int32_t, int32_t) override {}
    int32_t PTB_GetMessageCount(int32_t) override { return 0; }
    bool PTB_GetMessage(int32_t, PtbMessageBuffer&) override { return false; }
    void PTB_WriteToPrinter(int32_t, const QByteArray&) override {}
    void PTB_WriteToLine(int32_t, const QByteArray&) override {}
    void PTB_SetDateTime(int32_t, const PtbDateTimeRecord&) override {}
    void PTB_ClearMemory(int32_t) override {}
    void PTB_Close(int32_t) override {}
};

// The program's library: the one installed, else the missing library.
IPtbBoxLibrary& PtbBoxLibrary();
// Not owned; nullptr goes back to the missing library.
void SetPtbBoxLibrary(IPtbBoxLibrary* library);
