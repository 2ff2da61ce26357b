#pragma once
// Free disk space of the file system that holds a folder. The folder need not
// exist yet: the nearest existing parent folder stands for it, so a data
// folder that a first start is about to create is measured where it will be.

#include <QString>
#include <cstdint>
#include <functional>

struct DiskSpaceInfo {
    int64_t FreeBytes = -1;  // available to this user; -1 when it cannot be read
    QString MountPoint;      // root of the file system measured
};

// The folder itself when it exists, else its nearest existing parent; empty
// when none exists (an empty or relative path that resolves nowhere).
QString NearestExistingFolder(const QString& path);

// Free space on the file system of the folder (see above).
DiskSpaceInfo FreeDiskSpace(const QString& folder);

// Test seam: an answer in place of the file system's; empty restores it.
void SetFreeDiskSpaceFunction(std::function<DiskSpaceInfo(const QString&)> function);
