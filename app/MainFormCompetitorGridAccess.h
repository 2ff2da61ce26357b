#pragma once
// The main window's side of the competitor windows' grid access.

class CompetitorGridAccess;

// The access over the main window's competitor grid; each call does nothing
// while there is no main window.
CompetitorGridAccess& MainFormCompetitorGridAccess();
