/*
 * Buffers live results in a ring between the code that produces them and a sender that takes them
 * out one at a time. QueueLiveResult writes at count and moves it on; the sender takes the entry
 * at out, gets its exchange number, and moves out on through ConfirmLiveResult or DropLiveResult.
 * Both sides share one static state, and the writer may also push out forward when the ring is
 * full.
 */
#include "scoring/LiveResultQueue.h"

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "scoring/ProgramRandom.h"

namespace {

struct LiveResultState {
    // Slots are numbered from 1. Despite its name, count is the next slot to write, not a number
    // of entries; out is the oldest unsent slot.
    LiveResultRingType ring;
    int count = 1;
    int out = 1;
    bool overflowLogged = false;
};

LiveResultState& Live()
{
    static LiveResultState state;
    return state;
}

// Wraps within 1..2000: 1999 gives 2000, and 2000 gives 1.
int NextSlot(int slot) { return slot >= LiveResultQueueSize ? 1 : slot + 1; }

}  // namespace

const LiveResultRingType& LiveResultQueue() { return Live().ring; }
int LiveResultQueueCount() { return Live().count; }
int LiveResultQueueOut() { return Live().out; }
bool LiveResultQueueEmpty() { return Live().count == Live().out; }

void ClearLiveResultQueue()
{
    LiveResultState& q = Live();
    q.ring.Fill(RTQueueType{});
    q.count = 1;
    q.out = 1;
    q.overflowLogged = false;
}

void QueueLiveResult(QChar task, int32_t who, const QString& toSend, const QString& reportName,
                     const QString& reportLine)
{
    try {
        const SexType& half = CurrentHalf();
        // Only 'C' carries a competitor slot, so the other tasks pass with whatever who they
        // bring.
        if (task == QLatin1Char('C') && (who < 1 || who > half.NumberComps))
            return;
        if (half.NonComp.RTData.RTDontSend)
            return;
        LiveResultState& q = Live();
        if (q.count == q.out) {
            // The ring has run empty since the last entry, so the next overflow may be logged
            // again.
            q.overflowLogged = false;
        } else if (NextSlot(q.count) == q.out) {
            // Full: writing here would make the ring read as empty. The
            // oldest unsent entry gives way.
            q.out = NextSlot(q.out);
            if (!q.overflowLogged) {
                q.overflowLogged = true;
                LogError(QStringLiteral("DORODaz"), 5192,
                         QStringLiteral("Live results queue full: oldest unsent entries dropped"));
            }
        }
        // Built fresh and assigned whole, so the slot loses the RTX and report of its earlier use;
        // a leftover RTX would be taken as already drawn.
        RTQueueType entry;
        entry.RTTask = task;
        entry.RTWho = who;
        entry.RTToSend = toSend;
        entry.RTRaceFile = Defaults().CurrentRace;
        entry.RTSex = Race().CurrentSex;
        entry.RTRaceID = half.NonComp.RTData.RTRaceID;
        if (task == QLatin1Char('R')) {
            entry.RTReport.RTName = reportName.left(20);
            entry.RTReport.RTLine = reportLine;
        }
        q.ring[q.count] = entry;
        q.count = NextSlot(q.count);
    }
    LOG_CATCH("DORODaz", 5193)
}

int32_t LiveResultExchangeNumber(int slot, const std::function<int32_t()>& draw)
{
    try {
        // A reference into the ring, so the number drawn is stored in the entry and a retry finds
        // it again.
        RTQueueType& entry = Live().ring[slot];
        if (entry.RTX == 0)
            entry.RTX = draw ? draw() : RandomBetween(1, 5000);
        return entry.RTX;
    }
    LOG_CATCH("DORODaz", 5194)
    return 0;
}

bool LiveResultReplyConfirms(const QString& reply, int32_t rtx)
{
    try {
        const qsizetype star = reply.indexOf(QLatin1Char('*'));
        if (star < 0 || rtx <= 0)
            return false;
        // For rtx 1234 the text before the star must read as 2468. The product is formed in 64
        // bits so that doubling cannot overflow.
        return StrToInt64Safe(reply.left(star)) == 2 * static_cast<int64_t>(rtx);
    }
    LOG_CATCH("DORODaz", 5195)
    return false;
}

void ConfirmLiveResult(int slot, int32_t rtx)
{
    try {
        LiveResultState& q = Live();
        // Out may have moved, or the slot may have been refilled, while the reply was on its way.
        // A refilled slot has RTX 0 until its own number is drawn, so a late reply does not
        // confirm the new entry.
        if (q.count == q.out || slot != q.out || rtx == 0 || q.ring[slot].RTX != rtx)
            return;
        q.out = NextSlot(q.out);
    }
    LOG_CATCH("DORODaz", 5196)
}

bool LiveResultOfRace(const RTQueueType& entry, const QString& raceFile, int32_t sex, int32_t raceID)
{
    return entry.RTRaceFile == raceFile && entry.RTSex == sex && entry.RTRaceID == raceID;
}

void DropLiveResult(int slot)
{
    try {
        LiveResultState& q = Live();
        if (q.count == q.out || slot != q.out)
            return;
        q.out = NextSlot(q.out);
    }
    LOG_CATCH("DORODaz", 8703)
}
