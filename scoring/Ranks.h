#pragma once
// Ranks of a competitor of the current race half: 1 plus the number of
// competitors with a strictly better result for the same code, so equal
// results share a rank and the next one skips (1, 1, 3). A competitor without a result has rank 0. Result codes
// are those of the run times (scoring/RunTimes.h).
//
// ownIndex is the 1-based position in the current half of the competitor
// ranked, or of any competitor with the same result; that position is
// skipped while counting. The competitor passed need not sit in the list:
// its own time is taken from the record passed.

#include <cstdint>
#include <memory>

#include "core/RaceRecords.h"

// Rank tables. Counting walks the whole half for every rank asked, and a
// grid, a report or a screen asks for a rank in nearly every row: the walk
// turns quadratic. A table holds, per half and result code, the sorted
// times of every competitor that counts; a rank is then a binary search,
// minus the skipped position when it is one of the better ones.
//
// Competitor records are changed directly in many places, and nothing
// tells the rankers when. A table therefore lives only inside a
// RankTableScope: work that asks many ranks of data that does not change
// while it runs (one paint of the competitor grid, one report, one screen
// update) opens a scope on its stack, and the tables are made on the first
// rank asked inside it and dropped when it closes. Outside every scope the
// ranks are counted as before, so a rank can never come from times older
// than the work that asks for it. Whoever opens a scope must not change a
// competitor's times, statuses, classes, para class, the number of
// competitors or their order before it closes (the first position of a
// result is kept too); a report that sorts opens its scope after sorting.
// A scope made inside another one starts with empty tables of its own, so
// work that changes the race and then opens a scope sees the change.
//
// Each table is keyed by the half, the code and what the run times are read
// with (the current half's header and the time precision of the moment), so
// a thousandths text inside a scope never reads a table of hundredths. A
// table whose reading fails (a damaged count, an overflow) is not used: the
// rank is counted, and the fault logged, as outside a scope.
//
// Scopes belong to the thread that opens them; other threads count.
class RankTableScope {
public:
    RankTableScope();
    ~RankTableScope();
    RankTableScope(const RankTableScope&) = delete;
    RankTableScope& operator=(const RankTableScope&) = delete;

    struct Tables;
    // The tables of the innermost scope open on this thread; nullptr for none.
    static Tables* Open();

private:
    std::unique_ptr<Tables> tables_;
    RankTableScope* outer_;
};
// Whether a scope is open on this thread.
bool RankTablesOpen();

// Values of the whole field that a scope keeps beside its tables (the best
// time of a range of slots, which the race points of every row need): the
// key names the value and what it is read with.
struct FieldValueKey {
    const SexType* half = nullptr;
    int precision = 0;
    int kind = 0;
    int a = 0;
    int b = 0;
    bool operator==(const FieldValueKey&) const = default;
};
inline constexpr int BestTimeFieldValue = 1;
// The value kept under the key in the innermost open scope; false when none
// is kept (or no scope is open).
bool ScopedFieldValue(const FieldValueKey& key, int32_t& value);
// Keeps a value in the innermost open scope; nothing without a scope.
void KeepScopedFieldValue(const FieldValueKey& key, int32_t value);

// The rank in the whole field; in a para race at a FIS level the rank within
// the competitor's para category. 0 when the competitor has no time above 0
// for the code.
int RankInRun(const CompetitorType& competitor, int ownIndex, int code);
// RankInRun counted in the half given (ownIndex a slot of that half), for a
// competitor timed while the other half is current.
int RankInRunOfHalf(const SexType& half, const CompetitorType& competitor, int ownIndex, int code);
// The rank among competitors of the same para category.
int RankInParaCategory(const CompetitorType& competitor, int ownIndex, int code);
// The rank among competitors with the same CompClass (letter case counts).
int RankInClass(const CompetitorType& competitor, int ownIndex, int code);
// The rank among competitors with the same class as shown in results
// (ClassText: the masters sex letter and the class in a masters race), in
// the class of the competitor passed.
int RankInClassText(const CompetitorType& competitor, int ownIndex, int code);

// The first position (1-based) in the half whose result (RunResultMs) for
// the code is resultMs, a value above 0; 0 when there is none. Inside a
// scope it is looked up in a table.
int FirstSlotWithResult(const SexType& half, int code, int resultMs);

// The result code of the cumulative result to show after a run: while the
// three-run timing screen shows, 1 after run 1, 9997 after run 2, 9999 after
// run 3 (0 for another run); otherwise 9999.
int DisplayedResultCode(int run);
