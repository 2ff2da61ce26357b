#pragma once
// The race the scoring and grid benchmarks measure: a three-run slalom of 500
// competitors, most with three timed runs, some DNF, DSQ or DNS in a run.
// Smaller fields take the first competitors; hidden competitors are made the
// same way and put aside.

void FillThreeRunRace(int competitors = 500, int hidden = 0);
