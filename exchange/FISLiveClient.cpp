/*
 * Keeps one TCP socket on a network thread of its own and sends messages over it, each send
 * waiting for the reply that carries its sequence number. Work reaches that thread as queued jobs:
 * Post() leaves a job there, Run() also waits for its end. The methods ending in "Here" touch the
 * socket directly, so they must run inside such a job. A send is one job, Execute(), which
 * connects if needed, writes, then reads byte by byte; its outcome lies in the F fields, to be
 * read once Finished() is true or WaitFor() has returned.
 */
#include "exchange/FISLiveClient.h"

#include <QElapsedTimer>
#include <QTcpSocket>

#include "core/ErrorLog.h"
#include "exchange/FISLiveProtocol.h"

namespace {

const QString Unit = QStringLiteral("Main");

// The socket's own text for its last failure, or the time-out's.
QString SocketFailure(const QTcpSocket& socket)
{
    const QString text = socket.errorString();
    return text.isEmpty() || socket.error() == QAbstractSocket::UnknownSocketError
               ? QStringLiteral("Socket operation timed out")
               : text;
}

}  // namespace

// One set of time-outs for the whole program, handed out by reference so that a change reaches
// later sends.
FISLiveTimes& TheFISLiveTimes()
{
    static FISLiveTimes times;
    return times;
}

// ---------------------------------------------------------------------------
// The client

TFISLiveClient::TFISLiveClient(const QString& host, quint16 port)
    : host_(host), port_(port), context_(std::make_unique<QObject>())
{
    thread_.setObjectName(QStringLiteral("FIS Live network"));
    // Jobs queued to context_ run in the thread it belongs to, so it must move before the first
    // Post().
    context_->moveToThread(&thread_);
    thread_.start();
    // The first job of the thread: the socket is born there.
    Post([this] { socket_ = std::make_unique<QTcpSocket>(); });
}

TFISLiveClient::~TFISLiveClient()
{
    // Set before the last job is queued, because Stopping() reads it and a running send would
    // otherwise wait out its full time.
    closing_ = true;
    // Queued behind every job already asked for, so those end (quickly, as
    // they see the closing) before the socket goes.
    QThread* home = QThread::currentThread();
    Post([this, home] {
        try {
            DisconnectHere();
        } catch (...) {
        }
        socket_.reset();
        // An object can only be moved away from the thread it lives in, so context_ goes home
        // before that thread ends.
        context_->moveToThread(home);
        QThread::currentThread()->quit();
    });
    thread_.wait();
}

void TFISLiveClient::Post(std::function<void()> job)
{
    // Queued even when called on the network thread itself, so jobs run one at a time in the order
    // posted.
    QMetaObject::invokeMethod(context_.get(), std::move(job), Qt::QueuedConnection);
}

void TFISLiveClient::Run(const std::function<void()>& job)
{
    // A blocking call from the network thread to itself would deadlock, so there the job runs
    // directly. From elsewhere the caller also waits for the jobs queued earlier, which can
    // include a whole send.
    if (QThread::currentThread() == &thread_)
        job();
    else
        QMetaObject::invokeMethod(context_.get(), job, Qt::BlockingQueuedConnection);
}

bool TFISLiveClient::Connected()
{
    bool connected = false;
    Run([this, &connected] {
        try {
            connected = ConnectedHere();
        }
        LOG_CATCH(Unit, 8600)
    });
    return connected;
}

void TFISLiveClient::Disconnect()
{
    Run([this] {
        try {
            DisconnectHere();
        } catch (...) {
        }
    });
}

bool TFISLiveClient::ConnectedHere()
{
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState)
        return false;
    // A close by the peer shows only once the socket looks at what arrived;
    // bytes that came meanwhile stay in its buffer.
    while (socket_->state() == QAbstractSocket::ConnectedState && socket_->waitForReadyRead(0)) {
    }
    // Asked again because the loop above may have found the connection closed.
    return socket_->state() == QAbstractSocket::ConnectedState;
}

void TFISLiveClient::ConnectHere(int timeout)
{
    if (socket_->state() != QAbstractSocket::UnconnectedState)
        socket_->abort();
    socket_->connectToHost(host_, port_);
    if (!socket_->waitForConnected(timeout)) {
        // Taken before abort(), so the text describes the failed connect.
        const QString failure = SocketFailure(*socket_);
        socket_->abort();
        throw EFISLiveSocketError(failure);
    }
}

void TFISLiveClient::DisconnectHere()
{
    if (!socket_ || socket_->state() == QAbstractSocket::UnconnectedState)
        return;
    socket_->disconnectFromHost();
    // With bytes still unsent the socket would linger in its closing state; abort() drops them and
    // closes at once.
    if (socket_->state() != QAbstractSocket::UnconnectedState)
        socket_->abort();
}

void TFISLiveClient::WriteHere(const QByteArray& bytes, int timeout)
{
    if (socket_->write(bytes) != bytes.size())
        throw EFISLiveSocketError(SocketFailure(*socket_));
    QElapsedTimer since;
    since.start();
    while (socket_->bytesToWrite() > 0) {
        // The time-out covers the whole write, not each wait: with 5000 ms given and 1200 used,
        // the next wait gets 3800.
        const qint64 left = timeout - since.elapsed();
        if (left <= 0)
            throw EFISLiveSocketError(QStringLiteral("Socket operation timed out"));
        if (!socket_->waitForBytesWritten(static_cast<int>(left)))
            throw EFISLiveSocketError(SocketFailure(*socket_));
    }
}

