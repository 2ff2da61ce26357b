/*
 * Proves that a lock file lets one process at a time hold the program's place, with a helper
 * process as the rival. The helper gets the folder as its argument and answers "locked" or
 * "refused" on its first line. The locks are taken in temporary folders, so a copy of the program
 * that happens to be running does not disturb the results.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/SingleInstance.h"

namespace {

// Starts the helper that takes the lock in the folder and waits until it
// says whether it got it.
QString startChild(QProcess& child, const QString& folder)
{
    child.start(QStringLiteral(TINDREL_LOCK_CHILD), {folder});
    // An empty answer stands for a helper that did not start or stayed silent for ten seconds. It
    // equals neither expected word, so the caller's check fails.
    if (!child.waitForStarted(10000) || !child.waitForReadyRead(10000))
        return QString();
    return QString::fromLocal8Bit(child.readLine()).trimmed();
}

TEST(SingleInstanceGuard, RunningHolderRefusesAndAGoneHolderIsTakenOver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess child;
    ASSERT_EQ(startChild(child, dir.path()), QStringLiteral("locked"));

    {
        SingleInstanceGuard second(QStringLiteral("Tindrel"), dir.path());
        EXPECT_FALSE(second.TryAcquire());
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(QFile::exists(second.LockFilePath()));
    }

    // Killed, the holder leaves its lock file behind; the next start takes it.
    child.kill();
    // The holder must be gone before the next attempt, or the new guard would meet a live process
    // and be refused.
    ASSERT_TRUE(child.waitForFinished(10000));
    SingleInstanceGuard next(QStringLiteral("Tindrel"), dir.path());
    // The file has outlasted both the refused guard and the killed holder, so the takeover below
    // works on a lock file that is really there.
    EXPECT_TRUE(QFile::exists(next.LockFilePath()));
    EXPECT_TRUE(next.TryAcquire());
    EXPECT_TRUE(next.Held());

    // While this process holds it, another process is refused.
    QProcess third;
    EXPECT_EQ(startChild(third, dir.path()), QStringLiteral("refused"));
    third.waitForFinished(10000);
}

TEST(SingleInstanceGuard, HeldUntilTheGuardEnds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Kept on the heap so that reset() can end the guard in the middle of the test.
    auto first = std::make_unique<SingleInstanceGuard>(QStringLiteral("Tindrel"), dir.path());
    ASSERT_TRUE(first->TryAcquire());
    EXPECT_TRUE(first->TryAcquire());  // asking again keeps it
    QProcess other;
    EXPECT_EQ(startChild(other, dir.path()), QStringLiteral("refused"));
    // Lets the helper finish by itself, since destroying a QProcess that still runs kills it.
    other.waitForFinished(10000);
    first.reset();
    SingleInstanceGuard again(QStringLiteral("Tindrel"), dir.path());
    EXPECT_TRUE(again.TryAcquire());
}

TEST(SingleInstanceGuard, LockLivesInTheRuntimeFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
    EXPECT_EQ(SingleInstanceLockFolder(), dir.path());
    // Built without arguments, so both the name and the folder are the guard's defaults.
    SingleInstanceGuard guard;
    EXPECT_EQ(guard.LockFilePath(), dir.filePath(QStringLiteral("Tindrel.lock")));
    // Null means the variable was not set before, so it is removed and not left behind as an empty
    // one.
    if (old.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", old);
}

TEST(SingleInstanceGuard, MessageText)
{
    EXPECT_EQ(
        AlreadyRunningText,
        QStringLiteral("Tindrel Software\r\rProgram is already running. You can not start more than one instance"));
}

}  // namespace
