#pragma once
// The report-definition template language: a one-line template turns a
// competitor of the current race half into text for the custom scoreboard.
//
//   'literal'              the text between the apostrophes (no escape)
//   BIB, TEAM, RESULT1 ... a keyword (any case), the competitor's value
//   [stuff,L,10,2]         stuff aligned L, R or C in 1..200 characters,
//                          after dropping start - 1 characters; [stuff,] as is
//   a + b                  a and b joined
//   a ++ b                 the whole numbers in a and b added ("++" binds
//                          weaker than "+")
//
// Every evaluation gives a quoted text ('...') or the empty text; callers
// take the quotes off with UnquoteText. Keyword values are data: they are
// formatted by the field around them and never read as template, so a name
// holding "'" or "+" cannot change what the template does.
//
// The first error sets a program-wide error state: from then on every
// evaluation gives the empty text at once, until the caller clears it (a
// template was changed). The error box is never shown from inside an
// evaluation: it is posted and shown by ShowPendingDefinitionErrors, which
// the caller runs once its tick or page timer is done.
//
// Unexpected failures are logged (unit "EditCustomReport"); the evaluation
// then gives what it had, as a rule the empty text.

#include <QByteArray>
#include <QString>
#include <cstdint>

// ---------------------------------------------------------------- program-wide state
// True from the first error on.
bool DefinitionError();
// Lets templates evaluate again after an error.
void ClearDefinitionError();
// The definition and line named at the end of an error box. Nothing sets
// them, so a box ends "From " + "" + " Line " + "0".
QString& ErrorSourceName();
int32_t& ErrorLineNumber();
// The value of PAGENUMBER; nothing changes it from 0.
int32_t& ReportPageNumber();
// Milliseconds, the value of TIME: the scoreboard output sets it before it
// evaluates a template.
int32_t& ScoreboardTime();
// The competitor (slot of the current half) the custom scoreboard's
// competitor and clear templates are evaluated for; the scoreboard output
// sets it with ScoreboardTime.
int32_t& ScoreboardCompIndex();
// The start-up state: no error, no box waiting, empty name, line 0, page 0,
// time 0, competitor 0.
void ResetReportDefinitionState();

// ---------------------------------------------------------------- errors
// Sets the error state and posts the box message + "\r\r" + text + "\r\r" +
// "From " + ErrorSourceName + " Line " + ErrorLineNumber.
void ReportDefinitionError(const QString& message, const QString& text);
// Shows every box posted since the last call, oldest first, one error box
// (Prompt) each.
void ShowPendingDefinitionErrors();

// ---------------------------------------------------------------- texts
// The text without its first and last character when it has at least two
// and both are apostrophes; else the text unchanged.
QString UnquoteText(const QString& text);
// "'" + text + "'".
QString QuoteText(const QString& text);

// The 0-based place of the first occurrence of searched outside literals and
// outside brackets, -1 when there is none. Every apostrophe opens or closes a
// literal (inside brackets too); outside literals "[" goes one level down and
// "]" one up while below the top. A place is compared before the character
// standing there changes the state.
int FindTopLevel(const QString& text, const QString& searched);

// The literal's text (unquoted) cut at start, then aligned in length.
// Alignment empty: the text as it is; else length must be 1..200 ("Length of
// Text outside of range of 1 to 200") and the alignment L, R or C in either
// case ("Justification must be L, R or C"), the text padded with blanks
// (centred: the odd blank on the right) and cut to length. Quoted result;
// empty after an error.
QString FormatLiteral(const QString& literal, const QString& alignment, const QString& length, const QString& start);

// The parts of a field [stuff,alignment,length,start], each trimmed; missing
// ones empty. Whatever follows the third comma, commas included, is start.
struct FieldParts {
    QString Stuff;
    QString Alignment;
    QString Length;
    QString Start;
};
// False after an error: "']' Expected in Report Definition" when the trimmed
// text does not end in "]", "Comma Expected in []" when its inside has no
// top-level comma.
bool ParseField(const QString& text, FieldParts& parts);

// Each operand is trimmed and must be empty or quoted, else "Invalid Text in
// Report Definition" and the empty result. JoinTexts: the two unquoted texts
// joined, quoted. AddNumbers: the sum of the two unquoted texts read as whole
// numbers (0 when one is not), quoted.
QString JoinTexts(const QString& a, const QString& b);
QString AddNumbers(const QString& a, const QString& b);

// Evaluates text for the competitor in slot compIndex of the current half.
// Top-level callers pass empty alignment, length and start.
QString EvaluateDefinition(const QString& text, const QString& alignment, const QString& length, const QString& start,
                           int compIndex);

// ---------------------------------------------------------------- character codes
// A top-level evaluation, unquoted, that knows which characters are the
// template's own text (its literals): Own holds 1 for each such character of
// Text and 0 for the rest (keyword values, sums, blanks of a field).
struct TemplateText {
    QString Text;
    QByteArray Own;
};
TemplateText EvaluateTemplate(const QString& text, int compIndex);

// "#" + one to three characters + "." (decimal) and "$" + one to three
// characters + "." (hexadecimal) become the one character of that code in
// the ANSI code page, where the whole code is the template's own text; a
// code in data goes out as it is. When the characters of such a code are not
// a number from 0 to 255 the error is logged (unit "TimingTest") and the
// result is the empty text.
QString ExpandCharacterCodes(const TemplateText& text);
