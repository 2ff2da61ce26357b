#include "core/RaceFileState.h"

namespace {
bool saving = false;
bool reading = false;
QString lastGood;
}  // namespace

bool SavingRaceFile() { return saving; }
void SetSavingRaceFile(bool on) { saving = on; }
bool ReadingRaceFile() { return reading; }
void SetReadingRaceFile(bool on) { reading = on; }
bool RaceFileBusy() { return saving || reading; }

const QString& LastGoodRaceFile() { return lastGood; }
void SetLastGoodRaceFile(const QString& fileName) { lastGood = fileName; }

void ResetRaceFileState()
{
    saving = false;
    reading = false;
    lastGood.clear();
}
