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
// The half cannot be switched while the single-course, the three-run or the
// one-lane cross-country timing screen shows.
bool IsSexChangeBlocked();
void BringTimingScreenToFront();
bool IsForerunnerCode(const QString& bib);
bool IsCanadianRace();
