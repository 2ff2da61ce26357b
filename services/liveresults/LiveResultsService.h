#pragma once
// The live results service's scripts as plain functions of a request: the
// form posts of the client (rtregister, rtdelete, rtcomp, rtack,
// rtattachedreports, rtlogos, graphicsFileUpload) and the public pages
// (race2.php, link.php, the listing, the report and PDF views, the logos).
// A refusal is an HTTP status: 400 a malformed request, 403 a wrong or
// missing race key (nothing changed), 404 an unknown race or script.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "services/liveresults/LiveResultsForm.h"
#include "services/liveresults/LiveResultsKeys.h"
#include "services/liveresults/LiveResultsStore.h"

struct LiveResultsReply {
    int Status = 200;
    QByteArray Body;
    QByteArray ContentType = QByteArrayLiteral("text/plain; charset=utf-8");
};

// Bodies above these are refused with 413 on their declared length, and
// none of their bytes is kept: the PDF
// upload carries up to 10 MiB as hexadecimal pairs joined by ".".
inline constexpr qint64 LiveResultsBodyLimit = 4LL * 1024 * 1024;
inline constexpr qint64 LiveResultsUploadBodyLimit = 32LL * 1024 * 1024;
inline constexpr qint64 LiveResultsPdfLimit = 10485760;
inline constexpr char LiveResultsUploadPath[] = "/graphicsFileUpload.php";
qint64 LiveResultsBodyLimitFor(const std::string& path);

// The decoded bytes of the "greport" field; false for a malformed text.
bool DecodeLiveResultsHex(const QString& text, QByteArray& bytes);

// A logo file name the service serves: [A-Za-z0-9._-] ending ".gif",
// ".jpg" or ".jpeg" (any case).
bool IsLiveLogoName(const QString& name);

// Text for an HTML page: <, >, &, " and ' as entities, control characters dropped.
QString LiveHtml(const QString& text);

class LiveResultsService {
public:
    using Clock = std::function<qint64()>;  // seconds since the epoch

    // passwordIterations: the PBKDF2 rounds of a stored password (fewer only in tests).
    LiveResultsService(LiveResultsStore& store, QString logosFolder, Clock now = {},
                       int passwordIterations = LivePasswordIterations);

    // A form post to path ("/rtcomp.php").
    LiveResultsReply Post(const QString& path, const QByteArray& body);
    // A page; host is the request's Host header, for the links to copy.
    LiveResultsReply Get(const QString& path, const QHash<QString, QString>& query, const QString& host);

    // The logos folder's logo names, sorted.
    QStringList LogoNames() const;

private:
    LiveResultsReply Register(const LiveResultsForm& form);
    LiveResultsReply Delete(qint64 race);
    LiveResultsReply Comp(const LiveRace& race, const LiveResultsForm& form);
    LiveResultsReply Ack(const LiveRace& race, const LiveResultsForm& form);
    LiveResultsReply Attached(const LiveRace& race, const LiveResultsForm& form);
    LiveResultsReply Upload(const LiveRace& race, const LiveResultsForm& form);

    LiveResultsReply RacePage(qint64 race);
    LiveResultsReply LinkPage(qint64 race, const QString& host);
    LiveResultsReply Listing();
    LiveResultsReply ReportView(qint64 race, const QString& report);
    LiveResultsReply PdfView(qint64 race, const QString& name);
    LiveResultsReply Logo(const QString& name);

    LiveResultsStore& store_;
    QString logos_;
    Clock now_;
    int passwordIterations_;
};
