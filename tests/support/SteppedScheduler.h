#pragma once
// A scheduler for paced serial lines that the test steps: each After() is
// held with its due time until Advance() moves the fake clock past it.

#include <algorithm>
#include <functional>
#include <vector>

#include "timing/devices/input/PacedSerialLine.h"

class SteppedScheduler : public PacedScheduler {
public:
    void After(int ms, std::function<void()> then) override { pending_.push_back({now_ + ms, std::move(then)}); }

    // Moves the clock on by ms, running every callback that falls due, in
    // due order (a callback may schedule more).
    void Advance(int ms)
    {
        const long long until = now_ + ms;
        for (;;) {
            auto next = std::min_element(pending_.begin(), pending_.end(),
                                         [](const Entry& a, const Entry& b) { return a.due < b.due; });
            if (next == pending_.end() || next->due > until)
                break;
            now_ = next->due;
            auto run = std::move(next->then);
            pending_.erase(next);
            run();
        }
        now_ = until;
    }
    int Pending() const { return static_cast<int>(pending_.size()); }
    long long Now() const { return now_; }

private:
    struct Entry {
        long long due;
        std::function<void()> then;
    };
    long long now_ = 0;
    std::vector<Entry> pending_;
};
