/*
 * Supplies the wire format of the live timing exchange: escaping, UTC time stamps, the envelope
 * around a message, and the reading of replies. On the way out, a finished body is wrapped by
 * FISEnvelope together with its sequence number. On the way in, received bytes collect in a buffer
 * owned by the caller; FISExtractReply cuts one complete document from it, and FISCheckReply then
 * parses that text for the sequence and a possible error. The replaceable clock is the only state
 * kept here, and every stamp of the present moment is taken from it.
 */
#include "exchange/FISLiveProtocol.h"

#include <QXmlStreamReader>

namespace {

// The Z is a quoted literal and converts nothing, so a time must be turned into UTC before it is
// formatted.
const QString StampFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'");

bool IsBlankByte(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

QByteArray TrimmedTag(const QByteArray& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && IsBlankByte(text[from]))
        ++from;
    while (to > from && IsBlankByte(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

}  // namespace

// Returned by reference so that a caller can put another clock in its place, for instance a fixed
// one in a test.
std::function<QDateTime()>& FISLiveClock()
{
    static std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };
    return clock;
}

QString FISXmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Each continue goes on with the next character of the loop and so skips the tests below
        // the switch. Tab and line ends are written as references because an XML parser would
        // otherwise turn them into spaces inside an attribute.
        switch (c) {
        case 9: out += QLatin1String("&#9;"); continue;
        case 10: out += QLatin1String("&#10;"); continue;
        case 13: out += QLatin1String("&#13;"); continue;
        case u'"': out += QLatin1String("&quot;"); continue;
        case u'&': out += QLatin1String("&amp;"); continue;
        case u'\'': out += QLatin1String("&apos;"); continue;
        case u'<': out += QLatin1String("&lt;"); continue;
        case u'>': out += QLatin1String("&gt;"); continue;
        default: break;
        }
        // These characters are not allowed in XML even as references, so a space takes their
        // place. A low surrogate seen here has no partner, since a proper pair is consumed as a
        // whole below.
        if (c < 32 || c == 0xFFFE || c == 0xFFFF || QChar::isLowSurrogate(c)) {
            out += QLatin1Char(' ');
        } else if (QChar::isHighSurrogate(c)) {
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out += text.at(i);
                out += text.at(++i);
            } else {
                out += QLatin1Char(' ');
            }
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QString FISTimestampFromLocal(const QDateTime& local) { return local.toUTC().toString(StampFormat); }

QString FISTimestampNow() { return FISLiveClock()().toUTC().toString(StampFormat); }

// Turns a race day and a time of day in microseconds into a UTC stamp. Without a time the present
// moment is used, and without a race date today's local date.
QString FISTimestampAt(double raceDate, int64_t micro)
{
    if (micro <= 0)
        return FISTimestampNow();
    QDate date = raceDate <= 0 ? FISLiveClock()().toLocalTime().date()
                               : QDate(1899, 12, 30).addDays(static_cast<qint64>(raceDate));
    // The time of day is wall-clock time of that day (past midnight it runs
    // into the next days).
    const int64_t ms = micro / 1000;
    constexpr int64_t Day = 86400000;
    // 25 hours are 90000000 ms: one whole day moves the date on, and the remaining 3600000 ms give
    // 01:00.
    date = date.addDays(ms / Day);
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms % Day));
    return FISTimestampFromLocal(QDateTime(date, time, Qt::LocalTime));
}

QString FISTimestampAttr(const QString& stamp)
{
    return QStringLiteral(" timestamp=\"") + FISXmlEscape(stamp.isEmpty() ? FISTimestampNow() : stamp) +
           QLatin1Char('"');
}

QString FISCorrectionAttr(bool correction) { return correction ? QStringLiteral(" correction=\"y\"") : QString(); }

// The body is inserted as it is, since it is already XML. The sequence should be 1 or more,
// because FISCheckReply accepts no acknowledgement with a smaller one.
QString FISEnvelope(const QString& body, const QString& codex, const QString& password, int64_t sequence)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<livetiming codex=\"") + FISXmlEscape(codex) +
           QStringLiteral("\" passwd=\"") + FISXmlEscape(password) + QStringLiteral("\" sequence=\"") +
           QString::number(sequence) + QStringLiteral("\" timestamp=\"") + FISTimestampNow() +
           QStringLiteral("\">\r\n") + body + QStringLiteral("</livetiming>");
}

// Positions count from 1 and 0 means not found. Looking for "b" in "abcb" from 3 searches from
// index 2, finds index 3 and returns 4.
int FISFindFrom(const QByteArray& needle, const QByteArray& text, int start)
{
    if (start < 1)
        start = 1;
    const qsizetype at = text.indexOf(needle, start - 1);
    return at < 0 ? 0 : static_cast<int>(at + 1);
}

