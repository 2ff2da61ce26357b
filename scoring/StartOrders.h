#pragma once
// Start orders: the second- and third-run seedings (Bibbo reversal of the
// fastest, the tail of non-finishers, the collegiate team seeding), the finals
// bracket and the masters second-run order. Like every order they rearrange
// the records of a range First..Last of the current half in place, move
// SortKeys with the records, catch their own errors, log them (unit "Sort")
// and return, leaving the range as far as it got.
//
// The random draw, the odd/even split, the pre-qualified groups, the cross
// round and rank orders, the masters running order by class and the order by
// a time of day are in scoring/Sort.h.

// Second-run start order from run 1: the range by start number, then by
// run 1; the top n (0: the header's NumInTopSeed, 15 when that is 0 too) are
// reversed, cut back to the last run-1 finisher and widened over the
// competitors tied with the n-th. When nobody has a run-1 result the whole
// range counts as tied and is reversed. Returns how many were reversed (0
// when nothing was, or for an empty range or an n below 1).
int SortBibboFirstRun(int first, int last, int n);

// Third-run start order from runs 1 and 2: the range by the sum of runs 1 and
// 2, then the top n (as above) of those with that sum reversed, widened over
// ties with the n-th. Nothing happens unless 1 <= first <= last <=
// NumberComps (and last <= 500); nobody with a sum reverses nothing. Returns
// how many were reversed.
int SortBibboRuns1And2(int first, int last, int n);

// The tail of a second-run start list: the leading run-1 finishers keep
// their order; of the rest, the non-finishers that are not kept go to the
// end, DNS before DSQ before DNF, each kind in its earlier order; whoever is
// left between (kept kinds and every other status) is ordered by start
// number.
void SortSecondRunNonFinishers(int first, int last, bool keepDNF, bool keepDSQ, bool keepDNS);

// Collegiate team seeding of the second run. The three fastest run-1 members
// of a team whose three fastest all finished score for it: they get
// TeamTimeValid 1, and every member of that team in the range gets TeamTime =
// the sum of the three run-1 times (NoTeamTime for the others). The run
// starts with those who do not score, slowest run-1 result first (non-
// finishers first), and ends with the scorers, from the slowest team time to
// the fastest, within a team from the slowest member to the fastest. An empty
// team is a team like any other.
void SortTeamSecondRun(int first, int last);

// The finals bracket: every competitor of the range gets BracketPosition
// NoBracketPosition; then, for a bracket of 8, 16 or 32 (the header's
// PGSNumQualify 0, 1, 2) when the range holds at least that many, slot i goes
// to the competitor at place table[i] of the current order. Nothing happens
// unless 1 <= first <= last <= NumberComps.
void AssignBracketPositions(int first, int last);
// By BracketPosition ascending; those outside the bracket follow in their
// earlier order.
void SortByBracketPosition(int first, int last);

// Masters second-run order. timeOrder: 0 Bibbo reversing the top 5 of each
// class, 1 fastest to slowest, 2 slowest to fastest. nonFinisherPlace: 0 at
// the end of their class, 1 after all competitors with times, 2 no second run
// (ordered as 0). Classes run in the masters running order by class.
void SortMastersSecondRun(int first, int last, int timeOrder, int nonFinisherPlace);
