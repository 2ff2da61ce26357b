#include "core/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Paths.h"

namespace {

const QString& Unit()
{
    static const QString unit = QStringLiteral("FileToolsLibVesk");
    return unit;
}

bool busy[2] = {false, false};

// Frees the purpose again on every way out of the save.
class BusyGuard {
public:
    explicit BusyGuard(int purpose) : purpose_(purpose) { SetFileSaveBusy(purpose_, true); }
    ~BusyGuard() { SetFileSaveBusy(purpose_, false); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    int purpose_;
};

// Closes a descriptor that is still open when an exception passes.
class FdCloser {
public:
    explicit FdCloser(int fd) : fd_(fd) {}
    ~FdCloser()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    // Closes now and raises when the close reports an error (a write the
    // system deferred can fail only here).
    void Close()
    {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            RaiseOSError(errno);
    }

private:
    int fd_;
};

void WriteAll(int fd, QByteArrayView bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseOSError(errno);
        }
        p += n;
        left -= n;
    }
}

void SyncDescriptor(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            RaiseOSError(errno);
    }
}

bool PathExists(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

}  // namespace

// ---------------------------------------------------------------- shared file tools

QString SysErrorMessage(int code)
{
    char buffer[256];
    // The GNU strerror_r returns the text, which need not be in the buffer.
    const char* text = ::strerror_r(code, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}

void RaiseOSError(int code)
{
    throw EOSError(code, QStringLiteral("System Error. Code: %1. %2").arg(code).arg(SysErrorMessage(code)));
}

QString NewGuidText() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

void SyncFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        RaiseOSError(errno);
    FdCloser closer(fd);
    SyncDescriptor(fd);
    closer.Close();
}

// ---------------------------------------------------------------- stale temporary files

namespace {

bool IsGuidText(QStringView text)
{
    if (text.size() != 38 || text[0] != u'{' || text[37] != u'}')
        return false;
    for (qsizetype i = 1; i < 37; ++i) {
        const char16_t c = text[i].unicode();
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (c != u'-')
                return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'))) {
            return false;
        }
    }
    return true;
}

bool Before(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

bool IsSaveTempName(const QString& fileName, QString* targetName)
{
    // name + "." + 38 characters of GUID + ".tmp"
    constexpr qsizetype tail = 1 + 38 + 4;
    if (fileName.size() <= tail || !fileName.endsWith(QStringLiteral(".tmp")))
        return false;
    const qsizetype dot = fileName.size() - tail;
    if (fileName[dot] != QLatin1Char('.') || !IsGuidText(QStringView(fileName).mid(dot + 1, 38)))
        return false;
    if (targetName)
        *targetName = fileName.left(dot);
    return true;
}

struct timespec FileClockNow()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

void RemoveStaleTempFiles(const QString& folder, const std::function<bool(const QString& targetName)>& isTarget,
                          const struct timespec& before)
{
    try {
        const QStringList names =
            QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : names) {
            QString target;
            if (!IsSaveTempName(name, &target) || !isTarget(target))
                continue;
            const QByteArray path = QFile::encodeName(JoinPath(folder, name));
            struct stat st;
            if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || !Before(st.st_mtim, before))
                continue;
            if (::unlink(path.constData()) != 0 && errno != ENOENT)
                LogError(Unit(), 130,
                         QStringLiteral("Cannot remove ") + QFile::decodeName(path) + QStringLiteral(": ") +
                             SysErrorMessage(errno));
        }
    }
    LOG_CATCH(Unit(), 131)
}

void RemoveStaleTempFilesOf(const QString& target)
{
    const QFileInfo info(target);
    const QString name = info.fileName();
    RemoveStaleTempFiles(
        info.absolutePath(), [&name](const QString& targetName) { return targetName == name; }, FileClockNow());
}

// ---------------------------------------------------------------- busy flags

bool FileSaveBusy(int purpose)
{
    if (purpose != FileSavePurposeDefaults && purpose != FileSavePurposeRaceFile)
        return false;
    return busy[purpose - 1];
}

void SetFileSaveBusy(int purpose, bool on)
{
    if (purpose == FileSavePurposeDefaults || purpose == FileSavePurposeRaceFile)
        busy[purpose - 1] = on;
}

void ResetFileSaveBusy()
{
    busy[0] = false;
    busy[1] = false;
}

// ---------------------------------------------------------------- the safe save

void SaveListSafely(const QStringList& lines, const QString& fileName, int purpose)
{
    // At most one byte per UTF-16 unit, and CR LF after each line.
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    QByteArray bytes(size, Qt::Uninitialized);
    char* at = bytes.data();
    for (const QString& line : lines) {
        at = EncodeCp1252Into(at, line);
        *at++ = '\r';
        *at++ = '\n';
    }
    SaveBytesSafely(QByteArrayView(bytes.constData(), at - bytes.constData()), fileName, purpose);
}

