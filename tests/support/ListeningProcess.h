#pragma once
// A service program as a child process of a test: started with its options,
// up once its first output line reads as the pattern says (the ports it
// listens on), stopped with SIGTERM, killed with SIGKILL, paused and resumed
// with SIGSTOP and SIGCONT, and its output and error bytes kept for the test
// to search. Qt Core only.

#include <sys/types.h>
#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <csignal>
#include <memory>

class ListeningProcess {
public:
    explicit ListeningProcess(QString program) : program_(std::move(program)) {}
    ~ListeningProcess() { Stop(); }
    ListeningProcess(const ListeningProcess&) = delete;
    ListeningProcess& operator=(const ListeningProcess&) = delete;

    // Starts the program; the match of its first line, invalid when it did
    // not come up or said something else.
    QRegularExpressionMatch Launch(const QStringList& arguments, const QString& firstLine)
    {
        process_ = std::make_unique<QProcess>();
        process_->start(program_, arguments);
        if (!process_->waitForStarted(5000))
            return {};
        while (!process_->canReadLine())
            if (!process_->waitForReadyRead(10000))
                return {};
        const QByteArray line = process_->readLine();
        out_ += line;
        return QRegularExpression(firstLine).match(QString::fromUtf8(line));
    }

    // SIGTERM (after SIGCONT, so a stopped program can end); the exit code,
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

    // SIGKILL: the program is gone at once, as in a crash.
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

    // What the program wrote and the test has read so far: all of it once
    // the program has ended.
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

private:
    bool Signal(int signal) const { return Pid() > 0 && ::kill(static_cast<pid_t>(Pid()), signal) == 0; }
    void Collect()
    {
        if (!process_)
            return;
        // Reads what the pipes hold, so a long test never stalls the program on a full pipe.
        while (process_->state() == QProcess::Running && process_->waitForReadyRead(0)) {
        }
        out_ += process_->readAllStandardOutput();
        err_ += process_->readAllStandardError();
    }

    QString program_;
    std::unique_ptr<QProcess> process_;
    QByteArray out_;
    QByteArray err_;
};
