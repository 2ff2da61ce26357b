/*
 * Keeps the USCSA competitor list in one vector shared by the whole program, backed by a text file
 * in the data folder. A download builds the address from a stored setting, fetches the list,
 * replaces the file and then loads it, so the vector is filled from disk on either route. The
 * look-ups scan the vector from the start and return the first match, which means they find
 * nothing until a load has run. Number look-ups depend on the load having dropped the leading
 * letter, and name look-ups on it having upper-cased the school abbreviation.
 */
#include "competitors/lists/USCSAList.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <cerrno>

#include "core/Cp1252.h"
#include "core/DataFolder.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Https.h"
#include "core/Paths.h"
#include "core/Prompt.h"
#include "core/SafeSave.h"
#include "core/TextHelpers.h"
#include "platform/SettingsStore.h"

namespace {

const QString Unit = QStringLiteral("USCSAList");
const QString ListPath = QStringLiteral("/RaceNetData/CompetitorList/");
constexpr int DefaultPort = 8080;
// Loading more entries than this still succeeds but shows a warning; 14500 is silent, 14501 is
// not.
constexpr int WarningCount = 14500;

QVector<USCSACompType>& Entries()
{
    // Allocated once and never deleted, so the list stays usable while other static objects are
    // destroyed at exit.
    static QVector<USCSACompType>* list = new QVector<USCSACompType>();
    return *list;
}

bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// A national number without its leading letter (at most 99 characters).
QString WithoutLeadingLetter(const QString& number)
{
    if (!number.isEmpty() && IsAsciiLetter(number[0]))
        return number.mid(1, 99);
    return number;
}

// The index of the first comma outside double quotes, -1 when none.
qsizetype CommaOutsideQuotes(QStringView text)
{
    // Each quote flips the state, so in "Smith, Jr",Tom the comma at index 6 is passed over and 11
    // is returned.
    bool inside = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('"'))
            inside = !inside;
        else if (text[i] == QLatin1Char(',') && !inside)
            return i;
    }
    return -1;
}

USCSACompType EntryFromLine(const QString& line)
{
    const QStringList f = SplitUSCSALine(line);
    // Fields count from 1 here, and one beyond the end of a short line reads as empty.
    auto c = [&f](int n) { return n <= f.size() ? f[n - 1] : QString(); };
    USCSACompType e;
    e.ID = c(1);
    e.USSAID = WithoutLeadingLetter(c(2));
    // Only the surname is upper-cased, giving SMITH, Tom; FindUSCSAIDByName therefore upper-cases
    // the whole name before comparing.
    e.Name = c(3).toUpper() + QStringLiteral(", ") + c(4);
    e.Gender = c(5);
    e.School = c(6);
    e.SchoolAbbreviation = c(7).toUpper();
    e.Conference = c(8);
    e.Division = c(9);
    return e;
}

// The bytes replace the file in one step: a new temporary file beside it,
// synced, renamed over it, the folder synced. A failure leaves the old file.
void ReplaceFileSafely(const QString& fileName, const QByteArray& bytes)
{
    const QString target = QFileInfo(fileName).absoluteFilePath();
    // The temporary file sits in the target's own folder because rename can't replace a file
    // across file systems.
    const QString temp = target + QLatin1Char('.') + NewGuidText() + QStringLiteral(".tmp");
    const QByteArray tempPath = QFile::encodeName(temp);
    RemoveStaleTempFilesOf(target);
    // O_EXCL makes the open fail if the name already exists, so another file is never overwritten.
    const int fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        RaiseOSError(errno);
    int failure = 0;
    // A write may take only part of the bytes, so done marks where the next one starts. An
    // interrupted call leaves done unchanged and is tried again.
    for (qsizetype done = 0; failure == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno != EINTR)
            failure = errno;
        else if (n > 0)
            done += n;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on incomplete contents.
    if (failure == 0 && ::fsync(fd) != 0)
        failure = errno;
    // The descriptor is closed even after a failure, and the first error is the one kept.
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(tempPath.constData(), QFile::encodeName(target).constData()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(tempPath.constData());
        // Raises the saved code, since unlink may have changed errno.
        RaiseOSError(failure);
    }
    // Syncing the folder makes the rename itself last through a power loss.
    SyncFolder(QFileInfo(target).absolutePath());
}

}  // namespace

QVector<USCSACompType>& USCSAList() { return Entries(); }

int USCSAListCount() { return static_cast<int>(Entries().size()); }

QString USCSAListFolder() { return JoinPath(DataPath(), QStringLiteral("Points Lists"), QStringLiteral("USCSA")); }

QString USCSAListFile() { return JoinPath(USCSAListFolder(), QStringLiteral("USCSACompetitorList.txt")); }

QString USCSAListDateText()
{
    try {
        const QFileInfo info(USCSAListFile());
        if (!info.isFile())
            return QStringLiteral("List Downloaded: File Not Found");
        // The date is the file's modification time, which each successful download renews.
        return QStringLiteral("List Downloaded: ") +
               QLocale::system().toString(info.lastModified().toLocalTime(), QLocale::ShortFormat);
    }
    LOG_CATCH(Unit, 101)
    return QString();
}

// Cuts fields off the front until the rest is blank or 20 are taken. Empty fields in the middle
// are kept: a,,b gives three.
QStringList SplitUSCSALine(const QString& line)
{
    QStringList fields;
    QString rest = line;
    while (fields.size() < 20 && !TrimText(rest).isEmpty()) {
        qsizetype p = CommaOutsideQuotes(rest);
        QString field;
        if (p < 0) {
            // The last field; a quote left open takes the rest of the line.
            field = rest;
            rest.clear();
        } else {
            field = rest.left(p);
            rest = rest.mid(p + 1, 9999);
        }
        if (field.size() > 1 && field.startsWith(QLatin1Char('"')))
            field.remove(0, 1);
        if (field.size() > 1 && field.endsWith(QLatin1Char('"')))
            field.chop(1);
        fields.append(field);
    }
    return fields;
}

