#pragma once
// Result texts: every place that shows a result (grid, reports, timing
// screens, scoreboards, on-screen boards, live results, serial event lines)
// turns a competitor's run or result code into text here, with the exact
// widths, status words, rank suffix, hand-entry mark and short live forms.
//
// Times are at the precision of the race kind (tenths in cross country,
// hundredths in a sprint and in every other race); thousandths texts are
// computed at thousandths. A time of an hour or more keeps its hour: a time
// text longer than its width is shown whole rather than losing its start.
// RunResultText leaves TimePrecision at 100 outside cross country, and
// XCRunResultText at 100 in a sprint and 10 otherwise, for the formatters
// that read it; run times and ranks do not depend on it.
//
// Failures are logged (unit "DORODaz"); the text then stays as far as it
// was built, as a rule empty.

#include <QString>
#include <cstdint>

#include "core/RaceRecords.h"

// The standard result text, 8 characters wide as a rule: the time, or the
// status word right-aligned ("     DNS"); a disqualified telemark run with
// penalties shows them followed by "(DSQ)", without "         DSQ".
QString RunResultText(const CompetitorType& competitor, int code);
// RunResultText as if the race were not a telemark race.
QString RunResultTextNoPenalty(const CompetitorType& competitor, int code);
// The cross-country text, not padded: the run time ("DSQ", "DNS", "DNF"), or
// the pursuit total with its DSQ1/DNS1/DNF1 and DSQ2/DNS2/DNF2 forms.
QString XCRunResultText(const CompetitorType& competitor, int code);
// RunResultText followed by " (" rank ")" when the competitor has a rank.
QString RunResultWithRankText(const CompetitorType& competitor, int code);
// The same with "* " in front when run 1..3 was entered by hand (its newest
// audit line names neither an import nor an electronic time).
QString RunResultWithRankMarked(const CompetitorType& competitor, int code);
// RunResultWithRankText, empty for a status of 0.
QString RunResultWithRankIfStarted(const CompetitorType& competitor, int code);
// The time with three decimals, 9 wide; and the same with the rank.
QString RunTimeThousandthsText(const CompetitorType& competitor, int code);
QString RunTimeThousandthsWithRank(const CompetitorType& competitor, int code);
// The time as seconds with two decimals ("61.23"); code 3 is runs 1 and 2.
QString RunTimeSecondsText(const CompetitorType& competitor, int code);
// The short form of the live feed, right-aligned in 7 ("DQg12", "DNS3").
QString LiveResultText(const CompetitorType& competitor, int code);
// RunResultText of run 1..3 and, for a disqualified run, three blanks and
// the reason.
QString RunResultWithDSQReason(const CompetitorType& competitor, int run);
// "Gate " and the gate (4 wide), or "Rule " and the rule.
QString DSQReasonText(const TimeType& run);
// "GATE" and the gate (3 wide), or "RL " and the rule.
QString DSQReasonCode(const TimeType& run);
// A signed difference of milliseconds, 13 wide ("+1.23", "0.00").
QString SignedTimeDiffText(int64_t milliseconds);
// A signed difference of microseconds with four decimals, 14 wide.
QString SignedMicroDiffText(int64_t microseconds);
