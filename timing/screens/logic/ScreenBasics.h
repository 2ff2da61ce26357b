#pragma once
// What every timing screen shares: the guard against re-entry, the clock
// text of the status bar, the notice for the net-time timer and the timers
// that wait for XON when a screen shows.

#include <QString>

class QTime;

// The screen's guard as a depth count: each holder restores it on exit, so a
// nested holder (a confirmation inside a start, a pop-up's action, a question)
// never frees it for the outer one. The guard is held while the count is
// above 0.
class BusyScope {
public:
    explicit BusyScope(int& depth) : depth_(depth) { ++depth_; }
    ~BusyScope() { --depth_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& depth_;
};

// "h:nn:ss am/pm": the hour 1..12 without a leading zero.
QString ClockTextOf(const QTime& time);

// The information shown when the timer type is "ALGE TdC4000".
QString NetTimeTimerNotice();

// Timer types 1, 2 and 15 wait for DC1 (XON, byte 17) on timer port 1 when
// a timing screen shows.
bool TimerWantsDC1(int timerIndex);
