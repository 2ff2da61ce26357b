/*
 * Measures the space left on the file system of a folder. The path is first walked up to a
 * directory that exists, and the storage below that directory is then queried. An installed
 * function replaces the whole answer, including the walk.
 */
#include "platform/DiskSpace.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {
std::function<DiskSpaceInfo(const QString&)>& override()
{
    static std::function<DiskSpaceInfo(const QString&)> function;
    return function;
}
}  // namespace

QString NearestExistingFolder(const QString& path)
{
    if (path.trimmed().isEmpty())
        return QString();
    // Folders written the Windows way (with backslashes) name the
    // same folders here.
    QString current = path;
    current.replace(QLatin1Char('\\'), QLatin1Char('/'));
    current = QDir::cleanPath(current);
    for (int guard = 0; guard < 4096 && !current.isEmpty(); ++guard) {
        const QFileInfo info(current);
        if (info.exists() && info.isDir())
            return current;
        const QString parent = info.absolutePath();
        // The root is its own parent, so an unchanged path ends the walk. With only /data present,
        // /data/new/x takes two steps up.
        if (parent == QFileInfo(current).absoluteFilePath())
            break;
        current = parent;
    }
    return QString();
}

DiskSpaceInfo FreeDiskSpace(const QString& folder)
{
    if (override())
        return override()(folder);
    DiskSpaceInfo info;
    const QString existing = NearestExistingFolder(folder);
    if (existing.isEmpty())
        return info;
    const QStorageInfo storage(existing);
    // Failures return the untouched record, whose -1 stays distinct from a full disk's 0.
    if (!storage.isValid() || !storage.isReady())
        return info;
    info.FreeBytes = storage.bytesAvailable();
    info.MountPoint = storage.rootPath();
    return info;
}

void SetFreeDiskSpaceFunction(std::function<DiskSpaceInfo(const QString&)> function)
{
    override() = std::move(function);
}
