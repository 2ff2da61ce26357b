#pragma once
// Test-only FTP server on 127.0.0.1: loopback_ftp_server.py beside this
// file, run with Debian's own python3 (which has python3-pyftpdlib), on a
// free port. It serves two folders the test fills: the anonymous login's
// home (which demands the given password) and one account's home (read
// only unless the logins make it writable). The
// server is stopped by its process id when the object goes, and ends by
// itself after its lifetime. Header only.
//
// Also a listener that accepts connections and never says a word: a server
// that does not answer.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <vector>

extern char** environ;

// The anonymous password the server demands, and the account.
struct LoopbackFtpLogins {
    QString AnonymousPassword = QStringLiteral("timer@example.org");
    QString User = QStringLiteral("lists.account@example.ca");
    QString Password = QStringLiteral("qwertyuiopa");
    // The account may store files too.
    bool Writable = false;
};

class LoopbackFtpServer {
public:
    using Logins = LoopbackFtpLogins;

    explicit LoopbackFtpServer(const Logins& logins = Logins(), int lifetimeSeconds = 120) : logins_(logins)
    {
        anonHome_ = home_.path() + QStringLiteral("/anonymous");
        accountHome_ = home_.path() + QStringLiteral("/account");
        QDir().mkpath(anonHome_);
        QDir().mkpath(accountHome_);

        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string python = "/usr/bin/python3";
        const std::string script = std::string(TINDREL_TEST_DATA) + "/../support/loopback_ftp_server.py";
        std::vector<std::string> args = {python,
                                         script,
                                         anonHome_.toStdString(),
                                         logins.AnonymousPassword.toStdString(),
                                         accountHome_.toStdString(),
                                         logins.User.toStdString(),
                                         logins.Password.toStdString(),
                                         std::to_string(lifetimeSeconds)};
        if (logins.Writable)
            args.push_back("writable");
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, python.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);

        // The first line is the port; allow a slow start.
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        while (pid_ > 0 && line.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
            char buffer[64];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            line.append(buffer, static_cast<size_t>(n));
        }
        close(out[0]);
        port_ = std::atoi(line.c_str());
    }

    ~LoopbackFtpServer()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }

    LoopbackFtpServer(const LoopbackFtpServer&) = delete;
    LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;

    bool Running() const { return pid_ > 0 && port_ > 0; }
    int Port() const { return port_; }
    const Logins& Login() const { return logins_; }
    // The anonymous login's home and the account's.
    QString AnonymousHome() const { return anonHome_; }
    QString AccountHome() const { return accountHome_; }

    // Puts a file below a home, making its folders.
    static void Put(const QString& home, const QString& relativePath, const QByteArray& bytes)
    {
        const QString path = home + QLatin1Char('/') + relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }

private:
    Logins logins_;
    QTemporaryDir home_;
    QString anonHome_, accountHome_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// Accepts connections into its backlog and never answers them.
class SilentListener {
public:
    SilentListener()
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t size = sizeof address;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd_, 8) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};
