#pragma once
// The live results queue: a ring of 2000 entries into which every result
// that should reach the live results web service is put, and which the live
// results upload empties at its own pace. Written and read on the
// user-interface thread only.

#include <QChar>
#include <QString>
#include <cstdint>
#include <functional>

#include "core/FixedArray.h"
#include "core/RaceRecords.h"

// A report sent to the live results service.
struct RTReportType {
    QString RTName;  // at most 20 characters
    QString RTLine;  // each line followed by "^^^", a page break "*PB*"
    bool operator==(const RTReportType&) const = default;
};

// One entry of the live results queue.
struct RTQueueType {
    // 'C' a competitor's result, 'M' a message, 'R' a report, 'X' a display
    // option, 'D' start and 'Z' end of a full upload.
    QChar RTTask;
    // 'C': the competitor's 1-based slot in the current half; 'M': the
    // minutes the message stays (0 clears it); 'R': 9; 0 otherwise.
    int32_t RTWho = 0;
    // 'C': what to send ("A" everything, run and intermediate codes);
    // 'M': the message; 'X': the option text; empty otherwise.
    QString RTToSend;
    RTReportType RTReport;  // 'R' only
    // Exchange number: 0 until first sent, then 1..5000, kept for every retry.
    int32_t RTX = 0;
    // The race the entry belongs to, as it was when the entry was queued: the
    // race file, the half (1 men, 2 women) and its live results race id. The
    // sender never sends an entry to another race.
    QString RTRaceFile;
    int32_t RTSex = 0;
    int32_t RTRaceID = 0;
    bool operator==(const RTQueueType&) const = default;
};

inline constexpr int LiveResultQueueSize = 2000;
using LiveResultRingType = FixedArray<RTQueueType, LiveResultQueueSize>;

// The ring, slots 1..2000.
const LiveResultRingType& LiveResultQueue();
// The slot the next entry is written to, and the slot the sender sends next
// (both 1..2000). The queue is empty when they are equal.
int LiveResultQueueCount();
int LiveResultQueueOut();
bool LiveResultQueueEmpty();
// Every slot zeroed, both counters 1 (start-up).
void ClearLiveResultQueue();

// Appends an entry in the slot LiveResultQueueCount, which starts clean
// (RTX 0, no report left from an earlier use), stamped with the current race
// (Defaults().CurrentRace, Race().CurrentSex, the half's RTRaceID). Refused while the current
// half has RTDontSend set, and for a 'C' entry whose slot is not a
// competitor of the current half (1..NumberComps): forerunners, in the slots
// above the competitors, never enter. The report fields are kept for 'R'
// only. When the sender is 1999 entries behind the ring is full: the oldest
// unsent entry is dropped (logged once until the queue runs empty again), so
// a full ring never reads as empty.
void QueueLiveResult(QChar task, int32_t who, const QString& toSend, const QString& reportName,
                     const QString& reportLine);

// The sender's side. The exchange number of the entry in a slot, drawn
// (1..5000, by draw when given, else by the program's generator) the first
// time it is asked for and kept for every retry; 0 for a bad slot.
int32_t LiveResultExchangeNumber(int slot, const std::function<int32_t()>& draw = {});
// True when the entry belongs to the race given (same race file, half and
// race id).
bool LiveResultOfRace(const RTQueueType& entry, const QString& raceFile, int32_t sex, int32_t raceID);
// The entry in the slot, when it is the one being sent, is passed over
// unsent (LiveResultQueueOut up by one).
void DropLiveResult(int slot);
// The service's reply confirms the entry when its text up to the first "*"
// reads as 2 x rtx; a reply without "*" never does.
bool LiveResultReplyConfirms(const QString& reply, int32_t rtx);
// The entry in the slot, sent with rtx, was delivered: the sender moves on
// (LiveResultQueueOut up by one, back to 1 after 2000), unless the writer
// has meanwhile dropped or replaced that entry.
void ConfirmLiveResult(int slot, int32_t rtx);
