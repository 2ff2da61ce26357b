#pragma once
// The live results client's small rules around the upload: the logo list of
// the service and the address of a logo's picture, the cache of logos
// already fetched, the list of report attachments and a report's text as the
// service returns them, the rows left after a deletion, the message window's
// choice, and the name a PDF gets on the service.

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>
#include <mutex>

// ---- logos
// The names of the service's comma list, in order, at most 5000.
QStringList SplitLogoList(const QString& reply);
// The file name of a logo choice: trimmed, only the part after the last "/"
// or "\", every ".." and every character below code 32 removed.
QString LogoFileName(const QString& choice);
// A picture the preview can show: ".gif", ".jpg" or ".jpeg" (any case).
bool IsPreviewableLogo(const QString& fileName);
// The folder (a "/" added when missing) and the name percent-encoded: A-Z,
// a-z, 0-9 and "-._~" stay, every other character up to code 255 is "%" and
// two upper-case hexadecimal digits of its code, and one beyond that the same
// for each byte of its UTF-8 form.
QString LogoAddress(const QString& folder, const QString& fileName);

// A logo download stops here: a larger picture is neither shown nor cached.
inline constexpr qsizetype MaxLogoBytes = 2 * 1024 * 1024;

// The pictures fetched in this run, by address (case ignored); safe to use
// from the loader threads.
class LogoCache {
public:
    // The bytes of the address; empty when not fetched yet.
    QByteArray Find(const QString& address) const;
    // Keeps non-empty bytes of at most MaxLogoBytes, unless the address is
    // there already.
    void Add(const QString& address, const QByteArray& bytes);
    void Clear();

private:
    mutable std::mutex lock_;
    QHash<QString, QByteArray> bytes_;
};
LogoCache& TheLogoCache();

// ---- report attachments
struct AttachedReportRow {
    QString Id;
    QString Name;
    bool operator==(const AttachedReportRow&) const = default;
};
// The rows of the service's list: each line ending with LF that holds a
// comma gives the id (before the first comma) and the name (after it, at
// most 99 characters). Ids that are not all digits are passed over; a last
// line without its LF is not shown.
QList<AttachedReportRow> ParseAttachedReports(const QString& reply);
// A report's lines: while an LF is left, every piece before a "^^^" is a
// line, then the text up to the LF is one.
QStringList AttachedReportLines(const QString& reply);
// The grid's rows (under its titles) after the row at index (0-based) was
// deleted: the rows below move up and the last one goes, except that one
// row always stays (empty when it was the only report).
QList<AttachedReportRow> RowsAfterDelete(QList<AttachedReportRow> rows, int index);

// ---- the message window
enum class RTMessageChoice { Clear, Send, SendForMinutes, SendUntilTimingResumes };
struct RTMessagePlan {
    int Minutes = 0;  // the entry's minutes (0: until cleared)
    QString Text;     // the entry's text (empty clears)
    bool ToFISLive = false;
    QString FISLiveText;  // what FIS Live gets when ToFISLive
};
// What "Send" queues and sends: the minutes only for the timed choice; FIS
// Live only for Clear (an empty text) and Send, and only when its box is
// ticked and FIS Live is active.
RTMessagePlan PlanRTMessage(RTMessageChoice choice, const QString& text, int minutes, bool fisLiveTicked,
                            bool fisLiveActive);

// ---- PDF upload
// The name offered on the service: the file name without its last four
// characters, cut to 20.
QString PdfNameOnService(const QString& fileName);
