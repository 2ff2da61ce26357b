#pragma once
// A stand-in for the timing screens in use: one screen exists and shows,
// every other is absent; the single-course run number is what the test says.

#include "core/CoreHooks.h"

class ScreenShowing : public TimingScreenQuery {
public:
    explicit ScreenShowing(TimingScreen screen, int singleCourseRun = 0)
        : screen_(screen), singleCourseRun_(singleCourseRun)
    {
    }
    bool Exists(TimingScreen screen) const override { return screen == screen_; }
    bool Showing(TimingScreen screen) const override { return screen == screen_; }
    void BringToFront(TimingScreen) override {}
    int SingleCourseRunNumber() const override { return singleCourseRun_; }

private:
    TimingScreen screen_;
    int singleCourseRun_;
};
