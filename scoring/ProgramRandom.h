#pragma once
// The program's one pseudo-random generator, seeded at start-up from the
// high-resolution counter. The random start order and the exchange numbers of
// the live results upload draw from it.

#include <cstdint>
#include <random>

std::mt19937& ProgramRandom();
// Seeds it again (the main window at start-up with PerformanceCounterNow;
// tests with a fixed value).
void SeedProgramRandom(uint64_t seed);
// A uniformly drawn whole number low..high (both included); low when high <= low.
int32_t RandomBetween(int32_t low, int32_t high);
