/*
 * Keeps the companion's change records in one file-level queue and answers its requests from that
 * queue and the race's competitors together. UpdateChangeQueue stamps a record and publishes the
 * stamp as the last change; CompanionAnswer compares a client's stamp with that value and searches
 * only when the client is behind. The client's next request carries the stamp it was given, which
 * moves the walk forward. Two small helpers format and trim memo lines.
 */
#include "core/ChangeQueue.h"

#include "core/ChangeStamps.h"
#include "core/ErrorLog.h"
#include "core/RaceFileWriter.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"

namespace {
std::vector<QueueItemType> queue;

const QString Unit = QStringLiteral("ServerMain");

// Longest answer that still counts as "nothing newer" when the request is
// not a stamp (a line of letters).
constexpr int MaxBareAnswerLength = 15;
}  // namespace

void UpdateChangeQueue(const QString& description, const QString& data)
{
    try {
        for (auto& item : queue) {
            if (item.Description != description)
                continue;
            // Unchanged data keeps its old stamp, so a client that already has the record is not
            // sent it again.
            if (item.Data != data) {
                item.Data = data;
                item.Stamp = PerformanceCounterNow();
                SetLastChangeStamp(item.Stamp);
            }
            return;
        }
        // Tested after the search, so a full queue still takes new data for a description it
        // holds.
        if (static_cast<int>(queue.size()) >= MaxChangeQueueEntries)
            return;
        const int64_t stamp = PerformanceCounterNow();
        queue.push_back({stamp, description, data});
        SetLastChangeStamp(stamp);
    }
    LOG_CATCH(Unit, 101)
}

const std::vector<QueueItemType>& ChangeQueue() { return queue; }

void ClearChangeQueue() { queue.clear(); }

namespace {

QString FindNextChange(int64_t stamp)
{
    int64_t best = 0;
    int bestSex = 0;
    int bestSlot = 0;
    const QueueItemType* bestItem = nullptr;
    // The strict comparison with best keeps the first record found on a tie. For stamp 100 and
    // records stamped 0, 140 and 120, best goes to 140 and then 120.
    auto better = [&](int64_t s) { return s != 0 && s > stamp && (best == 0 || s < best); };
    for (int sex = 1; sex <= 2; ++sex) {
        const SexType& half = Race().Sexes[sex];
        for (int i = 1; i <= half.NumberComps; ++i) {
            const int64_t s = half.Comps[i].ChangeStamp;
            if (better(s)) {
                best = s;
                bestSex = sex;
                bestSlot = i;
            }
        }
    }
    for (const QueueItemType& item : queue) {
        if (better(item.Stamp)) {
            best = item.Stamp;
            bestItem = &item;
        }
    }
    // Must come before the competitor test: bestItem is set only when a queue entry beat the best
    // competitor, and bestSex may still be set from that earlier find.
    if (bestItem)
        return QString::number(best) + QLatin1Char('|') + bestItem->Data;
    if (bestSex != 0)
        return QString::number(best) + QLatin1Char('|') +
               PipeCompText(Race().Sexes[bestSex].Comps[bestSlot], false, bestSex);
    return QString::number(stamp);
}

}  // namespace

QString NextChangeAfter(int64_t stamp)
{
    try {
        return FindNextChange(stamp);
    }
    LOG_CATCH(Unit, 102)
    return QString::number(stamp);
}

bool CompanionAnswer(const QString& request, bool singleCourseShowing, const std::function<QString()>& snapshot,
                     QString& answer)
{
    try {
        answer = request;
        if (request.contains(QLatin1Char('|')))
            return true;
        const int64_t v = StrToInt64Safe(request);
        // A parsed 0 does not tell a real zero from text that is no number, hence the comparison
        // with "0" itself.
        const bool isStamp = request == QLatin1String("0") || v != 0;
        // FindNextChange is called directly because NextChangeAfter catches exceptions and returns
        // the stamp; here a failure has to reach the handler below, so that the result is false.
        if (isStamp && v < LastChangeStamp())
            answer = FindNextChange(v);
        const bool nothingNewer =
            !answer.contains(QLatin1Char('|')) && (isStamp || answer.size() <= MaxBareAnswerLength);
        if (nothingNewer && singleCourseShowing)
            answer += QStringLiteral("|SCourse") + (snapshot ? snapshot() : QString());
        return true;
    }
    LOG_CATCH(Unit, 103)
    answer.clear();
    return false;
}

QString CompanionMemoTime(const QTime& time)
{
    try {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
        return QString::number(hour) + QLatin1Char(':') +
               QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')) + QLatin1Char(':') +
               QStringLiteral("%1").arg(time.second(), 2, 10, QLatin1Char('0')) +
               (time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm")) + QStringLiteral(",  ");
    }
    LOG_CATCH(Unit, 104)
    return QString();
}

void AppendMemoLine(QStringList& lines, const QString& line, int keep)
{
    try {
        // Trimming comes before the append, so the list can end with keep + 1 lines: with keep 3,
        // five lines shrink to three and then become four.
        while (lines.size() > keep)
            lines.removeFirst();
        lines.append(line);
    }
    LOG_CATCH(Unit, 105)
}
