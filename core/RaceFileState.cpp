/*
 * Holds the busy flags and last good file name as file-level variables; setters overwrite rather
 * than count, so the first guard to end clears its flag even while another guard on it is still
 * alive.
 */
#include "core/RaceFileState.h"

namespace {
bool saving = false;
bool reading = false;
bool loadingRace = false;
QString lastGood;
}  // namespace

bool SavingRaceFile() { return saving; }
void SetSavingRaceFile(bool on) { saving = on; }
bool ReadingRaceFile() { return reading; }
void SetReadingRaceFile(bool on) { reading = on; }
bool RaceFileBusy() { return saving || reading; }

bool LoadingRace() { return loadingRace; }
void SetLoadingRace(bool on) { loadingRace = on; }

const QString& LastGoodRaceFile() { return lastGood; }
void SetLastGoodRaceFile(const QString& fileName) { lastGood = fileName; }

void ResetRaceFileState()
{
    saving = false;
    reading = false;
    loadingRace = false;
    lastGood.clear();
}
