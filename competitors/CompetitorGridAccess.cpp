/*
 * Hands out the grid access last set, or the silent default, so callers need no null check.
 */
#include "competitors/CompetitorGridAccess.h"

namespace {
CompetitorGridAccess silentAccess;
CompetitorGridAccess* current = nullptr;
}  // namespace

CompetitorGridAccess& CompetitorGrid() { return current ? *current : silentAccess; }

void SetCompetitorGridAccess(CompetitorGridAccess* access) { current = access; }
