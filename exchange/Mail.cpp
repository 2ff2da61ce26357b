/*
 * Prepares mail requests as text, checks their fields and reports the outcome, but does not post
 * anything itself. For a race file, RaceFileMailFaults checks the addresses and subject, and
 * BuildRaceFileEmailRequest reads the file, removes its secret lines and encodes the fields.
 * ShowMailReply then turns the result of the post into a message box. The builder does not
 * validate addresses, so the check has to come first.
 */
#include "exchange/Mail.h"

#include <QFileInfo>

#include "core/Cp1252.h"
#include "core/Prompt.h"
#include "platform/SettingsStore.h"

namespace {

// A missing or blank setting comes back empty, which makes the two address functions below fall
// back to their built-in values.
QString Setting(const QString& name)
{
    QString value;
    SettingsReadString(ProgramSettingsKey, name, value);
    return value.trimmed();
}

// Characters that may stand unescaped in a value. "&" separates fields and "#" starts an escape,
// so neither may be added here; "+", "%", "_" and the blank are escaped too.
bool IsSafe(unsigned char c)
{
    return c == '!' || c == '$' || (c >= '(' && c <= '9' && c != '+') || c == '=' || (c >= '@' && c <= '^') ||
           (c >= '`' && c <= 'z') || c == '~';
}

// Takes an unsigned char so that bytes from 0x80 up give valid indexes into Hex. A blank becomes
// "#20" and the byte 0xE9 becomes "#E9".
void AppendEncoded(QString& out, unsigned char c)
{
    static const char Hex[] = "0123456789ABCDEF";
    if (IsSafe(c)) {
        out.append(QLatin1Char(static_cast<char>(c)));
        return;
    }
    out.append(QLatin1Char('#'));
    out.append(QLatin1Char(Hex[c >> 4]));
    out.append(QLatin1Char(Hex[c & 0x0F]));
}

bool HasControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// A rough plausibility test, not a full address syntax check. Control characters are refused so
// that an address cannot contain a line break.
bool IsValidAddress(const QString& address)
{
    return address.contains(QLatin1Char('@')) && address.contains(QLatin1Char('.')) && !HasControlCharacter(address);
}

// Looks at the start of the trimmed line, so indentation does not matter, and the caller drops the
// whole line with its value.
bool IsSecretLine(const QString& line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1String("<RTRaceKey>")) || t.startsWith(QLatin1String("<FISLivePasswordX>"));
}

// The file's lines joined with CR LF; ok false (its box shown) when it
// cannot be read.
QString ReadWholeFile(const QString& fileName, bool& ok)
{
    QString text;
    ok = ReadWholeTextFile(fileName, text);
    if (!ok)
        Prompt().Error(QStringLiteral("Unable to Read Race File\r\r") + fileName);
    return text;
}

}  // namespace

QString MailEndpointAddress()
{
    const QString value = Setting(MailEndpointSetting);
    return value.isEmpty() ? BuiltInMailEndpoint : value;
}

QString SupportAddress()
{
    const QString value = Setting(SupportAddressSetting);
    return value.isEmpty() ? BuiltInSupportAddress : value;
}

// Characters up to 0xFF are taken as one byte with the same value; others go through code page
// 1252. The euro sign becomes byte 0x80 and so "#80", and a character the code page lacks becomes
// "#3F".
QString EmailMyEncode(const QString& sIn)
{
    QString out;
    // One byte grows to three characters at most, so this avoids reallocation for long race files.
    out.reserve(sIn.size() * 3);
    for (qsizetype i = 0; i < sIn.size(); ++i) {
        const QChar c = sIn.at(i);
        if (c.unicode() <= 0xFF) {
            AppendEncoded(out, static_cast<unsigned char>(c.unicode()));
            continue;
        }
        // A surrogate pair is one character: one "?" for both halves.
        qsizetype length = 1;
        if (c.isHighSurrogate() && i + 1 < sIn.size() && sIn.at(i + 1).isLowSurrogate())
            length = 2;
        for (const char b : EncodeCp1252(sIn.mid(i, length)))
            AppendEncoded(out, static_cast<unsigned char>(b));
        // Skips the second half of a pair, which has already been encoded with the first.
        i += length - 1;
    }
    return out;
}

bool ReadWholeTextFile(const QString& FileName, QString& text)
{
    text.clear();
    bool ok = false;
    QStringList lines;
    // A missing file or a directory is not read at all; ok stays false and the text empty. An
    // empty file can still succeed, so callers must test the result and not the text.
    if (QFileInfo(FileName).isFile())
        lines = ReadTextLinesCp1252(FileName, &ok);
    if (ok)
        text = lines.join(QStringLiteral("\r\n"));
    return ok;
}

