#pragma once
// Test-only TCP peer on 127.0.0.1 (an ephemeral port) standing in for the
// FIS live-data server. It runs on its own thread with blocking sockets and
// serves one connection after the other: it reads each "livetiming"
// envelope up to its end (the closing tag and CR LF) and does what the
// test's script says for it: answer with given bytes (in one write or one
// byte at a time), close the connection, or never answer. It records every
// envelope it read. Stop() closes the listener, so a connect is refused.
// Header only: include it in test programs that link Qt Network.

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One envelope as the peer read it.
struct PeerEnvelope {
    int Connection = 0;  // 1 for the first connection accepted
    int Index = 0;       // 1 for the first envelope of its connection
    QByteArray Bytes;    // everything read for it, its CR LF included
    int64_t Sequence = 0;
    QByteArray Codex;
    QByteArray Password;
};

// What the peer does once it has read an envelope.
struct PeerAnswer {
    QByteArray Bytes;          // written after the envelope was read
    bool ByteAtATime = false;  // each byte in a write of its own
    bool Silent = false;       // write nothing and keep the connection open
    bool Close = false;        // close the connection after writing Bytes (if any)
    QByteArray Then;           // written in a second write, a moment after Bytes

    static PeerAnswer Send(const QByteArray& bytes) { return PeerAnswer{bytes}; }
    static PeerAnswer SendTwice(const QByteArray& first, const QByteArray& second)
    {
        return PeerAnswer{first, false, false, false, second};
    }
    static PeerAnswer Trickle(const QByteArray& bytes) { return PeerAnswer{bytes, true}; }
    static PeerAnswer SendAndClose(const QByteArray& bytes) { return PeerAnswer{bytes, false, false, true}; }
    static PeerAnswer Silence() { return PeerAnswer{QByteArray(), false, true}; }
    static PeerAnswer Hangup() { return PeerAnswer{QByteArray(), false, false, true}; }
};

class ScriptedTcpPeer {
public:
    using Script = std::function<PeerAnswer(const PeerEnvelope&)>;

    // The acknowledgement of a sequence; with an error text a rejection.
    static QByteArray Ack(int64_t sequence, const QByteArray& error = QByteArray(), const QByteArray& codex = "1234")
    {
        const QByteArray tag = "<livetiming codex=\"" + codex + "\" sequence=\"" + QByteArray::number(sequence) +
                               "\" timestamp=\"2026-01-15T09:30:05.123Z\"";
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + tag +
               (error.isEmpty() ? QByteArray("/>") : ("><error>" + error + "</error></livetiming>"));
    }
    // The acknowledgement of the envelope read.
    static QByteArray AckOf(const PeerEnvelope& envelope) { return Ack(envelope.Sequence); }

    explicit ScriptedTcpPeer(Script script) : script_(std::move(script))
    {
        thread_ = std::thread([this] { Serve(); });
        std::unique_lock<std::mutex> guard(lock_);
        changed_.wait(guard, [this] { return ready_; });
    }

    ~ScriptedTcpPeer() { Stop(); }

    ScriptedTcpPeer(const ScriptedTcpPeer&) = delete;
    ScriptedTcpPeer& operator=(const ScriptedTcpPeer&) = delete;

    quint16 Port() const { return port_; }

    // Closes every connection and the listener; the port then refuses.
    void Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }

    int Connections() const { return connections_.load(); }
    // Connections the peer saw end (closed by either side).
    int Ended() const { return ended_.load(); }
    std::vector<PeerEnvelope> Envelopes() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return envelopes_;
    }

    // Blocks until the peer has read count envelopes (false after 10 s).
    bool AwaitEnvelopes(size_t count) const
    {
        return Await([&] { return envelopes_.size() >= count; });
    }
    // Blocks until count connections were accepted (false after 10 s).
    bool AwaitConnections(int count) const
    {
        return Await([&] { return connections_.load() >= count; });
    }
    // Blocks until count connections have ended (false after 10 s).
    bool AwaitEnded(int count) const
    {
        return Await([&] { return ended_.load() >= count; });
    }

