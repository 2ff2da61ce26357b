/*
 * Hands out change stamps and competitor ids from three process-wide atomics.
 * StampCompetitorChange gives a competitor both and publishes the stamp as the last change;
 * WriteBackIfUnchanged later compares that stamp before an edited copy replaces the live record.
 * The counter is kept apart from the last change, so ResetChangeStamps can clear the latter
 * without letting stamps repeat.
 */
#include "core/ChangeStamps.h"

#include <atomic>
#include <chrono>
#include <limits>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"

namespace {
std::atomic<int64_t> lastCounter{0};
std::atomic<int32_t> nextCompID{1};
std::atomic<int64_t> lastChangeStamp{0};
}  // namespace

int64_t PerformanceCounterNow()
{
    try {
        const int64_t now =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        int64_t last = lastCounter.load();
        int64_t next = 0;
        do {
            if (last == std::numeric_limits<int64_t>::max())
                throw EIntOverflow("Integer overflow");
            // A clock reading not above the last value handed out gives last + 1: with last 500
            // and now 500 the result is 501. A failed exchange reloads last, so next has to be
            // worked out again inside the loop.
            next = now > last ? now : last + 1;
        } while (!lastCounter.compare_exchange_weak(last, next));
        return next;
    }
    LOG_CATCH("DORODaz", 5190)
    return 0;
}

int32_t NextCompID() { return nextCompID.load(); }
void SetNextCompID(int32_t id) { nextCompID.store(id); }

int64_t LastChangeStamp() { return lastChangeStamp.load(); }
void SetLastChangeStamp(int64_t stamp) { lastChangeStamp.store(stamp); }

void StampCompetitorChange(CompetitorType& competitor)
{
    try {
        if (competitor.CompID == 0) {
            const int32_t id = nextCompID.load();
            // Checked before the id is assigned: at the limit the competitor keeps CompID 0 and
            // gets no stamp.
            if (id == std::numeric_limits<int32_t>::max())
                throw EIntOverflow("Integer overflow");
            competitor.CompID = id;
            nextCompID.store(id + 1);
        }
        const int64_t s = PerformanceCounterNow();
        competitor.ChangeStamp = s;
        lastChangeStamp.store(s);
    }
    LOG_CATCH("DORODaz", 5191)
}

int OtherSexOf(int sex) { return sex == 1 ? 2 : 1; }

void ResetChangeStamps()
{
    nextCompID.store(1);
    lastChangeStamp.store(0);
}

QString StaleEditText()
{
    return QStringLiteral(
        "New timing data arrived for this competitor while the editor was open.\r\rThe new timing data has been kept. "
        "Please reopen the editor to make your changes.");
}

bool WriteBackIfUnchanged(CompetitorType& live, int64_t stampAtOpen, const CompetitorType& edited)
{
    if (live.ChangeStamp != stampAtOpen) {
        Prompt().Information(StaleEditText());
        return false;
    }
    live = edited;
    return true;
}
