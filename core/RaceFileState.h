#pragma once
// State shared by the race-file writer, the reader and the lifecycle: the
// re-entry guards and the last file saved or loaded successfully.

#include <QString>

// Race files carry this extension.
inline const QString RaceFileExtension = QStringLiteral(".Tindrel");

// A race file is being saved.
bool SavingRaceFile();
void SetSavingRaceFile(bool on);
// A race file is being read.
bool ReadingRaceFile();
void SetReadingRaceFile(bool on);
// True while a race file is saved or read: further saves and loads refuse.
bool RaceFileBusy();

// A race is being loaded or the main window refilled from a half: saves are
// refused and the set-up sheets' handlers leave the race alone meanwhile.
bool LoadingRace();
void SetLoadingRace(bool on);

// The last race file saved or loaded successfully.
const QString& LastGoodRaceFile();
void SetLastGoodRaceFile(const QString& fileName);

void ResetRaceFileState();

// Sets a flag for its lifetime and clears it on every way out.
class RaceFileFlagGuard {
public:
    explicit RaceFileFlagGuard(void (*set)(bool)) : set_(set) { set_(true); }
    ~RaceFileFlagGuard() { set_(false); }
    RaceFileFlagGuard(const RaceFileFlagGuard&) = delete;
    RaceFileFlagGuard& operator=(const RaceFileFlagGuard&) = delete;

private:
    void (*set_)(bool);
};