private:
    template <typename Condition>
    bool Await(Condition condition) const
    {
        std::unique_lock<std::mutex> guard(lock_);
        return changed_.wait_for(guard, std::chrono::seconds(10), condition);
    }

    // Keeps the descriptors of accepted connections for the blocking loop.
    class Listener : public QTcpServer {
    public:
        std::vector<qintptr> Pending;

    protected:
        void incomingConnection(qintptr descriptor) override { Pending.push_back(descriptor); }
    };

    void Changed()
    {
        std::lock_guard<std::mutex> guard(lock_);
        changed_.notify_all();
    }

    void Serve()
    {
        Listener listener;
        listener.setProxy(QNetworkProxy::NoProxy);
        const bool listening = listener.listen(QHostAddress::LocalHost, 0);
        {
            std::lock_guard<std::mutex> guard(lock_);
            port_ = listening ? listener.serverPort() : 0;
            ready_ = true;
            changed_.notify_all();
        }
        if (!listening) {
            ADD_FAILURE() << "scripted peer could not listen";
            return;
        }
        while (!stop_) {
            if (listener.Pending.empty() && !listener.waitForNewConnection(20))
                continue;
            const qintptr descriptor = listener.Pending.front();
            listener.Pending.erase(listener.Pending.begin());
            const int connection = ++connections_;
            Changed();
            Handle(descriptor, connection);
            ++ended_;
            Changed();
        }
    }

    // Reads envelopes until the script closes the connection, the client
    // does, or the peer stops.
    void Handle(qintptr descriptor, int connection)
    {
        QTcpSocket socket;
        if (!socket.setSocketDescriptor(descriptor))
            return;
        static const QByteArray End = "</livetiming>\r\n";
        QByteArray data;
        int index = 0;
        while (!stop_) {
            const qsizetype end = data.indexOf(End);
            if (end < 0) {
                if (socket.state() != QAbstractSocket::ConnectedState)
                    return;
                if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(20))
                    continue;
                data += socket.readAll();
                continue;
            }
            PeerEnvelope envelope;
            envelope.Connection = connection;
            envelope.Index = ++index;
            envelope.Bytes = data.left(end + End.size());
            data.remove(0, end + End.size());
            envelope.Sequence = Attribute(envelope.Bytes, "sequence").toLongLong();
            envelope.Codex = Attribute(envelope.Bytes, "codex");
            envelope.Password = Attribute(envelope.Bytes, "passwd");
            const PeerAnswer answer = script_(envelope);
            {
                std::lock_guard<std::mutex> guard(lock_);
                envelopes_.push_back(envelope);
                changed_.notify_all();
            }
            if (answer.Silent)
                continue;
            if (answer.ByteAtATime) {
                for (const char byte : answer.Bytes) {
                    socket.write(&byte, 1);
                    socket.waitForBytesWritten(2000);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            } else if (!answer.Bytes.isEmpty()) {
                socket.write(answer.Bytes);
            }
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(2000)) {
            }
            if (!answer.Then.isEmpty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                socket.write(answer.Then);
                while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(2000)) {
                }
            }
            if (answer.Close) {
                socket.disconnectFromHost();
                if (socket.state() != QAbstractSocket::UnconnectedState)
                    socket.waitForDisconnected(2000);
                return;
            }
        }
    }

    // The value of an attribute of the "livetiming" start tag.
    static QByteArray Attribute(const QByteArray& envelope, const char* name)
    {
        const QRegularExpression pattern(QStringLiteral("<livetiming[^>]*\\s%1=\"([^\"]*)\"").arg(QLatin1String(name)));
        return pattern.match(QString::fromUtf8(envelope)).captured(1).toUtf8();
    }

    Script script_;
    std::thread thread_;
    quint16 port_ = 0;  // set once before the constructor returns
    bool ready_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> ended_{0};
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::vector<PeerEnvelope> envelopes_;
};
