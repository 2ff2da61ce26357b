#pragma once
// The lists the TAG Heuer PTB 605 prints: the start list, the second run's
// start list and the results of the current race half, 24 characters a
// line (the box's printer cuts or pads every line to 24).
//
// Each gives, in order: an empty line, the race name centred in 24, the
// title centred in 24, an empty line, the column header, one line for each
// competitor at the positions Start..Fini of the current half (1-based),
// and two empty lines. With SortFirst the range is sorted first (by start
// number; into the second run's start order; into the result order). The
// results of a three-run slalom leave the competitors in their order.
//
// Errors are logged (unit "PTBReport"); the lines made so far are given.

#include <QString>
#include <QStringList>

// "Start List - " + MEN/WOMEN: start number 3, bib 4, team 4, " ", name 12.
QStringList PTBStartList(int start, int fini, bool sortFirst);
// "2nd Run Start - " + MEN/WOMEN: bib 4, name 9, the run-1 result right
// in 8, the run-1 rank right in 3.
QStringList PTB2ndRunStartList(int start, int fini, bool sortFirst);
// "Results - " + MEN/WOMEN: the rank in 3 (blank without one), bib 3, the
// name in 17 less the result's length, " ", the result (run 1 in a one-run
// race, else the combined result).
QStringList PTBFinalResults(int start, int fini, bool sortFirst);
