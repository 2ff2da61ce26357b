#pragma once
// The File > Import commands that read fixed formats: the two comma-separated
// competitor files (Comp Import, with the name in one field or in two) and
// the national federation's registration file (".usr"), whose competitors
// are looked up in the loaded FIS and national points lists. Every import
// appends to the current half up to its capacity (CompetitorCapacity: never
// into the forerunner slots) and never matches, replaces or removes anyone.
//
// The rules are plain functions; the commands ask through the prompt
// interface and show the registration preview through the function given.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>

#include "core/RaceRecords.h"
#include "exchange/ImportFileCheck.h"

struct FISListType;
struct USSAListType;

// ---------------------------------------------------------------- the competitor files

// The number of fields a competitor file's line gives.
inline constexpr int CompImportFieldCount = 20;

// A competitor file's line as 20 fields (those the line lacks empty): while
// fewer than 20 are taken and the rest of the line, trimmed, is not empty,
// the next field is the text up to the next "," (or the whole rest), with
// every double quote removed. Quotes do not protect a comma. Fields are not
// trimmed.
QStringList splitImportFields(const QString& line);

// A name given last name first without a comma: the first blank becomes ", "
// and every run of blanks after that is one blank ("SMITH  John   Paul" gives
// "SMITH, John Paul").
QString ImportedName(const QString& field);

// A year of birth given as YY or YYYY: an empty field (or one that is not a
// number) gives 0; above 1900 as it is, 11 to 1900 plus 1900, 10 or less plus
// 2000 ("00" is 2000). A value that does not fit the field gives 0.
int32_t ImportedYearOfBirth(const QString& field);

enum class CompImportKind {
    NameTogether,   // Comp Import: field 5 is "LAST First"
    NameSeparated,  // Comp Import 2: fields 5 and 6 are the last and the first name
};

// The confirmation shown before the file is chosen.
QString CompImportQuestion(CompImportKind kind, bool canadian);

// Comp Import 2 reads UTF-8 for a Canadian race and Windows-1252 otherwise;
// a UTF-8 byte-order mark at the start makes it UTF-8 either way. Comp
// Import is always Windows-1252.
bool CompImportIsUtf8(const QByteArray& bytes, CompImportKind kind, bool canadian);

// True for a line that holds nothing but blanks: such lines are passed over.
bool IsBlankImportLine(const QString& line);

// The competitor of a line's fields (splitImportFields).
CompetitorType CompetitorFromImportFields(const QStringList& fields, CompImportKind kind, bool canadian);

// What the check finds in the decoded file: its encoding problems and the
// year and points fields that do not read as numbers, in file order (lines
// counted from 1, blank lines included; columns are field numbers).
QVector<ImportFileProblem> CompImportProblems(const ImportFileText& text, CompImportKind kind, bool canadian);

// What appending the lines of a file did.
struct CompImportOutcome {
    int Appended = 0;
    // A line found the half full; it and the lines after it were not taken.
    bool Full = false;
};
// Appends one competitor per line that is not blank, each stamped changed,
// until the half holds CompetitorCapacity competitors.
CompImportOutcome AppendImportLines(SexType& half, const QStringList& lines, CompImportKind kind, bool canadian);

// The whole command on the current half: the confirmation, the open-file
// dialog (in the home folder), the check of the file with its question,
// the lines appended, the main window refreshed and the count shown.
void CompImportCommand(CompImportKind kind);

// ---------------------------------------------------------------- the registration file

inline constexpr int RegistrationFieldCount = 10;

// A registration line as 10 fields (those the line lacks empty): each the
// text up to the next ",", untrimmed, the rest trimmed before the next field
// is taken; the last field (no comma left) is trimmed.
QStringList SplitRegistrationFields(const QString& line);

// The question over the header line's fields (count, sex, national race
// code, FIS race code).
QString RegistrationHeaderQuestion(const QStringList& header);

// The preview's lines before the competitors that were not found.
QStringList RegistrationPreviewHead(const QString& fileName);

// The preview line of a competitor that was not found: last name (15), first
// name (15), year (7) and national number (10), then the FIS code.
QString RegistrationNotFoundLine(const QStringList& fields);

// The competitor of a registration line, from the FIS list by its FIS code,
// then the national list by its national number. False when neither gave it
// a name (the competitor is still appended).
bool CompetitorFromRegistration(const QStringList& fields, const FISListType& fis, const USSAListType& national,
                                CompetitorType& competitor);

// What reading a registration file's competitor lines did.
struct RegistrationOutcome {
    int Appended = 0;
    QStringList NotFound;  // preview lines
    bool Full = false;     // a line found the half full; reading ended there
};
// Appends one competitor per line that is not blank (after the header),
// each stamped changed, until the half holds CompetitorCapacity competitors.
RegistrationOutcome AppendRegistrationLines(SexType& half, const QStringList& lines, const FISListType& fis,
                                            const USSAListType& national);

// The preview's closing lines when some were not found.
QStringList RegistrationPreviewFoot(const RegistrationOutcome& outcome);

// The whole command on the current half with the loaded points lists. The
// preview is shown through showPreview (modally) with its lines.
void RegistrationImportCommand(const std::function<void(const QStringList&)>& showPreview);
