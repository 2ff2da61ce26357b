/*
 * Keeps one weak pointer per timing screen, indexed by the enum value, and answers the race
 * library's questions about those windows. Indexed access goes through Valid first, so an
 * out-of-range screen reads as having no window and is ignored when set.
 */
#include "timing/screens/TimingScreenRegistry.h"

bool TimingScreenRegistry::Valid(TimingScreen screen)
{
    const int i = static_cast<int>(screen);
    return i >= 0 && i < ScreenCount;
}

void TimingScreenRegistry::SetWindow(TimingScreen screen, QWidget* window)
{
    if (Valid(screen))
        windows_[static_cast<std::size_t>(screen)] = window;
}

QWidget* TimingScreenRegistry::Window(TimingScreen screen) const
{
    return Valid(screen) ? windows_[static_cast<std::size_t>(screen)].data() : nullptr;
}

void TimingScreenRegistry::SetSingleCourseRunNumber(int run) { singleCourseRun_ = run; }

bool TimingScreenRegistry::Exists(TimingScreen screen) const { return Window(screen) != nullptr; }

bool TimingScreenRegistry::Showing(TimingScreen screen) const
{
    const QWidget* w = Window(screen);
    return w && w->isVisible();
}

void TimingScreenRegistry::BringToFront(TimingScreen screen)
{
    QWidget* w = Window(screen);
    if (!w)
        return;
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    w->activateWindow();
}

// The stored run outlives its window, so it counts only while the single-course window exists;
// once that is deleted the answer is 0 without a reset.
int TimingScreenRegistry::SingleCourseRunNumber() const
{
    return Exists(TimingScreen::SingleCourse) ? singleCourseRun_ : 0;
}

void TimingScreenRegistry::Clear()
{
    windows_.fill(QPointer<QWidget>());
    singleCourseRun_ = 0;
}

TimingScreenRegistry& TimingScreenWindows()
{
    static TimingScreenRegistry registry;
    return registry;
}
