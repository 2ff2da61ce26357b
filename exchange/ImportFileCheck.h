#pragma once
// The check that every competitor import runs over its whole file before it
// changes anything: the lines as the chosen encoding reads them, the lines
// whose bytes are not of that encoding, the fields a number use cannot read,
// and the one question that lists what was found and lets the user import
// anyway (a bad number then reads as 0, as it always has) or not at all.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// One thing the check found: the line in the file (1 the first, skipped
// lines counted), the column (1 the first; 0 for the line as a whole) and
// the reason in a few words.
struct ImportFileProblem {
    int LineNumber = 0;
    int Column = 0;
    QString Reason;
    bool operator==(const ImportFileProblem&) const = default;
};

// The lines of an import file, ended by CR LF or LF alike (a last line
// without an end counts; a file ending in a line end has no empty last
// line), with the encoding problems of the file.
struct ImportFileText {
    QStringList Lines;
    QVector<ImportFileProblem> Problems;
};

// utf8: UTF-8, a byte-order mark at the start skipped; a line that is not
// valid UTF-8 is a problem (its bad bytes read as U+FFFD). Otherwise
// Windows-1252; a UTF-8 byte-order mark at the start is a problem of line 1,
// and so is, on any line, text that holds characters beyond ASCII and is
// valid UTF-8 throughout (a UTF-8 file read as Windows-1252). The problems
// are column 0.
ImportFileText DecodeImportFile(const QByteArray& bytes, bool utf8);

// The reason a field cannot be read by a whole-number use (a year, a
// distance): blanks around it are allowed, an empty field reads as 0; else
// an optional "-" and 1 to 18 digits. Empty when it reads.
QString WholeNumberProblem(const QString& field);
// The same for a use in hundredths (points, an amount, a judge's score):
// optional "-", digits with at most one ".", at least one digit, and a value
// that fits a 32-bit field. Empty when it reads.
QString HundredthsProblem(const QString& field);

// The same for a result (a time or a status word, as a typed result reads):
// an empty field changes nothing. Empty when it reads.
QString ResultProblem(const QString& field);
// The same for a time in microseconds (a time of day, a hand or backup
// time): a whole number, or a time as a typed result reads it; an empty
// field reads as 0. Empty when it reads.
QString MicrosecondsProblem(const QString& field);
// The reasons of a line as a whole.
QString TooManyFieldsProblem(int fields, int expected);
QString OpenQuoteProblem();

// The problems in file order (line, then column).
void SortImportProblems(QVector<ImportFileProblem>& problems);

// The question of the box shown when problems were found: the first ten by
// line and column, how many more there are, and whether to import anyway.
QString ImportProblemsQuestion(const QVector<ImportFileProblem>& problems);
