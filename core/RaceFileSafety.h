#pragma once
// Guards around race files: the structural check that refuses race-file lines
// (or the bytes of a file) that are not completely and properly nested (run
// before a race file is stored and before one is parsed), and the numbered
// backups kept in a backups folder.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The rules of a file of one element per line: the root, the sections that
// stand exactly once directly inside it, and the tags that are always
// containers, never an element with a value.
struct LineFileStructure {
    QString Root;
    QStringList OnceEach;
    QStringList Containers;
};

// The structural check of a file of one element per line (the race file,
// the defaults file): optional declarations, then the root holding its
// sections, every container closed in order, one element per line (an entry
// holding a CR or LF is bad). -1 when the lines form a whole file; else the
// 0-based index of the first bad line, or lines.size() when the lines end
// before the file is complete.
int FirstDamagedLine(const QStringList& lines, const LineFileStructure& rules);

// FirstDamagedLine over the bytes of a file, each line ended by CR LF (the
// last one may lack it): the same answer as over its lines, with views into
// the bytes. A CR or LF that is not part of a CR LF makes its line bad.
// *endedEarly (when given) tells that the bytes end before the file is
// complete (the result is then the number of lines).
int FirstDamagedLine(QByteArrayView bytes, const LineFileStructure& rules, bool* endedEarly = nullptr);

// Returns normally when the lines form a whole race file: optional
// declarations, then the root KRB_USSA_FIS_Race holding exactly one Men and
// one Women section, every container closed in order, one element per line.
// Raises EReadError "Incomplete or invalid race file at line %d." at the first
// bad line (an entry holding a CR or LF is bad: it would break a line of the
// file), or "Incomplete race file: missing race or gender sections." when the
// lines end before the file is complete.
void CheckRaceFileStructure(const QStringList& lines);
// The same check over the Windows-1252 bytes of a race file (a save checks
// the bytes it is about to write), with the same messages.
void CheckRaceFileStructure(QByteArrayView bytes);

// Raises EReadError "Incomplete or invalid race file at line %d." for the
// 0-based index of a line (the message shows the 1-based line number).
[[noreturn]] void RaiseRaceFileError(int lineIndex);

// The sequence number of a backup of the race: backupFileName (the folder is
// ignored) must be the race file's name without folder and extension followed
// by exactly five decimal digits and the race-file extension (letter case
// ignored). 0 when it is not a backup of that race.
int BackupSequenceNumber(const QString& backupFileName, const QString& raceFileName);

// At start-up: removes the temporary files that crashed saves and backup
// copies left in the data folder and its "Backups" folder (see
// RemoveStaleTempFiles), of race files, backups and the defaults file.
void RemoveStaleTempFilesOfDataFolder(const QString& dataFolder);

// Copies the race file into the backup folder (created when missing, and the
// folder holding it synced) under
// the next number, e.g. GS00011.Tindrel after GS00010.Tindrel, never
// replacing an existing file (the temporary files of earlier copies of this
// race that did not finish are removed first), then deletes the
// lowest-numbered backups so
// that keep remain (keep 0 or less, or 999, keeps them all). Raises on
// failure; a full sequence (99999) raises before anything is copied or
// deleted.
void BackupRaceFile(const QString& raceFile, const QString& backupFolder, int keep);
