/*
 * Accepts connections on a free loopback port and turns each CONNECT into a two-way byte pipe to a
 * port of 127.0.0.1. The constructor opens the listener and starts AcceptLoop, which hands each
 * client to a Relay thread; Relay reads the request head, records the target, connects and copies
 * bytes until one side ends. The threads share the lists of descriptors and targets under lock_,
 * and the destructor wakes and joins them before it closes the descriptors they used.
 */
#pragma once
// Test-only HTTP proxy on 127.0.0.1 that knows one method: CONNECT to a
// loopback address, after which it relays the bytes both ways. It records
// each CONNECT target, so a test sees that a client went through it. Each
// connection runs on a thread of its own; everything stops with the object.
// Header only.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QByteArray>
#include <QList>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class LoopbackConnectRelay {
public:
    LoopbackConnectRelay()
    {
        // Binding to port 0 lets the system choose a free port, which getsockname then reads back.
        // If a step fails, Port() stays 0 and no thread starts.
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(0);
        socklen_t size = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~LoopbackConnectRelay()
    {
        // The order matters. Shutting down the listener wakes accept, and once the acceptor is
        // joined no relay thread can be added. Shutting down the open sockets then wakes relays
        // blocked in read.
        stopping_ = true;
        if (listener_ >= 0)
            shutdown(listener_, SHUT_RDWR);
        if (acceptor_.joinable())
            acceptor_.join();
        {
            std::lock_guard<std::mutex> guard(lock_);
            for (int fd : open_)
                shutdown(fd, SHUT_RDWR);
        }
        // Joined without the lock, because a relay may still need it to finish. Descriptors are
        // closed only afterwards, so no thread can use a number the system has given out again.
        for (std::thread& t : relays_)
            t.join();
        for (int fd : open_)
            close(fd);
        if (listener_ >= 0)
            close(listener_);
    }

    LoopbackConnectRelay(const LoopbackConnectRelay&) = delete;
    LoopbackConnectRelay& operator=(const LoopbackConnectRelay&) = delete;

    int Port() const { return port_; }
    // From the (count+1)th CONNECT on, every one is answered 502: a link that
    // fails after the first connections (an FTP session whose data
    // connections cannot be made).
    void RefuseConnectsAfter(int count) { allowed_ = count; }
    // The "host:port" of every CONNECT received, in order.
    QList<QByteArray> Targets() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return targets_;
    }

private:
    static sockaddr_in Loopback(int port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        return address;
    }

    void AcceptLoop()
    {
        while (!stopping_) {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0)
                return;
            std::lock_guard<std::mutex> guard(lock_);
            // Listed before its thread starts, so the destructor can find and shut down the
            // socket. The list owns it from here on; Relay doesn't close it.
            open_.push_back(client);
            relays_.emplace_back([this, client] { Relay(client); });
        }
    }

    void Relay(int client)
    {
        QByteArray head;
        char buffer[16384];
        while (!head.contains("\r\n\r\n")) {
            const ssize_t n = read(client, buffer, sizeof buffer);
            // The size is checked before the append, so a head already past 8192 bytes ends the
            // connection at the next read.
            if (n <= 0 || head.size() > 8192)
                return;
            head.append(buffer, static_cast<qsizetype>(n));
        }
        const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
        const QByteArray target = words.size() >= 2 ? words[1] : QByteArray();
        const qsizetype colon = target.lastIndexOf(':');
        const int port = colon > 0 ? target.mid(colon + 1).toInt() : 0;
        const QByteArray host = colon > 0 ? target.left(colon) : QByteArray();
        bool refused = false;
        {
            std::lock_guard<std::mutex> guard(lock_);
            targets_ << target;
            // The current target is already counted: with a limit of 2 the third is refused, and
            // with 0 the first. A negative limit means none.
            refused = allowed_ >= 0 && targets_.size() > allowed_;
        }
        const int server = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(port);
        if (refused || words.value(0) != "CONNECT" || host != "127.0.0.1" || server < 0 ||
            connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            const char refused[] = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n";
            (void)!write(client, refused, sizeof refused - 1);
            // This socket isn't in open_ yet, so it has to be closed here.
            if (server >= 0)
                close(server);
            return;
        }
        {
            std::lock_guard<std::mutex> guard(lock_);
            open_.push_back(server);
        }
        const char established[] = "HTTP/1.1 200 Connection established\r\n\r\n";
        (void)!write(client, established, sizeof established - 1);
        // Bytes the client sent right behind its head are already off the socket, and poll would
        // not report them again, so they go to the server first.
        const QByteArray early = head.mid(head.indexOf("\r\n\r\n") + 4);
        if (!early.isEmpty())
            (void)!write(server, early.constData(), static_cast<size_t>(early.size()));
        pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        // The 200 ms limit lets an idle relay notice stopping_.
        while (!stopping_ && poll(fds, 2, 200) >= 0) {
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                // End of data, an error or a short write on either side ends both directions. The
                // sockets are only shut down, since the destructor closes them.
                if (n <= 0 || write(fds[1 - i].fd, buffer, static_cast<size_t>(n)) != n) {
                    shutdown(client, SHUT_RDWR);
                    shutdown(server, SHUT_RDWR);
                    return;
                }
            }
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    // -1 sets no limit.
    std::atomic<int> allowed_{-1};
    std::thread acceptor_;
    mutable std::mutex lock_;
    // Finished threads stay here until the destructor joins them.
    std::vector<std::thread> relays_;
    std::vector<int> open_;
    QList<QByteArray> targets_;
};
