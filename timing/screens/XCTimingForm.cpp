/*
 * Sets up the shared cross-country window with one start lane and a longer note, and makes it
 * findable through a file-level pointer and the screen registry.
 */
#include "timing/screens/XCTimingForm.h"

#include "timing/screens/TimingScreenRegistry.h"

namespace {
TXCTimingForm* instance = nullptr;

// The base window joins a line ending in a blank to the next, so the first four lines show as one
// paragraph and the empty string after them as a blank line.
QStringList Note()
{
    return {QStringLiteral("Enter the bibs for Start and Finish. If bibs are entered before times are received "),
            QStringLiteral("they will stack up in the top section (queue). When matching times are "),
            QStringLiteral("received they will be matched and moved down to the next section. If times "),
            QStringLiteral("are received before bibs they will stack up."),
            QString(),
            QStringLiteral("Some Notes:"),
            QStringLiteral("- Key in bib, followed by [Enter]"),
            QStringLiteral("- Use [Tab] to move between Start and Finish bib entry"),
            QStringLiteral("- There can be any number of bibs or times in a queue"),
            QStringLiteral("To add all competitors into the Start queue use the button below:")};
}
}  // namespace

TXCTimingForm::TXCTimingForm(QWidget* parent)
    : XCTimingWindow(1, QStringLiteral("XCTimingForm"), QStringLiteral("Cross Country Timing"), Note(), parent)
{
    instance = this;
    TimingScreenWindows().SetWindow(TimingScreen::XCTiming, this);
}

TXCTimingForm::~TXCTimingForm()
{
    // A later window may already own the pointer and must not lose it here.
    if (instance == this)
        instance = nullptr;
}

TXCTimingForm* XCTimingForm() { return instance; }
