/*
 * Keeps one process-wide flag, off until set, for scoring rules.
 */
#include "scoring/ScoringState.h"

namespace {
bool rankingsByHeat = false;
}

bool RankingsByHeat() { return rankingsByHeat; }

void SetRankingsByHeat(bool on) { rankingsByHeat = on; }

void ResetScoringState() { rankingsByHeat = false; }
