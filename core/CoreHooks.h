#pragma once
// Plain values and seams through which the race library learns what windows
// of later layers show, without reading any widget.

#include <QString>
#include <functional>

// The timing screens as the race library sees them.
enum class TimingScreen { SingleCourse, ThreeRun, DualCourse, XCTiming, XCTiming2Start };

class TimingScreenQuery {
public:
    virtual ~TimingScreenQuery() = default;
    virtual bool Exists(TimingScreen screen) const = 0;
    virtual bool Showing(TimingScreen screen) const = 0;
    // From minimised to normal when minimised, then to the front.
    virtual void BringToFront(TimingScreen screen) = 0;
    // The run the single-course screen times (1..3), 0 when it does not exist.
    virtual int SingleCourseRunNumber() const = 0;
};

// The timing screens in use; without a registry installed nothing exists.
TimingScreenQuery& TimingScreens();
// Installs the registry (not owned); nullptr goes back to "nothing exists".
void SetTimingScreens(TimingScreenQuery* query);

// The item chosen in the main window's event radio group, kept up to date by
// the main window; -1 when nothing is chosen.
int ShownEventIndex();
void SetShownEventIndex(int index);

// Called after a race file was loaded, with its name, so that the File menu
// puts it at the top of the recent races. Does nothing until a handler is set.
void NotifyRaceFileOpened(const QString& fileName);
// Installs the handler; an empty one goes back to doing nothing.
void SetRaceFileOpenedHandler(std::function<void(const QString&)> handler);

void ResetCoreHooks();
