/*
 * Holds three process-wide hooks that later layers fill and the race library reads: a timing
 * screen query, an event index and a file-opened handler. ResetCoreHooks empties all three. The
 * query pointer is borrowed, so its object must be withdrawn with nullptr before it dies.
 */
#include "core/CoreHooks.h"

namespace {
class NoTimingScreens final : public TimingScreenQuery {
public:
    bool Exists(TimingScreen) const override { return false; }
    bool Showing(TimingScreen) const override { return false; }
    void BringToFront(TimingScreen) override {}
    int SingleCourseRunNumber() const override { return 0; }
};

// Stands in while no registry is installed, so callers of TimingScreens need no null test.
NoTimingScreens noScreens;
TimingScreenQuery* screens = nullptr;
int shownEventIndex = -1;
std::function<void(const QString&)> raceFileOpened;
}  // namespace

TimingScreenQuery& TimingScreens() { return screens ? *screens : noScreens; }
void SetTimingScreens(TimingScreenQuery* query) { screens = query; }

int ShownEventIndex() { return shownEventIndex; }
void SetShownEventIndex(int index) { shownEventIndex = index; }

void NotifyRaceFileOpened(const QString& fileName)
{
    if (raceFileOpened)
        raceFileOpened(fileName);
}

void SetRaceFileOpenedHandler(std::function<void(const QString&)> handler) { raceFileOpened = std::move(handler); }

void ResetCoreHooks()
{
    screens = nullptr;
    shownEventIndex = -1;
    raceFileOpened = nullptr;
}
