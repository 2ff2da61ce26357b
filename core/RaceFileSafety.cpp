#include "core/RaceFileSafety.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVector>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// The scans below that take eight bytes at a time read them as one
// little-endian word.
static_assert(std::endian::native == std::endian::little);

// The structural check over the bytes of a file: the same rules as over its
// lines, on views into the bytes. Tag names are ASCII letters, digits and
// "_", so comparing them as bytes is comparing them as text.
class ByteLineChecker {
public:
    // limit: the end of the bytes checked; reads for speed never pass it.
    ByteLineChecker(const LineFileStructure& rules, const char* limit)
        : limit_(limit), root_(rules.Root.toLatin1()), seen_(rules.OnceEach.size(), 0)
    {
        for (const QString& name : rules.OnceEach)
            onceEach_.append(name.toLatin1());
        for (const QString& name : rules.Containers)
            containers_.append(name.toLatin1());
        stack_.reserve(16);
    }

    // False when the line (without its line end) is bad.
    bool Line(const char* begin, const char* end)
    {
        begin = SkipBlanks(begin, end);
        while (begin < end && static_cast<unsigned char>(*begin) <= 32)
            ++begin;
        while (end > begin && static_cast<unsigned char>(end[-1]) <= 32)
            --end;
        if (begin == end)
            return true;
        const QByteArrayView line(begin, end - begin);
        if (!rootOpened_ && line.startsWith("<?xml") && line.endsWith("?>"))
            return true;
        if (rootClosed_ || line[0] != '<' || line.size() < 3)
            return false;

        if (line[1] == '/') {
            // The name up to the first ">" closes the innermost container,
            // and nothing follows: the line is "</" name ">" exactly.
            if (stack_.empty())
                return false;
            const QByteArrayView top = stack_.back();
            if (line.size() != top.size() + 3 || line.back() != '>' ||
                !SameInBuffer(line.data() + 2, top.data(), top.size()))
                return false;
            stack_.pop_back();
            if (stack_.empty())
                rootClosed_ = true;
            return true;
        }

        // The name runs to the first ">"; a character of another kind before
        // it makes the name bad, as does an empty name.
        const qsizetype close = 1 + TagRun(line.data() + 1, line.data() + line.size());
        if (close == 1 || close == line.size() || line[close] != '>')
            return false;
        const QByteArrayView name = line.sliced(1, close - 1);
        const QByteArrayView rest = line.sliced(close + 1);

        if (!rootOpened_) {
            if (!Same(name, root_) || !rest.isEmpty())
                return false;
            rootOpened_ = true;
            stack_.push_back(name);
            return true;
        }
        if (stack_.size() == 1) {
            for (qsizetype i = 0; i < onceEach_.size(); ++i) {
                if (!Same(name, onceEach_[i]))
                    continue;
                if (++seen_[static_cast<std::size_t>(i)] > 1)
                    return false;
                break;
            }
        }
        if (!rest.isEmpty()) {
            // rest ends with "</" name ">".
            const qsizetype tail = name.size() + 3;
            if (rest.size() < tail)
                return false;
            const char* closing = rest.data() + rest.size() - tail;
            if (closing[0] != '<' || closing[1] != '/' || closing[tail - 1] != '>' ||
                !SameInBuffer(closing + 2, name.data(), name.size()))
                return false;
            for (const QByteArray& container : containers_)
                if (Same(name, container))
                    return false;
        } else {
            stack_.push_back(name);
        }
        return true;
    }

    bool Whole() const
    {
        return rootClosed_ && stack_.empty() && std::find(seen_.begin(), seen_.end(), 0) == seen_.end();
    }

private:
    // The bytes of a tag name: ASCII letters, digits and "_".
    static constexpr std::array<bool, 256> tagBytes = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[static_cast<std::size_t>(c)] =
                (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        return table;
    }();

