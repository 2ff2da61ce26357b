#pragma once
// Events decided head to head.
//
// Cross events (boarder cross, ski cross) race rounds of heats: a few riders
// start together and the first few of each heat advance. Rounds are numbered
// from the final backwards: round 1 is the final round (heat 1 the big
// final, heat 2 the small final), round 2 the semi-finals, and round
// SnowboardRounds (1..5) the first round raced. Each competitor keeps its
// heat and its place in the heat per round (BXRound[1..5]; 0 = not in the
// round, no rank).
//
// Parallel events qualify by time (the total of two runs, or the best run)
// and then race a knock-out bracket of 8, 16 or 32.
//
// The competitors read are those of the current race half. A fault is
// logged (unit "DORODaz") and the routine answers with the value given.

#include <QString>

#include "core/RaceRecords.h"

// ---------------------------------------------------------------- cross events

// The number of heats of a round: 1 when nobody advances (BXNumberAdvance
// 0); 2 for round 1 with a small final; otherwise each round back from the
// final has BXNumberInHeat div BXNumberAdvance times the heats of the round
// after it (4 in a heat, 2 advancing: 1, 2, 4, 8, 16). 1 after a fault.
int HeatsInRound(const HeaderDataType& header, int round);

// "Final" (0), "SemiFinal" (1), "QuarterFinal" (2), "Qualification" (3),
// "PreHeat" (4); empty for any other kind.
QString RoundName(int kind);

// "H2 1st" (heat and ordinal rank), "H3" without a rank, empty without a
// heat.
QString HeatRankText(const BXScoresType& result);

// The furthest round in which the competitor holds a rank: 0 for the big
// final, otherwise the round (1 is the small final); -1 when it holds no
// rank (also after a fault).
int BXRoundReached(const CompetitorType& competitor);

// The overall place of a cross-event competitor among the competitors of
// the current half; the competitor at ownIndex is skipped (the competitor
// passed supplies its own heats, best run and points). By the round reached;
// in the final round the big final before the small final, then the heat
// rank; in an earlier round by the heat rank (ranks of different heats
// compared as they stand), then the best run, then the higher seed points.
// A competitor who raced no heat ranks by its best run behind every one who
// did, and has no place (0) without a best run. Equal standings share the
// place. 0 after a fault.
int BXOverallRank(const CompetitorType& competitor, int ownIndex);

// ---------------------------------------------------------------- parallel events
// Index and positions are 1-based slots of the current half; one outside
// 1..NumberComps gives 0 before anything is looked up.

// The result code that qualifies: 9999 (the total) when PGSHowQualify is 1,
// else 9998 (the best run).
int ParallelQualifyingCode(const HeaderDataType& header);

// The qualifying time in ms; with qualification by the total, a competitor
// without a total qualifies on its best run. 0 after a fault.
int ParallelQualifyingTime(int index);

// The group within which equal qualifying times tie: 1 when qualifying by
// the best run or with a total; otherwise the status of run 1 when run 1 has
// no time, else the status of run 2. 0 after a fault.
int ParallelQualifyingGroup(int index);

// The qualifying rank. In a snowboard race qualifying by the total: by the
// total, then the best run, then the higher start number (read as a whole
// number); 0 without a total. Otherwise the rank on the qualifying code.
// 0 after a fault.
int ParallelQualifyingRank(int index);

// The final place of the competitor at position of the current result
// order, first being the position of the first competitor of the list: 0
// when first < 1, first > position, position beyond the competitors or the
// competitor has no qualifying time. Places 1..4 as they stand. In an
// alpine race every bracket qualifier knocked out in the same round shares
// that round's place (5, 9, 17); otherwise the place moves up over
// competitors just before it with the same qualifying time and group, but
// never past its bracket place. 0 after a fault.
int ParallelPlace(int position, int first);
