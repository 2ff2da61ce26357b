#pragma once
// Keeps the competitor order of the current race half across a report that
// re-sorts it: created before the report sorts, it puts the order and the
// sort keys back when it is destroyed.
//
// The order is put back by competitor identity (CompID), never by copying the
// old records over the list: the timing screens and timers keep running while
// a report preview is open, so a time stored into a competitor in between
// stays where it was stored. A competitor without an id is stamped changed
// when the snapshot is taken, which gives it one. Competitors that were not
// in the list at the start (added meanwhile) follow those that were, in their
// present order; a competitor removed meanwhile is simply missing. The number
// of competitors is never changed.
//
// Errors are logged (unit "Print") and never leave the constructor or the
// destructor.

#include <QList>
#include <cstdint>

#include "core/FixedArray.h"
#include "core/RaceRecords.h"

class TReportOrderSnapshot {
public:
    // When enabled, keeps the current half's number, the identities of its
    // competitors 1..NumberComps in order and the 500 sort keys; otherwise
    // keeps nothing and puts nothing back.
    explicit TReportOrderSnapshot(bool enabled);
    ~TReportOrderSnapshot();

    TReportOrderSnapshot(const TReportOrderSnapshot&) = delete;
    TReportOrderSnapshot& operator=(const TReportOrderSnapshot&) = delete;

private:
    void Restore();

    // The half the order was taken from (a report's working copy, when one is
    // in force), which the order goes back into.
    SexType* SavedHalf = nullptr;
    QList<int32_t> SavedIDs;  // CompID of positions 1..n
    FixedArray<int32_t, MaxCompetitors> SavedSortList;
};
