#pragma once
// A PostgreSQL server of the test's own: initdb and pg_ctl from
// pg_config --bindir, a Unix socket in a temporary folder, no TCP port,
// trust for the one user "tester". As root the server runs as nobody
// (PostgreSQL refuses root), the folder its own. One server serves a whole
// test program (SharedPostgres()); it is stopped when the program ends.
// Qt Core only.

#include <unistd.h>

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TemporaryPostgres {
public:
    // Why a test skips when the binaries are missing.
    static constexpr const char* MissingReason =
        "PostgreSQL is not installed (pg_config, initdb and pg_ctl are needed)";

    TemporaryPostgres()
    {
        QProcess config;
        config.start(QStringLiteral("pg_config"), {QStringLiteral("--bindir")});
        if (!config.waitForFinished(10000) || config.exitCode() != 0)
            return;
        bin_ = QString::fromLocal8Bit(config.readAllStandardOutput()).trimmed();
        if (!QFileInfo(bin_ + QStringLiteral("/initdb")).isExecutable() ||
            !QFileInfo(bin_ + QStringLiteral("/pg_ctl")).isExecutable()) {
            bin_.clear();
            return;
        }
        installed_ = true;
        if (!dir_.isValid())
            return;
        if (::geteuid() == 0 && !Run(QStringLiteral("chown"), {QStringLiteral("nobody:nogroup"), dir_.path()}, false))
            return;
        const QString data = dir_.filePath(QStringLiteral("data"));
        if (!Run(bin_ + QStringLiteral("/initdb"),
                 {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("tester"),
                  QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                  QStringLiteral("--no-sync")}))
            return;
        const QString options = QStringLiteral("-c listen_addresses='' -k %1 -c fsync=off").arg(dir_.path());
        if (!Run(bin_ + QStringLiteral("/pg_ctl"),
                 {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"),
                  dir_.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("start")}))
            return;
        started_ = true;
    }
    ~TemporaryPostgres()
    {
        if (started_)
            Run(bin_ + QStringLiteral("/pg_ctl"),
                {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                 QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")});
    }
    TemporaryPostgres(const TemporaryPostgres&) = delete;
    TemporaryPostgres& operator=(const TemporaryPostgres&) = delete;

    bool Installed() const { return installed_; }
    bool Started() const { return started_; }
    QString Failure() const { return failure_; }
    QString ConnInfo() const { return QStringLiteral("host=%1 dbname=postgres user=tester").arg(dir_.path()); }
    // The service's --database value for this server.
    QString DatabaseOption() const { return QStringLiteral("postgresql:") + ConnInfo(); }

private:
    bool Run(const QString& program, const QStringList& arguments, bool asServerUser = true)
    {
        QProcess process;
        if (asServerUser && ::geteuid() == 0)
            process.start(QStringLiteral("setpriv"),
                          QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                      QStringLiteral("--clear-groups"), program} +
                              arguments);
        else
            process.start(program, arguments);
        const bool ok =
            process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (!ok)
            failure_ = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError());
        return ok;
    }

    QString bin_;
    QTemporaryDir dir_;
    bool installed_ = false;
    bool started_ = false;
    QString failure_;
};

// The program's one server, started on first use.
inline TemporaryPostgres& SharedPostgres()
{
    static TemporaryPostgres server;
    return server;
}
