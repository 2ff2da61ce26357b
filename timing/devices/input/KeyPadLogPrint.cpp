/*
 * Builds the keypad log as plain text, padding each cell to a fixed width so the columns line up.
 */
#include "timing/devices/input/KeyPadLogPrint.h"

#include "core/ErrorLog.h"
#include "core/RaceLogs.h"
#include "core/TextHelpers.h"

namespace {
const QString Unit = QStringLiteral("KeyPadLog");
}  // namespace

QStringList KeyPadLogPrintLines(const QString& mainCaption)
{
    QStringList out;
    try {
        out << mainCaption + QStringLiteral(" - Key Pad Log") << QString()
            << QStringLiteral("             Date/Time              KeyPad      Judge      Bib      Score      Notes");
        const std::vector<KeyPadLogRow>& rows = KeyPadLog().Rows;
        // Row 0 is skipped as it holds no data; a log with no further rows prints just the three
        // opening lines.
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const KeyPadLogRow& row = rows[r];
            QString line = PadLeft(row[KeyPadStampColumn], 23);
            line += PadLeft(row[KeyPadKeyPadColumn], 15);
            line += PadLeft(TrimText(row[KeyPadJudgeColumn]), 15);
            line += PadLeft(row[KeyPadBibColumn], 15);
            line += PadLeft(row[KeyPadScoreColumn], 15);
            line += PadLeft(row[KeyPadNotesColumn], 15);
            out << line;
        }
    }
    // After an exception the lines gathered so far are still returned.
    LOG_CATCH(Unit, 11)
    return out;
}
