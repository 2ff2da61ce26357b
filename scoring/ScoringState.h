#pragma once
// Plain values of the main window that scoring rules read, kept up to date
// by the window so that no rule reads a widget.

// "Rankings by heat" on the header tab: judged ranks and leader lists then
// count only competitors of the same heat letter. Off at start-up.
bool RankingsByHeat();
void SetRankingsByHeat(bool on);

// Start-up values.
void ResetScoringState();
