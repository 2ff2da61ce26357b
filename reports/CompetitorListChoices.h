#pragma once
// What the competitor lists ask of their options window, and the seam the
// window answers while it exists.

#include <functional>

struct CompetitorListChoices {
    // 0 "Nation/Year", 1 "Club/Year".
    int OptionsGroup = 0;
    // 0 "-- not used --", 1 "Amount Paid", 2 "Custom 1", 3 "Custom 2",
    // 4 "Cross Reference 1", 5 "Cross Reference 2".
    int ExtraGroup = 0;
};

// Shows the competitor list options modally, the nation/club choice only when
// showOptionsGroup; on OK the choices are filled and true comes back. Empty
// while no window answers (the report then ends as if cancelled).
std::function<bool(bool showOptionsGroup, CompetitorListChoices&)>& ShowCompetitorListOptions();
