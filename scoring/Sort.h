#pragma once
// Orders of the competitor list. The list of a race half has one fixed order,
// the order of its records; every list that is shown, printed or sent is made
// by first putting the records of a range First..Last of the current half into
// the wanted order, in place, and then walking them from the first position.
// Nothing outside the range moves.
//
// SortKeys holds one key per position. The orders that sort by it set all 500
// keys to 0, fill the keys of their range (or, for the result keys, of every
// competitor of the half) and sort; every order moves the keys with the
// records, so after an order SortKeys[p] still belongs to the record at
// position p. The keys are left filled: leader lists and the serial event
// lines read them after calling an order.
//
// Every order is a stable sort: records that compare equal keep their earlier
// order. A descending order is either the ascending order reversed (equal
// records end up in the reverse of their earlier order) or a stable descending
// sort (equal records keep their earlier order), as each order states.
//
// Texts compare by their UTF-16 code units from the first on: the first
// differing unit decides, a text that begins a longer one comes first, the
// empty text before every other. No locale, no case folding.
//
// Every operation works on the current half, catches its own errors (a
// position outside 1..500, the current sex outside 1..2, a run or round
// outside 1..3, a result code that has no key), logs them (unit "Sort") and
// returns, leaving the range as far as it got.

#include <QString>
#include <cstdint>
#include <functional>

#include "core/FixedArray.h"
#include "core/RaceRecords.h"

// ---------------------------------------------------------------- keys

using SortKeyArray = FixedArray<int32_t, MaxCompetitors>;
SortKeyArray& SortKeys();

// Non-finisher keys of the result orders.
inline constexpr int32_t NoResultSortKey = 2147483640;        // 7FFFFFF8
inline constexpr int32_t NoJudgedScoreSortKey = -2147483640;  // 80000008
// The key of FIS points that are the default points (no points).
inline constexpr int32_t NoFISPointsSortKey = 100999;
// Random keys are drawn from 0 .. RandomSortKeyLimit - 1.
inline constexpr int32_t RandomSortKeyLimit = 2147483640;

// ---------------------------------------------------------------- primitives

// Reverses the order of positions first..last ("Reverse Current Order").
void ReverseOrder(int first, int last);
// By SortKeys, ascending / in the stable descending form.
void SortByKeysAscending(int first, int last);
void SortByKeysDescending(int first, int last);
// Fills SortKeys of every competitor 1..NumberComps with the result key of the
// code: 1, 2, 3 a run; 9997 runs 1 and 2; 4 and 9998 the best run; 9999 the
// total (in an alpine race 3 is the total in a race of at most two runs and 4
// the best run in one of at most three). In halfpipe, slopestyle and big air
// events 1, 2 and 4 are the scores of runs 1, 2 and 3 of the current round and
// 3 and 9999 its total; those keys are meant for a descending order.
// Ascending, the keys list every result by time, then the non-finishers in a
// fixed order of their kinds (a result of zero or less counts as none).
void BuildRunSortKeys(int code);
// BuildRunSortKeys, then SortByKeysAscending: equal keys keep their order.
void BuildKeysAndSortAscending(int code, int first, int last);

// ---------------------------------------------------------------- result orders

// The order of a result code; equal results list the higher start number
// first, ascending and descending alike.
void SortByRun(int code, int first, int last, bool ascending);
// The standard result order of the half: parallel races by their qualifying
// code (a snowboard race qualifying on two runs by ResultComesAfter), one-run
// races by run 1, others by the total.
void SortForResults(int first, int last);
// True when the competitor at position a must come after the one at b in the
// qualification order of a snowboard parallel race.
bool ResultComesAfter(int a, int b);
// The rank of a competitor's failed run there: DNF 1, DSQ 2, NPS 4, DNQ 5,
// any other status 3 (run 2 when run 1 has a time, else run 1).
int RunFailureOrder(int position);
// By the points of the race's list, then stably by the result (run 1 in a
// one-run race, else the total).
void SortForPenalty(int first, int last);
// Cross-country pursuit: totals, then run-2 DNS, DNF, DSQ, run-1 DNS, DNF,
// DSQ, everyone else (a total of zero or less with them).
void SortPursuitResults(int first, int last);

// ---------------------------------------------------------------- attribute orders

