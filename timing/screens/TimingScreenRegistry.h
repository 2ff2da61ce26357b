#pragma once
// The timing screen windows as the race library sees them: one guarded
// pointer per screen, so a window that is deleted no longer exists here.

#include <QPointer>
#include <QWidget>
#include <array>

#include "core/CoreHooks.h"

class TimingScreenRegistry : public TimingScreenQuery {
public:
    // The window of a screen; nullptr when the screen has none (any more).
    void SetWindow(TimingScreen screen, QWidget* window);
    QWidget* Window(TimingScreen screen) const;

    // Kept up to date by the single-course screen (1..3).
    void SetSingleCourseRunNumber(int run);

    bool Exists(TimingScreen screen) const override;
    bool Showing(TimingScreen screen) const override;
    void BringToFront(TimingScreen screen) override;
    // The run the single-course screen times, 0 while it does not exist.
    int SingleCourseRunNumber() const override;

    // Forgets every window (tests).
    void Clear();

private:
    static constexpr int ScreenCount = static_cast<int>(TimingScreen::XCTiming2Start) + 1;
    static bool Valid(TimingScreen screen);

    std::array<QPointer<QWidget>, ScreenCount> windows_{};
    int singleCourseRun_ = 0;
};

// The program's registry, installed in the race library at start-up.
TimingScreenRegistry& TimingScreenWindows();
