#pragma once
// The import of competitors, times and results from any comma- or
// tab-separated text file: splitting its lines, the uses a column can have,
// what each use stores into a competitor, the duplicate search, the check of
// the whole file before anything changes, the messages, and the import
// settings files (".TindrelImport") with their folder and preset.
//
// The import runs on the current half. Questions and messages go through
// Prompt(); nothing here reads a widget.

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

#include "core/Defaults.h"
#include "core/RaceRecords.h"
#include "exchange/ImportFileCheck.h"

// The use of a column that is not imported.
inline const QString ImportColumnIgnored = QStringLiteral("--");

// The folder the import's file dialog opens in; the folder of the last file
// chosen, for the run of the program (empty at start-up).
QString& LastImportFolder();

// ---------------------------------------------------------------- splitting

// A line split into its fields. OpenQuote: a field began with a double
// quote that no closing quote ended (the field then runs to the end of the
// line).
struct ImportLineFields {
    QStringList Fields;
    bool OpenQuote = false;
};

// Splits a line at the delimiter (0 comma, 1 tab) into at most limit fields:
// fields are taken while the rest of the line is not blank, so trailing
// empty fields do not count; fields are not trimmed. A field that starts
// with a double quote runs to its closing quote, delimiters inside kept and
// "" read as one quote (text after the closing quote up to the delimiter
// belongs to the field); with the comma delimiter each comma inside such a
// field still becomes a blank, as the full-name rule expects ("SMITH, John"
// gives "SMITH  John"). Any other field loses every double quote.
ImportLineFields SplitImportFields(const QString& line, int delimiter, int limit);
// At most 500 fields.
QStringList SplitImportLine(const QString& line, int delimiter);
// At most 50 fields: the columns a line defines.
QStringList SplitColumnsLine(const QString& line, int delimiter);

inline constexpr int MaxImportFields = 500;
inline constexpr int MaxImportColumns = 50;

// ---------------------------------------------------------------- uses

// The uses offered for a column, in the order of the drop-down: the
// third-run uses only for a plain alpine slalom of three runs.
QStringList ImportUsePickList(bool threeRunSlalom);
// The same for the current half's header.
QStringList ImportUsePickList();
// True when the current header is a plain alpine slalom of three runs.
bool ImportThirdRunAllowed();

// The name as a "Full Name" column stores it: when the text is not empty
// and has no comma but has a blank, the first double blank (or else the
// first blank) becomes ", ".
QString ImportFullName(const QString& text);

// A time-of-day or alternate-timing field: the text normalised as a typed
// result, then read as a whole number of microseconds (0 when it is not one).
int64_t ImportInteger(const QString& text);

// ---------------------------------------------------------------- the file

// The file's lines after the skipped ones, with their line numbers in the
// file (1 the first), and what the chosen encoding found wrong.
struct ImportFileLines {
    QStringList Lines;
    int FirstLineNumber = 1;
    QVector<ImportFileProblem> EncodingProblems;
};
// Reads the file (UTF-8 with its byte-order mark skipped, else
// Windows-1252), skipping linesToIgnore lines (none when not positive).
// False when the file cannot be read.
bool ReadImportFileLines(const QString& fileName, bool utf8, int64_t linesToIgnore, ImportFileLines& out);
// The same over bytes already read.
ImportFileLines ImportFileLinesOf(const QByteArray& bytes, bool utf8, int64_t linesToIgnore);

// The number of columns of the lines: the most fields a line has, at most 50.
int ImportColumnCount(const QStringList& lines, int delimiter);
// The same over lines already split.
int ImportColumnCount(const QVector<QStringList>& fields);

// Everything in the lines that the import would read other than the file
// says: a line with more fields than the first line, a quote left open, a
// field that its column's use cannot read (columnUse: the use of each
// column), and the encoding problems; in file order.
// fields (when given) gets each line's fields as the import reads them.
QVector<ImportFileProblem> CheckDelimitedImportLines(const ImportFileLines& file, int delimiter,
                                                     const QStringList& columnUse,
                                                     QVector<QStringList>* fields = nullptr);

// ---------------------------------------------------------------- the import

// How one import went.
struct DelimitedImportCounts {
    int NewCompetitors = 0;
    int Duplicates = 0;
    int DNQSkipped = 0;
    bool CapacityReached = false;
};

// The choices of one import.
struct DelimitedImportChoice {
    int Delimiter = 0;
    int64_t LinesToIgnore = 0;
    int OverwriteMethod = 0;  // 0 by bib, 1 by national or FIS number
    int Overwrite = 0;        // 0 keep, 1 update, 2 replace
    bool UTF8 = false;
    QStringList ColumnUse;  // one use per column of the file
};

// Applies the lines to the current half: the duplicate search, then each
// column's use. setClassFromYear: a "Year of Birth" column also sets the
// class from the year. Stops at the first new competitor that does not fit
// (CompetitorCapacity); the lines before it stay.
DelimitedImportCounts ApplyDelimitedImportLines(const QStringList& lines, const DelimitedImportChoice& choice,
                                                bool setClassFromYear);
// The same over lines already split.
DelimitedImportCounts ApplyDelimitedImportFields(const QVector<QStringList>& lines,
                                                 const DelimitedImportChoice& choice, bool setClassFromYear);

// The whole import of a file (the window's OK): the third-run refusal, the
// check of the whole file and its question, the missing-column question,
// "Set Class from YOB?", the lines, then the messages. True when the window
// may close; false when nothing was imported and the window stays open.
bool RunDelimitedImport(const QString& fileName, const DelimitedImportChoice& choice);

// ---------------------------------------------------------------- messages
QString ImportThirdRunRefusal();
QString ImportNoBibColumnQuestion();
QString ImportNoNumberColumnQuestion();
QString ImportCapacityMessage(int capacity);
// Empty when no DNQ field was skipped.
QString ImportDNQMessage(int skipped);
QString ImportSummary(int overwrite, int newCompetitors, int duplicates);
QString ImportSetClassQuestion();
QString ImportReadErrorMessage(const QString& fileName);
QString ImportDefineColumnsErrorMessage(const QString& fileName);
QString ImportEmptyFileMessage();
QString ImportLockedFileMessage(const QString& fileName);
QString ImportReplaceWarning();

// ---------------------------------------------------------------- settings files

// The data folder's "Import Settings" folder.
QString ImportSettingsFolder();
// Creates the folder (with its parents) when it does not exist, and only
// then writes the preset "DOS tmg format.TindrelImport" into it. Errors are
// ignored.
void EnsureImportSettingsFolder();

// The lines of a settings file for the options (without line ends).
QStringList ImportSettingsLines(const ImportType& options);
// Writes the lines in Windows-1252, each ended by CR LF. False on failure.
bool WriteImportSettingsFile(const QString& fileName, const ImportType& options);

// The reading of one settings file: lines before "ImportOptions" are
// skipped, reading stops at "/ImportOptions".
class ImportSettingsReader {
public:
    // options starts as zeros and no column uses.
    explicit ImportSettingsReader(ImportType& options) : options_(options) {}
    // One line of the file: counts only when it contains "<" and no "?".
    void ReadImportSettingsLine(const QString& line);

private:
    ImportType& options_;
    bool inside_ = false;
    bool done_ = false;
};
// Reads the options from the text of a settings file (Windows-1252 bytes).
ImportType ReadImportSettings(const QByteArray& bytes);
