#pragma once

// Line output to a serial port: the timing log echo, the simulator's output
// lines and the scoreboards write through this small interface, so the
// writers never depend on a real port and tests can read what was sent.

#include <QByteArray>
#include <QList>

class SerialLineOut {
public:
    virtual ~SerialLineOut() = default;
    // Bytes that can still be queued without blocking (buffer size minus
    // what waits to be written). Writers drop a text that does not fit.
    virtual int FreeWriteSpace() = 0;
    // Queues the bytes as they are (single-byte text, already encoded).
    virtual void WriteText(const QByteArray& text) = 0;
    virtual bool IsOpen() = 0;
};

// An in-memory line for tests and for practice without a device: records
// every write, reports a configurable free space and open state.
class RecordingSerialLine : public SerialLineOut {
public:
    static constexpr int DefaultFreeSpace = 4096;

    int FreeWriteSpace() override { return FreeSpace; }
    void WriteText(const QByteArray& text) override;
    bool IsOpen() override { return Open; }

    // Everything written, in order, one entry per WriteText call.
    QList<QByteArray> Writes;
    // All writes joined.
    QByteArray AllText() const;
    void Clear() { Writes.clear(); }

    int FreeSpace = DefaultFreeSpace;
    bool Open = true;
    // When set, a write while closed is not recorded (like a real port).
    bool DropWhenClosed = true;
};
