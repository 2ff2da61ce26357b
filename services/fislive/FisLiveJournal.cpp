/*
 * Keeps messages as one XML element per line and reads them back. Append builds its line with
 * FisLiveJournalLine; ReadFisLiveJournal splits the file at LF and parses each piece with
 * ReadFisLiveJournalLine. That split relies on the escaping to keep line breaks out of the values.
 * Open must come before Append.
 */
#include "services/fislive/FisLiveJournal.h"

#include <unistd.h>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "core/Exceptions.h"
#include "exchange/FISLiveProtocol.h"

bool ReadFisLiveJournalLine(const QByteArray& line, FisLiveJournalEntry& entry)
{
    QXmlStreamReader xml(line);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("entry"))
        return false;
    const QXmlStreamAttributes attributes = xml.attributes();
    entry.Codex = attributes.value(QLatin1String("codex")).toString();
    const QString half = attributes.value(QLatin1String("half")).toString();
    bool ok = false;
    entry.Sequence = attributes.value(QLatin1String("sequence")).toLongLong(&ok);
    entry.Timestamp = attributes.value(QLatin1String("timestamp")).toString();
    entry.Body = xml.readElementText();
    // The number must parse and half must be exactly one character. On false, entry may already be
    // partly filled.
    if (xml.hasError() || !ok || half.size() != 1)
        return false;
    entry.Half = half.at(0);
    // One token past the end tag must be the end of the document, which rules out a second element
    // on the line. atEnd is also true after a parse error, hence the second test.
    xml.readNext();
    return xml.atEnd() && !xml.hasError();
}

QList<FisLiveJournalEntry> ReadFisLiveJournal(const QString& path)
{
    QList<FisLiveJournalEntry> entries;
    // Only a plain file is read back (a device stands in for a full disk in
    // the tests and would never end).
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError(QStringLiteral("Cannot read the journal %1: %2").arg(path, file.errorString()));
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A file ending in LF splits into one empty last piece: "a\nb\n" gives "a", "b" and "".
        // Only that piece is skipped; an empty line further up raises the error.
        if (lines[i].isEmpty() && i == lines.size() - 1)
            break;
        FisLiveJournalEntry entry;
        if (!ReadFisLiveJournalLine(lines[i], entry))
            throw EReadError(QStringLiteral("%1 line %2: not a journal entry").arg(path).arg(i + 1));
        entries.append(entry);
    }
    return entries;
}

QByteArray FisLiveJournalLine(const FisLiveJournalEntry& entry)
{
    const QString line = QStringLiteral("<entry codex=\"") + FISXmlEscape(entry.Codex) + QStringLiteral("\" half=\"") +
                         FISXmlEscape(QString(entry.Half)) + QStringLiteral("\" sequence=\"") +
                         QString::number(entry.Sequence) + QStringLiteral("\" timestamp=\"") +
                         FISXmlEscape(entry.Timestamp) + QStringLiteral("\">") + FISXmlEscape(entry.Body) +
                         QStringLiteral("</entry>\n");
    return line.toUtf8();
}

void FisLiveJournal::Open(const QString& path)
{
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw EWriteError(QStringLiteral("Cannot open the journal %1: %2").arg(path, file_.errorString()));
}

void FisLiveJournal::Append(const FisLiveJournalEntry& entry)
{
    const QByteArray line = FisLiveJournalLine(entry);
    // Taken before writing, as the length to cut back to on failure.
    const qint64 before = file_.size();
    // The order matters: write passes the bytes on, flush empties Qt's buffer, and fsync makes the
    // system put them on disk. A short write counts as failure.
    if (file_.write(line) == line.size() && file_.flush() && ::fsync(file_.handle()) == 0)
        return;
    // Saved before resize, which can replace the error text.
    const QString why = file_.errorString();
    file_.resize(before);
    throw EWriteError(QStringLiteral("Cannot write the journal %1: %2").arg(file_.fileName(), why));
}

void FisLiveJournal::Close()
{
    if (file_.isOpen()) {
        file_.flush();
        ::fsync(file_.handle());
        file_.close();
    }
}
