#pragma once
// The FIS Live transport: the TCP client of one race half and the send job
// that connects, writes one message and waits for the acknowledgement that
// carries the same sequence number.
//
// The client owns one long-lived network thread. Its socket is created on
// that thread, lives there and is destroyed there; every connect, write,
// read and disconnect runs there as a job, one after the other in the order
// they were asked for, so no socket ever crosses threads and the GUI thread
// never blocks on the network while a send runs.

#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "core/Exceptions.h"

class QTcpSocket;

// A failed connect, write or read; the text is the socket's.
class EFISLiveSocketError : public EProgramError {
public:
    using EProgramError::EProgramError;
};

// The transport's time limits in milliseconds.
struct FISLiveTimes {
    int Connect = 2000;  // waiting for the connection
    int Read = 250;      // one wait for bytes; the stop request is tested between waits
    int Write = 5000;    // the whole message leaving the socket (the send time-out)
    int Wait = 15000;    // the acknowledgement after the write
};

// The one set of times the transport reads (each job takes a copy at its
// start); tests shorten them.
FISLiveTimes& TheFISLiveTimes();

// The TCP client of one race half. Construction, Connected(), Disconnect()
// and destruction are called on the GUI thread; the owner does not call
// them while a send job of this client runs (Connected() and Disconnect()
// would wait for it).
class TFISLiveClient {
public:
    // Starts the network thread; does not connect.
    TFISLiveClient(const QString& host, quint16 port);
    // Asks a running job to stop, lets the jobs already queued end, destroys
    // the socket on its thread and stops the thread.
    ~TFISLiveClient();

    TFISLiveClient(const TFISLiveClient&) = delete;
    TFISLiveClient& operator=(const TFISLiveClient&) = delete;

    QString Host() const { return host_; }
    quint16 Port() const { return port_; }

    // True while the connection is up; a connection the peer has closed
    // counts as down.
    bool Connected();
    // Closes the connection; errors are ignored.
    void Disconnect();

private:
    friend class TFISLiveSendThread;

    // Queues a job on the network thread.
    void Post(std::function<void()> job);
    // Runs a job on the network thread and waits for it.
    void Run(const std::function<void()>& job);
    // Set while the client is being destroyed: jobs end as soon as they can.
    bool Closing() const { return closing_.load(); }

    // On the network thread only.
    bool ConnectedHere();
    void ConnectHere(int timeout);
    void DisconnectHere();
    void WriteHere(const QByteArray& bytes, int timeout);
    // One byte; false when none came within the timeout. Raises when the
    // connection is lost.
    bool ReadByteHere(char& byte, int timeout);

    QString host_;
    quint16 port_;
    QThread thread_;
    std::unique_ptr<QObject> context_;  // lives on the network thread; jobs run in its name
    std::unique_ptr<QTcpSocket> socket_;
    std::atomic<bool> closing_{false};
};

// One send: connect when needed, write the message, wait for the matching
// acknowledgement. Steps run as one job on the client's network thread.
// The result fields are written by the job only and read by the owner
// after Finished() (or WaitFor()).
class TFISLiveSendThread {
public:
    // An empty message only connects (sequence 0).
    TFISLiveSendThread(TFISLiveClient& client, const QString& message, int64_t sequence);
    // Asks a started job to stop and waits for it.
    ~TFISLiveSendThread();

    TFISLiveSendThread(const TFISLiveSendThread&) = delete;
    TFISLiveSendThread& operator=(const TFISLiveSendThread&) = delete;

    // Queues the job (once).
    void Start();
    // The job has ended. Does not block.
    bool Finished() const;
    // The job ends at its next test (between reads).
    void RequestStop();
    // Blocks until the job has ended; at once when it was never started.
    void WaitFor();

    TFISLiveClient* FClient;
    QString FMessage;  // the whole wire text; empty = connect only
    QString FReply;    // the matching acknowledgement
    QString FError;    // the failure, with the diagnostic suffix
    int64_t FSequence;
    bool FWriteAttempted = false;  // the server may have received the message
    bool FSuccess = false;
    bool FConnected = false;  // the connection was up when the job ended
    bool FRejected = false;   // the acknowledgement carried an error

private:
    void Execute();
    bool Stopping() const;

    std::atomic<bool> stop_{false};
    bool started_ = false;
    mutable std::mutex lock_;
    std::condition_variable ended_;
    bool finished_ = false;  // under lock_
};
