#pragma once
// The printout of the whole keypad log (its rows are kept with the race logs,
// core/RaceLogs.h: KeyPadLog, ClearKeyPadLog, GetNextScore).

#include <QString>
#include <QStringList>

// The lines: the main window's caption + " - Key Pad Log", an empty line, the
// heading, then one line per data row with its six cells right-aligned and
// cut to 23 ("   Date/Time") and 15 characters (the others; the "Judge" cell
// trimmed first).
QStringList KeyPadLogPrintLines(const QString& mainCaption);
// The title of the print job.
inline const QString KeyPadLogPrintTitle = QStringLiteral("Alpine/Snowboard/Cross Country");