// Returns an empty text after a failed read as well as for an empty file; only the error box tells
// them apart.
QString EmailReadWholeFile(const QString& FileName)
{
    bool ok = false;
    return ReadWholeFile(FileName, ok);
}

// Expects CR LF between lines, as ReadWholeTextFile produces. With other line ends the text would
// count as a single line.
QString WithoutMailSecrets(const QString& raceFileText)
{
    QStringList kept;
    for (const QString& line : raceFileText.split(QStringLiteral("\r\n")))
        if (!IsSecretLine(line))
            kept << line;
    return kept.join(QStringLiteral("\r\n"));
}

// Used for the one-line fields, sender name and subject. Tabs and line breaks are removed without
// a blank in their place.
QString WithoutControlCharacters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control)
            out.append(c);
    return out;
}

// Collects every fault instead of stopping at the first, so the user can see them together. An
// empty list means the fields passed.
QStringList RaceFileMailFaults(const QString& to, const QString& fromEmail, const QString& subject)
{
    QStringList faults;
    const QString allTo = to.trimmed();
    if (allTo.isEmpty()) {
        faults << QStringLiteral("Missing 'To' Email address");
    } else {
        const QStringList parts = allTo.split(QLatin1Char(';'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString part = parts[i].trimmed();
            // Empty parts are skipped, so a ";" after the last address is no fault.
            if (part.isEmpty() || IsValidAddress(part))
                continue;
            // The parts before a ";" and the last one have their own texts.
            faults << (i + 1 < parts.size() ? QStringLiteral("Invalid 'To'  Email: ")
                                            : QStringLiteral("Invalid 'To' Email: ")) +
                          part;
        }
    }
    const QString from = fromEmail.trimmed();
    if (from.isEmpty())
        faults << QStringLiteral("Missing 'From' Email address");
    else if (!IsValidAddress(from))
        faults << QStringLiteral("Invalid 'From Email: ") + from;
    if (subject.trimmed().isEmpty())
        faults << QStringLiteral("Missing 'Subject'");
    return faults;
}

// Each field is written as "&name=value" with the value encoded, so an "&" in the body becomes
// "#26" and cannot begin a new field. The recipient goes out twice, as "to" and "sendTo".
QString BuildMailRequest(const MailRequestFields& fields)
{
    QString out;
    const auto add = [&out](const char* name, const QString& value) {
        out += QLatin1Char('&');
        out += QLatin1String(name);
        out += QLatin1Char('=');
        out += EmailMyEncode(value);
    };
    add("to", fields.To);
    add("From", fields.FromEmail);
    add("FromName", WithoutControlCharacters(fields.FromName));
    add("sendTo", fields.To);
    add("Subject", WithoutControlCharacters(fields.Subject));
    // The body keeps its line breaks, which are encoded as "#0D#0A".
    add("Body", fields.Body);
    add("fileName", fields.FileName);
    add("file", fields.FileText);
    return out;
}

QString BuildRaceFileEmailRequest(const QString& to, const QString& fromEmail, const QString& fromName,
                                  const QString& subject, const QString& comment, const QString& raceFile)
{
    bool ok = false;
    const QString text = ReadWholeFile(raceFile, ok);
    // An empty result means the file could not be read and the user has already been told. A built
    // request is never empty, since it begins with "&to=".
    if (!ok)
        return QString();
    MailRequestFields fields;
    fields.To = to.trimmed();
    fields.FromEmail = fromEmail.trimmed();
    fields.FromName = fromName.trimmed();
    fields.Subject = subject.trimmed();
    fields.Body = comment;
    // Only the name is sent, without the local folder.
    fields.FileName = QFileInfo(raceFile).fileName();
    fields.FileText = WithoutMailSecrets(text);
    return BuildMailRequest(fields);
}

// A reply from the service wins over everything else and is shown as it is. Without one, a post
// already running is reported before any error text, and the general message stands alone when
// there is no detail.
void ShowMailReply(const QString& reply, bool otherPostRunning, const QString& postError)
{
    if (!reply.isEmpty())
        Prompt().Information(reply);
    else if (otherPostRunning)
        Prompt().Error(MailBusyText);
    else if (postError.isEmpty())
        Prompt().Error(MailNotSentText);
    else
        Prompt().Error(MailNotSentText + QStringLiteral("\r\r") + postError);
}
