#pragma once
// The drop-down lists of the header fields (state, division, club, ski area,
// weather, snow and every official's name field), each remembered in its own
// file "DropDown" + list name + ".txt" in the data folder: Windows-1252, one
// entry per line, lines ended by CR LF. A byte-order mark, where a file has
// one, decides its encoding when read.
//
// Also the look-up of an official's member number from an abbreviated name
// and the file checks other routines make before they write a file.
//
// The combo box of a field is represented by its items (and its text): the
// window copies them in and out.

#include <QString>
#include <QStringList>
#include <span>

#include "core/RaceRecords.h"

// The list file of a list name.
QString DropDownListFileName(const QString& listName);

// When the list file exists, its lines replace the items; then, last to
// first, blank items are dropped and a 23-character item (trimmed) becomes
// its first 18 characters, three blanks and the rest. A missing or unreadable
// file leaves the items as they were (the latter logged).
void LoadDropDownList(const QString& listName, QStringList& items);

// When text is not among the items (regardless of case), it is added at the
// end and all items are written to the list file, replacing it. The items
// change only when the file was written.
void RememberDropDownEntry(const QString& listName, QStringList& items, const QString& text);

// An abbreviated official's name such as "J.SMITH (USA)": the part before
// the first "(" when it has at least three characters and "." as its second
// character, trimmed, is looked up in the officials (names upper-cased on
// both sides); the first match's member number becomes numberText. Otherwise
// numberText is left as it is.
void ExpandOfficialAbbreviation(const QString& text, QString& numberText, std::span<const OfficialType> officials);

// True when the file does not exist or can be written. A file without write
// permission for its owner gets it; when that fails, or the file still
// cannot be written, an error box says so and the answer is false.
bool EnsureFileWritable(const QString& fileName);

// A small list file written anew (Windows-1252, each line ending in CR LF);
// the old file stays until the new one is complete. Raises EWriteError.
void WriteListFile(const QString& fileName, const QStringList& lines);

// True when the file exists and cannot be opened for reading and writing
// alone: it is read-only, cannot be opened for writing, or another holder
// has it locked.
// False for a file that does not exist.
bool IsFileInUse(const QString& fileName);
