#include "scoring/Ranks.h"

#include <QHash>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "scoring/ParaClasses.h"
#include "scoring/RunTimes.h"

namespace {

const QString Unit = QStringLiteral("DORODaz");

// 1 plus the competitors of the current half, ownIndex left out, that the
// filter admits and whose time for the code is above 0 and below the
// competitor's own. A time of zero or less (none, or a finish before the
// start) has no rank.
template <typename SameGroup>
int CountRankInHalf(const SexType& half, const CompetitorType& competitor, int ownIndex, int code, SameGroup sameGroup)
{
    const RunTimeReader times;
    const int t = times.RunTime(competitor, code);
    if (t <= 0)
        return 0;
    int rank = 1;
    for (int i = 1; i <= half.NumberComps; ++i) {
        if (i == ownIndex)
            continue;
        const CompetitorType& other = half.Comps[i];
        if (code <= 3 && times.RunStatus(other, code) != 1)
            continue;
        const int u = times.RunTime(other, code);
        if (u > 0 && u < t && sameGroup(other))
            ++rank;
    }
    return rank;
}

// How a table groups the field.
enum class Grouping { Field, ParaCategory, CompClass, ClassText };

// The counted times of one half for one code, read with one header and
// precision: (group, time) sorted, so a group's times are one sorted run.
struct RankTable {
    const SexType* half = nullptr;
    const HeaderDataType* header = nullptr;
    int precision = 0;
    int code = 0;
    Grouping grouping = Grouping::Field;
    bool failed = false;  // reading the half failed: count instead
    std::vector<std::pair<int, int>> entries;
    QHash<QString, int> groups;  // class texts to group numbers
};

// The results (RunResultMs above 0) of one half for one code with their
// positions, sorted by result and then position.
struct ResultTable {
    const SexType* half = nullptr;
    const HeaderDataType* header = nullptr;
    int precision = 0;
    int code = 0;
    bool failed = false;
    std::vector<std::pair<int, int>> entries;
};

thread_local RankTableScope* openScope = nullptr;

// The group number of a competitor; for classes -1 when no competitor of
// the table has the class (adding is only done while the table is made).
int GroupOf(RankTable& table, const CompetitorType& c, bool add)
{
    switch (table.grouping) {
    case Grouping::Field: return 0;
    case Grouping::ParaCategory: return ParaCategoryOf(c);
    case Grouping::CompClass:
    case Grouping::ClassText: {
        const QString key = table.grouping == Grouping::CompClass ? c.CompClass : ClassText(c);
        const auto it = table.groups.constFind(key);
        if (it != table.groups.constEnd())
            return it.value();
        if (!add)
            return -1;
        const int id = static_cast<int>(table.groups.size());
        table.groups.insert(key, id);
        return id;
    }
    }
    return 0;
}

// Whether a competitor of the half counts for the code, and its time if so.
bool CountedTime(const RunTimeReader& times, const CompetitorType& c, int code, int& time)
{
    if (code <= 3 && times.RunStatus(c, code) != 1)
        return false;
    time = times.RunTime(c, code);
    return time > 0;
}

}  // namespace

struct RankTableScope::Tables {
    std::vector<std::unique_ptr<RankTable>> ranks;
    std::vector<std::unique_ptr<ResultTable>> results;
    std::vector<std::pair<FieldValueKey, int32_t>> values;

    RankTable& Ranks(const SexType& half, const RunTimeReader& times, int code, Grouping grouping)
    {
        for (const auto& t : ranks)
            if (t->half == &half && t->header == times.Header() && t->precision == times.Precision() &&
                t->code == code && t->grouping == grouping)
                return *t;
        auto table = std::make_unique<RankTable>();
        table->half = &half;
        table->header = times.Header();
        table->precision = times.Precision();
        table->code = code;
        table->grouping = grouping;
        try {
            table->entries.reserve(static_cast<size_t>(std::max(half.NumberComps, 0)));
            for (int i = 1; i <= half.NumberComps; ++i) {
                const CompetitorType& c = half.Comps[i];
                int u = 0;
                if (CountedTime(times, c, code, u))
                    table->entries.emplace_back(GroupOf(*table, c, true), u);
            }
            std::sort(table->entries.begin(), table->entries.end());
        } catch (...) {
            table->failed = true;
            table->entries.clear();
        }
        ranks.push_back(std::move(table));
        return *ranks.back();
    }

    ResultTable& Results(const SexType& half, const RunTimeReader& times, int code)
    {
        for (const auto& t : results)
            if (t->half == &half && t->header == times.Header() && t->precision == times.Precision() &&
                t->code == code)
                return *t;
        auto table = std::make_unique<ResultTable>();
        table->half = &half;
        table->header = times.Header();
        table->precision = times.Precision();
        table->code = code;
        try {
            for (int i = 1; i <= half.NumberComps; ++i) {
                const int ms = times.ResultMs(half.Comps[i], code);
                if (ms > 0)
                    table->entries.emplace_back(ms, i);
            }
            std::sort(table->entries.begin(), table->entries.end());
        } catch (...) {
            table->failed = true;
            table->entries.clear();
        }
        results.push_back(std::move(table));
        return *results.back();
    }
};

RankTableScope::RankTableScope() : tables_(std::make_unique<Tables>()), outer_(openScope) { openScope = this; }

RankTableScope::~RankTableScope() { openScope = outer_; }

RankTableScope::Tables* RankTableScope::Open() { return openScope ? openScope->tables_.get() : nullptr; }

bool RankTablesOpen() { return openScope != nullptr; }

