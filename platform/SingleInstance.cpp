#include "platform/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

QString SingleInstanceLockFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

SingleInstanceGuard::SingleInstanceGuard(const QString& name, const QString& folder)
{
    const QString dir = folder.isEmpty() ? SingleInstanceLockFolder() : folder;
    path_ = QDir(dir).filePath(name + QStringLiteral(".lock"));
    lock_ = std::make_unique<QLockFile>(path_);
    // A lock counts as stale only when its process is gone, never by its age:
    // the program runs for days on race weekends.
    lock_->setStaleLockTime(0);
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::TryAcquire()
{
    if (lock_->isLocked())
        return true;
    // A lock whose process is gone (same host, no process of that PID and
    // name) is removed and taken here; a live holder makes this fail.
    return lock_->tryLock(0);
}

bool SingleInstanceGuard::Held() const { return lock_->isLocked(); }
