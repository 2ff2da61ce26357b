/*
 * Finds points lists on one of two FTP sites, fetches them and unpacks them into a local folder.
 * The account and folder functions say where to connect; ListingEntries turns the server's
 * directory lines into display entries, and ServerFileName and IsArchiveEntry lead from an entry
 * back to the file behind it. Fetching, unzipping and copying all write through
 * WriteThroughTemporary, so a failed write leaves the old copy of that file in place. Problems
 * found there are thrown as EPointsListTransferError, whereas a listing line that fails is logged
 * and skipped.
 */
#include "competitors/lists/PointsListDownload.h"

#include <unistd.h>
#include <unzip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "competitors/lists/PointsLists.h"
#include "core/CodeTables.h"
#include "core/Cp1252.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Paths.h"
#include "core/RaceKinds.h"
#include "core/SafeSave.h"
#include "core/TextHelpers.h"
#include "platform/SettingsStore.h"

namespace {

const QString Unit = QStringLiteral("NewFTP");
// The first bytes of a zip file that has at least one member; an empty archive starts differently
// and does not count as one here.
const QByteArray ZipSignature("PK\x03\x04", 4);
// Above this size the two ordering functions log the fact and return the entries in server order.
constexpr int MaxOrderedEntries = 1000;

// Characters from..from+count-1 (1-based), as the listing rules count them.
QString Chars(const QString& text, int from, int count = 1) { return text.mid(from - 1, count); }
int64_t Number(const QString& text) { return StrToInt64Safe(text); }

// Changes only a to z and leaves accented letters alone. FetchPointsListFile saves under this
// spelling and FTPListItem looks for it, so both must use the same conversion.
QString UpperAscii(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return upper;
}

bool StartsWithIgnoringCase(const QString& text, const char* prefix)
{
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

QString Setting(const QString& name)
{
    QString value;
    SettingsReadString(ProgramSettingsKey, name, value);
    return value.trimmed();
}

// The settings file holds a password: readable by its user only.
void KeepSettingsFilePrivate()
{
    const QString path = SettingsFilePath();
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QFile file(path);
    // The permissions are touched only when group or others have some right. A failure is logged
    // and the transfer goes on.
    if (file.exists() && (file.permissions() & others) &&
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        LogError(Unit, 7, QStringLiteral("Cannot make the settings file private: ") + file.errorString());
}

int PortSetting(const QString& name, int builtIn)
{
    const int64_t port = Number(Setting(name));
    // The range is tested on the 64-bit value, before the cast could cut it: 65535 is accepted,
    // while 0 and 70000 give the built-in port.
    return port >= 1 && port <= 65535 ? static_cast<int>(port) : builtIn;
}

// The path of the folder's file of that name whatever its case, else empty.
QString ExistingFile(const QString& folder, const QString& name)
{
    const QString found = ResolveFileIgnoringCase(folder, name);
    if (found.isEmpty())
        return QString();
    return QFileInfo(found).isAbsolute() ? found : JoinPath(folder, found);
}

// Writes target through a hidden temporary file beside it that is renamed
// over it once fill has written it whole; any failure removes the temporary
// file and leaves target as it was.
void WriteThroughTemporary(const QString& target, const std::function<void(QIODevice&)>& fill)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    // It has to be in the target's own folder, because rename cannot move a file to another file
    // system.
    QTemporaryFile temp(JoinPath(folder, QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
    if (!temp.open())
        throw EPointsListTransferError(
            QStringLiteral("Cannot create a file in %1: %2").arg(QDir::toNativeSeparators(folder), temp.errorString()));
    fill(temp);
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (!temp.flush() || ::fsync(temp.handle()) != 0)
        throw EPointsListTransferError(
            QStringLiteral("Cannot write %1: %2").arg(info.fileName(), SysErrorMessage(errno)));
    // QTemporaryFile creates its file for the owner alone, so the old file's permissions are
    // carried over, or a new file is made readable for everyone.
    temp.setPermissions(info.exists() ? info.permissions()
                                      : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        throw EPointsListTransferError(
            QStringLiteral("Cannot replace %1: %2").arg(info.fileName(), SysErrorMessage(errno)));
    // Up to here each throw lets the destructor remove the temporary file; after the rename that
    // name no longer exists.
    temp.setAutoRemove(false);
    try {
        // The new file is already in place, so a failure here is only logged; throwing would
        // report a finished replacement as failed.
        SyncFolder(folder);
    }
    LOG_CATCH(Unit, 1)
}

// The words in what only fill the messages. The refusal is logged as well as thrown, so it leaves
// a trace even if a caller drops the exception.
void RefuseUnsafe(const QString& name, const QString& what)
{
    if (IsSafePointsListName(name))
        return;
    LogError(Unit, 2,
             QStringLiteral("Refused %1 \"%2\": it would be written outside the points-list folder").arg(what, name));
    throw EPointsListTransferError(
        QStringLiteral("The %1 \"%2\" would be written outside the points-list folder").arg(what, name));
}

QVector<FTPListEntry> StableSortedByKey(const QVector<FTPListEntry>& entries,
                                        const std::function<int64_t(const QString&)>& key)
{
    QVector<std::pair<int64_t, FTPListEntry>> keyed;
    keyed.reserve(entries.size());
    for (const FTPListEntry& e : entries)
        keyed.push_back({key(e.Text), e});
    // Largest key first. The sort is stable, so entries with equal keys keep the order in which
    // the server listed them.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QVector<FTPListEntry> sorted;
    sorted.reserve(keyed.size());
    for (const auto& k : keyed)
        sorted.push_back(k.second);
    return sorted;
}

struct ZipCloser {
    unzFile Zip;
    ~ZipCloser() { unzClose(Zip); }
};

QString MemberName(unzFile zip, unz_file_info64& info)
{
    char name[4096] = {};
    // One byte less than the array is offered, so the zero at its end still terminates a name that
    // fills the buffer. A failure gives an empty name, which RefuseUnsafe then rejects.
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
        return QString();
    const QByteArray bytes(name);
    // Bit 11: the name is UTF-8; otherwise the archiver's code page.
    return (info.flag & 0x800) ? QString::fromUtf8(bytes) : DecodeCp1252(bytes);
}

}  // namespace

// ---------------------------------------------------------------- servers

FtpAccount PointsListSiteAccount(PointsListSite site)
{
    FtpAccount account;
    if (site == PointsListSite::National) {
        account.Host = Setting(NationalFtpHostSetting);
        account.Port = PortSetting(NationalFtpPortSetting, NationalFtpDefaultPort);
        account.User = QStringLiteral("anonymous");
        account.Password = Setting(NationalFtpPasswordSetting);
    } else {
        account.Host = Setting(CanadianFtpHostSetting);
        account.Port = PortSetting(CanadianFtpPortSetting, CanadianFtpDefaultPort);
        account.User = Setting(CanadianFtpUserSetting);
        account.Password = Setting(CanadianFtpPasswordSetting);
    }
    // Done when the password is read, so the file is tightened before the account is used.
    if (!account.Password.isEmpty())
        KeepSettingsFilePrivate();
    const QString tls = Setting(PointsListFtpsSetting);
    account.TryTls = tls == QLatin1String("1") || tls.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
                     tls.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    // Without a proxy host the port setting is not looked at. A port of 0 or less, or one too
    // large, leaves the port that FtpAccount starts with.
    account.ProxyHost = Defaults().FTPProxyIP.trimmed();
    if (!account.ProxyHost.isEmpty()) {
        if (Defaults().FTPProxyPort > 65535)
            LogError(Unit, 3, QStringLiteral("FTP proxy port %1 is not a port").arg(Defaults().FTPProxyPort));
        else if (Defaults().FTPProxyPort > 0)
            account.ProxyPort = Defaults().FTPProxyPort;
    }
    return account;
}

QString PointsListSportFolder(const HeaderDataType& header)
{
    // Masters is tested first, so a masters race gets the Alpine folder whatever its discipline.
    if (header.Masters || IsAlpineRace(header))
        return QStringLiteral("Alpine");
    if (header.XC)
        return QStringLiteral("CrossCountry");
    if (header.Snowboard)
        return QStringLiteral("Snowboard");
    return QStringLiteral("Freestyle");
}

QStringList PointsListSiteFolders(PointsListSite site, const HeaderDataType& header)
{
    if (site == PointsListSite::Canadian)
        return {};
    return {QStringLiteral("CompServices"), QStringLiteral("Points"), PointsListSportFolder(header)};
}

// ---------------------------------------------------------------- listing

FTPListContext MakeFTPListContext(PointsListSite site, const HeaderDataType& header, const QString& folder)
{
    FTPListContext c;
    c.Site = site;
    c.Masters = header.Masters;
    c.Snowboard = header.Snowboard;
    c.XC = header.XC;
    c.Freestyle = header.Freestyle;
    // File names carry two-digit years, so 2025 is kept as 25 for the comparisons in FTPListItem.
    c.RaceYear = RaceYear(header) % 100;
    c.Folder = folder;
    return c;
}

std::optional<FTPListEntry> FTPListItem(const QString& line, const FTPListContext& c)
{
    // The name is what follows the last blank of the directory line, so a line without a blank is
    // dropped. An empty result means that the file is not offered; otherwise the text holds the
    // name, a "have it" mark and, for most kinds, a description.
    const qsizetype blank = line.lastIndexOf(QLatin1Char(' '));
    if (blank < 0)
        return std::nullopt;
    const QString name = line.mid(blank + 1);
    const bool haveIt = !ExistingFile(c.Folder, UpperAscii(name)).isEmpty();
    const int length = static_cast<int>(name.size());
    FTPListEntry entry;
    entry.ServerName = name;

    if (c.Site == PointsListSite::Canadian) {
        // These two prefixes are compared with case, unlike the names of the national site.
        if (!name.startsWith(QLatin1String("NAT")) && !name.startsWith(QLatin1String("NLO")))
            return std::nullopt;
        // ServerNameFromEntry cuts the name back out of these 30 columns.
        entry.Text = PadRight(name, 30) + (haveIt ? QStringLiteral("have it") : QString());
        return entry;
    }
    if (c.Freestyle) {
        if (name.compare(QLatin1String("PEOPLE.TXT"), Qt::CaseInsensitive) != 0 &&
            !StartsWithIgnoringCase(name, "FSFIS"))
            return std::nullopt;
        entry.Text = name;
        return entry;
    }

    // p counts the characters before the list number, so the number starts at p + 1. In
    // XCFIS125.ZIP p is 5: character 6 gives list 1 and characters 7 and 8 give year 25.
    int p = 3;
    if (c.Masters && line.contains(QLatin1String("MASF"), Qt::CaseInsensitive))
        p = 4;
    else if (c.XC)
        p = line.contains(QLatin1String("XCFIS"), Qt::CaseInsensitive) ? 5 : 2;

    // Characters 17 to 26 are what remains after "FIS-points-list-".
    // FIS-points-list-SB-2025-07.csv is thus shown as "...SB-2025-07", from which
    // ServerNameFromEntry can rebuild the whole name.
    const bool longFIS = length > 20 && StartsWithIgnoringCase(name, "FIS");
    QString text;
    if (c.Snowboard && longFIS)
        text = QStringLiteral("...") + Chars(name, 17, 10);
    else
        text = TrimText(PadRight(name, p == 5 ? 12 : 11)) + QStringLiteral("  ");
    // Both choices are nine characters wide, so the description starts in the same column either
    // way.
    text += haveIt ? QStringLiteral(" have it ") : Spaces(9);
    // Makes up for a name one character short of 11: 10 + 2 + 9 + 1 and 11 + 2 + 9 both come to
    // 22.
    if (length == 10)
        text += QLatin1Char(' ');

    if (c.Masters) {
        // MASF has to be tested before MAS, which is a prefix of it.
        if (StartsWithIgnoringCase(name, "MASF"))
            text += QStringLiteral("FIS Mstrs list number ");
        else if (StartsWithIgnoringCase(name, "MAS"))
            text += QStringLiteral("Masters list number ");
        else
            return std::nullopt;
        text += Chars(name, p + 1) + QStringLiteral(", ");
        const int64_t year = Number(Chars(name, p + 2, 2));
        // Lists older than the race's year are not offered: with RaceYear 25, a list of 24 is
        // dropped.
        if (year < c.RaceYear)
            return std::nullopt;
        entry.Text = text + QString::number(year + 2000);
        return entry;
    }

    if (c.Snowboard) {
        if (length <= 5)
            return std::nullopt;
        text += longFIS ? QStringLiteral("FIS") : QStringLiteral("National");
        int64_t year = 0;
        // The long names carry a four-digit year, which is shown as it stands; this return comes
        // before the year filter below.
        if (longFIS) {
            entry.Text =
                text + QStringLiteral(" list number ") + Chars(name, 25, 2) + QStringLiteral(", ") + Chars(name, 20, 4);
            return entry;
        }
        // With p = 3 this is a name of 11 characters, which has room for a two-digit list number:
        // NAT1225.ZIP gives list 12 and year 25. The shorter NAT125.ZIP gives list 1 and year 25.
        if (length == p + 8) {
            text += QStringLiteral(" list number ") + Chars(name, p + 1, 2) + QStringLiteral(", ");
            year = Number(Chars(name, p + 3, 2));
        } else {
            text += QStringLiteral(" list number ") + Chars(name, p + 1) + QStringLiteral(", ");
            year = Number(Chars(name, p + 2, 2));
        }
        // The year is shown with 2000 added, so 98 would appear as 2098; values above 90 are
        // dropped instead.
        if (year > 90 || year < c.RaceYear)
            return std::nullopt;
        entry.Text = text + QString::number(year + 2000);
        return entry;
    }

    // Alpine and cross country.
    if (StartsWithIgnoringCase(name, "MAS") || name.contains(QLatin1Char('-')))
        return std::nullopt;
    // An XCFIS name does not begin with F, so p = 5 is what marks it as a FIS list.
    const bool fis = name.startsWith(QLatin1Char('F'), Qt::CaseInsensitive) || (c.XC && p == 5);
    text += fis ? QStringLiteral("FIS") : QStringLiteral("National");
    int64_t listNumber = 0;
    int64_t year = 0;
    if (length == 11) {
        listNumber = Number(Chars(name, p + 1, 2));
        year = Number(Chars(name, p + 3, 2));
    } else {
        listNumber = Number(Chars(name, p + 1));
        year = Number(Chars(name, p + 2, 2));
    }
    text += QStringLiteral(" list number ") + QString::number(listNumber) + QStringLiteral(", ");
    if (year > 90 || year < c.RaceYear)
        return std::nullopt;
    entry.Text = text + QString::number(year + 2000);
    return entry;
}

QVector<FTPListEntry> OrderNationalAndFISLists(const QVector<FTPListEntry>& entries)
{
    if (entries.size() > MaxOrderedEntries) {
        LogError(Unit, 4, QStringLiteral("Too many files to order: %1").arg(entries.size()));
        return entries;
    }
    const auto national = [](const FTPListEntry& e) { return e.Text.contains(QLatin1String("National")); };
    // The key ranks by kind, then year, then list number. A National text starting with
    // NAT1225.ZIP gives 2 * 10000 + 25 * 100 + 12 = 22512, and a FIS text starting with
    // FIS1225.ZIP gives 12512.
    QVector<FTPListEntry> rest = StableSortedByKey(entries, [](const QString& text) {
        const int64_t k = text.contains(QLatin1String("National")) ? 2 : 1;
        return k * 10000 + Number(Chars(text, 6, 2)) * 100 + Number(Chars(text, 4, 2));
    });
    QVector<FTPListEntry> ordered;
    const auto takeUpToFour = [&](const std::function<bool(const FTPListEntry&)>& wanted) {
        int taken = 0;
        // The index stays put after a take, because the next entry has moved into that place.
        for (qsizetype i = 0; i < rest.size() && taken < 4;) {
            if (wanted(rest[i])) {
                ordered.push_back(rest.takeAt(i));
                ++taken;
            } else {
                ++i;
            }
        }
    };
    // The best four of each kind come first and the remainder follows in key order. Six National
    // and five FIS lists come out as four National, four FIS, two National, one FIS.
    takeUpToFour(national);
    takeUpToFour([](const FTPListEntry& e) { return e.Text.contains(QLatin1String("FIS")); });
    ordered += rest;
    return ordered;
}

QVector<FTPListEntry> OrderMastersArchives(const QVector<FTPListEntry>& entries)
{
    if (entries.size() > MaxOrderedEntries) {
        LogError(Unit, 5, QStringLiteral("Too many files to order: %1").arg(entries.size()));
        return entries;
    }
    // Newer years come first, and within a year the higher list number: Mas125.zip gives 1 + 10 *
    // 25 = 251 and Mas224.zip gives 242. Texts of another form get -1 and go to the end.
    return StableSortedByKey(entries, [](const QString& text) -> int64_t {
        if (text.size() < 10 || !text.startsWith(QLatin1String("Mas")) || Chars(text, 7, 4) != QLatin1String(".zip"))
            return -1;
        return Number(Chars(text, 4)) + 10 * Number(Chars(text, 5, 2));
    });
}

bool UsesNationalAndFISOrder(const FTPListContext& c)
{
    return c.Site == PointsListSite::National && !c.Masters && !c.Snowboard && !c.XC && !c.Freestyle;
}

QVector<FTPListEntry> ListingEntries(const QStringList& lines, const FTPListContext& c)
{
    QVector<FTPListEntry> entries;
    for (const QString& line : lines) {
        // The try is inside the loop, so one bad line costs only its own entry and not the whole
        // listing.
        try {
            if (const std::optional<FTPListEntry> entry = FTPListItem(line, c))
                entries.push_back(*entry);
        }
        LOG_CATCH(Unit, 6)
    }
    if (UsesNationalAndFISOrder(c))
        return OrderNationalAndFISLists(entries);
    if (c.Site == PointsListSite::National && c.Masters)
        return OrderMastersArchives(entries);
    return entries;
}

// Reverses the layouts that FTPListItem builds, for entries that have only their text. A change to
// the columns there has to be repeated here.
QString ServerNameFromEntry(const QString& text, const FTPListContext& c)
{
    if (c.Site == PointsListSite::Canadian)
        return TrimText(text.left(30));
    if (c.Snowboard && text.startsWith(QLatin1String("...SB")))
        return QStringLiteral("FIS-points-list-") + Chars(text, 4, 10) + QStringLiteral(".csv");
    if (StartsWithIgnoringCase(text, "FSFIS"))
        return TrimText(text);
    const QString eleven = TrimText(text.left(11));
    if (eleven.size() == 11 && (eleven.endsWith(QLatin1Char('I')) || eleven.endsWith(QLatin1Char('i'))))
        return TrimText(text.left(12));
    return eleven;
}

QString ServerFileName(const FTPListEntry& entry, const FTPListContext& c)
{
    return entry.ServerName.isEmpty() ? ServerNameFromEntry(entry.Text, c) : entry.ServerName;
}

// An entry counts as an archive unless it is a Canadian file, PEOPLE.TXT, an FSFIS name ending in
// CSV, or a long snowboard list, whose name ends in .csv.
bool IsArchiveEntry(const FTPListEntry& entry, const FTPListContext& c)
{
    if (c.Site == PointsListSite::Canadian)
        return false;
    const QString name = ServerFileName(entry, c);
    if (name.compare(QLatin1String("PEOPLE.TXT"), Qt::CaseInsensitive) == 0)
        return false;
    if (StartsWithIgnoringCase(name, "FSFIS") && name.endsWith(QLatin1String("CSV"), Qt::CaseInsensitive))
        return false;
    return !entry.Text.startsWith(QLatin1String("...SB"));
}

// ---------------------------------------------------------------- files

bool IsSafePointsListName(const QString& name)
{
    // Two dots are refused anywhere in the name, even inside a word. A plain subfolder such as
    // sub/LIST.TXT passes.
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return false;
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    // A drive letter makes a path leave the folder on Windows, with or without a slash after the
    // colon.
    return !(name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter());
}

bool IsZipArchive(const QString& path)
{
    QFile f(path);
    // A file shorter than four bytes yields fewer bytes and compares unequal; one that cannot be
    // opened is no archive either.
    return f.open(QIODevice::ReadOnly) && f.read(4) == ZipSignature;
}

void EnsurePointsListFolder(const QString& folder)
{
    // mkpath succeeds for a folder that already exists, so this can be called before each
    // transfer.
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw EPointsListTransferError(QStringLiteral("Cannot create the points-list folder: ") +
                                       QDir::toNativeSeparators(folder));
}

QString FetchPointsListFile(FtpClient& client, const QString& serverName, const QString& folder, bool archive,
                            const std::function<void(qint64)>& progress)
{
    // Comes before any contact with the server and before a file is created.
    RefuseUnsafe(serverName, QStringLiteral("server file"));
    const QString saved = UpperAscii(serverName);
    WriteThroughTemporary(JoinPath(folder, saved), [&](QIODevice& file) {
        // The server is asked for the name exactly as listed, while the local file gets the
        // upper-case one. If the transfer throws, WriteThroughTemporary discards what has arrived
        // so far.
        client.Retrieve(serverName, file, progress);
        // Checked before the rename, so what is not an archive never
        // replaces the old copy.
        if (archive && !(file.seek(0) && file.read(4) == ZipSignature))
            throw EPointsListTransferError(QStringLiteral("%1 is not a zip archive").arg(serverName));
    });
    return saved;
}

void UnzipPointsListArchive(const QString& folder, const QString& name)
{
    const QString path = JoinPath(folder, name);
    if (!IsZipArchive(path))
        throw EPointsListTransferError(QStringLiteral("%1 is not a zip archive").arg(name));
    const unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        throw EPointsListTransferError(QStringLiteral("Cannot open the archive %1").arg(name));
    // Closes the archive on each way out, including the throws below.
    const ZipCloser closer{zip};
    const auto damaged = [&](const QString& member) {
        return EPointsListTransferError(QStringLiteral("The archive %1 is damaged (%2)").arg(name, member));
    };

    // Every name is checked before anything is written.
    unz_file_info64 info{};
    QStringList members;
    for (int step = unzGoToFirstFile(zip); step != UNZ_END_OF_LIST_OF_FILE; step = unzGoToNextFile(zip)) {
        // The loop ends only at the regular end of the list, so any other status means that the
        // directory cannot be read through.
        if (step != UNZ_OK)
            throw damaged(QStringLiteral("its list of files"));
        const QString member = MemberName(zip, info);
        RefuseUnsafe(member, QStringLiteral("archive member"));
        members << member;
    }

    int index = 0;
    // The second pass walks the archive in the same order, so index finds the name read in the
    // first. Members are replaced one at a time: if one is damaged, its old file stays, but those
    // before it are already new.
    for (int step = unzGoToFirstFile(zip); step == UNZ_OK; step = unzGoToNextFile(zip), ++index) {
        const QString member = members.value(index);
        // A name ending in a slash is a folder entry without data. The folders needed are created
        // for each file below.
        if (member.endsWith(QLatin1Char('/')) || member.endsWith(QLatin1Char('\\')))
            continue;
        const QFileInfo relative(JoinPath(folder, member));
        const QString memberFolder = relative.absolutePath();
        if (!QDir().mkpath(memberFolder))
            throw EPointsListTransferError(QStringLiteral("Cannot create the folder for %1").arg(member));
        // An existing file that differs only in case is overwritten under its own name: list.txt
        // replaces LIST.TXT instead of ending up beside it.
        QString target = ExistingFile(memberFolder, relative.fileName());
        if (target.isEmpty())
            target = relative.absoluteFilePath();
        WriteThroughTemporary(target, [&](QIODevice& file) {
            if (unzOpenCurrentFile(zip) != UNZ_OK)
                throw damaged(member);
            char buffer[65536];
            int read = 0;
            // A read gives 0 at the end of the member and a negative value on an error; the latter
            // is examined after the loop.
            while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
                if (file.write(buffer, read) != read) {
                    // The member must be closed here by hand, since ZipCloser only closes the
                    // archive as a whole.
                    unzCloseCurrentFile(zip);
                    throw EPointsListTransferError(
                        QStringLiteral("Cannot write %1: %2").arg(member, file.errorString()));
                }
            }
            // The check sum is compared when the member is closed.
            if (unzCloseCurrentFile(zip) != UNZ_OK || read < 0)
                throw damaged(member);
        });
    }
}

QString CopyArchiveIntoFolder(const QString& picked, const QString& folder)
{
    const QFileInfo source(picked);
    QString target = ExistingFile(folder, source.fileName());
    if (target.isEmpty())
        target = JoinPath(folder, source.fileName());
    const QFileInfo targetInfo(target);
    // Copying a file onto itself would empty it. The same file is the same
    // file on disk: on a case-sensitive file system names that differ only
    // in case are two files.
    std::error_code error;
    // The form with an error code returns false when the target does not exist yet, instead of
    // throwing, so a first copy simply goes on.
    if (std::filesystem::equivalent(QFile::encodeName(picked).toStdString(), QFile::encodeName(target).toStdString(),
                                    error))
        return targetInfo.fileName();
    if (!source.isFile())
        throw EPointsListTransferError(QStringLiteral("Cannot find %1").arg(QDir::toNativeSeparators(picked)));
    // Checked before the target is touched, so picking a wrong file cannot replace an archive
    // already in the folder.
    if (!IsZipArchive(picked))
        throw EPointsListTransferError(QStringLiteral("%1 is not a zip archive").arg(source.fileName()));
    QFile in(picked);
    if (!in.open(QIODevice::ReadOnly))
        throw EPointsListTransferError(QStringLiteral("Cannot read %1: %2").arg(source.fileName(), in.errorString()));
    WriteThroughTemporary(target, [&](QIODevice& out) {
        while (!in.atEnd()) {
            // Read in pieces of 65536 bytes, so the archive's size does not decide how much memory
            // is used.
            const QByteArray chunk = in.read(1 << 16);
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
                throw EPointsListTransferError(
                    QStringLiteral("Cannot read %1: %2").arg(source.fileName(), in.errorString()));
            if (out.write(chunk) != chunk.size())
                throw EPointsListTransferError(
                    QStringLiteral("Cannot write %1: %2").arg(targetInfo.fileName(), out.errorString()));
        }
    });
    // The name can differ in case from the picked one when an existing file was reused;
    // UnzipPointsListArchive needs this one.
    return targetInfo.fileName();
}
