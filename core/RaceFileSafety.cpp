#include "core/RaceFileSafety.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVector>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Paths.h"
#include "core/RaceFileState.h"
#include "core/SafeSave.h"
#include "core/TextHelpers.h"

namespace {

const QString& Unit()
{
    static const QString unit = QStringLiteral("RaceFileSafety");
    return unit;
}

const QString rootTag = QStringLiteral("KRB_USSA_FIS_Race");
const QString menTag = QStringLiteral("Men");
const QString womenTag = QStringLiteral("Women");
const QString compTag = QStringLiteral("Comp");

bool IsTagName(const QString& name)
{
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
        if (!ok)
            return false;
    }
    return !name.isEmpty();
}

// The race file's name without folder and extension.
QString RaceBaseName(const QString& raceFileName) { return QFileInfo(raceFileName).completeBaseName(); }

class FdCloser {
public:
    explicit FdCloser(int fd) : fd_(fd) {}
    ~FdCloser() { CloseQuietly(); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    // Closes now; false (errno set) when the close reports an error.
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    void CloseQuietly()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    int fd_;
};

// Copies source into a new file target (which must not exist), synced to
// disk. Returns 0 or the errno of the failing call; a partial copy is removed.
int CopyToNewFile(const QByteArray& source, const QByteArray& target)
{
    const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    FdCloser inCloser(in);
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0)
        return errno;
    FdCloser outCloser(out);

    int code = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            code = errno;
            break;
        }
        if (got == 0)
            break;
        const char* p = buffer;
        ssize_t left = got;
        while (left > 0) {
            const ssize_t n = ::write(out, p, static_cast<size_t>(left));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                code = errno;
                break;
            }
            p += n;
            left -= n;
        }
        if (code != 0)
            break;
    }
    if (code == 0) {
        while (::fsync(out) != 0) {
            if (errno != EINTR) {
                code = errno;
                break;
            }
        }
    }
    if (!outCloser.Close() && code == 0)
        code = errno;
    if (code != 0)
        ::unlink(target.constData());
    return code;
}

// Creates the folder and each missing folder above it, syncing the folder
// that holds each new one so that the new entry survives a power loss.
void MakeFolderDurably(const QString& folder)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(path).isDir())
        return;
    QStringList missing;
    QString existing = path;
    while (!QFileInfo(existing).exists()) {
        missing.prepend(existing);
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing)
            break;
        existing = parent;
    }
    for (const QString& level : missing) {
        if (!QDir().mkdir(level) && !QFileInfo(level).isDir())
            throw EWriteError(QStringLiteral("Cannot create backup folder: ") + folder);
        SyncFolder(QFileInfo(level).absolutePath());
    }
    if (!QFileInfo(path).isDir())
        throw EWriteError(QStringLiteral("Cannot create backup folder: ") + folder);
}

}  // namespace

void RemoveStaleTempFilesOfDataFolder(const QString& dataFolder)
{
    try {
        const struct timespec start = FileClockNow();
        // Race files, their backups and the defaults file all have the
        // race-file extension.
        const auto isOurs = [](const QString& target) {
            return target.size() > RaceFileExtension.size() && target.endsWith(RaceFileExtension, Qt::CaseInsensitive);
        };
        RemoveStaleTempFiles(dataFolder, isOurs, start);
        RemoveStaleTempFiles(JoinPath(dataFolder, QStringLiteral("Backups")), isOurs, start);
    }
    LOG_CATCH(Unit(), 104)
}

void RaiseRaceFileError(int lineIndex)
{
    throw EReadError(QStringLiteral("Incomplete or invalid race file at line %1.").arg(lineIndex + 1));
}

int FirstDamagedLine(const QStringList& lines, const LineFileStructure& rules)
{
    QStringList stack;
    bool rootOpened = false;
    bool rootClosed = false;
    QVector<int> seen(rules.OnceEach.size(), 0);

    for (int i = 0; i < lines.size(); ++i) {
        // A CR or LF inside an entry would break it into several lines of
        // the file, so such an entry is refused, blank or not.
        if (lines[i].contains(QLatin1Char('\r')) || lines[i].contains(QLatin1Char('\n')))
            return i;
        const QString line = TrimText(lines[i]);
        if (line.isEmpty())
            continue;
        if (!rootOpened && line.startsWith(QStringLiteral("<?xml")) && line.endsWith(QStringLiteral("?>")))
            continue;
        if (rootClosed)
            return i;
        if (!line.startsWith(QLatin1Char('<')))
            return i;
        const qsizetype close = line.indexOf(QLatin1Char('>'));
        if (close < 2)
            return i;
        const QString name = line.mid(1, close - 1);
        const QString rest = line.mid(close + 1);

        if (name.startsWith(QLatin1Char('/'))) {
            if (!rest.isEmpty() || stack.isEmpty() || name.mid(1) != stack.last())
                return i;
            stack.removeLast();
            if (stack.isEmpty())
                rootClosed = true;
            continue;
        }

        if (!IsTagName(name))
            return i;
        if (!rootOpened) {
            if (name != rules.Root || !rest.isEmpty())
                return i;
            rootOpened = true;
            stack.append(name);
            continue;
        }
        if (stack.size() == 1) {
            const qsizetype once = rules.OnceEach.indexOf(name);
            if (once >= 0 && ++seen[once] > 1)
                return i;
        }
        if (!rest.isEmpty()) {
            if (!rest.endsWith(QStringLiteral("</") + name + QLatin1Char('>')))
                return i;
            if (rules.Containers.contains(name))
                return i;
        } else {
            stack.append(name);
        }
    }

    if (!rootClosed || !stack.isEmpty() || seen.contains(0))
        return static_cast<int>(lines.size());
    return -1;
}

