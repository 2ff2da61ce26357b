/*
 * Holds the race's logs as file-level state behind free functions: timing screens and the race
 * file append or clear through these calls, and windows read the same data back. A change to the
 * timing log is stored first and then passed to each registered watcher, with faults caught per
 * watcher. The keypad log is instead pulled row by row, through a read position kept beside its
 * rows. Nothing here takes a lock, so callers must share one thread.
 */
#include "core/RaceLogs.h"

#include <limits>
#include <utility>

#include "core/ErrorLog.h"
#include "core/TextHelpers.h"

namespace {
const QString TimingLogUnit = QStringLiteral("TimingLog");
const QString KeyPadLogUnit = QStringLiteral("KeyPadLog");

QStringList timingLog;
int timingLogPage = 1;
// Never destroyed: a watcher that goes at program end (a window, the log
// port) can still unwatch, whatever the order of destruction.
std::vector<std::pair<int, TimingLogWatcher>>& timingLogWatchers = *new std::vector<std::pair<int, TimingLogWatcher>>;
// Tokens only count up and are not handed out again after an unwatch, so an old token can't remove
// a later watcher.
int nextWatcherToken = 1;
KeyPadLogType keyPadLog;
QStringList rawData;
bool uscsaVideo = false;

const KeyPadLogRow keyPadHeadings = {QStringLiteral("   Date/Time"), QStringLiteral("KeyPad"), QStringLiteral("Judge"),
                                     QStringLiteral("Bib"),          QStringLiteral("Score"),  QStringLiteral("Notes")};

// A copy, so a watcher may unwatch (or watch) while it is told.
std::vector<TimingLogWatcher> CurrentWatchers()
{
    // Because the round runs over this copy, a watcher removed during it is still called once
    // more, and one added during it first hears the next change.
    std::vector<TimingLogWatcher> out;
    out.reserve(timingLogWatchers.size());
    for (const auto& w : timingLogWatchers)
        out.push_back(w.second);
    return out;
}
}  // namespace

const QStringList& TimingLogLines() { return timingLog; }

int TimingLogCount() { return static_cast<int>(timingLog.size()); }

// Integer division truncates toward zero, so an empty log gives -1 / 55 + 1 = 1, while 56 lines
// give 55 / 55 + 1 = 2.
int NumPagesInLog() { return (TimingLogCount() - 1) / TimingLogPageSize + 1; }

QStringList TimingLogPageLines(int page)
{
    QStringList out;
    try {
        if (page < 1 || page > NumPagesInLog())
            return out;
        // Page 2 starts at index 55; mid() returns fewer lines when the last page is not full.
        const qsizetype first = static_cast<qsizetype>(page - 1) * TimingLogPageSize;
        out = timingLog.mid(first, TimingLogPageSize);
    }
    LOG_CATCH(TimingLogUnit, 1)
    return out;
}

void ClearTimingLog()
{
    timingLog.clear();
    timingLogPage = 1;
    for (const TimingLogWatcher& w : CurrentWatchers()) {
        try {
            if (w.Cleared)
                w.Cleared();
        }
        LOG_CATCH(TimingLogUnit, 2)
    }
}

void AddToTimingLog(const QString& line, bool okToPrint)
{
    timingLog.append(line);
    for (const TimingLogWatcher& w : CurrentWatchers()) {
        try {
            if (w.LineAdded)
                w.LineAdded(line, okToPrint);
        }
        LOG_CATCH(TimingLogUnit, 3)
    }
}

int TimingLogCurrentPage() { return timingLogPage; }

void SetTimingLogCurrentPage(int page) { timingLogPage = page; }

int WatchTimingLog(TimingLogWatcher watcher)
{
    const int token = nextWatcherToken++;
    timingLogWatchers.emplace_back(token, std::move(watcher));
    return token;
}

void UnwatchTimingLog(int token)
{
    // An unknown token changes nothing. The erase invalidates the iterator, so the loop must end
    // there.
    for (auto it = timingLogWatchers.begin(); it != timingLogWatchers.end(); ++it) {
        if (it->first == token) {
            timingLogWatchers.erase(it);
            return;
        }
    }
}

KeyPadLogType& KeyPadLog() { return keyPadLog; }

const KeyPadLogRow& KeyPadLogHeadings() { return keyPadHeadings; }

void ClearKeyPadLog()
{
    // The blank second row is what GetNextScore reads as an empty log.
    keyPadLog.Rows.assign(2, KeyPadLogRow{});
    keyPadLog.Rows[0] = keyPadHeadings;
    keyPadLog.PosInGrid = -1;
}

bool GetNextScore(int& LogRowNum, int& Judge, QString& Bib, int& Score)
{
    try {
        KeyPadLogType& log = keyPadLog;
        const int rowCount = static_cast<int>(log.Rows.size());
        // An empty first data row means an empty log.
        while (log.PosInGrid < rowCount - 1 && rowCount > 1 && !log.Rows.at(1)[KeyPadStampColumn].isEmpty()) {
            // The position moves before the row is examined, so a row that is skipped or faults is
            // not looked at again.
            ++log.PosInGrid;
            const KeyPadLogRow& row = log.Rows.at(static_cast<std::size_t>(log.PosInGrid));
            // From position -1 the first row visited is the heading, which is passed over because
            // its own notes cell holds text.
            if (!row[KeyPadNotesColumn].isEmpty())
                continue;
            // A keypad number that is not a number, or does not fit an
            // Integer (less one, so the judge number cannot overflow),
            // counts 0.
            const int64_t keyPad = StrToInt64Safe(TrimText(row[KeyPadKeyPadColumn]));
            const bool fits =
                keyPad >= std::numeric_limits<int32_t>::min() + 1 && keyPad <= std::numeric_limits<int32_t>::max();
            const QString bib = TrimText(row[KeyPadBibColumn]);
            const int score = StrToHundredths(TrimText(row[KeyPadScoreColumn]));
            // Outputs are set only after the conversions, so a fault there leaves them untouched.
            // Keypad "3" gives judge 2.
            LogRowNum = log.PosInGrid;
            Judge = (fits ? static_cast<int>(keyPad) : 0) - 1;
            Bib = bib;
            Score = score;
            return true;
        }
    }
    LOG_CATCH(KeyPadLogUnit, 1)
    return false;
}

QStringList& RawDataList() { return rawData; }

bool USCSAVideoOutput() { return uscsaVideo; }
void SetUSCSAVideoOutput(bool on) { uscsaVideo = on; }

namespace {
// Fills the keypad log at program start. It must stay below keyPadHeadings and keyPadLog, since
// statics in one source file are initialised in order of definition.
const bool keyPadLogInitialised = (ClearKeyPadLog(), true);
}  // namespace

void ResetRaceLogs()
{
    ClearTimingLog();
    ClearKeyPadLog();
    rawData.clear();
    uscsaVideo = false;
}
