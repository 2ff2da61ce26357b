#pragma once
// Change stamps of competitors. A competitor gets a permanent id the first
// time it changes; the time of each change (a steady high-resolution counter
// value) is kept with it and as the race's last change. The automatic backup
// compares the last change with that of the last backup, and the companion
// server hands out the records changed after a client's stamp.

#include <cstdint>

#include "core/RaceRecords.h"

// The steady high-resolution counter. Within one run every call gives a
// value strictly above the one before, so no two changes share a stamp.
// 0 after a fault.
int64_t PerformanceCounterNow();

// The id the next competitor without one gets (1 at start-up).
int32_t NextCompID();
void SetNextCompID(int32_t id);

// The stamp of the last change of any competitor.
int64_t LastChangeStamp();
void SetLastChangeStamp(int64_t stamp);

// Marks a competitor changed: an id when it has none, then the counter value
// as its ChangeStamp and as LastChangeStamp.
void StampCompetitorChange(CompetitorType& competitor);
// An editor's copy goes back over the live record only while the record's
// change stamp is still the one remembered when the editor opened; else an
// impulse or another window changed it meanwhile: the copy is dropped with
// the information "New timing data arrived for this competitor while the
// editor was open..." and false comes back. The caller stamps what it wrote.
bool WriteBackIfUnchanged(CompetitorType& live, int64_t stampAtOpen, const CompetitorType& edited);
QString StaleEditText();

// 2 for 1, 1 for any other value.
int OtherSexOf(int sex);

// Back to start-up values (NextCompID 1, LastChangeStamp 0). The counter
// itself keeps rising.
void ResetChangeStamps();
