#pragma once
// The link to the event databases of the Vola timing program (SkiAlp Pro).
//
// Vola keeps each event n (1 to 200) of its folder in SQLite files:
// "Event" + nnn + ".scdb" (the event: titles and date in TPARAMETERS) and
// "Event" + nnn + "Ex.scdb" (its times). A race of this program opened from
// event n is "Event" + nnn + ".Tindrel" in the same folder. After every save
// of such a race the first- and second-run results of the current half that
// changed since the snapshot are written into the times tables
// TTIMEINFOS_HEAT1 and TTIMEINFOS_HEAT2, one row per bib.
//
// The list opens each event file read-only and closes it again. A save opens
// the times database of its own event (never one the list touched), writes
// every changed run in one transaction and advances the snapshot only when
// that transaction commits; a write that Vola's lock blocks is logged and
// tried again at the next save. Every value reaches SQLite as a bound
// parameter; bibs as whole numbers.

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>

#include "core/RaceRecords.h"

struct sqlite3;

// The executable of the Vola program.
inline const QString VolaProgramName = QStringLiteral("SkiAlp.exe");
inline constexpr int VolaEventCount = 200;

// The Vola folder when none is set: SkiAlp Pro's events on Wine's C: drive,
// "~/.wine/drive_c/SkiAlpPro/Events/" with the home folder expanded.
QString DefaultVolaPath();

// The event number as three digits ("007").
QString VolaEventNumberText(int eventNumber);
// Folder + "Event" + nnn + ".scdb", the event ("Vola Race file").
QString VolaEventFileName(const QString& volaPath, int eventNumber);
// Folder + "Event" + nnn + "Ex.scdb", its times ("Vola Times file").
QString VolaTimesFileName(const QString& volaPath, int eventNumber);

// ---------------------------------------------------------------- the list

// One row of the list: the event's TITLE1, TITLE2 and DATE (as a date in the
// system's short date format).
struct VolaEventInfo {
    QString Title1;
    QString Title2;
    QString Date;
    bool IsEmpty() const { return Title1.isEmpty() && Title2.isEmpty() && Date.isEmpty(); }
    bool operator==(const VolaEventInfo&) const = default;
};

// A DATE value (whole days counted from 30 December 1899) as a short date;
// empty when it does not read as a number above 0.
QString VolaDateText(const QString& value);
// Reads one event file read-only; an event that cannot be opened or read
// gives an empty row (logged).
VolaEventInfo ReadVolaEvent(const QString& eventFileName);
// Rows 1 to 200 of the folder (index 0 is event 1); events without a file
// are empty.
QVector<VolaEventInfo> ListVolaEvents(const QString& volaPath);

// The checks of the list's OK for event n, in order: the event file, the
// times file, a row with some text. The warning of the first that fails, or
// empty when they pass.
QString VolaOpenProblem(const QString& volaPath, int eventNumber, const VolaEventInfo& row);

// While the Vola program runs: the warning with Abort and Retry; Retry looks
// again. True once it does not run, false for Abort. isRunning stands for
// the process list.
inline const QString VolaRunningWarning = QStringLiteral(
    "Attempting to open a Vola race file.\rBut the Vola SkiAlp program is running!\r\rSkiAlp MUST be closed before "
    "continuing!");
bool WaitWhileVolaRuns(const std::function<bool()>& isRunning);

// ---------------------------------------------------------------- the times

// A run as its row holds it: C_STATUS 0 time (or no result), 1 DNS, 2 DNF,
// 3 DSQ; C_TIME the run time in milliseconds cut to hundredths (0 without a
// time).
struct VolaRunRow {
    int Status = 0;
    int Time = 0;
    bool operator==(const VolaRunRow&) const = default;
};
VolaRunRow VolaRowOfRun(const TimeType& run);

// The bib as the whole number C_NUM holds: the trimmed text of 1 to 18
// digits. False for anything else.
bool VolaBibNumber(const QString& bib, int64_t& number);

// What the snapshot keeps of a competitor: the bib and runs 1 and 2.
struct VolaSavedCompetitor {
    QString Bib;
    TimeType Run1;
    TimeType Run2;
};
using VolaSavedHalf = QVector<VolaSavedCompetitor>;  // slots 1.. as index 0..
VolaSavedHalf VolaSaveHalf(const SexType& half);

// One run to write.
struct VolaRunChange {
    QString Bib;
    int Heat = 1;
    TimeType Run;
};
// The runs 1 and 2 of the half that differ from the snapshot: each
// competitor with a bib is found in the snapshot at its own slot when the
// bib there is the same, else at the first slot with that bib (bibs compared
// exactly); one not found counts as a competitor without runs. A run is written when the statuses
// differ, or both are a time and the times differ at hundredths.
QVector<VolaRunChange> VolaChangedRuns(const SexType& half, const VolaSavedHalf& saved);

// The names of the times tables, heat 1 and 2.
QString VolaTimesTable(int heat);
// True when the database holds both times tables.
bool VolaHasTimesTables(sqlite3* db);
// Creates the times tables the database lacks.
void Vola2CreateTimesTablesIfNeeded(sqlite3* db);
// Writes one run into the heat's table: a row for the bib when it has none
// (every number 0), then its status and time.
void Vola2SaveTime(sqlite3* db, int64_t bib, int heat, const TimeType& run);

// The event file of a race file "Event" + nnn + ".Tindrel" when it lies
// beside it; empty otherwise (the write-back is for such races only).
QString VolaEventFileOfRace(const QString& raceFileName);
// The database a save of the race file writes: the times file of its event
// when it holds the times tables, else the event file when it holds them,
// else the times file (the tables are made there). Empty when the race file
// has no event file beside it; raises when a file cannot be read.
QString VolaWriteDatabase(const QString& raceFileName);

// ---------------------------------------------------------------- the link

class VolaLink {
public:
    // The snapshot of the race just loaded or created as the race file.
    void TakeSnapshot(const RaceType& race, const QString& raceFileName);
    // After a save: writes the changed runs of the current half into the
    // event's times database (one transaction) and then advances the
    // snapshot. Without a snapshot of this race file it takes one and
    // writes nothing. False when the write failed (logged; the snapshot
    // stays, so the runs go at the next save) or the race is no Vola event
    // beside its event file.
    bool SaveTimes(const RaceType& race, const QString& raceFileName);

    // How long a write waits for Vola's lock before it fails.
    int BusyTimeoutMs = 2000;

    const QString& SnapshotFile() const { return snapshotFile_; }

private:
    QString snapshotFile_;
    FixedArray<VolaSavedHalf, 2> snapshot_;
};
