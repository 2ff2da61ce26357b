#pragma once
// The race the scoring and grid benchmarks measure: a three-run slalom of 500
// competitors, most with three timed runs, some DNF, DSQ or DNS in a run.

void FillThreeRunRace();
