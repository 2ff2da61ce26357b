/*
 * Answers yes/no and run-code questions about the race in hand, and raises the timing window in
 * use. The race answers come from the store in RaceStore, the window answers from TimingScreens(),
 * and nothing is kept here between calls. IsRunIndexAllowed leans on IsThreeRunSlalom, and the
 * window functions share IsThreeRunTimingShowing, which is asked first.
 */
#include "core/RaceState.h"

#include "core/CoreHooks.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"

bool IsForerunnerCode(const QString& bib)
{
    try {
        // The size test must come first, since it guards both index reads. "FA" and "FY" pass,
        // "FZ" and "F1" do not; characters after the second are not looked at, so "FA7" passes
        // too.
        return bib.size() >= 2 && bib[0] == QLatin1Char('F') && bib[1] >= QLatin1Char('A') &&
               bib[1] <= QLatin1Char('Y');
    }
    LOG_CATCH("DORODaz", 3101)
    return false;
}

bool IsCanadianRace()
{
    const int sex = Race().CurrentSex;
    // Checked before the value indexes Sexes, because ResetRaceStore leaves CurrentSex at 0.
    if (sex != 1 && sex != 2)
        return false;
    return Race().Sexes[sex].NonComp.Header.Country == QLatin1String("CAN");
}

bool IsThreeRunSlalom()
{
    try {
        const int sex = Race().CurrentSex;
        if (sex != 1 && sex != 2)
            return false;
        // The half the reports read, which may be a working copy.
        const HeaderDataType& header = CurrentHalf().NonComp.Header;
        return header.NumRuns == 3 && IsPlainAlpineSlalom(header);
    }
    LOG_CATCH("DORODaz", 3102)
    return false;
}

bool IsRunIndexAllowed(int runIndex)
{
    if (runIndex == 0 || runIndex == 1)
        return true;
    // Indexes count from 0, so 2 is the third run.
    if (runIndex == 2)
        return IsThreeRunSlalom();
    return false;
}

int CumulativeRunCode(int run)
{
    switch (run) {
    case 1: return 1;
    case 2: return 9997;
    case 3: return 9999;
    default: return 0;
    }
}

int PreviousCumulativeRunCode(int run)
{
    switch (run) {
    case 2: return 1;
    case 3: return 9997;
    default: return 0;
    }
}

int IntermediateCode(int run, int n)
{
    // With n held to 1..6 the runs give 11..16, 91..96 and 401..406, which never overlap; run 2
    // with n = 3 gives 93. 0 means no such code.
    if (n < 1 || n > 6)
        return 0;
    switch (run) {
    case 1: return 10 + n;
    case 2: return 90 + n;
    case 3: return 400 + n;
    default: return 0;
    }
}

bool IsThreeRunTimingShowing()
{
    try {
        const TimingScreenQuery& screens = TimingScreens();
        return screens.Exists(TimingScreen::ThreeRun) && screens.Showing(TimingScreen::ThreeRun);
    }
    LOG_CATCH("DORODaz", 3103)
    return false;
}

bool IsTimingScreenShowing()
{
    try {
        if (IsThreeRunTimingShowing())
            return true;
        const TimingScreenQuery& screens = TimingScreens();
        return screens.Exists(TimingScreen::SingleCourse) && screens.Showing(TimingScreen::SingleCourse);
    }
    LOG_CATCH("DORODaz", 3104)
    return false;
}

void BringTimingScreenToFront()
{
    try {
        TimingScreenQuery& screens = TimingScreens();
        if (IsThreeRunTimingShowing()) {
            screens.BringToFront(TimingScreen::ThreeRun);
            return;
        }
        // The first screen that shows; else the single-course one as before.
        for (const TimingScreen screen :
             {TimingScreen::SingleCourse, TimingScreen::DualCourse, TimingScreen::XCTiming, TimingScreen::XCTiming2Start})
            if (screens.Exists(screen) && screens.Showing(screen)) {
                screens.BringToFront(screen);
                return;
            }
        // Reached when no screen shows: the single-course screen is raised if it merely exists.
        if (screens.Exists(TimingScreen::SingleCourse))
            screens.BringToFront(TimingScreen::SingleCourse);
    }
    LOG_CATCH("DORODaz", 3105)
}

bool IsSexChangeBlocked()
{
    try {
        if (IsTimingScreenShowing())
            return true;
        // The dual-course and both cross-country screens time the half that
        // was current when they opened: a switch under them would send their
        // impulses to the other half's bibs.
        const TimingScreenQuery& screens = TimingScreens();
        // The three-run and single-course screens were already covered by IsTimingScreenShowing.
        for (const TimingScreen screen : {TimingScreen::DualCourse, TimingScreen::XCTiming, TimingScreen::XCTiming2Start})
            if (screens.Exists(screen) && screens.Showing(screen))
                return true;
    }
    LOG_CATCH("DORODaz", 3106)
    return false;
}
