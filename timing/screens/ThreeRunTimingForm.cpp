#include "timing/screens/ThreeRunTimingForm.h"

#include "timing/screens/TimingScreenRegistry.h"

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
    if (instance == this)
        instance = nullptr;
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
