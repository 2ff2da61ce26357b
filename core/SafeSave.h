#pragma once
// The safe save: a race file or the defaults file is never written in place.
// The lines (or the bytes) go to a fresh temporary file beside the target, which is synced to
// disk and only then renamed over the target in one step; the folder is
// synced after the rename. A save that fails leaves the target as it was (or
// already wholly replaced), never partly written.
//
// Also the small file tools the save and the backups share: system error
// texts, GUID texts, syncing a folder, and the test whether a folder can be
// written to.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <ctime>
#include <functional>

// Purposes of a save; each has its own busy flag.
inline constexpr int FileSavePurposeDefaults = 1;
inline constexpr int FileSavePurposeRaceFile = 2;

// True while a save of that purpose is under way (false for any other number).
bool FileSaveBusy(int purpose);
void SetFileSaveBusy(int purpose, bool on);
// Start-up state: both purposes free.
void ResetFileSaveBusy();

// Writes the lines (Windows-1252, no byte-order mark, each ended by CR LF) to
// fileName. Raises:
//  - "Invalid file-save purpose" for a purpose other than 1 or 2;
//  - EWriteError "A save is already in progress: " + fileName when a save of
//    the same purpose is under way;
//  - EOSError when a system call fails, EWriteError "Cannot replace %s: %s"
//    when the rename fails.
// A failure after the temporary file was created is logged (unit
// "FileToolsLibVesk") and the temporary file removed before the error is
// raised again. Only when it cannot be removed does the error name it:
// message CR LF "Save did not complete. A temporary file (possibly
// incomplete) is at:" CR LF and its full name.
// A read-only target (no write permission bits) is replaced and the new file
// gets the old mode back, so it is read-only again. The defaults file is
// written readable and writable by its user only (it holds a password).
void SaveListSafely(const QStringList& lines, const QString& fileName, int purpose);
// The same for a file already made: the bytes are written as they are.
void SaveBytesSafely(QByteArrayView bytes, const QString& fileName, int purpose);

// ---------------------------------------------------------------- stale temporary files
// The names a safe save (or a backup copy) gives its temporary file: the
// target's file name, ".", a GUID in braces and ".tmp". True when fileName
// (without folder) is such a name; targetName then holds the target's name.
bool IsSaveTempName(const QString& fileName, QString* targetName = nullptr);

// A crashed save leaves its temporary file behind. Removes from the folder
// every regular file with a temporary name whose target isTarget accepts and
// that was last changed before the moment given (the start of the running
// save): nothing else is deleted. Failures are logged, never raised.
void RemoveStaleTempFiles(const QString& folder, const std::function<bool(const QString& targetName)>& isTarget,
                          const struct timespec& before);
// The same for the temporary files of one target, before now.
void RemoveStaleTempFilesOf(const QString& target);
// The moment now on the clock of file times.
struct timespec FileClockNow();

// True when a new file can be created in the folder. The test file has a
// fresh name of its own, created exclusively, so no file already in the
// folder is ever touched.
bool CanWriteToFolder(const QString& folder);

// ---------------------------------------------------------------- shared file tools
// The system's text for an error code (errno).
QString SysErrorMessage(int code);
// Raises EOSError for the error code, with the system's text.
[[noreturn]] void RaiseOSError(int code);
// A newly created GUID in its usual text form with braces (38 characters).
QString NewGuidText();
// Forces the folder's entries (a rename, a new name) to disk; raises EOSError.
void SyncFolder(const QString& folder);

// Gives a file a new name in one step, never replacing a file of that name.
// Returns 0 or the system's error code (EEXIST when the new name is taken).
int MoveFileWithoutReplacing(const QString& from, const QString& to);
