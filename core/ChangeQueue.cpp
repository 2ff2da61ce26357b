#include "core/ChangeQueue.h"

#include "core/ErrorLog.h"
#include "scoring/ChangeStamps.h"

namespace {
std::vector<QueueItemType> queue;
}  // namespace

void UpdateChangeQueue(const QString& description, const QString& data)
{
    try {
        for (auto& item : queue) {
            if (item.Description != description)
                continue;
            if (item.Data != data) {
                item.Data = data;
                item.Stamp = PerformanceCounterNow();
                SetLastChangeStamp(item.Stamp);
            }
            return;
        }
        if (static_cast<int>(queue.size()) >= MaxChangeQueueEntries)
            return;
        const int64_t stamp = PerformanceCounterNow();
        queue.push_back({stamp, description, data});
        SetLastChangeStamp(stamp);
    }
    LOG_CATCH("ServerMain", 101)
}

const std::vector<QueueItemType>& ChangeQueue() { return queue; }

void ClearChangeQueue() { queue.clear(); }
