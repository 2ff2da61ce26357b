/*
 * Turns the live results service's plain-text replies into names, rows and lines, and prepares
 * what goes back to it: logo addresses, message plans and PDF names. The reply readers cut the
 * front piece off the text again and again until nothing more can be taken. Apart from the logo
 * cache, the functions keep nothing between calls. The cache is one object for the whole program,
 * and its lock lets several threads use it.
 */
#include "exchange/LiveResultsExtras.h"

#include <QFileInfo>

QStringList SplitLogoList(const QString& reply)
{
    QStringList names;
    QString rest = reply;
    // A comma is added when none is left, so the last name is cut off like the others: "a,b" gives
    // "a", then "b" becomes "b,". Names stay untrimmed and an empty one between two commas is
    // kept, but a rest of blanks ends the loop.
    while (!rest.trimmed().isEmpty() && names.size() < 5000) {
        if (!rest.contains(QLatin1Char(',')))
            rest += QLatin1Char(',');
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        names << rest.left(comma);
        rest = rest.mid(comma + 1);
    }
    return names;
}

QString LogoFileName(const QString& choice)
{
    QString name = choice.trimmed();
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(slash + 1);
    name.remove(QStringLiteral(".."));
    QString out;
    for (const QChar c : name)
        if (c.unicode() >= 32)
            out += c;
    return out;
}

bool IsPreviewableLogo(const QString& fileName)
{
    const QString lower = fileName.toLower();
    return !fileName.isEmpty() && (lower.endsWith(QStringLiteral(".gif")) || lower.endsWith(QStringLiteral(".jpg")) ||
                                   lower.endsWith(QStringLiteral(".jpeg")));
}

QString LogoAddress(const QString& folder, const QString& fileName)
{
    QString out = folder;
    if (!out.endsWith(QLatin1Char('/')))
        out += QLatin1Char('/');
    static const char digits[] = "0123456789ABCDEF";
    const auto percent = [&out](unsigned b) {
        out += QLatin1Char('%');
        out += QLatin1Char(digits[(b >> 4) & 15]);
        out += QLatin1Char(digits[b & 15]);
    };
    // Whole code points, so a surrogate pair counts as one character and gives four UTF-8 bytes.
    // Code 233 takes the one-byte path and gives %E9, while code 8364 gives %E2%82%AC.
    const QList<uint> codes = fileName.toUcs4();
    for (const uint code : codes) {
        if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9') ||
            code == '-' || code == '.' || code == '_' || code == '~') {
            out += QLatin1Char(static_cast<char>(code));
        } else if (code <= 255) {
            percent(code);
        } else {
            // Beyond one byte: the UTF-8 bytes of the character.
            for (const char byte : QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1).toUtf8())
                percent(static_cast<unsigned char>(byte));
        }
    }
    return out;
}

QByteArray LogoCache::Find(const QString& address) const
{
    const std::lock_guard<std::mutex> guard(lock_);
    return bytes_.value(address.toLower());
}

void LogoCache::Add(const QString& address, const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > MaxLogoBytes)
        return;
    const std::lock_guard<std::mutex> guard(lock_);
    const QString key = address.toLower();
    if (!bytes_.contains(key))
        bytes_.insert(key, bytes);
}

void LogoCache::Clear()
{
    const std::lock_guard<std::mutex> guard(lock_);
    bytes_.clear();
}

LogoCache& TheLogoCache()
{
    static LogoCache cache;
    return cache;
}

QList<AttachedReportRow> ParseAttachedReports(const QString& reply)
{
    QList<AttachedReportRow> rows;
    QString rest = reply;
    for (qsizetype end = rest.indexOf(QLatin1Char('\n')); end >= 0; end = rest.indexOf(QLatin1Char('\n'))) {
        const QString line = rest.left(end);
        rest = rest.mid(end + 1);
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
        const QString id = line.left(comma);
        // The id goes into the next request: digits only.
        bool digits = !id.isEmpty();
        for (const QChar c : id)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digits)
            continue;
        // Only the first comma splits, so a name may hold commas: "12,Men, run 1" gives "12" and
        // "Men, run 1".
        rows.push_back({id, line.mid(comma + 1).left(99)});
    }
    return rows;
}

QStringList AttachedReportLines(const QString& reply)
{
    QStringList lines;
    QString rest = reply;
    const QString mark = QStringLiteral("^^^");
    for (qsizetype end = rest.indexOf(QLatin1Char('\n')); end >= 0; end = rest.indexOf(QLatin1Char('\n'))) {
        for (qsizetype piece = rest.indexOf(mark); piece >= 0 && piece < end; piece = rest.indexOf(mark)) {
            lines << rest.left(piece);
            rest = rest.mid(piece + mark.size());
            // end counts from the start of rest, so it shrinks with each cut: in "ab^^^cd" plus LF
            // it is 7, and once "ab" and the mark are gone it is 2, the end of "cd". A mark behind
            // the LF waits for its own line.
            end -= piece + mark.size();
        }
        lines << rest.left(end);
        rest = rest.mid(end + 1);
    }
    return lines;
}

QList<AttachedReportRow> RowsAfterDelete(QList<AttachedReportRow> rows, int index)
{
    if (index < 0 || index >= rows.size())
        return rows;
    for (int i = index; i + 1 < rows.size(); ++i)
        rows[i] = rows[i + 1];
    // Of A, B, C with index 1 the loop leaves A, C, C; the last is blanked and then removed. A
    // single row is only blanked.
    rows.last() = AttachedReportRow();
    // The grid keeps one row under its titles, empty when nothing is left.
    if (rows.size() > 1)
        rows.removeLast();
    return rows;
}

RTMessagePlan PlanRTMessage(RTMessageChoice choice, const QString& text, int minutes, bool fisLiveTicked,
                            bool fisLiveActive)
{
    RTMessagePlan plan;
    plan.Text = choice == RTMessageChoice::Clear ? QString() : text;
    plan.Minutes = choice == RTMessageChoice::SendForMinutes ? minutes : 0;
    // SendUntilTimingResumes gets 0 minutes like Send, but like the timed choice it stays out of
    // FIS Live.
    if (fisLiveTicked && fisLiveActive && (choice == RTMessageChoice::Clear || choice == RTMessageChoice::Send)) {
        plan.ToFISLive = true;
        plan.FISLiveText = plan.Text;
    }
    return plan;
}

QString PdfNameOnService(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    // The last four characters go whatever they are: "Results.pdf" becomes "Results", and a name
    // of four or fewer gives an empty text.
    return name.left(std::max<qsizetype>(0, name.size() - 4)).left(20);
}
