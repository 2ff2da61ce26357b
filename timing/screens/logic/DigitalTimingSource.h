#pragma once
// Which alpine timing screen the public boards, the posting board and the
// announcer's copy follow: the three-run screen while it shows on a
// three-run slalom, else the single-course screen while it shows. The
// description carries the screen's run, its result codes and what it shows
// (TimingScreenView); it never reaches a widget.

#include <array>
#include <cstdint>

#include "timing/screens/logic/TimingScreenView.h"

class TimingSession;

struct TimingSourceType {
    const TimingSession* Form = nullptr;  // the source screen's session; nullptr for none
    bool ThreeRun = false;
    bool ClubInsteadOfClass = false;
    int32_t Run = 0;
    // The result this run's finishers are ranked on, the cumulative result
    // before this run and the total column's result.
    int32_t ResultCode = 0;
    int32_t PreviousCode = 0;
    int32_t TotalCode = 0;
    const GridText* StartGrid = nullptr;
    const GridText* OnCourseGrid = nullptr;
    const GridText* FinishedGrid = nullptr;
    const GridText* LeadersGrid = nullptr;
    // The whole view (status panels and caption too).
    const TimingScreenView* View = nullptr;
    std::array<int, 9> ColWidths{};
};

// Fills source; false (and Form empty) when no alpine screen is the source:
// the current sex is not 1 or 2, no screen shows, or the single-course
// screen times run 3.
bool DescribeActiveTimingScreen(TimingSourceType& source);

// The codes of a source screen and run; false for a run the boards do not
// follow.
bool TimingSourceCodes(bool threeRun, int run, int32_t& resultCode, int32_t& previousCode, int32_t& totalCode);
