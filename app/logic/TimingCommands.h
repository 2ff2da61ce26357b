#pragma once
// The rules of the main window's timing commands: which timing screen a run
// opens, and the companion server's port as typed in its input box.

#include <QString>
#include <cstdint>

#include "core/RaceRecords.h"

// ---------------------------------------------------------------- the screen of a run

enum class TimingScreenChoice {
    NoCompetitors,  // warning "Sorry, can't time a race without any competitors"
    AlreadyTiming,  // information "Already Timing!", the screen brought forward
    ThreeRun,       // the three-run screen
    SingleCourse,   // the single-course screen
    CrossCountry,   // the one-lane cross-country screen
    Nothing,        // the command does nothing
};

struct TimingScreenRequest {
    HeaderDataType Header;
    int32_t NumberComps = 0;
    int Run = 1;                   // 1..3
    bool ThirdRunCommand = false;  // "&3rd Run" (only an alpine race has one)
    // The single-course or three-run screen shows.
    bool AlpineScreenShowing = false;
    // The one-lane cross-country screen shows.
    bool CrossCountryShowing = false;
};

// "&1st Run" and "&2nd Run" open the cross-country screen in a cross-country
// race and the alpine screen otherwise; "&3rd Run" opens the alpine screen in
// an alpine race only. The alpine screen is the three-run screen for a half
// of three runs that is an alpine race, neither para nor snowboard; else the
// single-course screen.
TimingScreenChoice ChooseTimingScreen(const TimingScreenRequest& request);

// ---------------------------------------------------------------- the companion server's port

enum class PortEntryResult {
    Accepted,  // 1..65535
    AskAgain,  // zero, negative or no number
    TooLarge,  // above 65535: an error, the command ends
};
PortEntryResult CheckPortEntry(const QString& text, uint16_t& port);
