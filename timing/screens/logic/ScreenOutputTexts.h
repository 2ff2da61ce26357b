#pragma once
// Texts the alpine timing screens give to others: the signed difference of a
// competitor from the best other competitor (Dak, FIS Live, the three-run
// text line), the companion program's snapshot rows, and the result code and
// order of the Micrograph leader pages. Qt Core only, over the race store.

#include <QString>
#include <cstdint>
#include <vector>

#include "timing/screens/logic/TimingScreenView.h"

class TimingSession;

// The difference between whoIAm's time for resultWanted and that of the
// competitor who leads runNumber (the smallest non-zero time among the other
// slots 1..NumberComps of the current half, the lower slot on ties): "-" and
// the time when faster, "+" and the time when slower, "0.00" when equal.
// Empty when the current sex is not 1 or 2, whoIAm is outside 1..500, either
// time is 0 or nobody else has a time.
QString DifferenceFromWinnerString(int whoIAm, int runNumber, int resultWanted);

// A snapshot cell: blanks trimmed; commas, "|", "<", ">" and line breaks
// removed, so a field can neither split a row nor an element nor the line.
QString SnapshotField(const QString& text);
// "bib,c6,c7,c8" of a grid row (a forerunner adds ",name"); empty when the
// row shows no bib or the grid has no such row.
QString SnapshotRowText(const GridText& grid, int row);

// The result code the Micrograph leader pages show: single course 1 in run
// 1, in run 2 9998 for a snowboard cross half ranked by the best of two runs
// and 9999 otherwise, and in run 3 the three-run screen's code; the three-run
// screen CumulativeRunCode.
int MicrographLeadersCode(bool threeRun, int run);
// Slots 1..NumberComps of the current half in the order of their times for
// code (a competitor without a time after every one with a time; equal
// times keep slot order).
std::vector<int> MicrographLeadersOrder(int code);
