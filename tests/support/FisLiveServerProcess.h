#pragma once
// The FIS live-data server program as a child process of a test: started on
// free ports of 127.0.0.1 (or the ports given), stopped with SIGTERM, its
// output and error bytes kept for the test to search, and its process id
// for signals (a stall is SIGSTOP, the end of it SIGCONT). Qt Core only; the
// journal is read by whoever links the server's library.

#include <sys/types.h>
#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <csignal>
#include <memory>

class FisLiveServerProcess {
public:
    FisLiveServerProcess(QString program, QString races, QString journal)
        : program_(std::move(program)), races_(std::move(races)), journal_(std::move(journal))
    {
    }
    ~FisLiveServerProcess() { Stop(); }

    FisLiveServerProcess(const FisLiveServerProcess&) = delete;
    FisLiveServerProcess& operator=(const FisLiveServerProcess&) = delete;

    // Starts the server on free ports (extra options come after the
    // defaults, so "--men-port N" names a port); false when it did not come up.
    bool Start(const QStringList& extra = {})
    {
        process_ = std::make_unique<QProcess>();
        process_->start(program_,
                        QStringList{QStringLiteral("--men-port"), QStringLiteral("0"), QStringLiteral("--women-port"),
                                    QStringLiteral("0"), QStringLiteral("--races"), races_,
                                    QStringLiteral("--journal"), journal_} +
                            extra);
        if (!process_->waitForStarted(5000))
            return false;
        while (!process_->canReadLine())
            if (!process_->waitForReadyRead(10000))
                return false;
        const QByteArray line = process_->readLine();
        out_ += line;
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^listening 127\\.0\\.0\\.1 men ([0-9]+) women ([0-9]+)\n$"))
                .match(QString::fromUtf8(line));
        if (!m.hasMatch())
            return false;
        men_ = static_cast<quint16>(m.captured(1).toUInt());
        women_ = static_cast<quint16>(m.captured(2).toUInt());
        return men_ != 0 && women_ != 0;
    }

    // SIGTERM (after SIGCONT, so a stopped server can end); the exit code,
    // -1 when none ran or it did not end normally.
    int Stop()
    {
        if (!process_)
            return -1;
        if (process_->state() != QProcess::NotRunning) {
            Continue();
            process_->terminate();
            process_->waitForFinished(10000);
        }
        Collect();
        const int code = process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
        process_.reset();
        return code;
    }

    // SIGKILL: the server is gone at once, as in a crash.
    void Kill()
    {
        if (!process_)
            return;
        Continue();
        process_->kill();
        process_->waitForFinished(5000);
        Collect();
    }

    // The process id for signals; 0 when none runs.
    qint64 Pid() const { return process_ ? process_->processId() : 0; }
    // SIGSTOP and SIGCONT.
    bool Pause() { return Signal(SIGSTOP); }
    bool Continue() { return Signal(SIGCONT); }

    quint16 MenPort() const { return men_; }
    quint16 WomenPort() const { return women_; }
    // What the server wrote and the test has read so far: without an event
    // loop that is all of it only once the server has ended (Stop, Kill).
    const QByteArray& Out()
    {
        Collect();
        return out_;
    }
    const QByteArray& Err()
    {
        Collect();
        return err_;
    }
    void ClearErr() { err_.clear(); }
    void SetJournal(const QString& journal) { journal_ = journal; }

private:
    bool Signal(int signal) const { return Pid() > 0 && ::kill(static_cast<pid_t>(Pid()), signal) == 0; }
    void Collect()
    {
        if (!process_)
            return;
        out_ += process_->readAllStandardOutput();
        err_ += process_->readAllStandardError();
    }

    QString program_;
    QString races_;
    QString journal_;
    std::unique_ptr<QProcess> process_;
    quint16 men_ = 0;
    quint16 women_ = 0;
    QByteArray out_;
    QByteArray err_;
};

