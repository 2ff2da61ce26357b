#pragma once
// The judges' keypad messages of a judged event. The keypads are units of the
// cross-country timer library (platform/SRT1000Library.h); each message they
// send becomes one row of the keypad log (core/RaceLogs.h): arrival stamp,
// keypad, judge, bib, score and a note when the row cannot be used (the
// keypad scoring window takes only rows without a note).

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/RaceLogs.h"
#include "core/RaceRecords.h"
#include "platform/SRT1000Library.h"

// Where a keypad message stands in a library record: the keypad in Integer
// argument 3 (1 the head judge, 2..7 the judges A..F), the score typed in
// text buffer 3 and the bib in text buffer 7, each followed by one extra
// character.
inline constexpr int KeyPadDeviceArgument = 3;
inline constexpr int KeyPadScoreBuffer = 3;
inline constexpr int KeyPadBibBuffer = 7;
// The keypad log passes 0 as argument 1 (the timing poll passes 1).
inline constexpr int32_t KeyPadLogArgument1 = 0;
// The highest score a keypad may send, in hundredths: 100.00 points.
inline constexpr int64_t KeyPadHighestScore = 10000;

// The notes, in the order they are tried.
inline const QString InvalidDeviceNote = QStringLiteral("Invalid device number");
inline const QString BlankBibNote = QStringLiteral("Blank");
inline const QString BibNotFoundNote = QStringLiteral("Bib not found");
inline const QString ScoreMissingNote = QStringLiteral("Judge score missing");
inline const QString InvalidScoreNote = QStringLiteral("Invalid score");

struct KeyPadMessage {
    int32_t KeyPad = 0;
    // The score buffer trimmed, its last character cut.
    QString Score;
    // The bib buffer trimmed, its last character cut, trimmed again.
    QString Bib;
};

// The message of a record (texts read as Windows-1252).
KeyPadMessage ReadKeyPadRecord(const SrtRecord& record);
// A record as a keypad sends it, each text followed by one extra character
// ("#"): for the simulated units and the tests.
SrtRecord KeyPadRecord(int32_t keyPad, const QString& score, const QString& bib);

// The log's "Judge" column: "Head" for keypad 1; otherwise three blanks and
// the character of code keypad + 63 (keypad 2 "   A", keypad 7 "   F").
QString KeypadJudgeName(int32_t keyPad);

// The arrival stamp "ddddd h:nn:ss am/pm": the date in the system's short
// form, a blank, the hour on the 12-hour clock without a leading zero,
// minutes and seconds in two digits, "am" or "pm".
QString KeyPadStampText(const QDateTime& when);

// The hundredths of a decimal text: an optional "-", digits, optionally "."
// and more digits (at least one digit in all; decimals beyond two are cut,
// as StrToHundredths does). Nothing for any other text, blanks included.
// A value too large for any score comes back as one above every limit.
std::optional<int64_t> DecimalHundredths(const QString& text);

// The note of a message, the first that applies, empty when the row can be
// used: a keypad outside 1..7, a blank bib, a bib no competitor of the half
// has, a judge's keypad (2..7) without a score, and a score that is not a
// decimal number, below 0 from a judge's keypad or above 100.00 from any.
QString KeyPadNote(const SexType& half, const KeyPadMessage& message);

// The log row of a message: stamp, keypad number, judge name, bib, score,
// note.
KeyPadLogRow KeyPadLogRowFor(const SexType& half, const KeyPadMessage& message, const QDateTime& when);

// Puts the row at the end of the keypad log: in row 1 when the log is empty
// (two rows, the first data row blank), else in a new row. The number of the
// row written.
int AppendKeyPadLogRow(const KeyPadLogRow& row);

// One tick of the keypad-log timer: asks the library for one record (argument
// 1 = 0) and, when one is delivered, appends its row for the current half.
// The number of the row written, 0 when no record came.
int TakeKeyPadRecord(ISrtTimerLibrary& library, const QDateTime& now);
