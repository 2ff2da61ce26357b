/*
 * Sets up the shared cross-country window with two start lanes and its own note, and makes it
 * findable through a file-level pointer and the screen registry.
 */
#include "timing/screens/XCTiming2StartForm.h"

#include "timing/screens/TimingScreenRegistry.h"

namespace {
TXCTiming2StartForm* instance = nullptr;

QStringList Note()
{
    return {QStringLiteral("- Key in bib, followed by [Enter]"),
            QStringLiteral("- Use [Tab] to move between Start and Finish bib entry"),
            QStringLiteral("- There can be any number of bibs or times in a queue"),
            QStringLiteral("To add all competitors into the Start queues use the button below:")};
}
}  // namespace

TXCTiming2StartForm::TXCTiming2StartForm(QWidget* parent)
    : XCTimingWindow(2, QStringLiteral("XCTiming2StartForm"), QStringLiteral("Cross Country Timing - Dual Start"),
                     Note(), parent)
{
    instance = this;
    TimingScreenWindows().SetWindow(TimingScreen::XCTiming2Start, this);
}

TXCTiming2StartForm::~TXCTiming2StartForm()
{
    // A newer window may already have taken the pointer over, so only the window it still names
    // clears it.
    if (instance == this)
        instance = nullptr;
}

TXCTiming2StartForm* XCTiming2StartForm() { return instance; }
