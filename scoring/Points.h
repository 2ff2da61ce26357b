#pragma once
// Points of the federations' lists, race points from a time, the snowboard
// race value and the place points it gives.
//
// Points are Integers in hundredths of a point everywhere (99999 is 999.99).
// Alpine points are indexed by the header's RaceType (1 DH, 2 SL, 3 GS,
// 4 SG, 5 AC, 6 KK); cross-country points by sprint (1) or not (2); freeski
// points by RaceType 1..5; snowboard points by RaceType + 1 for RaceType
// 1..6 and index 1 otherwise. The race read is the current half.
//
// A fault (a bad index, no current half, an overflow) is logged (unit
// "DORODaz") and the routine answers with its neutral value, given below.

#include <QChar>
#include <QString>
#include <cstdint>

#include "core/RaceRecords.h"

// ---------------------------------------------------------------- globals

// The race value of the last CalcRaceValue in whole points; 0 = none.
int32_t RaceValue();
void SetRaceValue(int32_t value);

// While set, a competitor whose national points for the discipline equal
// DefaultPoints is given the FIS points instead (the national pass of the
// FIS results file and of two text reports sets it around that pass).
bool FISPointsFallback();
void SetFISPointsFallback(bool on);

// Start-up values: RaceValue 0, FISPointsFallback off. (RaceValueList is
// reset with the race lifecycle state.)
void ResetPoints();

// ---------------------------------------------------------------- no points

// The points of a competitor without points: 0 in a snowboard race,
// otherwise 99900 in a Canadian race, else 99999. 0 after a fault.
int32_t DefaultPoints();
// DefaultPoints with two decimals and no padding ("0.00", "999.00",
// "999.99").
QString DefaultPointsText();

// ---------------------------------------------------------------- points of a competitor

// The points that seed the competitor: the national list at level "U", the
// FIS list otherwise (alpine and masters races at any other level: 999).
// 999 when no rule applies (RaceType 0 or less, an unknown discipline) and
// after a fault.
int32_t CompetitorSeedPoints(const CompetitorType& competitor);
// The national-list points for the race's discipline (alpine: the FIS
// points while FISPointsFallback is set and these are DefaultPoints);
// DefaultPoints when none applies and after a fault.
int32_t NATPointsForRace(const CompetitorType& competitor);
// The FIS-list points for the race's discipline (cross country: index 1 in
// the classic technique); DefaultPoints when none applies and after a fault.
int32_t FISPointsForRace(const CompetitorType& competitor);

// FisPoints[1..6], UssaPoints[1..6], or both (FIS first) set to
// DefaultPoints, and the competitor stamped changed. Indexes 7..10 are kept.
// When the no-points value cannot be had (no current half) the points are
// left as they are and the fault is logged.
void ResetFISPoints(CompetitorType& competitor);
void ResetNATPoints(CompetitorType& competitor);
void ResetAllPoints(CompetitorType& competitor);

// ---------------------------------------------------------------- race points

// Marks "no race points".
inline constexpr int32_t NoRacePoints = 2147483647;

// The race points the competitor earns from its time (run 1 in a one-run
// race, else the total) against the best time of competitors first..last of
// the current half: round-half-up((Tx / To - 1) x F x 100) with the half's
// F-value, worked out exactly, and at most DefaultPoints (so in a snowboard
// race only a time better than the best one gives points other than 0).
// NoRacePoints when either time is missing (a time of 0 or below);
// DefaultPoints after a fault.
int32_t RacePointsFromTime(const CompetitorType& competitor, int first, int last);

// ---------------------------------------------------------------- race value and place points

// Computes RaceValue and RaceValueList from a half: every competitor that
// started (by the race kind) adds the line of its seed points (6 digits,
// leading zeros), its slot (right-aligned in 3) and its bib (right-aligned
// in 5); the list is kept sorted. With at least five lines the average of
// the five highest points, rounded up to whole points, is looked up in the
// race-value table and limited by the snowboard level or the header's
// overwrite range. A fault leaves RaceValue as far as it was computed.
// In a freeski race a competitor holding the no-points value counts as 0
// points, as in snowboard, so unlisted riders never raise the race value.
void CalcRaceValue(const SexType& raceHalf);

// A row of the race-value table: the race value in whole points and its
// entry points, the lowest rounded average (whole points) that calls for it.
struct RaceValueScale {
    int32_t Value = 0;
    int32_t EntryPoints = 0;
};
// The row a rounded average (hundredths) calls for: the lowest row whose
// threshold x 100 is above it. False for an average of 1001 points or more
// (no row; the race value 1000 is never called for).
bool RaceValueScaleFor(int64_t roundedAverage, RaceValueScale& scale);

// The number of competitors of the current half that count for the 90 %
// limit of place points; the count so far after a fault.
int PlacePointsEligibleCount();

// The place points of a final place from RaceValue in hundredths of a point,
// with nextDigit the next decimal (thousandths) for places 36..100 and a
// blank otherwise. 0 without a race value, for a place outside 1..100 or
// beyond 90 % of the eligible competitors, and after a fault.
int32_t PlacePoints(int place, QChar& nextDigit);

// ---------------------------------------------------------------- wiring

// Installs NATPointsForRace, FISPointsForRace and DefaultPoints into the
// lookups of the orders (scoring/Sort.h), which the points orders need.
void InstallPointsSortLookups();
// Puts the points routines into a set of lookups (the orders' defaults use it).
struct SortLookups;
void FillPointsSortLookups(SortLookups& lookups);