// Returns false while the document is still incomplete and leaves the buffer untouched, so the
// caller appends more bytes and calls again; the scan then restarts at the beginning. Input that
// cannot become a valid reply raises EFISLiveError. Scanning single bytes works for UTF-8 because
// the bytes of a multi-byte character are all 0x80 or above and never look like markup.
bool FISExtractReply(QByteArray& buffer, QString& reply, qsizetype limit)
{
    reply.clear();
    if (buffer.size() > limit)
        throw EFISLiveError("FIS reply exceeds 64 KB");
    qsizetype pos = 0;
    if (!buffer.isEmpty() && static_cast<unsigned char>(buffer[0]) == 0xEF) {
        // The byte order mark may arrive in pieces, so a first byte of 0xEF waits until three
        // bytes are there.
        if (buffer.size() < 3)
            return false;
        if (buffer.startsWith("\xEF\xBB\xBF"))
            pos = 3;
    }
    const qsizetype start = pos;
    int depth = 0;
    const qsizetype size = buffer.size();
    const auto from = [&buffer](const char* needle, qsizetype at) { return buffer.indexOf(needle, at); };
    while (pos < size) {
        const char c = buffer[pos];
        if (c != '<') {
            if (depth == 0 && !IsBlankByte(c))
                throw EFISLiveError("Unexpected text outside FIS reply");
            ++pos;
            continue;
        }
        const QByteArrayView rest = QByteArrayView(buffer).sliced(pos);
        // Comments, CDATA and processing instructions are skipped whole, because a "<" or ">"
        // inside them must not change the depth.
        if (rest.startsWith("<!--")) {
            const qsizetype end = from("-->", pos + 4);
            if (end < 0)
                return false;
            pos = end + 3;
            continue;
        }
        if (rest.startsWith("<![CDATA[")) {
            if (depth == 0)
                throw EFISLiveError("CDATA outside FIS reply");
            const qsizetype end = from("]]>", pos + 9);
            if (end < 0)
                return false;
            pos = end + 3;
            continue;
        }
        if (rest.startsWith("<?")) {
            const qsizetype end = from("?>", pos + 2);
            if (end < 0)
                return false;
            pos = end + 2;
            continue;
        }
        if (rest.startsWith("<!")) {
            // A comment or CDATA opening cut off after a few bytes also lands here, so without a
            // ">" the answer is to wait, not to refuse.
            if (buffer.indexOf('>', pos + 2) >= 0)
                throw EFISLiveError("Declarations are not allowed in FIS replies");
            return false;
        }
        // A tag: it ends at the first ">" outside a quoted value.
        char quote = 0;
        qsizetype end = pos + 1;
        for (; end < size; ++end) {
            const char t = buffer[end];
            if (quote) {
                if (t == quote)
                    quote = 0;
            } else if (t == '"' || t == '\'') {
                quote = t;
            } else if (t == '>') {
                break;
            }
        }
        if (end >= size)
            return false;
        const QByteArray tag = TrimmedTag(buffer.mid(pos + 1, end - pos - 1));
        if (tag.isEmpty())
            throw EFISLiveError("Empty XML tag in FIS reply");
        // Only the nesting is counted; names are not compared, which is left to the parser. An
        // open tag, a self-closing child and the close tag give depths 1, 1 and 0, and 0 ends the
        // reply.
        if (tag.startsWith('/'))
            --depth;
        else if (!tag.endsWith('/'))
            ++depth;
        if (depth < 0)
            throw EFISLiveError("Unexpected closing tag in FIS reply");
        pos = end + 1;
        if (depth == 0) {
            reply = QString::fromUtf8(buffer.mid(start, pos - start));
            // Removes the reply with any byte order mark before it. Bytes after it stay, so a
            // second reply received in the same read can be extracted by the next call.
            buffer.remove(0, pos);
            return true;
        }
    }
    return false;
}

// True means a valid sequence was found; the message was accepted only if error is empty as well.
// False with an error text is a rejection that cannot be matched to a message.
bool FISCheckReply(const QString& reply, int64_t& sequence, QString& error)
{
    sequence = 0;
    error.clear();
    try {
        // White space before the declaration travels with a reply (a line
        // end after the previous one); the parser refuses it there.
        qsizetype first = 0;
        while (first < reply.size() && (reply[first] == u' ' || reply[first] == u'\t' || reply[first] == u'\r' ||
                                        reply[first] == u'\n'))
            ++first;
        QXmlStreamReader xml(reply.mid(first));
        bool rootSeen = false;
        bool errorSeen = false;
        QString sequenceText;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
                return false;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (!rootSeen) {
                rootSeen = true;
                if (xml.name() != QLatin1String("livetiming"))
                    return false;
                sequenceText = xml.attributes().value(QLatin1String("sequence")).toString();
                continue;
            }
            // A child of the root: the first "error" gives the text.
            if (xml.name() == QLatin1String("error") && !errorSeen) {
                errorSeen = true;
                error = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                // An empty text would read as acceptance, so a rejection without words gets a
                // standard one.
                if (error.isEmpty())
                    error = QStringLiteral("FIS rejected this message");
            } else {
                // Skipping the whole element keeps the loop at the children of the root, so an
                // "error" nested deeper is not taken for a rejection.
                xml.skipCurrentElement();
            }
        }
        // The parser may report broken XML only after an error element was read, so that text is
        // dropped too.
        if (xml.hasError() || !rootSeen) {
            error.clear();
            return false;
        }
        bool ok = !sequenceText.isEmpty();
        // toLongLong alone would also take a sign or surrounding blanks, so only plain digits
        // pass: "17" is accepted, "+17" is not. A number too large for 64 bits clears ok in the
        // conversion.
        for (const QChar ch : sequenceText)
            ok = ok && ch >= u'0' && ch <= u'9';
        const qlonglong value = ok ? sequenceText.toLongLong(&ok) : 0;
        // A rejection without a valid sequence keeps its error text.
        if (!ok || value <= 0)
            return false;
        sequence = value;
        return true;
    } catch (...) {
        sequence = 0;
        error.clear();
        return false;
    }
}