// Bibs and start numbers 1..999 in numeric order, other texts by their first
// four characters; the stored texts of the range are trimmed afterwards.
void SortByBib(int first, int last, bool ascending);
void SortByStartNumber(int first, int last, bool ascending);
// The name with a..z made capitals.
void SortByName(int first, int last, bool ascending);
void SortByYearOfBirth(int first, int last, bool ascending);
void SortByTeam(int first, int last, bool ascending);
void SortByScoringTeam(int first, int last, bool ascending);
void SortByClubQuota(int first, int last, bool ascending);
// Sets ClassSortKey (masters: the class number + 100 for women, + 200 for
// men; otherwise the class's position in the defaults' class list, 16 when it
// is not listed), then orders by it and, within a key, by the class text.
void SortByClass(int first, int last, bool ascending);
void SortByNotes(int first, int last, bool ascending);
void SortByAmountPaid(int first, int last, bool ascending);
void SortByDistance(int first, int last, bool ascending);
void SortBySeed(int first, int last, bool ascending);
void SortByUSSANumber(int first, int last, bool ascending);
// Run 1's published start time.
void SortByPublishedStartTime(int first, int last, bool ascending);
void SortByUSSAPoints(int first, int last, bool ascending);
// The default points (no points) count as 100999 except in a snowboard race.
void SortByFISPoints(int first, int last, bool ascending);
// USSA points at race level "U", FIS points otherwise.
void SortByListPoints(int first, int last, bool ascending);
// Women ("F") before the others.
void SortBySex(int first, int last, bool ascending);
// Groups: men of classes 1-4 and others, men 5-7, women, men 8-14.
void SortByAgeClassGroup(int first, int last, bool ascending);
void SortByTeamRank(int first, int last, bool ascending);
// 1 vision impaired, 2 standing, 3 sitting, 9 unknown class.
void SortByParaCategory(int first, int last, bool ascending);
// The heat of judged events: the one-character MastersSex field as a number
// (0 when it is no digit).
void SortBySnowboardHeat(int first, int last, bool ascending);
// The number of audit lines of run 1..3.
void SortByAuditCount(int first, int last, int run, bool ascending);
// Custom field 1 or 2, as a decimal number (thousandths) or as text.
void SortByCustom(int first, int last, int index, bool numeric, bool ascending);

// ---------------------------------------------------------------- draws, splits and heats

// Every competitor of the range gets a random key 0..RandomSortKeyLimit - 1
// from the program's generator (ProgramRandom); then SortByKeysAscending
// (equal draws keep their order).
void SortRandom(int first, int last);
// Odd bibs before even ones (a bib that is no number is even), each group in
// its earlier order.
void SplitOddEven(int first, int last);
// Pre-qualified riders first, or last; each group in its earlier order.
void SortPreQFirst(int first, int last);
void SortPreQLast(int first, int last);
// Cross events, round 1 (the final) .. 5: by heat number, then by rank in the
// heat (a heat without a rank before its ranked riders); those without a heat
// in the round last.
void SortByBXRound(int first, int last, int round);
// The overall cross-event rank of the competitor at the position; 999 when it
// has none or it cannot be computed.
int BXSortRank(int position);
void SortByBXRank(int first, int last);
// Masters running order by sex and class: class 14, then women and men
// alternating from class 13 to 10, women 9 to 2, other women, men 9 to 2,
// other men; descending in the stable form.
void SortRunningOrderByClass(int first, int last, bool descending);
// By a time of day in ms: kind 1 run 1's start, 2 its finish, 3 and 4 run 2's,
// 5 and 6 run 3's. Competitors without that time (a start marker counts as
// none) and any other kind come last.
void SortByTimeOfDayKind(int kind, int first, int last, bool ascending);

// ---------------------------------------------------------------- what the orders read elsewhere

// The points, parallel-qualification, judged-score and cross-rank routines the
// orders use. The units that own them install them; a routine that is not
// installed fails the step of the order that needs it (logged), as any other
// failure does.
struct SortLookups {
    std::function<int32_t(const CompetitorType&)> NATPointsForRace;
    std::function<int32_t(const CompetitorType&)> FISPointsForRace;
    std::function<int32_t()> DefaultPoints;
    // The code and time a parallel race qualifies on (position 1-based).
    std::function<int32_t(const HeaderDataType&)> ParallelQualifyingCode;
    std::function<int32_t(int)> ParallelQualifyingTime;
    std::function<int32_t(const HalfPipeScoresType&)> JudgedTotal;
    std::function<int32_t(const HalfPipeScoresType&)> JudgedRoundStatus;
    std::function<int32_t(const JudgedRunType&)> JudgedRunScore;
    // (competitor, own position)
    std::function<int32_t(const CompetitorType&, int)> BXOverallRank;
};
// They start installed with the program's own routines; tests may replace
// them.
SortLookups& SortLookupsInUse();
void ResetSortLookups();

// ---------------------------------------------------------------- engine (tests, benchmarks)

// Fast: every step of an order is a stable sort of a list of positions, and
// the records of the store move once, when the order ends. ExchangePasses:
// the bubble passes of the exchange sort, exchanging neighbouring records of
// the store one at a time. Both give the same order and keys for every input,
// ties included.
enum class SortEngine { Fast, ExchangePasses };
SortEngine CurrentSortEngine();
void SetSortEngine(SortEngine engine);

// Keys 0, lookups and engine back to start-up.
void ResetSortState();
