/*
 * Takes apart the XML envelope of a client's message and builds the XML answer.
 * ReadFisLiveEnvelope walks the tokens once, collecting the root's attributes and the name of the
 * body's element, then cuts the body out of the original text by character offsets, so it stays
 * exactly as sent. WellFormed is set only after all checks have passed. IsFisLiveMessageKind tests
 * the body element's name, and FisLiveAnswer writes the reply.
 */
#include "services/fislive/FisLiveMessage.h"

#include <QXmlStreamReader>

#include "exchange/FISLiveProtocol.h"

namespace {

// Digits only, since toLongLong alone would also take signs and surrounding blanks. "007" gives 7;
// "0", "+7" and a number too large for 64 bits are refused.
bool IsSequence(QStringView text, int64_t& value)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && value > 0;
}

// Only the characters XML allows: the stream reader lets some control
// characters through in names, and they could not be journaled as sent.
bool HasOnlyXmlCharacters(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 32 && c != 9 && c != 10 && c != 13)
            return false;
        // A valid pair is stepped over as a whole below, so a low surrogate met here has no high
        // one before it.
        if (c == 0xFFFE || c == 0xFFFF || QChar::isLowSurrogate(c))
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        }
    }
    return true;
}

}  // namespace

FisLiveEnvelope ReadFisLiveEnvelope(const QString& text)
{
    FisLiveEnvelope envelope;
    QXmlStreamReader xml(text);
    int depth = 0;
    qint64 bodyStart = -1;
    qint64 bodyEnd = -1;
    bool attributesComplete = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return envelope;
        if (token == QXmlStreamReader::StartElement) {
            if (depth == 0) {
                if (xml.name() != QLatin1String("livetiming"))
                    return envelope;
                const QXmlStreamAttributes a = xml.attributes();
                envelope.Codex = a.value(QLatin1String("codex")).toString();
                int64_t sequence = 0;
                if (IsSequence(a.value(QLatin1String("sequence")), sequence))
                    envelope.Sequence = sequence;
                envelope.Password = a.value(QLatin1String("passwd")).toString();
                envelope.Timestamp = a.value(QLatin1String("timestamp")).toString();
                attributesComplete = a.hasAttribute(QLatin1String("codex")) &&
                                     a.hasAttribute(QLatin1String("passwd")) &&
                                     a.hasAttribute(QLatin1String("timestamp")) && envelope.Sequence > 0;
                // The reader now stands just behind the root's start tag, which is where the body
                // begins.
                bodyStart = xml.characterOffset();
            } else if (depth == 1 && envelope.BodyRoot.isEmpty()) {
                envelope.BodyRoot = xml.name().toString();
            } else if (depth == 1) {
                // A second element beside the body's root: not one message.
                envelope.BodyRoot = QStringLiteral("?");
            }
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            // The offset is just behind the root's end tag, so searching backwards finds that
            // tag's own "</". With bodyStart 60 and a body of 10 characters this gives 70. For an
            // empty root with no "</" in the text it gives -1, and the body stays empty.
            if (--depth == 0)
                bodyEnd = text.lastIndexOf(QLatin1String("</"), xml.characterOffset() - 1);
        }
    }
    // A parse error also ends the loop, so it is told apart from a proper end only here. The
    // character check covers the whole text, attributes included.
    if (xml.hasError() || !attributesComplete || bodyStart < 0 || !HasOnlyXmlCharacters(text)) {
        // A refused envelope does not carry the password onward; the codex and sequence already
        // read stay in it.
        envelope.Password.clear();
        return envelope;
    }
    // An empty root ("<livetiming …/>") has no end tag and no body.
    if (bodyEnd >= bodyStart) {
        envelope.Body = text.mid(bodyStart, bodyEnd - bodyStart);
        // The envelope's own line end after its start tag is not the body's.
        if (envelope.Body.startsWith(QLatin1String("\r\n")))
            envelope.Body.remove(0, 2);
    }
    envelope.WellFormed = true;
    return envelope;
}

// The match is exact and case-sensitive. The "?" set for two body elements and the empty name of a
// missing body both fail it.
bool IsFisLiveMessageKind(const QString& root)
{
    static const QStringList kinds = {QStringLiteral("command"), QStringLiteral("raceinfo"),
                                      QStringLiteral("startlist"), QStringLiteral("message"),
                                      QStringLiteral("raceevent"), QStringLiteral("keepalive")};
    return kinds.contains(root);
}

QByteArray FisLiveAnswer(const QString& codex, int64_t sequence, const QString& error)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<livetiming codex=\"") +
                   FISXmlEscape(codex) + QStringLiteral("\" sequence=\"") + QString::number(sequence) +
                   QStringLiteral("\" timestamp=\"") + FISTimestampNow() + QLatin1Char('"');
    // Without an error text the root closes itself; otherwise it holds one error element, escaped
    // so that markup characters in the text cannot break the answer.
    if (error.isEmpty())
        text += QStringLiteral("/>");
    else
        text += QStringLiteral("><error>") + FISXmlEscape(error) + QStringLiteral("</error></livetiming>");
    return text.toUtf8();
}
