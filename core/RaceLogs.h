#pragma once
// Data the race file holds for windows of the timing layer: the timing log
// lines, the keypad log of judged events, the timing hub's raw-data list and
// the collegiate video-output setting. The windows show these models; the
// race file writes and reads them.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

// ---------------------------------------------------------------- timing log
// One program-wide log of every timing impulse and what was done with it,
// shared by every timing screen and the event queue; kept until the race is
// cleared, a new race is made or another race is loaded.

// Lines per page of the log window and of a printed page. (The race file
// pads or cuts every line to 80 characters.)
inline constexpr int TimingLogPageSize = 55;

// Lines written by the timing screens about every impulse, in order.
const QStringList& TimingLogLines();
// The number of lines (LogCount).
int TimingLogCount();
// (LogCount - 1) div 55 + 1: an empty log has 1 page, 55 lines 1, 56 lines 2.
int NumPagesInLog();
// The lines of a page that exist (page n holds lines (n-1) x 55 + 1 to n x 55);
// empty for a page outside the log.
QStringList TimingLogPageLines(int page);

// Empties the log (lines, count, current page 1) and tells the watchers.
void ClearTimingLog();
inline void ClearLog() { ClearTimingLog(); }
// Appends a line and tells the watchers. okToPrint is false only for a line
// restored from the race file: such a line never prints a page and is not
// sent to the log port again (it was sent when it was first written).
void AddToTimingLog(const QString& line, bool okToPrint);
inline void AddToLog(const QString& s, bool OKToPrint) { AddToTimingLog(s, OKToPrint); }

// The page shown by the timing log window (1-based, 55 lines a page).
int TimingLogCurrentPage();
void SetTimingLogCurrentPage(int page);

// Who wants to know of new lines and of clearing: the log window and the log
// port. Each call runs inside the log's own error handling (unit
// "TimingLog"), so a failing watcher never stops the others or the caller.
struct TimingLogWatcher {
    std::function<void(const QString& line, bool okToPrint)> LineAdded;
    std::function<void()> Cleared;
};
// Returns a token for UnwatchTimingLog.
int WatchTimingLog(TimingLogWatcher watcher);
void UnwatchTimingLog(int token);

// ---------------------------------------------------------------- keypad log
// Grid columns: 0 stamp, 1 keypad, 2 judge, 3 bib, 4 score, 5 notes.
using KeyPadLogRow = std::array<QString, 6>;

inline constexpr int KeyPadStampColumn = 0;
inline constexpr int KeyPadKeyPadColumn = 1;
inline constexpr int KeyPadJudgeColumn = 2;
inline constexpr int KeyPadBibColumn = 3;
inline constexpr int KeyPadScoreColumn = 4;
inline constexpr int KeyPadNotesColumn = 5;

struct KeyPadLogType {
    // Row 0 is the heading row; the grid always has at least two rows.
    std::vector<KeyPadLogRow> Rows;
    // The keypad log's read position: the last data row GetNextScore passed.
    int PosInGrid = -1;
};

KeyPadLogType& KeyPadLog();
// Blanks every row, leaves the heading and one empty row, read position -1.
void ClearKeyPadLog();
// The heading texts of the grid's row 0.
const KeyPadLogRow& KeyPadLogHeadings();

// The next row after PosInGrid without a note, advancing PosInGrid past every
// row looked at. On true: LogRowNum the row, Judge the keypad number - 1 (-1
// when the cell is not a number), Bib trimmed, Score in hundredths. False when
// no further usable row exists (outputs unchanged) and after a fault (logged,
// unit "KeyPadLog").
bool GetNextScore(int& LogRowNum, int& Judge, QString& Bib, int& Score);

// ---------------------------------------------------------------- timing hub
// The raw timer data shown by the timing set-up window.
QStringList& RawDataList();

// ---------------------------------------------------------------- collegiate video
// "Use for USCSA data output for video", saved with the race.
bool USCSAVideoOutput();
void SetUSCSAVideoOutput(bool on);

// Start-up state of every log (the watchers stay: each unwatches itself).
void ResetRaceLogs();
