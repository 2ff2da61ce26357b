#pragma once
// The FIS Live send queue: the messages waiting for FIS Live's
// acknowledgement, in the order queued, and the sequence numbers given out.

#include <QString>
#include <cstdint>
#include <vector>

// One pending message.
struct FISLiveQueueType {
    QString FLToSend;  // the message body (the XML inside the envelope)
    int64_t FLSequence = 0;
    double Sent = 0;      // local date-time of the last send attempt
    QString Context;      // race context at queueing
    QString Codex;        // FIS race codex at queueing
    QString Password;     // FIS Live password at queueing
    QString WireMessage;  // the whole envelope, built at the first attempt
    QString LastError;    // last failure, password replaced by "[redacted]"
    int32_t Attempts = 0;
    bool Paused = false;
    bool PauseOnFailure = false;
};

// The queue, used from index 1 (index 0 stays unused); entries 1 to
// FISLiveQueueCount() are live.
std::vector<FISLiveQueueType>& FISLiveQueue();
// The number of live entries: messages still awaiting a reply.
int32_t FISLiveQueueCount();
void SetFISLiveQueueCount(int32_t count);
// The last sequence number given out (0 at start: the first message of a run
// has sequence 1).
int64_t FISLiveSequence();
void SetFISLiveSequence(int64_t sequence);

// Start-up: count 0, sequence 0, 501 empty entries.
void InitFISLiveQueue();
