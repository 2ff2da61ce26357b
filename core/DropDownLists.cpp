/*
 * Keeps pick lists as text files in the data folder, one entry per line, looks up an official's
 * number by name, and tests whether a file can be written or is locked. Loading and remembering
 * share one path builder, and a new entry reaches the disk before it reaches the caller's list.
 * Lists are read in several encodings but written back as Windows-1252. WriteListFile throws on
 * failure, while the other public routines handle exceptions themselves through LOG_CATCH.
 */
#include "core/DropDownLists.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

#include "core/Cp1252.h"
#include "core/DataFolder.h"
#include "core/ErrorLog.h"
#include "core/Paths.h"
#include "core/Prompt.h"
#include "core/TextHelpers.h"

namespace {
const QString unit = QStringLiteral("DORODaz");

// The text of a list file: a byte-order mark (UTF-8, UTF-16 either way)
// decides the encoding, otherwise Windows-1252.
QString DecodeListFile(const QByteArray& data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(data.constData() + 3, data.size() - 3);
    const bool le = data.startsWith("\xFF\xFE");
    const bool be = data.startsWith("\xFE\xFF");
    if (le || be) {
        QString text;
        text.reserve((data.size() - 2) / 2);
        // Code units start after the two-byte mark, and an odd last byte is ignored. In
        // little-endian order the bytes 41 00 give lo 0x41 and hi 0x00, which is "A".
        for (qsizetype i = 2; i + 1 < data.size(); i += 2) {
            const auto lo = static_cast<unsigned char>(data[le ? i : i + 1]);
            const auto hi = static_cast<unsigned char>(data[le ? i + 1 : i]);
            text.append(QChar(char16_t(hi << 8 | lo)));
        }
        return text;
    }
    return DecodeCp1252(data);
}

bool ContainsIgnoringCase(const QStringList& items, const QString& text)
{
    for (const QString& item : items)
        if (item.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
}  // namespace

void WriteListFile(const QString& fileName, const QStringList& lines)
{
    QByteArray data;
    for (const QString& line : lines) {
        data += EncodeCp1252(line);
        data += "\r\n";
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves the previous list intact.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw EWriteError(QStringLiteral("Cannot write %1: %2").arg(fileName, reason));
    }
}

// Returns an empty name when building the path throws; callers must test for that before touching
// the disk.
QString DropDownListFileName(const QString& listName)
{
    try {
        return JoinPath(DataPath(), QStringLiteral("DropDown") + listName + QStringLiteral(".txt"));
    }
    LOG_CATCH(unit, 6701)
    return QString();
}

void LoadDropDownList(const QString& listName, QStringList& items)
{
    // The caller's items stay as they were when the file is missing or cannot be read; an existing
    // file without entries empties them.
    try {
        const QString fileName = DropDownListFileName(listName);
        if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
            return;
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw EReadError(QStringLiteral("Cannot open %1: %2").arg(fileName, file.errorString()));
        const QByteArray data = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw EReadError(QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()));

        QStringList loaded = SplitTextLines(DecodeListFile(data));
        // Runs from the end because removeAt shifts the later entries down. Trimming decides which
        // lines are blank or 23 characters long; other lines keep their outer spaces. A
        // 23-character line grows to 26: its first 18 characters, three spaces, then its last 5.
        for (qsizetype i = loaded.size() - 1; i >= 0; --i) {
            const QString trimmed = TrimText(loaded[i]);
            if (trimmed.isEmpty())
                loaded.removeAt(i);
            else if (trimmed.size() == 23)
                loaded[i] = trimmed.left(18) + QStringLiteral("   ") + trimmed.mid(18);
        }
        items = loaded;
    }
    LOG_CATCH(unit, 6702)
}

void RememberDropDownEntry(const QString& listName, QStringList& items, const QString& text)
{
    try {
        if (ContainsIgnoringCase(items, text))
            return;
        // Works on a copy, so if the write throws, the list in memory still matches the file.
        QStringList updated = items;
        updated.append(text);
        const QString fileName = DropDownListFileName(listName);
        if (fileName.isEmpty())
            throw EWriteError(QStringLiteral("No file for the list ") + listName);
        WriteListFile(fileName, updated);
        items = updated;
    }
    LOG_CATCH(unit, 6703)
}

void ExpandOfficialAbbreviation(const QString& text, QString& numberText, std::span<const OfficialType> officials)
{
    try {
        const qsizetype paren = text.indexOf(QLatin1Char('('));
        const QString part = paren < 0 ? text : text.left(paren);
        // The length test also keeps part[1] within the string. For "A.Xyz (2)" the part is "A.Xyz
        // ", which is trimmed and uppercased to "A.XYZ" for the lookup.
        if (part.size() < 3 || part[1] != QLatin1Char('.'))
            return;
        const QString wanted = TrimText(part).toUpper();
        // The first match wins; without one numberText keeps its value.
        for (const OfficialType& official : officials) {
            if (official.Name.toUpper() == wanted) {
                numberText = official.USSANum;
                return;
            }
        }
    }
    LOG_CATCH(unit, 6704)
}

bool EnsureFileWritable(const QString& fileName)
{
    try {
        const QFileInfo info(fileName);
        if (!info.exists())
            return true;
        bool writable = true;
        // A missing owner write bit is added to the existing permissions and stays set afterwards.
        const QFileDevice::Permissions permissions = QFile::permissions(fileName);
        if (!(permissions & QFileDevice::WriteOwner))
            writable = QFile::setPermissions(fileName, permissions | QFileDevice::WriteOwner);
        // The permission bits alone do not settle it: access also fails for a file on a read-only
        // file system or one owned by another user without write rights.
        if (writable)
            writable = ::access(QFile::encodeName(fileName).constData(), W_OK) == 0;
        if (writable)
            return true;
        Prompt().Error(QStringLiteral("Unable to write to file:\r\r") + fileName +
                       QStringLiteral("\r\rEither the file is on a read-only medium such as a CD,\r"
                                      "or the file is locked by another application."));
    }
    LOG_CATCH(unit, 6705)
    return false;
}

bool IsFileInUse(const QString& fileName)
{
    try {
        const QByteArray path = QFile::encodeName(fileName);
        if (!QFileInfo::exists(fileName))
            return false;
        // A read-only file cannot be opened for writing, whoever asks.
        if (!(QFile::permissions(fileName) & QFileDevice::WriteOwner))
            return true;
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
        // A file that vanished since the existence check is not in use; any other failure to open
        // counts as in use.
        if (fd < 0)
            return errno != ENOENT;
        bool inUse = false;
        // A lock of another holder, of either kind, means the file is taken.
        struct flock probe {};
        // With start and length left at zero the probe covers the whole file. F_GETLK only reports
        // a conflicting lock and takes none.
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        if (::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
            inUse = true;
        // flock locks can be invisible to the fcntl probe, so they need their own test. It must
        // not wait, hence LOCK_NB, and a lock it obtains is released at once, so the answer holds
        // only for that moment.
        if (!inUse) {
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
                inUse = errno == EWOULDBLOCK;
            else
                ::flock(fd, LOCK_UN);
        }
        ::close(fd);
        return inUse;
    }
    LOG_CATCH(unit, 6706)
    return false;
}
