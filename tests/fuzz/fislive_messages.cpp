// The live-data server's reader of a connection's bytes: the envelopes cut
// out with the server's limit, each read, its journal line read back and its
// answer checked as the client checks it.

#include <cstddef>
#include <cstdint>

#include "exchange/FISLiveProtocol.h"
#include "services/fislive/FisLiveJournal.h"
#include "services/fislive/FisLiveMessage.h"

// Runs the input as one connection's stream and pairs each writer with its reader: the answer goes
// through the client's check and the journal line through the journal's reader. A mismatch traps,
// while a framing exception is an accepted end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray buffer(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString text;
    try {
        while (FISExtractReply(buffer, text, 1048576)) {
            const FisLiveEnvelope envelope = ReadFisLiveEnvelope(text.trimmed());
            if (envelope.WellFormed && envelope.Sequence <= 0)
                __builtin_trap();
            if (!envelope.WellFormed && !envelope.Password.isEmpty())
                __builtin_trap();
            int64_t sequence = 0;
            QString error;
            // Built for malformed envelopes too, since one may still carry a positive sequence;
            // without one the check below is skipped.
            const QByteArray answer = FisLiveAnswer(envelope.Codex, envelope.Sequence, QStringLiteral("unknown codex"));
            // A true result means a positive sequence was read, not that the message was accepted,
            // so the error text is compared as well.
            if (envelope.Sequence > 0 &&
                (!FISCheckReply(QString::fromUtf8(answer), sequence, error) || sequence != envelope.Sequence ||
                 error != QLatin1String("unknown codex")))
                __builtin_trap();
            if (!envelope.WellFormed)
                continue;
            FisLiveJournalEntry entry;
            entry.Codex = envelope.Codex;
            entry.Half = QLatin1Char('M');
            entry.Sequence = envelope.Sequence;
            entry.Timestamp = envelope.Timestamp;
            entry.Body = envelope.Body;
            const QByteArray line = FisLiveJournalLine(entry);
            FisLiveJournalEntry back;
            // The first newline must be the last byte, so a 40-byte line has it at index 39; a
            // body's own line breaks must not split the entry.
            if (line.indexOf('\n') != line.size() - 1 || !ReadFisLiveJournalLine(line.chopped(1), back) ||
                back.Codex != entry.Codex || back.Sequence != entry.Sequence || back.Timestamp != entry.Timestamp ||
                back.Body != entry.Body)
                __builtin_trap();
        }
    } catch (const EFISLiveError&) {
        // A framing fault closes the connection.
    }
    return 0;
}
