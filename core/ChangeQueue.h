#pragma once
// The companion program's change queue: every change the companion must learn
// about is a record (description, data) with a change stamp. A description is
// held once; new data for it replaces the old and takes a new stamp.
//
// Also the answer the companion server gives to one request line: a client
// sends the newest stamp it holds and gets back the one record (a competitor
// or a queue entry) whose stamp follows it, so it walks through every change
// one request at a time. Stamps strictly increase within a run, so no record
// shares a stamp with another and none is ever skipped.
//
// Written and read on the user-interface thread only.

#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>
#include <functional>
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

// ---------------------------------------------------------------- companion answers

// The record with the smallest stamp above `stamp`: the men's competitors
// 1..NumberComps, then the women's, then the queue entries; stamp 0 means
// "not stamped" and never counts; on equal stamps the first in that order.
// A competitor gives stamp + "|" + its record in pipe form, a queue entry
// stamp + "|" + Data; with nothing newer the answer is `stamp` itself.
QString NextChangeAfter(int64_t stamp);

// The longest request that can be a change stamp ("-9223372036854775808").
// A longer line is refused by the server without an answer.
inline constexpr int MaxCompanionRequestLength = 20;

// The answer to one request line (without its line end):
// - a line holding "|" is answered with itself;
// - a stamp ("0", or any line that reads as a whole number other than 0)
//   below LastChangeStamp gets NextChangeAfter of it;
// - any other line is answered with itself.
// When the answer carries no record and the single-course screen shows,
// "|SCourse" and the screen's snapshot follow. "Carries no record" is the
// answer's own request (no "|" in it) that is a stamp or at most 15
// characters long: decided by what was found, never by how many digits the
// stamps have grown to.
// False (logged, answer empty) when the answer could not be built: nothing
// is sent for that request.
bool CompanionAnswer(const QString& request, bool singleCourseShowing, const std::function<QString()>& snapshot,
                     QString& answer);

// The time at the start of a memo line: the hour of the 12-hour clock without
// a leading zero, ":", minutes, ":", seconds, "am"/"pm", a comma and two
// blanks ("9:05:07pm,  ").
QString CompanionMemoTime(const QTime& time);

// Appends a line to a memo's lines after removing the oldest while it holds
// more than `keep`.
void AppendMemoLine(QStringList& lines, const QString& line, int keep);
