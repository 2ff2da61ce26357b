#pragma once
// The live results link's view of "which race is this": a version that goes
// up whenever the race in memory is replaced, so that a reply to a request
// started for the previous race is reported as "Race changed", and the check
// of a race key issued by the live results service.

#include <QString>

// Increments the race context version (thread-safe).
void BumpRaceContextVersion();
int RaceContextVersion();

// True when the key has exactly 32 characters, each 0-9 or a-f (lower case).
bool QVValidRaceKey(const QString& key);

void ResetRaceContext();