    // Past the blanks of an indentation, eight at a time.
    static const char* SkipBlanks(const char* p, const char* end)
    {
        constexpr uint64_t blanks = 0x2020202020202020ULL;
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if (word != blanks)
                return p + __builtin_ctzll(word ^ blanks) / 8;
            p += 8;
        }
        return p;
    }

    // How many bytes from p on, before end, are bytes of a tag name.
    qsizetype TagRun(const char* p, const char* end) const
    {
        const char* q = p;
#if defined(__SSE2__)
        // Sixteen at a time: digits, letters of either case (folded to lower
        // case) and "_", each tested as an unsigned range.
        const auto inRange = [](__m128i v, char low, char span) {
            const __m128i t = _mm_sub_epi8(v, _mm_set1_epi8(low));
            return _mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(span)), t);
        };
        while (q < end && limit_ - q >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            const __m128i tag =
                _mm_or_si128(_mm_or_si128(inRange(v, '0', 9), inRange(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 25)),
                             _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
            const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(tag)) & 0xFFFFu;
            if (other != 0)
                return std::min(q + __builtin_ctz(other), end) - p;
            q += 16;
        }
        if (q >= end)
            return end - p;
#endif
        while (q < end && tagBytes[static_cast<unsigned char>(*q)])
            ++q;
        return q - p;
    }

    // n bytes at a and at b, both within the bytes checked, are the same:
    // eight at a time where the bytes go on far enough.
    bool SameInBuffer(const char* a, const char* b, qsizetype n) const
    {
        if (limit_ - std::max(a, b) < n + 8)
            return std::memcmp(a, b, static_cast<std::size_t>(n)) == 0;
        for (qsizetype i = 0; i < n; i += 8) {
            uint64_t x;
            uint64_t y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            uint64_t differ = x ^ y;
            if (n - i < 8)
                differ &= (uint64_t{1} << (8 * (n - i))) - 1;  // little-endian: the first n - i bytes
            if (differ != 0)
                return false;
        }
        return true;
    }

    static bool Same(QByteArrayView a, QByteArrayView b)
    {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), static_cast<std::size_t>(a.size())) == 0;
    }

    const char* limit_;
    QByteArray root_;
    QList<QByteArray> onceEach_;
    QList<QByteArray> containers_;
    std::vector<QByteArrayView> stack_;
    std::vector<int> seen_;
    bool rootOpened_ = false;
    bool rootClosed_ = false;
};

// The first byte at or after p that is a control character (below 32), or
// end. Many bytes at a time: the lines of a file hold almost none.
const char* NextControl(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i highestControl = _mm_set1_epi8(31);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Unsigned: v <= 31 exactly when min(v, 31) == v.
        const unsigned controls =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, highestControl), v)));
        if (controls != 0)
            return p + __builtin_ctz(controls);
        p += 16;
    }
#endif
    constexpr uint64_t ones = 0x0101010101010101ULL;
    constexpr uint64_t highs = 0x8080808080808080ULL;
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        // A byte below 32 has its bit 7 set in (byte - 32) and not in byte;
        // the lowest byte so marked is always one.
        const uint64_t marks = (word - 32 * ones) & ~word & highs;
        if (marks != 0)
            return p + __builtin_ctzll(marks) / 8;
        p += 8;
    }
    while (p < end && static_cast<unsigned char>(*p) >= 32)
        ++p;
    return p;
}

}  // namespace

int FirstDamagedLine(QByteArrayView bytes, const LineFileStructure& rules, bool* endedEarly)
{
    if (endedEarly)
        *endedEarly = false;
    ByteLineChecker checker(rules, bytes.data() + bytes.size());
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    int index = 0;
    while (p < end) {
        // The line runs to its CR LF; a CR or LF alone inside it is bad, as
        // an entry holding one would be.
        const char* lineEnd = end;  // a last line without its line end
        bool broken = false;
        for (const char* q = p; (q = NextControl(q, end)) < end; ++q) {
            if (*q == '\r' && q + 1 < end && q[1] == '\n') {
                lineEnd = q;
                break;
            }
            if (*q == '\r' || *q == '\n')
                broken = true;
        }
        if (broken || !checker.Line(p, lineEnd))
            return index;
        ++index;
        p = lineEnd == end ? end : lineEnd + 2;
    }
    if (checker.Whole())
        return -1;
    if (endedEarly)
        *endedEarly = true;
    return index;
}

void CheckRaceFileStructure(QByteArrayView bytes)
{
    static const LineFileStructure raceFile{rootTag, {menTag, womenTag}, {menTag, womenTag, compTag}};
    bool endedEarly = false;
    const int damaged = FirstDamagedLine(bytes, raceFile, &endedEarly);
    if (damaged < 0)
        return;
    if (!endedEarly)
        RaiseRaceFileError(damaged);
    throw EReadError(QStringLiteral("Incomplete race file: missing race or gender sections."));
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
