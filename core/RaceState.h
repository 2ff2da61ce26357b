#pragma once
// Questions about the race in hand and the timing windows open: run codes,
// forerunner codes, three-run slalom, timing screens showing.

#include <QString>

bool IsThreeRunSlalom();
bool IsRunIndexAllowed(int runIndex);
int CumulativeRunCode(int run);
int PreviousCumulativeRunCode(int run);
int IntermediateCode(int run, int n);
bool IsThreeRunTimingShowing();
bool IsTimingScreenShowing();
// The half cannot be switched, the program not closed and no other race
// opened while any timing screen shows (single-course, three-run,
// dual-course, one- or two-lane cross-country).
bool IsSexChangeBlocked();
// The timing screen that shows comes forward (restored when minimised).
void BringTimingScreenToFront();
bool IsForerunnerCode(const QString& bib);
bool IsCanadianRace();