bool ScopedFieldValue(const FieldValueKey& key, int32_t& value)
{
    if (RankTableScope::Tables* tables = RankTableScope::Open())
        for (const auto& [k, v] : tables->values)
            if (k == key) {
                value = v;
                return true;
            }
    return false;
}

void KeepScopedFieldValue(const FieldValueKey& key, int32_t value)
{
    if (RankTableScope::Tables* tables = RankTableScope::Open())
        tables->values.emplace_back(key, value);
}

namespace {

// The rank from the table of the open scope, exactly as CountRankInHalf
// counts it: 1 plus the counted competitors of the group with a time below
// the competitor's own, leaving out position ownIndex. false when no scope
// is open or its table could not be made; the caller counts then.
template <typename SameGroup>
bool RankFromTable(const SexType& half, const CompetitorType& competitor, int ownIndex, int code, Grouping grouping,
                   SameGroup sameGroup, int& rank)
{
    RankTableScope::Tables* tables = RankTableScope::Open();
    if (!tables)
        return false;
    const RunTimeReader times;
    RankTable& table = tables->Ranks(half, times, code, grouping);
    if (table.failed)
        return false;
    const int t = times.RunTime(competitor, code);
    if (t <= 0) {
        rank = 0;
        return true;
    }
    const int group = GroupOf(table, competitor, false);
    int better = 0;
    if (group >= 0) {
        const auto first = std::lower_bound(table.entries.begin(), table.entries.end(), std::make_pair(group, 0));
        const auto below = std::lower_bound(first, table.entries.end(), std::make_pair(group, t));
        better = static_cast<int>(below - first);
    }
    // The record ranked is usually the one at ownIndex itself: its time is
    // t, never below it, so there is nothing to leave out.
    if (ownIndex >= 1 && ownIndex <= half.NumberComps && &half.Comps[ownIndex] != &competitor) {
        const CompetitorType& own = half.Comps[ownIndex];
        int u = 0;
        if (CountedTime(times, own, code, u) && u < t && sameGroup(own))
            --better;
    }
    rank = 1 + better;
    return true;
}

template <typename SameGroup>
int RankInHalf(const SexType& half, const CompetitorType& competitor, int ownIndex, int code, Grouping grouping,
               SameGroup sameGroup)
{
    int rank = 0;
    if (RankFromTable(half, competitor, ownIndex, code, grouping, sameGroup, rank))
        return rank;
    return CountRankInHalf(half, competitor, ownIndex, code, sameGroup);
}

}  // namespace

int FirstSlotWithResult(const SexType& half, int code, int resultMs)
{
    const RunTimeReader times;
    if (RankTableScope::Tables* tables = RankTableScope::Open()) {
        const ResultTable& table = tables->Results(half, times, code);
        if (!table.failed) {
            const auto it =
                std::lower_bound(table.entries.begin(), table.entries.end(), std::make_pair(resultMs, 0));
            return it != table.entries.end() && it->first == resultMs ? it->second : 0;
        }
    }
    for (int i = 1; i <= half.NumberComps; ++i)
        if (times.ResultMs(half.Comps[i], code) == resultMs)
            return i;
    return 0;
}

int RankInParaCategory(const CompetitorType& competitor, int ownIndex, int code)
{
    try {
        const int category = ParaCategoryOf(competitor);
        return RankInHalf(CurrentHalf(), competitor, ownIndex, code, Grouping::ParaCategory,
                          [category](const CompetitorType& other) { return ParaCategoryOf(other) == category; });
    }
    LOG_CATCH(Unit, 5701)
    return 0;
}

int RankInRunOfHalf(const SexType& half, const CompetitorType& competitor, int ownIndex, int code)
{
    try {
        const HeaderDataType& header = half.NonComp.Header;
        if (header.ParaEvent && IsFISLevelRace(header)) {
            const int category = ParaCategoryOf(competitor);
            return RankInHalf(half, competitor, ownIndex, code, Grouping::ParaCategory,
                              [category](const CompetitorType& other) { return ParaCategoryOf(other) == category; });
        }
        return RankInHalf(half, competitor, ownIndex, code, Grouping::Field,
                          [](const CompetitorType&) { return true; });
    }
    LOG_CATCH(Unit, 5706)
    return 0;
}

int RankInRun(const CompetitorType& competitor, int ownIndex, int code)
{
    try {
        return RankInRunOfHalf(CurrentHalf(), competitor, ownIndex, code);
    }
    LOG_CATCH(Unit, 5702)
    return 0;
}

int RankInClass(const CompetitorType& competitor, int ownIndex, int code)
{
    try {
        const QString& compClass = competitor.CompClass;
        return RankInHalf(CurrentHalf(), competitor, ownIndex, code, Grouping::CompClass,
                          [&compClass](const CompetitorType& other) { return other.CompClass == compClass; });
    }
    LOG_CATCH(Unit, 5703)
    return 0;
}

int RankInClassText(const CompetitorType& competitor, int ownIndex, int code)
{
    try {
        // The class of the competitor ranked, not of the one at ownIndex: a
        // caller may pass the first competitor with an equal result there.
        const QString classText = ClassText(competitor);
        return RankInHalf(CurrentHalf(), competitor, ownIndex, code, Grouping::ClassText,
                          [&classText](const CompetitorType& other) { return ClassText(other) == classText; });
    }
    LOG_CATCH(Unit, 5704)
    return 0;
}

int DisplayedResultCode(int run)
{
    try {
        return IsThreeRunTimingShowing() ? CumulativeRunCode(run) : 9999;
    }
    LOG_CATCH(Unit, 5705)
    return 0;
}
