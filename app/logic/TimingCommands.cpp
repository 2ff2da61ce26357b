/*
 * Picks the timing screen for a run command and checks a typed port number. Both functions answer
 * with an enum value for the caller to act on. Where several conditions hold at once, the order of
 * the tests decides the answer.
 */
#include "app/logic/TimingCommands.h"

#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/TextHelpers.h"

namespace {
const char* const unit = "Main";
}

TimingScreenChoice ChooseTimingScreen(const TimingScreenRequest& request)
{
    try {
        const HeaderDataType& h = request.Header;
        // Tested before the competitor count, so a third-run command in a race that is not alpine
        // does nothing even when the field is empty.
        if (request.ThirdRunCommand && !IsAlpineRace(h))
            return TimingScreenChoice::Nothing;
        const bool crossCountry = h.XC && !request.ThirdRunCommand;
        if (request.NumberComps <= 0)
            return TimingScreenChoice::NoCompetitors;
        if (crossCountry)
            return request.CrossCountryShowing ? TimingScreenChoice::AlreadyTiming : TimingScreenChoice::CrossCountry;
        if (request.AlpineScreenShowing || request.CrossCountryShowing)
            return TimingScreenChoice::AlreadyTiming;
        if (IsAlpineRace(h) && !h.ParaEvent && !h.Snowboard && h.NumRuns == 3)
            return TimingScreenChoice::ThreeRun;
        return TimingScreenChoice::SingleCourse;
    }
    LOG_CATCH(unit, 7192)
    return TimingScreenChoice::Nothing;
}

PortEntryResult CheckPortEntry(const QString& text, uint16_t& port)
{
    const int64_t n = StrToInt64Safe(text.trimmed());
    if (n <= 0)
        return PortEntryResult::AskAgain;
    if (n > 65535)
        return PortEntryResult::TooLarge;
    // Narrowed only once the value is within 1..65535, as 65536 would wrap to 0. On the other
    // answers port keeps its old value.
    port = static_cast<uint16_t>(n);
    return PortEntryResult::Accepted;
}
