#include "timing/screens/XCTimingForm.h"

#include "timing/screens/TimingScreenRegistry.h"

namespace {
TXCTimingForm* instance = nullptr;
}

TXCTimingForm::TXCTimingForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("XCTimingForm"));
    setWindowTitle(QStringLiteral("Cross Country Timing"));
    instance = this;
    TimingScreenWindows().SetWindow(TimingScreen::XCTiming, this);
}

TXCTimingForm::~TXCTimingForm()
{
    if (instance == this)
        instance = nullptr;
}

TXCTimingForm* XCTimingForm() { return instance; }
