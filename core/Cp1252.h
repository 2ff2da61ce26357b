#pragma once
// The one Windows-1252 reader and writer of the program. Text files are
// Windows-1252 at the file boundary unless their format says otherwise.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

// Bytes to text. 0x80..0x9F follow the Windows-1252 table; the five bytes
// the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the
// characters of the same number, so they come back unchanged on encoding.
// Every other byte is its Latin-1 character.
QString DecodeCp1252(const QByteArray& bytes);
// The same for size bytes at data (a piece of a larger buffer).
QString DecodeCp1252(const char* data, qsizetype size);

// Text to bytes. A character the code page cannot hold gets a best fit: an
// accented Latin letter its base letter (é is held, ő becomes o), a few
// letters without a decomposition their plain twin (ł l, đ d, ı i); anything
// else "?" (one per character, also outside the basic plane).
QByteArray EncodeCp1252(const QString& text);
// EncodeCp1252 into a buffer of the caller: writes at most text.size() bytes
// at out and returns the end of what it wrote. A line encoded piece by piece
// gives the bytes of the whole line as long as no surrogate pair is cut
// between two pieces.
char* EncodeCp1252Into(char* out, QStringView text);

// The text with one UTF-16 unit for each byte EncodeCp1252 writes of it: a
// character outside the basic plane (a surrogate pair) and a stray surrogate
// half each become one "?", as the encoder writes them; every other
// character stays. A text padded or cut to a width for a single-byte line
// goes through this first, so that the width counts the bytes sent.
QString OneCharacterPerByte(const QString& text);

// The lines of a text file, ended by CR LF or LF alike (a last line without
// an end counts). A file that begins with the UTF-8 byte-order mark is read
// as UTF-8. *ok (when given) tells whether the file could be read; a file
// that cannot be read gives no lines.
QStringList ReadTextLinesCp1252(const QString& path, bool* ok = nullptr);

// The lines of a text whose lines end in CR LF or LF alike; a last line
// without an end counts, a CR before the LF is dropped.
QStringList SplitTextLines(const QString& text);