void LoadUSCSAList()
{
    try {
        const QString file = USCSAListFile();
        // Without a file the entries already in memory stay; past this point they are cleared
        // before reading.
        if (!QFileInfo(file).isFile())
            return;
        Entries().clear();
        bool ok = false;
        const QStringList lines = ReadTextLinesCp1252(file, &ok);
        if (!ok)
            LogError(Unit, 102, QStringLiteral("Cannot read ") + file);
        // Line 1 is the heading.
        for (qsizetype i = 1; i < lines.size() && Entries().size() < USCSAListLimit; ++i)
            Entries().append(EntryFromLine(lines[i]));
        if (Entries().size() > WarningCount)
            Prompt().Warning(QStringLiteral("Please let Harrowmeade know that there are ") +
                             QString::number(Entries().size()) + QStringLiteral("\r") +
                             QStringLiteral(" with a current limit of ") + QString::number(USCSAListLimit));
    }
    LOG_CATCH(Unit, 103)
}

QString USCSAListURL(const QString& setting)
{
    const QString value = TrimText(setting);
    if (value.isEmpty())
        return QString();
    // The scheme is tested on the text because a bare host:port would otherwise be parsed with the
    // host as its scheme.
    const bool hasScheme = value.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                           value.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    QUrl url(hasScheme ? value : QStringLiteral("http://") + value);
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    url.setScheme(url.scheme().toLower());
    // Port 8080 is filled in only for http without a port; https keeps its standard one.
    if (url.scheme() == QLatin1String("http") && url.port() < 0)
        url.setPort(DefaultPort);
    QString path = url.path();
    // ListPath begins with a slash, so trailing ones are removed: /app/ becomes /app before it is
    // joined.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + ListPath);
    return url.toString();
}

bool DownloadUSCSAList()
{
    try {
        QString setting;
        SettingsReadString(ProgramSettingsKey, USCSAServerSetting, setting);
        const QString url = USCSAListURL(setting);
        if (url.isEmpty()) {
            LogError(Unit, 104, QStringLiteral("No USCSA server address is set (setting \"") + USCSAServerSetting +
                                    QStringLiteral("\")"));
            return false;
        }
        if (!QDir().mkpath(USCSAListFolder()))
            throw EWriteError(QStringLiteral("Cannot create the folder ") + USCSAListFolder());
        const bool https = url.startsWith(QLatin1String("https:"));
        const HttpTransferResult answer = PerformHttpTransfer(url, https ? "https" : "http", false, QByteArray());
        // Any status outside 200 to 299 returns before the file is touched, so the previous list
        // stays on disk and in memory.
        if (answer.Status < 200 || answer.Status > 299) {
            LogError(Unit, 105, QStringLiteral("USCSA list download failed (HTTP %1)").arg(answer.Status));
            return false;
        }
        if (answer.Body.isEmpty()) {
            LogError(Unit, 106, QStringLiteral("USCSA list download gave an empty reply"));
            return false;
        }
        // The file is replaced before loading because LoadUSCSAList reads only from disk.
        ReplaceFileSafely(USCSAListFile(), answer.Body + "\r\n");
        LoadUSCSAList();
        return true;
    }
    LOG_CATCH(Unit, 107)
    return false;
}

bool FindUSCSAByUSSAID(const QString& number, QString& id, QString& schoolAbbreviation)
{
    try {
        if (number.isEmpty())
            return false;
        // Stored numbers lost their letter at loading, so E1234567 and 1234567 find the same
        // entry.
        const QString n = WithoutLeadingLetter(number);
        // A lone letter is no number either (it would match every entry
        // without one).
        if (n.isEmpty())
            return false;
        for (const USCSACompType& e : Entries()) {
            if (e.USSAID == n) {
                id = e.ID;
                schoolAbbreviation = e.SchoolAbbreviation;
                return true;
            }
        }
    }
    LOG_CATCH(Unit, 108)
    return false;
}

bool FindUSCSASchool(const QString& id, QString& schoolAbbreviation)
{
    // Cleared up front, so a miss gives an empty abbreviation; the other two look-ups leave their
    // outputs unchanged.
    schoolAbbreviation.clear();
    try {
        const QString wanted = TrimText(id);
        // An empty ID would otherwise match an entry whose line had none.
        if (wanted.isEmpty())
            return false;
        for (const USCSACompType& e : Entries()) {
            if (e.ID == wanted) {
                schoolAbbreviation = e.SchoolAbbreviation;
                return true;
            }
        }
    }
    LOG_CATCH(Unit, 109)
    return false;
}

bool FindUSCSAIDByName(const QString& name, const QString& schoolAbbreviation, QString& id)
{
    try {
        if (name.isEmpty() || schoolAbbreviation.isEmpty())
            return false;
        const QString wantedName = name.toUpper();
        const QString wantedSchool = schoolAbbreviation.toUpper();
        for (const USCSACompType& e : Entries()) {
            // Both name and school must match, which separates namesakes at different schools;
            // with two at one school the first in the file wins.
            if (e.SchoolAbbreviation == wantedSchool && e.Name.toUpper() == wantedName) {
                id = e.ID;
                return true;
            }
        }
    }
    LOG_CATCH(Unit, 110)
    return false;
}
