#include "scoring/ReportOrderSnapshot.h"

#include <QHash>
#include <utility>

#include "core/ChangeStamps.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/Sort.h"

TReportOrderSnapshot::TReportOrderSnapshot(bool enabled)
{
    if (!enabled)
        return;
    try {
        SexType& half = CurrentHalf();
        const int n = half.NumberComps;
        QList<int32_t> ids;
        ids.reserve(n);
        for (int i = 1; i <= n; ++i) {
            CompetitorType& c = half.Comps[i];
            if (c.CompID == 0)
                StampCompetitorChange(c);
            ids.append(c.CompID);
        }
        SavedSortList = SortKeys();
        SavedHalf = &half;
        SavedIDs = std::move(ids);
    }
    LOG_CATCH("Print", 9101)
}

TReportOrderSnapshot::~TReportOrderSnapshot()
{
    try {
        Restore();
    }
    LOG_CATCH("Print", 9102)
}

void TReportOrderSnapshot::Restore()
{
    if (SavedIDs.isEmpty() || !SavedHalf)
        return;
    SexType& half = *SavedHalf;
    const int n = qBound(0, half.NumberComps, MaxCompetitors);

    // Where each id stands now (several places when ids repeat, in order).
    QHash<int32_t, QList<int>> placesOf;
    for (int q = 1; q <= n; ++q)
        placesOf[half.Comps[q].CompID].append(q);

    // source[p] = the present position of the record that goes to p: the
    // saved competitors in their saved order, then everyone else in their
    // present order.
    QList<int> source(n + 1, 0);
    QList<bool> taken(n + 1, false);
    int p = 1;
    for (const int32_t id : SavedIDs) {
        auto it = placesOf.find(id);
        if (it == placesOf.end() || it->isEmpty())
            continue;
        const int q = it->takeFirst();
        source[p++] = q;
        taken[q] = true;
    }
    for (int q = 1; q <= n; ++q)
        if (!taken[q])
            source[p++] = q;

    // Apply the permutation cycle by cycle. Records are moved whole, never
    // copied over, so each keeps whatever was stored in it meanwhile.
    QList<bool> done(n + 1, false);
    for (int start = 1; start <= n; ++start) {
        if (done[start] || source[start] == start) {
            done[start] = true;
            continue;
        }
        CompetitorType held = std::move(half.Comps[start]);
        int at = start;
        while (source[at] != start) {
            half.Comps[at] = std::move(half.Comps[source[at]]);
            done[at] = true;
            at = source[at];
        }
        half.Comps[at] = std::move(held);
        done[at] = true;
    }
    SortKeys() = SavedSortList;
}
