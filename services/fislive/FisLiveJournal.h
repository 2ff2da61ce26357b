#pragma once
// The live-data server's journal: every accepted message, one line each, in
// the order received:
//
//   <entry codex="…" half="M" sequence="7" timestamp="…">body</entry> LF
//
// The body is escaped as element text (CR, LF and TAB as character
// references), so it reads back exactly as the client sent it. The
// password is never written.

#include <QFile>
#include <QList>
#include <QString>
#include <cstdint>

struct FisLiveJournalEntry {
    QString Codex;
    QChar Half;  // 'M' for the men's port, 'L' for the women's
    int64_t Sequence = 0;
    QString Timestamp;  // the envelope's
    QString Body;       // the XML inside the envelope, as sent
};

// The entries of a journal file, in order; an absent or empty file has none.
// Raises EReadError naming the line for one that is not an entry.
QList<FisLiveJournalEntry> ReadFisLiveJournal(const QString& path);

// The entry's line (with its LF).
QByteArray FisLiveJournalLine(const FisLiveJournalEntry& entry);
// The entry of one line (without its LF); false when it is not one.
bool ReadFisLiveJournalLine(const QByteArray& line, FisLiveJournalEntry& entry);

// The journal open for appending.
class FisLiveJournal {
public:
    // Raises EWriteError when the file cannot be opened.
    void Open(const QString& path);
    // Writes the entry's line and forces it to disk before returning. Raises
    // EWriteError when that fails; the file is then cut back to where it
    // was, so no half line stays behind.
    void Append(const FisLiveJournalEntry& entry);
    void Close();

private:
    QFile file_;
};
