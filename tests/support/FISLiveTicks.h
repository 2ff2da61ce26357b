#pragma once
// Drives a FIS Live sender as its timer would, for tests over a real
// transport: a tick every 20 ms until the queue is empty and no send runs.

#include <chrono>
#include <thread>

#include "exchange/FISLiveQueue.h"
#include "exchange/FISLiveSender.h"

// True when everything was sent within ms.
inline bool TickUntilSent(FISLiveSender& sender, FISLiveTransport& transport, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        sender.TimerTick();
        if (FISLiveQueueCount() == 0 && !transport.Busy())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
