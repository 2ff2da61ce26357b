#pragma once
// The rules of the Competitors tab's commands: the range a command works on,
// inserting, deleting, finding and renaming competitors, the bib and
// start-number draws, the start-time commands, the title-click sort and the
// Stats text. Competitor indexes are 1-based slots of the half; the sorts
// work on the current half, as the scoring routines do. Nothing here asks the
// user anything.

#include <QString>
#include <utility>
#include <vector>

#include "core/RaceRecords.h"

// ---------------------------------------------------------------- range

struct RowRange {
    int First = 1;
    int Last = 1;
    bool operator==(const RowRange&) const = default;
};

// The rows a command takes from the grid's selection top..bottom (1-based, 0
// for none): the block, or all data rows 1..dataRows when a single row (or
// none) is selected. A selection that makes no sense gives 1..1.
RowRange CommandRange(int top, int bottom, int dataRows);
// "all" for 1..numberComps, else "the " n " selected".
QString RangeText(const RowRange& range, int numberComps);

// ---------------------------------------------------------------- grid commands

// "Cannot have more than " capacity " competitors" when the half is full (the
// forerunner block counts as full); empty when one more fits.
QString InsertRefusal(const SexType& half);
// Where Insert puts the new competitor: after the current row (1-based), 1
// with no current row or no competitors, never beyond the end of the list.
int InsertPosition(int currentRow, int numberComps);
// Puts the competitor at slot position, moving those from there up one; a
// CompID of 0 takes the next id; the competitor is stamped changed. False
// (nothing changed) when it does not fit.
bool InsertCompetitorAt(SexType& half, int position, const CompetitorType& competitor);

// The delete question for rows top..bottom.
QString DeleteQuestionText(const SexType& half, int top, int bottom);
// Deletes rows bottom up to top: "DeleteComp" + CompID to the companion's
// change queue, the gap closed, the freed last slot cleared. Deleted
// competitors do not go to the hidden list.
void DeleteCompetitorRows(SexType& half, int top, int bottom);

// The row Find selects for the text (trimmed, not empty): the first bib equal
// to it (ignoring case), else the next competitor after currentRow, wrapping,
// whose last name starts with it (ignoring case); 0 when none.
int FindCompetitorRow(const SexType& half, const QString& text, int currentRow);

// Name := first name + ", " + last name for rows first..last; no stamp.
void SwapFirstLastNames(SexType& half, int first, int last);
// Exchanges the men's and the women's halves whole.
void SwapHalves(RaceType& race);

// ---------------------------------------------------------------- bibs and start numbers

// Start numbers from k for rows first..last, skipping any number some
// competitor of the half still holds.
void NumberStartsFrom(SexType& half, int k, int first, int last);
// The top seed T of the draw: 0 for none; at most numberComps; widened while
// the next competitor has the same seed points as competitor T.
int TopSeedCount(const SexType& half, int numInTopSeed);
// The automatic draw of the current half without its bibs: random order, the
// stable points sort (descending in a snowboard race), the top seed drawn
// again, start numbers from 1.
void DrawStartOrder(SexType& half);
// The automatic draw's confirmation text.
QString AutomaticDrawQuestion();

// The size of the snow seed's pool: the fifth of the field with the highest
// start numbers (0: too few competitors).
int SnowSeedPool(int numberComps);
// Clears every snow seed (stamping those set) and marks `count` competitors
// drawn from the pool of the highest start numbers; start order after.
void DrawSnowSeed(SexType& half, int count);

// ---------------------------------------------------------------- start times

// Run 1's actual start := its published start for rows first..last; status 2
// unless DSQ or finished; stamped.
void CopyPublishedToActual(SexType& half, int first, int last);
// Run 1's actual start := ms for rows first..last, as above.
void SetRunOneStart(SexType& half, int first, int last, int32_t ms);
// Pursuit: rows first..last sorted by run 1; run 2 cleared, and started at
// firstStart + (E - L) whole seconds for each with a run-1 time. Returns how
// many got a start.
int SetPursuitSecondRunStarts(SexType& half, int first, int last, int32_t firstStart);
// "Finished" ... the pursuit command's closing text.
QString PursuitDoneText(int assigned, int total);
// Runs, judged scores, pre-qualification and heats of rows first..last
// cleared; stamped.
void ClearTimes(SexType& half, int first, int last);

// ---------------------------------------------------------------- grid interaction

// Sorts first..last of the current half by the column title (trimmed) and
// the direction; false for a title that sorts nothing.
bool SortByTitle(const QString& title, int first, int last, bool ascending);
// Some competitor of first..last has a Custom[index] that reads as a whole
// number above 0.
bool CustomFieldIsNumeric(const SexType& half, int index, int first, int last);
// Bib and name of slots 1..NumberComps, to tell whether a sort moved anyone.
using GridOrder = std::vector<std::pair<QString, QString>>;
GridOrder SnapshotGridOrder(const SexType& half);
bool GridOrderUnchanged(const SexType& half, const GridOrder& snapshot);
// A click on the title: ascending, then descending when that moved nobody.
// False for a title that sorts nothing.
bool TitleClickSort(SexType& half, const QString& title, int first, int last);
// The hint of a sortable title (trimmed) for a block or all; empty for a
// title that has none.
QString TitleSortHint(const QString& title, bool block);

// The Stats box over every competitor of the half.
QString StatsText(const SexType& half);
