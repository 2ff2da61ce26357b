#pragma once
// The guard that lets one copy of the program run per user: a lock file in
// the user's runtime folder. The copy that holds it keeps it until its process
// ends; a lock left behind by a process that is gone (a crash, a kill) is
// taken over by the next start.

#include <QString>
#include <memory>

class QLockFile;

// "Tindrel Software\r\rProgram is already running. You can not start more
// than one instance"
inline const QString AlreadyRunningText =
    QStringLiteral("Tindrel Software\r\rProgram is already running. You can not start more than one instance");

// The folder of the lock: the user's runtime folder, else the temporary
// folder.
QString SingleInstanceLockFolder();

class SingleInstanceGuard {
public:
    // The lock file name + ".lock" in folder (the lock folder when empty).
    explicit SingleInstanceGuard(const QString& name = QStringLiteral("Tindrel"), const QString& folder = QString());
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // True when this process holds the lock now (taking over a stale one);
    // false when a running process holds it, or the file cannot be made.
    // Never waits.
    bool TryAcquire();
    bool Held() const;
    QString LockFilePath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};
