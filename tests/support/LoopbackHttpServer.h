#pragma once
// Test-only HTTP and HTTPS server on 127.0.0.1, started by the test itself.
// It runs on its own thread with blocking sockets (the code under test blocks
// the test's thread), handles one connection after the other (or each on a
// thread of its own, so a slow answer does not hold up the next), records
// every request, and answers with the exact bytes the test's handler gives,
// or never answers when the handler gives nothing.
//
// The HTTPS mode uses a throw-away self-signed certificate for 127.0.0.1,
// made once per test program with the openssl command; CaFile() is the file
// the client is told to trust. Header only: include it in test programs that
// link Qt Network.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QFile>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct LoopbackRequest {
    QByteArray Method;
    QByteArray Target;  // path and query as sent
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;

    // The value of a header (name without regard to case); empty when absent.
    QByteArray Header(const QByteArray& name) const
    {
        for (const auto& h : Headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        return QByteArray();
    }
    bool HasHeader(const QByteArray& name) const
    {
        for (const auto& h : Headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
};

class LoopbackHttpServer {
public:
    enum class Mode { Tls, Plain };
    // Concurrent: each connection on its own thread; the handler must then
    // be safe to call from several threads at once.
    enum class Serving { OneAfterAnother, Concurrent };
    // The raw answer to send, or nothing to keep the connection open silently.
    using Handler = std::function<std::optional<QByteArray>(const LoopbackRequest&)>;

    LoopbackHttpServer(Mode mode, Handler handler, Serving serving = Serving::OneAfterAnother)
        : mode_(mode), serving_(serving), handler_(std::move(handler))
    {
        // The client must reach this server directly, whatever the environment says.
        qputenv("no_proxy", "127.0.0.1");
        qputenv("NO_PROXY", "127.0.0.1");
        thread_ = std::thread([this] { Serve(); });
        std::unique_lock<std::mutex> guard(lock_);
        started_.wait(guard, [this] { return ready_; });
    }

    ~LoopbackHttpServer()
    {
        stop_ = true;
        thread_.join();
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool Listening() const { return port_ != 0; }
    quint16 Port() const { return port_; }
    QString Url(const QString& path, const QString& scheme = QStringLiteral("https")) const
    {
        return scheme + QStringLiteral("://127.0.0.1:") + QString::number(port_) + path;
    }

    int Connections() const { return connections_.load(); }
    QList<LoopbackRequest> Requests() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return requests_;
    }

    // "HTTP/1.1 <status> X", Content-Length, Connection: close, any extra
    // header lines (each ended by CR LF), then the body.
    static QByteArray Reply(int status, const QByteArray& body, const QByteArray& extraHeaders = QByteArray())
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n" + extraHeaders +
               "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    // The certificate the HTTPS mode presents; trust it as the client's CA.
    static QString CaFile() { return Credentials().CertPath; }

private:
    struct Pem {
        QString CertPath;
        QString KeyPath;
        std::unique_ptr<QTemporaryDir> Dir;
    };

    static const Pem& Credentials()
    {
        static const Pem pem = [] {
            Pem made;
            made.Dir = std::make_unique<QTemporaryDir>();
            made.CertPath = made.Dir->filePath(QStringLiteral("test-only-cert.pem"));
            made.KeyPath = made.Dir->filePath(QStringLiteral("test-only-key.pem"));
            // Spawned without Qt's process class: its fork path upsets the
            // thread sanitizer, and nothing here needs more than an exit code.
            const QByteArray key = QFile::encodeName(made.KeyPath);
            const QByteArray cert = QFile::encodeName(made.CertPath);
            const char* args[] = {"openssl",
                                  "req",
                                  "-x509",
                                  "-newkey",
                                  "ec",
                                  "-pkeyopt",
                                  "ec_paramgen_curve:prime256v1",
                                  "-nodes",
                                  "-keyout",
                                  key.constData(),
                                  "-out",
                                  cert.constData(),
                                  "-days",
                                  "2",
                                  "-subj",
                                  "/CN=127.0.0.1",
                                  "-addext",
                                  "subjectAltName=IP:127.0.0.1",
                                  nullptr};
            posix_spawn_file_actions_t quiet;
            posix_spawn_file_actions_init(&quiet);
            posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
            pid_t child = 0;
            if (posix_spawnp(&child, "openssl", &quiet, nullptr, const_cast<char* const*>(args), environ) == 0) {
                int status = 0;
                waitpid(child, &status, 0);
            }
            posix_spawn_file_actions_destroy(&quiet);
            return made;
        }();
        return pem;
    }

    // Keeps the socket descriptors of accepted connections for the blocking loop.
    class Listener : public QTcpServer {
    public:
        std::vector<qintptr> Pending;

    protected:
        void incomingConnection(qintptr descriptor) override { Pending.push_back(descriptor); }
    };

    void Started(quint16 port)
    {
        std::lock_guard<std::mutex> guard(lock_);
        port_ = port;
        ready_ = true;
        started_.notify_all();
    }

    void Serve()
    {
        Listener listener;
        listener.setProxy(QNetworkProxy::NoProxy);
        QSslCertificate certificate;
        QSslKey key;
        if (mode_ == Mode::Tls) {
            QFile certFile(Credentials().CertPath);
            QFile keyFile(Credentials().KeyPath);
            if (certFile.open(QIODevice::ReadOnly))
                certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
            if (keyFile.open(QIODevice::ReadOnly))
                key = QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
        }
        const bool credentialsOk = mode_ == Mode::Plain || (!certificate.isNull() && !key.isNull());
        if (!credentialsOk || !listener.listen(QHostAddress::LocalHost, 0)) {
            ADD_FAILURE() << "loopback server could not start";
            Started(0);
            return;
        }
        Started(listener.serverPort());

        std::vector<std::unique_ptr<QTcpSocket>> silent;
        std::vector<std::thread> connections;
        while (!stop_) {
            if (listener.Pending.empty() && !listener.waitForNewConnection(20))
                continue;
            while (!listener.Pending.empty()) {
                const qintptr descriptor = listener.Pending.front();
                listener.Pending.erase(listener.Pending.begin());
                ++connections_;
                if (serving_ == Serving::OneAfterAnother) {
                    Handle(descriptor, certificate, key, silent);
                    continue;
                }
                // A silent connection stays open on its own thread until the
                // server stops: its socket belongs to that thread.
                connections.emplace_back([this, descriptor, &certificate, &key] {
                    std::vector<std::unique_ptr<QTcpSocket>> mine;
                    Handle(descriptor, certificate, key, mine);
                    while (!mine.empty() && !stop_)
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                });
            }
        }
        for (std::thread& t : connections)
            t.join();
    }

    void Handle(qintptr descriptor, const QSslCertificate& certificate, const QSslKey& key,
                std::vector<std::unique_ptr<QTcpSocket>>& silent)
    {
        std::unique_ptr<QTcpSocket> socket;
        if (mode_ == Mode::Tls) {
            auto tls = std::make_unique<QSslSocket>();
            if (!tls->setSocketDescriptor(descriptor))
                return;
            tls->setLocalCertificate(certificate);
            tls->setPrivateKey(key);
            tls->setPeerVerifyMode(QSslSocket::VerifyNone);
            tls->startServerEncryption();
            if (!tls->waitForEncrypted(5000))
                return;
            socket = std::move(tls);
        } else {
            socket = std::make_unique<QTcpSocket>();
            if (!socket->setSocketDescriptor(descriptor))
                return;
        }
        LoopbackRequest request;
        if (!ReadRequest(*socket, request))
            return;
        {
            std::lock_guard<std::mutex> guard(lock_);
            requests_.append(request);
        }
        const std::optional<QByteArray> answer = handler_(request);
        if (!answer) {
            silent.push_back(std::move(socket));
            return;
        }
        socket->write(*answer);
        while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(5000)) {
        }
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(2000);
    }

    static bool ReadRequest(QTcpSocket& socket, LoopbackRequest& request)
    {
        QByteArray data;
        qsizetype headerEnd = -1;
        qint64 bodyLength = 0;
        for (;;) {
            if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(5000))
                return false;
            data += socket.readAll();
            if (headerEnd < 0) {
                headerEnd = data.indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    continue;
                const QList<QByteArray> lines = data.left(headerEnd).split('\n');
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                request.Method = first.value(0);
                request.Target = first.value(1);
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
                    const qsizetype colon = line.indexOf(':');
                    if (colon > 0)
                        request.Headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
                }
                bodyLength = request.Header("Content-Length").toLongLong();
            }
            if (data.size() - (headerEnd + 4) >= bodyLength) {
                request.Body = data.mid(headerEnd + 4, bodyLength);
                return true;
            }
        }
    }

    Mode mode_;
    Serving serving_;
    Handler handler_;
    std::thread thread_;
    quint16 port_ = 0;  // set once before the constructor returns
    bool ready_ = false;
    std::condition_variable started_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex lock_;
    QList<LoopbackRequest> requests_;
};
