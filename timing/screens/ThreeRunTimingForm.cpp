/*
 * Keeps track of the one three-run timing window and passes its text requests to Session or to a
 * free function. CreateThreeRunTimingForm returns the existing window or makes one and registers
 * it, while ThreeRunTimingForm only looks it up.
 */
#include "timing/screens/ThreeRunTimingForm.h"

#include "timing/screens/TimingScreenRegistry.h"
#include "timing/screens/logic/ScreenOutputTexts.h"

namespace {
TThreeRunTimingForm* instance = nullptr;
}

TThreeRunTimingForm::TThreeRunTimingForm(QWidget* parent) : TAlpineTimingScreen(ScreenKind::ThreeRun, parent)
{
    setObjectName(QStringLiteral("ThreeRunTimingForm"));
    setWindowTitle(QStringLiteral("Three Run Timing"));
    instance = this;
}

TThreeRunTimingForm::~TThreeRunTimingForm()
{
    // Clears the pointer only if it still refers to this window, because a later one would have
    // replaced it.
    if (instance == this)
        instance = nullptr;
}

QString TThreeRunTimingForm::BrackwinData() const { return Session.BrackwinData(); }

QString TThreeRunTimingForm::DifferenceFromWinnerString(int whoIAm, int runNumber, int resultWanted) const
{
    // The leading :: selects the free function; without it the method would call itself without
    // end.
    return ::DifferenceFromWinnerString(whoIAm, runNumber, resultWanted);
}

QString TThreeRunTimingForm::ScoreboardText(const QString& bib, int formatNumber, bool isRunning,
                                            int32_t runningMilliseconds) const
{
    return Session.ScoreboardText(bib, formatNumber, isRunning, runningMilliseconds);
}

TThreeRunTimingForm* ThreeRunTimingForm() { return instance; }

TThreeRunTimingForm* CreateThreeRunTimingForm()
{
    if (instance)
        return instance;
    auto* window = new TThreeRunTimingForm();
    TimingScreenWindows().SetWindow(TimingScreen::ThreeRun, window);
    return window;
}