void CheckRaceFileStructure(const QStringList& lines)
{
    static const LineFileStructure raceFile{rootTag, {menTag, womenTag}, {menTag, womenTag, compTag}};
    const int damaged = FirstDamagedLine(lines, raceFile);
    if (damaged < 0)
        return;
    if (damaged < lines.size())
        RaiseRaceFileError(damaged);
    throw EReadError(QStringLiteral("Incomplete race file: missing race or gender sections."));
}

int BackupSequenceNumber(const QString& backupFileName, const QString& raceFileName)
{
    try {
        const QString name = QFileInfo(backupFileName).fileName();
        if (name.size() <= RaceFileExtension.size() || !name.endsWith(RaceFileExtension, Qt::CaseInsensitive))
            return 0;
        const QString base = name.chopped(RaceFileExtension.size());
        const QString raceBase = RaceBaseName(raceFileName);
        if (!base.startsWith(raceBase, Qt::CaseInsensitive))
            return 0;
        const QString digits = base.mid(raceBase.size());
        if (digits.size() != 5)
            return 0;
        int number = 0;
        for (const QChar c : digits) {
            if (c.unicode() < '0' || c.unicode() > '9')
                return 0;
            number = number * 10 + (c.unicode() - '0');
        }
        return number;
    }
    LOG_CATCH(Unit(), 102)
    return 0;
}

void BackupRaceFile(const QString& raceFile, const QString& backupFolder, int keep)
{
    try {
        MakeFolderDurably(backupFolder);
        // Temporary files of earlier backup copies of this race that did not
        // finish.
        RemoveStaleTempFiles(
            backupFolder, [&raceFile](const QString& target) { return BackupSequenceNumber(target, raceFile) > 0; },
            FileClockNow());

        // "nnnnn|name", sorted: the lowest numbers first.
        QStringList backups;
        int highest = 0;
        const QFileInfoList entries =
            QDir(backupFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (!entry.fileName().endsWith(RaceFileExtension, Qt::CaseInsensitive))
                continue;
            const int number = BackupSequenceNumber(entry.fileName(), raceFile);
            if (number <= 0)
                continue;
            backups.append(ZeroPadInt(number, 5) + QLatin1Char('|') + entry.fileName());
            highest = std::max(highest, number);
        }
        backups.sort();

        if (highest > 99998)
            throw EWriteError(QStringLiteral("Backup sequence is full; existing backups were preserved."));

        const QString newName = RaceBaseName(raceFile) + ZeroPadInt(highest + 1, 5) + RaceFileExtension;
        const QString newPath = JoinPath(backupFolder, newName);
        const QString tempPath = newPath + QLatin1Char('.') + NewGuidText() + QStringLiteral(".tmp");
        const QByteArray tempBytes = QFile::encodeName(tempPath);

        const int copyError = CopyToNewFile(QFile::encodeName(raceFile), tempBytes);
        if (copyError != 0)
            throw EWriteError(QStringLiteral("Cannot create race backup: ") + SysErrorMessage(copyError));
        const int moveError = MoveFileWithoutReplacing(QFile::decodeName(tempBytes), newPath);
        if (moveError != 0) {
            ::unlink(tempBytes.constData());
            RaiseOSError(moveError);
        }
        SyncFolder(backupFolder);

        backups.append(ZeroPadInt(highest + 1, 5) + QLatin1Char('|') + newName);
        backups.sort();

        if (keep > 0 && keep != 999) {
            const qsizetype surplus = backups.size() - keep;
            for (qsizetype i = 0; i < surplus; ++i) {
                const QString file = JoinPath(backupFolder, backups[i].mid(6));
                if (::unlink(QFile::encodeName(file).constData()) != 0)
                    RaiseOSError(errno);
            }
        }
    } catch (const std::exception& e) {
        LogError(Unit(), 103, ExceptionClassName(e), &e);
        throw;
    }
}
