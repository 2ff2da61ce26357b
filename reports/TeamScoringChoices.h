#pragma once
// What the graphic team scoring asks of the team scoring window, and the seam
// the window answers while it exists.

#include <functional>

struct TeamScoringChoices {
    // "Based on": 0 "3 Competitors", 1 "4 Competitors", 2 "5 Competitors";
    // the number of members that count is BasedOn + 3.
    int BasedOn = 0;
    // 0 "Team/Area/Nation" (the competitor's Team), 1 "Club/Quota".
    int TeamField = 0;
    // 0 "Participation-based", 1 "Performance-based (Championship)".
    int Format = 0;
};

// Shows the team scoring window modally; on "Continue" the choices are filled
// and true comes back. Empty while no window answers (the command then ends
// as if cancelled).
std::function<bool(TeamScoringChoices&)>& ShowTeamScoringOptions();
