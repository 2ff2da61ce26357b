#pragma once
// Delimited export: the competitors of the current half as comma- or
// tab-separated lines with the columns the user picks from a fixed catalogue,
// and the export settings files that keep a choice of columns and options.
//
// Every routine here reads plain options (an ExportType: what the export
// window's controls show), never a widget.
//
// A value never breaks its line or its column: a quoted field doubles the
// quotes inside it, so a reader gets the text back; CR and LF become blanks,
// and so does every delimiter character inside a value (a comma with the
// comma delimiter, a tab with the tab delimiter). A column name that is not
// in the catalogue writes an empty field, so the data lines stay under their
// header.
//
// Export files end their lines with CR LF and are UTF-8 with a byte-order
// mark, or Windows-1252. Settings files (".TindrelExport") are Windows-1252
// text, one element per line, read line by line (not by an XML parser).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/Defaults.h"
#include "core/Exceptions.h"
#include "core/RaceRecords.h"

// ---------------------------------------------------------------- the catalogue

// The 177 column names in the catalogue's (default) order.
const QStringList& ExportColumnNames();
// True when the catalogue wraps the column's value in quotes when quoting is
// on; false for a name not in the catalogue.
bool ExportColumnQuoted(const QString& name);

// ---------------------------------------------------------------- time formats

// The texts of the time format list, index = TimeFormat.
const QStringList& ExportTimeFormatItems();
// The format an index stands for: 0..3 as they are, anything else 0.
int ExportTimeFormatOf(int timeFormat);
// The format a shown text stands for: the text of item 3, 2 or 1, else 0.
int ExportTimeFormatOfText(const QString& shown);

// ---------------------------------------------------------------- values

// text in double quotes with every quote inside it doubled when quoted is
// on, else text itself; a text made of the single character NUL counts as
// empty.
QString QuoteField(const QString& text, bool quoted);

// The result of a run (1..3) or the combined result (9999): the time in the
// format (0..3, anything else 0) when GetRunTime gives one, else the status
// text of RunResultText ("DNF"), untrimmed. TimePrecision is the same after
// the call as before it.
QString RunResultForExport(const CompetitorType& competitor, int code, int timeFormat);

// The speed through trap k (1..3) of the run with two decimals and its unit;
// "    ? " for a trap with an entry or exit time but no speed, else empty.
QString SpeedForExport(const TimeType& run, int trap);

// The value of a "Third Run ..." column of the competitor in the given slot
// of the current half, untrimmed; empty unless the half is a plain alpine
// slalom of three runs, and for a name that is no third-run column.
QString ThirdRunValue(const QString& name, const CompetitorType& competitor, int slot, int timeFormat);

// ---------------------------------------------------------------- lines

// The delimiter of the options: tab for Delimiter 1, else comma.
QChar ExportDelimiterChar(const ExportType& options);

// The line of the competitor in slot (1-based) of the current half: one field
// per column of options.ExportColumn, joined by the delimiter. "Race Points"
// take the best time of slots start..fini. Empty without columns.
QString BuildExportLine(const ExportType& options, int slot, int start, int fini);
// The column names (quoted when quoting is on) joined by the delimiter when
// the header line is on, else empty.
QString BuildHeaderLine(const ExportType& options);

// The lines an export writes: the header line (when on), then one line for
// each slot from start to fini (none when fini < start).
QStringList ExportLines(const ExportType& options, int start, int fini);
// Those lines as the file's bytes: each ended by CR LF, UTF-8 after its
// byte-order mark when options.ExportUTF8, else Windows-1252.
QByteArray ExportFileBytes(const ExportType& options, int start, int fini);

class EExportFileError : public EProgramError {
public:
    using EProgramError::EProgramError;
};

// Writes the export file whole: an existing file gets its owner's write
// permission first (a read-only file becomes writable) and is replaced only
// once the new content is complete. Raises EExportFileError.
void WriteExportFile(const QString& fileName, const ExportType& options, int start, int fini);

// The folder of the last export of the run (empty before the first one).
QString& LastExportFolder();

// ---------------------------------------------------------------- settings files

// The settings folder: the data folder's "Export Settings".
QString ExportSettingsFolder();
// The built-in preset's file name, "DOS tmg format.TindrelExport".
inline const QString ExportPresetFileName = QStringLiteral("DOS tmg format.TindrelExport");
// The built-in preset's options.
ExportType DOSTmgExportPreset();
// Creates the settings folder with any missing parents and writes the preset
// into it, when the folder does not exist yet; an existing folder is left as
// it is and a failure is ignored. Returns the folder.
QString EnsureExportSettingsFolder();

// The lines of a settings file of the options (without line ends); the
// preset's file has no ExportUTFEight line.
QStringList ExportSettingsLines(const ExportType& options, bool withUTF8 = true);
// Writes a settings file (Windows-1252, CR LF). Raises EWriteError.
void WriteExportSettingsFile(const QString& fileName, const ExportType& options, bool withUTF8 = true);

// Where the reading of a settings file stands.
struct ExportSettingsReading {
    ExportType Options;
    bool InOptions = false;  // after "<ExportOptions>"
    bool Done = false;       // after "</ExportOptions>"
};
// Reads one line of a settings file into reading.
void ReadExportSettingsLine(const QString& line, ExportSettingsReading& reading);
// The options a settings file's lines give, from the reset record (comma,
// format 0, not quoted, no header, no columns, not UTF-8).
ExportType ReadExportSettingsLines(const QStringList& lines);
