#pragma once
// Points lists fetched from the federations' FTP servers or imported from an
// archive on disk: the servers and logins (settings), the sport's folder,
// listing lines turned into the entries the download window offers and their
// two orderings, the file behind an entry, the fetch into the points-list
// folder, the import and the unzip.
//
// Every file lands under a hidden temporary name in the points-list folder
// and is renamed over its target only when complete, so a failed transfer or
// unzip keeps the old copy. A server or member name that would leave the
// folder ("..", a leading "/" or "\", a drive) is refused and logged.
//
// Nothing here shows a window; failures raise EPointsListTransferError (or
// the FTP client's EFTPError) with a message for the user's box, never
// holding a login or a password.

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

#include "core/Exceptions.h"
#include "core/Ftp.h"
#include "core/RaceRecords.h"

class EPointsListTransferError : public EProgramError {
public:
    using EProgramError::EProgramError;
};

// The two servers: the national federation's (anonymous login) and the
// provincial association's with the Canadian lists (an account).
enum class PointsListSite { National, Canadian };

// Settings of the program's settings store (Software/Harrowmeade/Tindrel)
// that name the servers and logins; none has a built-in value but the ports.
inline const QString NationalFtpHostSetting = QStringLiteral("Points List FTP Server");
inline const QString NationalFtpPortSetting = QStringLiteral("Points List FTP Port");
inline const QString NationalFtpPasswordSetting = QStringLiteral("Points List FTP Anonymous Password");
inline const QString CanadianFtpHostSetting = QStringLiteral("Canadian Lists FTP Server");
inline const QString CanadianFtpPortSetting = QStringLiteral("Canadian Lists FTP Port");
inline const QString CanadianFtpUserSetting = QStringLiteral("Canadian Lists FTP User");
inline const QString CanadianFtpPasswordSetting = QStringLiteral("Canadian Lists FTP Password");
// "1" (or "yes", "true"): TLS is tried on both servers. Off when unset.
inline const QString PointsListFtpsSetting = QStringLiteral("Points List FTPS");
inline constexpr int NationalFtpDefaultPort = 7994;
inline constexpr int CanadianFtpDefaultPort = 21;

// The server, port and login of a site from the settings, with the defaults'
// FTP proxy (a port above 65535 is not set: logged, the proxy's default
// port is used).
FtpAccount PointsListSiteAccount(PointsListSite site);

// The sport's folder on the national server: "Alpine" for alpine and masters
// races, else "CrossCountry", "Snowboard" or "Freestyle".
QString PointsListSportFolder(const HeaderDataType& header);
// The folders to change into after login: "CompServices", "Points" and the
// sport's folder on the national server; none (the start folder) on the
// Canadian one.
QStringList PointsListSiteFolders(PointsListSite site, const HeaderDataType& header);

// ---------------------------------------------------------------- listing
// What the entries of a listing depend on.
struct FTPListContext {
    PointsListSite Site = PointsListSite::National;
    bool Masters = false;
    bool Snowboard = false;
    bool XC = false;
    bool Freestyle = false;
    int RaceYear = 0;  // two digits
    QString Folder;    // the points-list folder, for the have-it mark
};
FTPListContext MakeFTPListContext(PointsListSite site, const HeaderDataType& header, const QString& folder);

// One entry of the download window: the text shown and the file's name as
// the server listed it.
struct FTPListEntry {
    QString Text;
    QString ServerName;
    bool operator==(const FTPListEntry&) const = default;
};

// One line of the detailed listing to an entry, or nothing.
std::optional<FTPListEntry> FTPListItem(const QString& line, const FTPListContext& context);
// National and FIS lists: the 4 newest national, the 4 newest FIS, then the
// rest, newest first. More than 1000 entries: logged, order kept.
QVector<FTPListEntry> OrderNationalAndFISLists(const QVector<FTPListEntry>& entries);
// Masters archives newest first. More than 1000 entries: logged, order kept.
QVector<FTPListEntry> OrderMastersArchives(const QVector<FTPListEntry>& entries);
// The entries of a whole listing, in the server's order or the ordering of
// the race (alpine or masters on the national server).
QVector<FTPListEntry> ListingEntries(const QStringList& lines, const FTPListContext& context);
// True when the national-and-FIS ordering (and its explanation) applies.
bool UsesNationalAndFISOrder(const FTPListContext& context);

// The server's file name read back from an entry's text (the rule for an
// entry without its listed name; that name wins when it is there).
QString ServerNameFromEntry(const QString& text, const FTPListContext& context);
QString ServerFileName(const FTPListEntry& entry, const FTPListContext& context);
// True for an entry whose file is a zip archive: every file of the national
// server but PEOPLE.TXT, the snowboard FIS lists ("...SB") and the freestyle
// FSFIS csv files. Nothing from the Canadian server is unzipped.
bool IsArchiveEntry(const FTPListEntry& entry, const FTPListContext& context);

// ---------------------------------------------------------------- files
// False for a name with "..", a leading "/" or "\", or a drive ("C:").
bool IsSafePointsListName(const QString& name);
// True when the file begins with the zip signature "PK\3\4".
bool IsZipArchive(const QString& path);
// Makes the points-list folder when missing; raises "Cannot create the
// points-list folder: " + folder.
void EnsurePointsListFolder(const QString& folder);
// Fetches a file of the client's current folder into the folder under its
// name upper-cased (a-z only), replacing a file of that name once complete.
// An archive that arrives without the zip signature (an error page, a cut-off
// file) raises "<name> is not a zip archive" and keeps the old copy.
// Returns the name saved.
QString FetchPointsListFile(FtpClient& client, const QString& serverName, const QString& folder, bool archive,
                            const std::function<void(qint64)>& progress = {});
// Extracts every member of the folder's archive of that name into the folder
// (member names as stored; a file whose name differs only in case is
// replaced), each through a temporary file. An unsafe member name refuses
// the whole archive before anything is written.
void UnzipPointsListArchive(const QString& folder, const QString& name);
// Copies an archive picked on disk into the folder (replacing the file of
// that name, whatever its case) unless it already is that file, and
// returns its name in the folder. Refuses a file that is not a zip archive.
QString CopyArchiveIntoFolder(const QString& picked, const QString& folder);
