#pragma once
// Data the race file holds for windows of the timing layer: the timing log
// lines, the keypad log of judged events, the timing hub's raw-data list and
// the collegiate video-output setting. The windows show these models; the
// race file writes and reads them.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// ---------------------------------------------------------------- timing log
// Lines written by the timing screens about every impulse, in order.
const QStringList& TimingLogLines();
// Empties the log (lines, count, current page 1).
void ClearTimingLog();
// Appends a line; with okToPrint false no page is printed (as a load does).
void AddToTimingLog(const QString& line, bool okToPrint);
// The page shown by the timing log window (1-based, 55 lines a page).
int TimingLogCurrentPage();

// ---------------------------------------------------------------- keypad log
// Grid columns: 0 stamp, 1 keypad, 2 judge, 3 bib, 4 score, 5 notes.
using KeyPadLogRow = std::array<QString, 6>;

struct KeyPadLogType {
    // Row 0 is the heading row; the grid always has at least two rows.
    std::vector<KeyPadLogRow> Rows;
    // The keypad log's read position.
    int PosInGrid = -1;
};

KeyPadLogType& KeyPadLog();
// Blanks every row, leaves the heading and one empty row, read position -1.
void ClearKeyPadLog();

// ---------------------------------------------------------------- timing hub
// The raw timer data shown by the timing set-up window.
QStringList& RawDataList();

// ---------------------------------------------------------------- collegiate video
// "Use for USCSA data output for video", saved with the race.
bool USCSAVideoOutput();
void SetUSCSAVideoOutput(bool on);

void ResetRaceLogs();
