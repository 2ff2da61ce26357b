/*
 * Builds a description of the timing session that the boards follow, with the result codes that
 * fit its run. DescribeActiveTimingScreen picks the session, copies its run and display settings,
 * and asks TimingSourceCodes for the codes. The grids and the view are handed out as pointers into
 * the session, so a description must not outlive it.
 */
#include "timing/screens/logic/DigitalTimingSource.h"

#include "core/CoreHooks.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "timing/screens/logic/TimingSession.h"

bool TimingSourceCodes(bool threeRun, int run, int32_t& resultCode, int32_t& previousCode, int32_t& totalCode)
{
    if (threeRun) {
        if (run < 1 || run > 3)
            return false;
        resultCode = CumulativeRunCode(run);
        previousCode = PreviousCumulativeRunCode(run);
        totalCode = run == 3 ? 9999 : 9997;
        return true;
    }
    if (run < 1 || run > 2)
        return false;
    // Run 1 is ranked on code 1 and run 2 on 9999; the total is 9999 for both.
    resultCode = run == 1 ? 1 : 9999;
    previousCode = 1;
    totalCode = 9999;
    return true;
}

bool DescribeActiveTimingScreen(TimingSourceType& source)
{
    source = TimingSourceType{};
    const int sex = Race().CurrentSex;
    if (sex != 1 && sex != 2)
        return false;
    const bool threeRun = IsThreeRunTimingShowing() && IsThreeRunSlalom();
    const TimingSession* session = nullptr;
    if (threeRun) {
        session = ActiveTimingSession(ScreenKind::ThreeRun);
    } else {
        const TimingScreenQuery& screens = TimingScreens();
        if (!screens.Exists(TimingScreen::SingleCourse) || !screens.Showing(TimingScreen::SingleCourse))
            return false;
        session = ActiveTimingSession(ScreenKind::SingleCourse);
    }
    if (!session)
        return false;
    // Built in a local and copied out last, so a run that TimingSourceCodes refuses leaves source
    // cleared, not half filled.
    TimingSourceType s;
    s.Form = session;
    s.ThreeRun = threeRun;
    s.Run = session->RunNumber;
    s.View = &session->View;
    s.StartGrid = &session->View.StartGrid;
    s.OnCourseGrid = &session->View.OnCourseGrid;
    s.FinishedGrid = &session->View.FinishedGrid;
    s.LeadersGrid = &session->View.LeadersGrid;
    s.ClubInsteadOfClass = session->View.ClubInsteadOfClass;
    s.ColWidths = session->View.ColWidths;
    if (!TimingSourceCodes(threeRun, s.Run, s.ResultCode, s.PreviousCode, s.TotalCode))
        return false;
    source = s;
    return true;
}
