#include "timing/screens/XCTiming2StartForm.h"

#include "timing/screens/TimingScreenRegistry.h"

namespace {
TXCTiming2StartForm* instance = nullptr;
}

TXCTiming2StartForm::TXCTiming2StartForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("XCTiming2StartForm"));
    setWindowTitle(QStringLiteral("Cross Country Timing - Dual Start"));
    instance = this;
    TimingScreenWindows().SetWindow(TimingScreen::XCTiming2Start, this);
}

TXCTiming2StartForm::~TXCTiming2StartForm()
{
    if (instance == this)
        instance = nullptr;
}

TXCTiming2StartForm* XCTiming2StartForm() { return instance; }