void SaveBytesSafely(QByteArrayView bytes, const QString& fileName, int purpose)
{
    if (purpose != FileSavePurposeDefaults && purpose != FileSavePurposeRaceFile)
        throw EProgramError(QStringLiteral("Invalid file-save purpose"));
    if (FileSaveBusy(purpose))
        throw EWriteError(QStringLiteral("A save is already in progress: ") + fileName);
    BusyGuard guard(purpose);

    const QString target = QFileInfo(fileName).absoluteFilePath();
    const QString folder = QFileInfo(target).absolutePath();
    const QString tempName = target + QLatin1Char('.') + NewGuidText() + QStringLiteral(".tmp");
    const QByteArray targetPath = QFile::encodeName(target);
    const QByteArray tempPath = QFile::encodeName(tempName);

    // Temporary files of earlier saves of this target that did not finish.
    RemoveStaleTempFilesOf(target);

    bool createdTemp = false;  // the temporary file under tempName is ours
    bool modeCleared = false;  // the target's mode must be put back
    mode_t originalMode = 0;
    try {
        // A new file only: an existing file of that name is never reused.
        // The defaults file holds the proxy password: readable by its user only.
        const mode_t mode = purpose == FileSavePurposeDefaults ? 0600 : 0666;
        const int fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0)
            RaiseOSError(errno);
        createdTemp = true;
        FdCloser closer(fd);

        WriteAll(fd, bytes);
        SyncDescriptor(fd);
        closer.Close();

        // A read-only target (no write bits) is made writable for the
        // replacement and its mode given to the new file afterwards.
        struct stat st;
        if (::stat(targetPath.constData(), &st) == 0 && (st.st_mode & 0222) == 0) {
            originalMode = st.st_mode & 07777;
            if (::chmod(targetPath.constData(), originalMode | S_IWUSR) != 0)
                RaiseOSError(errno);
            modeCleared = true;
        }

        if (::rename(tempPath.constData(), targetPath.constData()) != 0) {
            const int code = errno;
            if (modeCleared && ::chmod(targetPath.constData(), originalMode) == 0)
                modeCleared = false;
            throw EWriteError(QStringLiteral("Cannot replace %1: %2").arg(target, SysErrorMessage(code)));
        }
        createdTemp = false;  // the temporary file is the target now

        if (modeCleared) {
            if (::chmod(targetPath.constData(), originalMode) != 0)
                RaiseOSError(errno);
            modeCleared = false;
        }
        SyncFolder(folder);
    } catch (const std::exception& e) {
        if (modeCleared)
            ::chmod(targetPath.constData(), originalMode);
        LogError(Unit(), 101, ExceptionClassName(e), &e);
        // Only a temporary file this save created is removed or named; a
        // failed save leaves none behind unless it cannot be removed.
        if (createdTemp && PathExists(tempPath) && ::unlink(tempPath.constData()) != 0 && PathExists(tempPath)) {
            throw EWriteError(ExceptionMessage(e) +
                              QStringLiteral("\r\nSave did not complete. A temporary file (possibly "
                                             "incomplete) is at:\r\n") +
                              tempName);
        }
        throw;
    }
}

// ---------------------------------------------------------------- write test

bool CanWriteToFolder(const QString& folder)
{
    try {
        const QString testName =
            JoinPath(folder, QStringLiteral(".tindrel-write-test-") + NewGuidText() + QStringLiteral(".tmp"));
        const QByteArray testPath = QFile::encodeName(testName);
        const int fd = ::open(testPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            LogError(Unit(), 110, QStringLiteral("Write permission check failed: ") + SysErrorMessage(errno));
            return false;
        }
        ::close(fd);
        if (::unlink(testPath.constData()) != 0) {
            LogError(Unit(), 111,
                     QStringLiteral("Failed to delete test file: ") + testName + QStringLiteral(" | ") +
                         SysErrorMessage(errno));
        }
        return true;
    }
    LOG_CATCH(Unit(), 112)
    return false;
}

int MoveFileWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    struct stat st;
    if (::lstat(dst.constData(), &st) == 0)
        return EEXIST;
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int code = errno;
    if (code != EINVAL && code != ENOSYS && code != ENOTSUP)
        return code;
    // A file system without the exclusive rename: a hard link is made only
    // when the name is free, then the old name goes.
    if (::link(src.constData(), dst.constData()) != 0)
        return errno;
    if (::unlink(src.constData()) != 0)
        LogError(QStringLiteral("FileToolsLibVesk"), 120,
                 QStringLiteral("Cannot remove ") + from + QStringLiteral(": ") + SysErrorMessage(errno));
    return 0;
}
