#pragma once
// The reversible text scrambler of the audit lines in the race file and the
// proxy password in the defaults file. Each character is combined with a
// 20-character key by exclusive-or and written as hexadecimal digits.
//
// This is obfuscation, not a cipher: it keeps these texts from being read or
// edited casually in the files and protects nothing from anyone who has the
// program.
//
// The key is the setting "Scrambler Key" under ProgramSettingsKey; when that
// is absent or not exactly 20 printable ASCII characters (codes 33..126) the
// built-in key is used. Texts scrambled with another key cannot be read back,
// so the built-in key never changes.
//
// Key positions are numbered 1..20; the start position is the key position
// of the first character, and unscrambling must use the one scrambling used.
// Nothing here raises: a start position below 1 or a pair that is not
// hexadecimal is logged (unit "DORODaz") and gives an empty text.

#include <QString>
#include <QStringView>

// The built-in key.
inline const QString DefaultScramblerKey = QStringLiteral("Hq7#Rw2!Lm9$Tz4&Kp6%");

// The key in use (read from the settings once, then kept).
QString ScramblerKey();
// Forgets the kept key, so the next use reads the setting again (tests).
void ResetScramblerKeyCache();

// Characters of code 256 and more are dropped; every other character is
// combined with key position k (k from start, wrapping after 20). Undoes itself.
QString ScrambleText(int start, const QString& text);
// ScrambleText, each character written as two upper-case hexadecimal digits.
QString ScrambleToHex(int start, const QString& text);
// ScrambleToHex into a buffer of the caller, as ASCII bytes: writes at most
// 2 * text.size() bytes at out and returns the end. key is ScramblerKey(),
// taken once by a caller that scrambles many texts. Raises ERangeError for a
// start position below 1.
char* ScrambleToHexInto(char* out, int start, QStringView text, QStringView key);
// Reads pairs of hexadecimal digits (either case; a single last digit alone)
// as character codes, then ScrambleText.
QString UnscrambleHex(int start, const QString& hex);
// UnscrambleHex of hexadecimal digits held as single-byte characters (the
// bytes of a file line), without a text in between.
QString UnscrambleHexLatin1(int start, const char* hex, qsizetype size);
// The same two with the key given: key is ScramblerKey(), taken once by a
// caller that unscrambles many texts.
QString UnscrambleHex(int start, const QString& hex, QStringView key);
QString UnscrambleHexLatin1(int start, const char* hex, qsizetype size, QStringView key);