// Bytes already buffered are handed out without asking for the connection, so a reply that came
// before a close is still read. False means nothing arrived in time; a lost connection throws.
bool TFISLiveClient::ReadByteHere(char& byte, int timeout)
{
    if (socket_->bytesAvailable() == 0 && !socket_->waitForReadyRead(timeout)) {
        // Still connected: nothing came in time, which is no error.
        if (socket_->state() == QAbstractSocket::ConnectedState)
            return false;
        throw EFISLiveSocketError(SocketFailure(*socket_));
    }
    return socket_->getChar(&byte);
}

// ---------------------------------------------------------------------------
// The send job

TFISLiveSendThread::TFISLiveSendThread(TFISLiveClient& client, const QString& message, int64_t sequence)
    : FClient(&client), FMessage(message), FSequence(sequence)
{
}

TFISLiveSendThread::~TFISLiveSendThread()
{
    // The queued job holds a pointer to this object, so it must have ended before the members go.
    RequestStop();
    WaitFor();
}

void TFISLiveSendThread::Start()
{
    if (started_)
        return;
    started_ = true;
    FClient->Post([this] {
        try {
            Execute();
        }
        LOG_CATCH(Unit, 8601)
        std::lock_guard<std::mutex> guard(lock_);
        // Reached after a caught exception too, or WaitFor() would hang. Notifying under the lock
        // keeps a waiting destructor from destroying ended_ during the call.
        finished_ = true;
        ended_.notify_all();
    });
}

bool TFISLiveSendThread::Finished() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return finished_;
}

void TFISLiveSendThread::RequestStop() { stop_ = true; }

void TFISLiveSendThread::WaitFor()
{
    if (!started_)
        return;
    std::unique_lock<std::mutex> guard(lock_);
    // Must not be called on the network thread, where it would block the very job it waits for.
    ended_.wait(guard, [this] { return finished_; });
}

bool TFISLiveSendThread::Stopping() const { return stop_.load() || FClient->Closing(); }

void TFISLiveSendThread::Execute()
{
    const FISLiveTimes times = TheFISLiveTimes();
    QElapsedTimer tick;
    tick.start();
    QString stage = QStringLiteral("connect");
    qint64 received = 0;
    int completeReplies = 0;
    int mismatched = 0;
    int64_t lastMismatch = 0;

    // The steps up to the end of the wait; a return ends the job.
    const auto send = [&] {
        const QString stopped = QStringLiteral("Sending stopped");
        if (Stopping()) {
            FError = stopped;
            return;
        }
        // A connection left open by an earlier successful send is used again.
        if (!FClient->ConnectedHere())
            FClient->ConnectHere(times.Connect);
        FConnected = true;
        if (Stopping()) {
            FError = stopped;
            return;
        }
        // An empty message only makes sure of the connection.
        if (FMessage.isEmpty()) {
            FSuccess = true;
            return;
        }

        stage = QStringLiteral("write");
        // Set before the write, since a write that fails halfway may already have sent something.
        FWriteAttempted = true;
        FClient->WriteHere(FMessage.toUtf8() + "\r\n", times.Write);
        stage = QStringLiteral("await reply");
        QByteArray buffer;
        // From here the elapsed time counts from the end of the write.
        tick.restart();

        while (!Stopping() && tick.elapsed() < times.Wait) {
            char byte = 0;
            if (!FClient->ReadByteHere(byte, times.Read))
                continue;
            ++received;
            buffer.append(byte);
            if (buffer.size() > FISReplyLimit)
                throw EFISLiveError("FIS reply exceeds 64 KB");
            if (byte != '>')
                continue;
            QString reply;
            while (FISExtractReply(buffer, reply)) {
                ++completeReplies;
                int64_t sequence = 0;
                QString error;
                if (!FISCheckReply(reply, sequence, error)) {
                    if (error.isEmpty())
                        throw EFISLiveError("Invalid FIS acknowledgement");
                    throw EFISLiveError(QStringLiteral("FIS error without a valid sequence: ") + error.left(500));
                }
                // Replies with another sequence are counted and passed over. With a matching one,
                // an error text means rejection: the send ends with FReply filled but FSuccess
                // false.
                if (sequence == FSequence) {
                    FReply = reply;
                    FRejected = !error.isEmpty();
                    FError = error.left(500);
                    FSuccess = !FRejected;
                    return;
                }
                ++mismatched;
                lastMismatch = sequence;
            }
        }
        FError = Stopping() ? stopped : QStringLiteral("No matching FIS acknowledgement within 15 seconds");
    };

    try {
        send();
    } catch (const std::exception& e) {
        FError = ExceptionClassName(e) + QStringLiteral(": ") + ExceptionMessage(e);
    }

    if (FSuccess)
        return;
    // If 42 is expected and only 40 and 41 come, this reports complete replies=2, mismatched
    // sequences=2, last mismatch=41.
    FError += QStringLiteral(" [stage=") + stage + QStringLiteral("; elapsed=") + QString::number(tick.elapsed()) +
              QStringLiteral("ms; received=") + QString::number(received) +
              QStringLiteral(" bytes; complete replies=") + QString::number(completeReplies) +
              QStringLiteral("; mismatched sequences=") + QString::number(mismatched) +
              QStringLiteral("; last mismatch=") + QString::number(lastMismatch) + QStringLiteral("; expected=") +
              QString::number(FSequence) + QLatin1Char(']');
    try {
        // Every unsuccessful end, rejection included, closes the connection, so a late reply
        // cannot reach the next send.
        FClient->DisconnectHere();
    } catch (...) {
    }
    FConnected = false;
}
