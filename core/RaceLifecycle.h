#pragma once
// The race file's life: clearing the race, creating a new race file, saving
// (also under a new name), the automatic numbered backup, loading the current
// race file (converting races of older versions) and switching the main
// window between the two halves.
//
// The name of the current race file is Defaults().CurrentRace, so the program
// reopens the last race at start-up; LastGoodRaceFile() remembers the last
// file saved or loaded successfully and takes the place of CurrentRace again
// when a load fails.
//
// All of it runs on the user-interface thread. Re-entry from timers is
// refused by flags, not locks: LoadingRace() and RaceFileBusy() stop saves,
// ChangingGender() stops a second switch of the half.
//
// Every routine catches at its boundary and logs under the unit "DORODaz".

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>

#include "core/RaceRecords.h"

// ---------------------------------------------------------------- window seam

// What these routines need of the main window (and of the two links that live
// beside it). The main window installs its own; without one every call does
// nothing.
class RaceLifecycleViews {
public:
    virtual ~RaceLifecycleViews() = default;
    // The first panel of the status bar ("Saving Race", "Loading Race", "").
    virtual void SetStatusText(const QString& text) { (void)text; }
    // The page control of the set-up sheets.
    virtual void SetPageControlVisible(bool visible) { (void)visible; }
    // The main panel (the competitor grid and its buttons).
    virtual void SetMainPanelVisible(bool visible) { (void)visible; }
    // The menu items Change Gender, Swap all data with the other Gender, Save,
    // Save As, Import and Export, all six together.
    virtual void SetRaceMenuItemsEnabled(bool enabled) { (void)enabled; }
    // The waiting panel with its caption, shown while the half is switched.
    virtual void ShowWaitingPanel(const QString& caption) { (void)caption; }
    virtual void HideWaitingPanel() {}
    // Selects row 1 of the competitor grid.
    virtual void SelectFirstCompetitorRow() {}
    // Lets the window messages that are waiting be handled.
    virtual void ProcessPendingMessages() {}
    // The main window's title for the race in hand.
    virtual void SetMainWindowTitle() {}
    // Lays the main window out for the race kind of the current half.
    virtual void SetupMainWindowForRaceType() {}
    // Writes the changed times of the current half back into the Vola event
    // database the race came from.
    virtual void Vola2SaveTimes() {}
    // The race in hand was just loaded or created from a Vola event's race
    // file: the link keeps it as the state its next save compares with.
    virtual void VolaRaceOpened() {}
    // A new FIS Live connection for the current half.
    virtual void FISSocket2Create() {}
};

// The views in use; nullptr goes back to the silent default. Not owned.
RaceLifecycleViews& RaceLifecycleViewsInUse();
void SetRaceLifecycleViews(RaceLifecycleViews* views);

// ---------------------------------------------------------------- state

// Time of the last save, as a date-time (days since 30 December 1899) and as
// a steady-clock instant for the autosave interval. The start of the program
// until the first save.
double LastSaveTime();
std::chrono::steady_clock::time_point LastSaveTick();
// Steady-clock milliseconds since the last save.
int64_t MillisecondsSinceLastSave();

// The same for the last backup.
double LastBackupTime();
std::chrono::steady_clock::time_point LastBackupTick();
int64_t MillisecondsSinceLastBackup();

// LastChangeStamp() as it was at the last successful backup (0 at start).
int64_t BackupChangeStamp();
void SetBackupChangeStamp(int64_t stamp);

// How judged scores are counted: 5 normal, 1..4 the best n judge scores.
int JudgeScoreMode();
void SetJudgeScoreMode(int mode);

// Ranking lines of the race value calculation (kept sorted by its builder).
QStringList& RaceValueList();

// True while the half is being switched (the main window's handlers and the
// FIS Live timer hold off meanwhile).
bool ChangingGender();

// Start-up values: both times now, BackupChangeStamp 0, JudgeScoreMode 5,
// RaceValueList empty, ChangingGender false, no views installed.
void ResetRaceLifecycle();

// ---------------------------------------------------------------- the race and its file

// Empties the whole race (both halves, the timing and keypad logs, the raw
// timer data), CurrentSex 1, report graphics to their defaults, and tells the
// live results link and the companion program. The file name is kept.
void ClearRace();

// Saves the race to CurrentRace with the logs. False at once, doing nothing,
// while a race is loaded or a race file saved or read. Otherwise
// LastSaveTime is set; an empty CurrentRace gives true. A failed save has
// shown its message and leaves the file as it was.
bool SaveRace();

// Saves the race with the logs under a new name, which then becomes the
// current race. Unless keepRegistration, the live results registration
// (RTRaceID, RTRaceKey) of both halves is left out of the new file and
// dropped from the race in memory. On failure false, with the race, its name
// and every file as they were.
bool SaveRaceAs(const QString& fileName, bool keepRegistration);

// Creates a new race from the defaults (RaceLevel "F" in both halves for a
// FIS race), saves it under the file name without logs and makes it the
// race in hand. On failure false, with the race in memory as it was.
bool NewRace(const QString& fileName, bool fisRace);

// Fills both halves of a new race from the defaults: header (race date
// tomorrow, 30 in the top seed and to reverse), officials, run data (each run
// starting at 05:00:00), F-factors; and the report graphics.
void InitNewRaceHalves(RaceType& race);

// Called by the clock timer: when CurrentRace is set and a competitor or a
// change record changed since the last backup, saves the race and copies it
// into the numbered backups of the folder "Backups" in the data folder. A
// failed backup shows "Unable to complete race backup." and is tried again
// at the next call.
void BackupRace();

// Loads CurrentRace into the race and the main window. An empty CurrentRace
// hides the set-up sheets and disables the race menu items (true). A race of
// an older version (a name ending in "XML", any letter case) is read and
// continues under the same name with ".Tindrel", written at the next save;
// an existing file of that name is never replaced: the race then takes the
// first free name "Name (2).Tindrel", "Name (3).Tindrel" ... On any failure
// false, CurrentRace back to LastGoodRaceFile() and the race in memory as it
// was.
bool LoadRace();

// The command Change Gender: switches the main window to the other half.
// Refused while a timing screen that blocks it shows (IsSexChangeBlocked,
// with a warning) and while a switch is already under way.
void ChangeSex();

// "MASTERS" when the current half is a masters race, else "MEN" for half 1
// and "WOMEN" for half 2; empty without a current half.
QString SexTitle();
// 2 when CurrentSex is 1, else 1.
int OtherSex();

// True when CurrentRace names a race opened from a Vola event database: its
// file name is "Event", three characters that read as a number above 0, and
// the race-file extension (".../Event007.Tindrel"). Letter case counts.
bool IsVolaEventRace();
bool IsVolaEventRaceName(const QString& fileName);
