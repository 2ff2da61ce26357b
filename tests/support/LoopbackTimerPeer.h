#pragma once
// A LAN timer for tests: a TCP server on 127.0.0.1 at a free port that takes
// connections, sends what the test gives it on the latest one and records
// everything it receives. Also the two peers that do not answer as a timer
// does: a port nobody listens on (refused at once), and a listener whose
// queue is full, so a connection attempt never completes (SYNs are dropped).

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class LoopbackTimerPeer {
public:
    LoopbackTimerPeer()
    {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this]() {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                ++accepted;
                client_ = s;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s]() { received += s->readAll(); });
            }
        });
    }
    bool Listen() { return server_.listen(QHostAddress::LocalHost, 0); }
    quint16 Port() const { return server_.serverPort(); }
    bool HasClient() const { return client_ != nullptr && client_->state() == QAbstractSocket::ConnectedState; }
    // Bytes as the timer sends them, on the latest connection.
    void Send(const QByteArray& bytes)
    {
        if (client_) {
            client_->write(bytes);
            client_->flush();
        }
    }
    // The timer closes its end.
    void CloseClient()
    {
        if (client_)
            client_->disconnectFromHost();
    }

    int accepted = 0;
    QByteArray received;

private:
    QTcpServer server_;
    QTcpSocket* client_ = nullptr;
};

// A port on 127.0.0.1 that was bound and freed again: connecting is refused.
inline quint16 RefusingLoopbackPort()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

// A listener on 127.0.0.1 with a queue of one that never accepts: once one
// connection fills the queue, further attempts hang until they time out.
class FullBacklogListener {
public:
    FullBacklogListener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 0) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
        // Fill the queue (the first completes into it; the rest may hang).
        for (int i = 0; i < 2; ++i) {
            auto* s = new QTcpSocket();
            s->connectToHost(QHostAddress::LocalHost, port_);
            s->waitForConnected(200);
            fillers_.append(s);
        }
    }
    ~FullBacklogListener()
    {
        qDeleteAll(fillers_);
        if (fd_ >= 0)
            ::close(fd_);
    }
    FullBacklogListener(const FullBacklogListener&) = delete;
    FullBacklogListener& operator=(const FullBacklogListener&) = delete;
    quint16 Port() const { return port_; }

private:
    int fd_ = -1;
    quint16 port_ = 0;
    QList<QTcpSocket*> fillers_;
};
