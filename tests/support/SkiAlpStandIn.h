#pragma once
// The Vola program running, for tests: "SkiAlp.exe" is a copy of sleep
// started from a temporary folder of its own and ended by its process id.

#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class SkiAlpStandIn {
public:
    SkiAlpStandIn()
    {
        EXPECT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("SkiAlp.exe"));
        EXPECT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), path_));
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        process_.setProgram(path_);
        process_.setArguments({QStringLiteral("300")});
        process_.start();
        EXPECT_TRUE(process_.waitForStarted(5000));
        pid_ = process_.processId();
    }
    ~SkiAlpStandIn() { End(); }
    SkiAlpStandIn(const SkiAlpStandIn&) = delete;
    SkiAlpStandIn& operator=(const SkiAlpStandIn&) = delete;

    const QString& Path() const { return path_; }
    qint64 Pid() const { return pid_; }
    // Ends the process by its id and waits until it is gone.
    void End()
    {
        if (pid_ <= 0)
            return;
        ::kill(static_cast<pid_t>(pid_), SIGKILL);
        process_.waitForFinished(5000);
        pid_ = 0;
    }

private:
    QTemporaryDir dir_;
    QString path_;
    QProcess process_;
    qint64 pid_ = 0;
};
