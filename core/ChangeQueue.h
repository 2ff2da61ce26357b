#pragma once
// The companion program's change queue: every change the companion must learn
// about is a record (description, data) with a change stamp. A description is
// held once; new data for it replaces the old and takes a new stamp.

#include <QString>
#include <cstdint>
#include <vector>

struct QueueItemType {
    int64_t Stamp = 0;
    QString Description;
    QString Data;
};

inline constexpr int MaxChangeQueueEntries = 1000;

// Puts a change record into the queue (see above); a record beyond the
// thousandth is dropped. Each new stamp also becomes LastChangeStamp.
void UpdateChangeQueue(const QString& description, const QString& data);

const std::vector<QueueItemType>& ChangeQueue();
void ClearChangeQueue();
