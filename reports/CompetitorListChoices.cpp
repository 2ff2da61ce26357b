/*
 * Keeps a single callback for the whole program, empty until assigned.
 */
#include "reports/CompetitorListChoices.h"

std::function<bool(bool showOptionsGroup, CompetitorListChoices&)>& ShowCompetitorListOptions()
{
    // Built on the first call and returned by reference, so assigning through the result changes
    // what later callers get.
    static std::function<bool(bool, CompetitorListChoices&)> seam;
    return seam;
}
