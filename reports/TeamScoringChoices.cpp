/*
 * Keeps one function object, empty at first, for callers to share.
 */
#include "reports/TeamScoringChoices.h"

std::function<bool(TeamScoringChoices&)>& ShowTeamScoringOptions()
{
    static std::function<bool(TeamScoringChoices&)> seam;
    return seam;
}
