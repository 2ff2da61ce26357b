/*
 * Keeps the send queue, its live count and the last sequence number as process-wide state; the
 * count is separate from the vector's size and must stay below it.
 */
#include "exchange/FISLiveQueue.h"

namespace {
std::vector<FISLiveQueueType> queue;
int32_t queueCount = 0;
int64_t sequence = 0;
}  // namespace

std::vector<FISLiveQueueType>& FISLiveQueue() { return queue; }
int32_t FISLiveQueueCount() { return queueCount; }
void SetFISLiveQueueCount(int32_t count) { queueCount = count; }
int64_t FISLiveSequence() { return sequence; }
void SetFISLiveSequence(int64_t value) { sequence = value; }

void InitFISLiveQueue()
{
    queueCount = 0;
    sequence = 0;
    queue.assign(501, FISLiveQueueType{});
}
