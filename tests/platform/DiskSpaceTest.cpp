/*
 * Checks how a path is traced back to a folder that exists and how free space is read there, with
 * real temporary folders. The last test swaps in its own measuring function, which stays in force
 * until nullptr puts the real one back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QStorageInfo>
#include <QTemporaryDir>

#include "platform/DiskSpace.h"

namespace {

TEST(DiskSpace, MissingFolderIsMeasuredAtItsNearestExistingParent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("Documents/Harrowmeade/Tindrel/"));
    EXPECT_EQ(NearestExistingFolder(missing), QDir::cleanPath(dir.path()));
    EXPECT_EQ(NearestExistingFolder(dir.path()), QDir::cleanPath(dir.path()));
    // An empty path has no parent to go back to, so the result stays empty.
    EXPECT_EQ(NearestExistingFolder(QString()), QString());

    const DiskSpaceInfo info = FreeDiskSpace(missing);
    const QStorageInfo storage(dir.path());
    EXPECT_GE(info.FreeBytes, 0);
    EXPECT_EQ(info.MountPoint, storage.rootPath());
}

TEST(DiskSpace, BackslashPathsAndUnreachablePaths)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A path written with backslashes (as a setting may hold it) is the same.
    QString native = dir.filePath(QStringLiteral("a/b"));
    native.replace(QLatin1Char('/'), QLatin1Char('\\'));
    EXPECT_EQ(NearestExistingFolder(native), QDir::cleanPath(dir.path()));
    // Minus one means the space could not be measured, which keeps it apart from a count of 0
    // bytes.
    EXPECT_EQ(FreeDiskSpace(QString()).FreeBytes, -1);
}

TEST(DiskSpace, SeamAnswersInPlaceOfTheFileSystem)
{
    SetFreeDiskSpaceFunction([](const QString&) { return DiskSpaceInfo{1048576, QStringLiteral("/x")}; });
    EXPECT_EQ(FreeDiskSpace(QStringLiteral("/anything")).FreeBytes, 1048576);
    SetFreeDiskSpaceFunction(nullptr);
    // The mount point is compared because a real disk's free bytes vary.
    EXPECT_NE(FreeDiskSpace(QDir::tempPath()).MountPoint, QStringLiteral("/x"));
}

}  // namespace
