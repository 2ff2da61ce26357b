#pragma once
// Judged events (halfpipe, slopestyle, big air): the score of a run from its
// judges' scores, the total of a round from its best runs, the round's status
// and rank, their texts, the tie-break on the judges' scores and the judged
// result order of the whole event.
//
// Scores, totals and ranks are integers in hundredths (85.50 is 8550) and are
// computed on each call from the current half; nothing is stored.
//
// How a run score is counted is the global JudgeScoreMode (core/RaceLifecycle.h):
// 5, the normal score, except while a computation asks for the sum of the best
// m judge scores (m 1..4). Inside, the mode travels as a parameter; the
// routines without a mode parameter read the global one.
//
// Every routine catches its own errors and logs them (unit "DORODaz"; the two
// orders "Sort"): a failed computation answers 0 or the empty text, a failed
// order leaves the range as far as it got. Errors come from a header out of
// range (more than 6 judges, best of or number best above 3, a round outside
// 1..3) and from averaging over no judges.

#include <QString>
#include <cstdint>

#include "core/RaceRecords.h"

// The normal counting mode of JudgeScoreMode.
inline constexpr int NormalJudgeScoreMode = 5;

// ---------------------------------------------------------------- runs and rounds

// The run's score; 0 when its status is not 1 (scored). Mode 5: the sum of
// judges 1..SnowboardNumJudges; with HalfPDropHiLow (and at least three
// judges) less the highest and the lowest of them; with HalfPAverage divided
// by the judges counted (integer division). Mode 1..4: the sum of the best
// m of judges 1..5, whatever the number of judges.
int32_t JudgedRunScore(const JudgedRunType& run, const HeaderDataType& header, int mode);
// The same with the header of the current half and the global mode.
int32_t JudgedRunScore(const JudgedRunType& run);

// "DNS", the score with two decimals ("42.50"), "DNF", "DSQ", "NPS" by the
// run's status; the empty text for any other status.
QString JudgedRunStatusText(const JudgedRunType& run);
// The same under the header given and in the mode given.
QString JudgedRunStatusText(const JudgedRunType& run, const HeaderDataType& header, int mode);

// The round's total: the SnowboardNumBest best of runs 1..SnowboardBestOf,
// chosen by their normal score (of equal scores the earlier run), each
// counted in the mode given.
int32_t JudgedTotal(const HalfPipeScoresType& round, const HeaderDataType& header, int mode);
int32_t JudgedTotal(const HalfPipeScoresType& round);

// 1 when the round has a total, else the status of its run 1.
int32_t JudgedRoundStatus(const HalfPipeScoresType& round);

// 1 plus the competitors of the current half (ownPosition left out) whose
// total of HalfPRound[roundNumber] is above the round's total; with
// "Rankings by heat" only those of the own competitor's heat letter
// (MastersSex). 0 without a total.
int32_t JudgedRank(const HalfPipeScoresType& round, int ownPosition, int roundNumber);

// The total with two decimals, else JudgedRunStatusText of run 1.
QString JudgedTotalText(const HalfPipeScoresType& round);
QString JudgedTotalText(const HalfPipeScoresType& round, const HeaderDataType& header, int mode);
// JudgedTotalText, followed by " (" rank ")" when the round has a rank.
QString JudgedTotalWithRankText(const HalfPipeScoresType& round, int ownPosition, int roundNumber);

// ---------------------------------------------------------------- tie-breaks

// Judges 1..5 of each run sorted from high to low (judge 6 stays sixth);
// positions 1..k compared: 1 when A is higher at more positions, 2 when B is,
// 0 on a draw. k is at most 6.
int32_t JudgeScoresTieBreak(const JudgedRunType& a, const JudgedRunType& b, int k);

// Breaks an equal total of round roundNumber between the competitors at
// positions a and b of the current half: 1 A ahead, 2 B ahead, 0 the tie
// stands (always at a FIS level and in US national freestyle outside the
// collegiate association, as the header of half says). Halfpipe: the counted
// runs' judges (best two, then best three), the other runs' scores, the other
// runs' judges. Slopestyle and big air: the other runs' scores, then the
// counted runs' best judge, best two, best three. The counted run is run 1
// when the total equals run 1's score, else run 2. JudgeScoreMode is 5 when
// it returns, whatever happened.
int32_t JudgedTieBreak(const SexType& half, int roundNumber, int a, int b);

// The exchange sort over first..last of the current half: neighbours that
// both have a total of round roundNumber, the same total, and whose tie-break
// puts the second ahead change places (with their SortKeys). The tie-break
// need not be transitive; the result is that of these passes.
void ApplyJudgedTieBreaks(int roundNumber, int first, int last);

// The judged result order of the event ("HP/SS Final Order"): by bib
// descending, the final's totals (ties broken), then its DSQ, DNF, DNS;
// then, when more rounds are held, those without a final status by the
// semi-final (and likewise the quarter-final). SnowboardCurrentRound is what
// it was when the order ends, also after a failure.
void SortJudgedFinalOrder(int first, int last);

// Installs JudgedTotal, JudgedRoundStatus and JudgedRunScore into the
// lookups of the orders (scoring/Sort.h), which judged events need.
void InstallJudgedSortLookups();
// Puts the judged routines into a set of lookups (the orders' defaults use it).
struct SortLookups;
void FillJudgedSortLookups(SortLookups& lookups);

// ---------------------------------------------------------------- scope guards

// Sets JudgeScoreMode for the guard's life; afterwards it becomes restoreTo
// (by default what it was).
class ScopedJudgeScoreMode {
public:
    explicit ScopedJudgeScoreMode(int mode);
    ScopedJudgeScoreMode(int mode, int restoreTo);
    ~ScopedJudgeScoreMode();
    ScopedJudgeScoreMode(const ScopedJudgeScoreMode&) = delete;
    ScopedJudgeScoreMode& operator=(const ScopedJudgeScoreMode&) = delete;

private:
    int restore_;
};

// Sets the header's SnowboardCurrentRound for the guard's life and gives it
// back its earlier value afterwards.
class ScopedSnowboardCurrentRound {
public:
    ScopedSnowboardCurrentRound(HeaderDataType& header, int round);
    ~ScopedSnowboardCurrentRound();
    ScopedSnowboardCurrentRound(const ScopedSnowboardCurrentRound&) = delete;
    ScopedSnowboardCurrentRound& operator=(const ScopedSnowboardCurrentRound&) = delete;

private:
    HeaderDataType& header_;
    int32_t saved_;
};
