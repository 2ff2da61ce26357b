#include "scoring/Sort.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <numeric>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CompetitorLists.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "scoring/AuditLines.h"
#include "scoring/Heats.h"
#include "scoring/Judged.h"
#include "scoring/ParaClasses.h"
#include "scoring/Points.h"
#include "scoring/ProgramRandom.h"
#include "scoring/RunTimes.h"

namespace {

const QString unit = QStringLiteral("Sort");

SortEngine engine = SortEngine::Fast;

SortKeyArray& keyArray()
{
    static SortKeyArray keys;
    return keys;
}

// A range with at least one position must lie inside 1..500; an empty range
// (last < first) changes nothing.
void CheckRange(int first, int last)
{
    if (first <= last && (first < 1 || last > MaxCompetitors))
        throw ERangeError("Range check error");
}

int32_t ToInteger(int64_t v)
{
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw ERangeError("Range check error");
    return static_cast<int32_t>(v);
}

// Exchanges the records at positions i and j and their keys.
void Exchange(int i, int j)
{
    SwapCompetitors(i, j);
    SortKeyArray& keys = keyArray();
    std::swap(keys[i], keys[j]);
}

enum class Form { Ascending, StableDescending, ReversedDescending };

// ---------------------------------------------------------------- the arrangement of a range
//
// An order works on an Arrangement of its range: position p of the range
// holds the record At(p) and the key Key(p). With the exchange passes every
// step exchanges neighbouring records of the race store at once: pass
// p = first .. last - 1 runs k from last - 1 down to p and exchanges k and
// k + 1 when the record at k must come after the one at k + 1 (ascending);
// the stable descending form runs j upward from first to
// first + (last - p) - 1 and exchanges when the key at j is below the one at
// j + 1; the reversed form sorts ascending and reverses the range. Only a
// strict decision exchanges, so equal records keep their order, and for a
// comparison that is a strict weak order the passes give the one stable
// sort. The fast engine therefore computes that stable sort directly on a
// list of positions, follows every further step of the order on that list,
// and moves each record of the race store once, when the order ends.
class Arrangement {
public:
    Arrangement(int first, int last) : half_(CurrentHalf()), first_(first), last_(last)
    {
        CheckRange(first, last);
        deferred_ = engine == SortEngine::Fast && last > first;
        if (deferred_)
            Reload();
    }
    ~Arrangement()
    {
        try {
            Commit();
        }
        LOG_CATCH(unit, 101)
    }
    Arrangement(const Arrangement&) = delete;
    Arrangement& operator=(const Arrangement&) = delete;

    SexType& Half() { return half_; }
    int First() const { return first_; }
    int Last() const { return last_; }
    bool Deferred() const { return deferred_; }

    // The record, its key, and the store position of the record, at position
    // p of the arranged order (positions outside the range are the store's).
    CompetitorType& At(int p) { return half_.Comps[Physical(p)]; }
    int32_t& Key(int p) { return Inside(p) ? keys_[static_cast<size_t>(p - first_)] : keyArray()[p]; }
    int Physical(int p) const { return Inside(p) ? first_ + order_[static_cast<size_t>(p - first_)] : p; }

    void FillKeys(int32_t value)
    {
        keyArray().Fill(value);
        std::fill(keys_.begin(), keys_.end(), value);
    }

    // Orders the range by one key per position (keys[i] for position
    // first + i); less is the ascending order of two keys.
    template <typename K, typename Less>
    void Sort(std::vector<K>& keys, Less less, Form form)
    {
        if (last_ <= first_)
            return;
        if (!deferred_) {
            auto exchange = [&](int k) {
                std::swap(keys[static_cast<size_t>(k - first_)], keys[static_cast<size_t>(k + 1 - first_)]);
                Exchange(k, k + 1);
            };
            if (form == Form::StableDescending) {
                for (int p = first_; p <= last_ - 1; ++p)
                    for (int j = first_; j <= first_ + (last_ - p) - 1; ++j)
                        if (less(keys[static_cast<size_t>(j - first_)], keys[static_cast<size_t>(j + 1 - first_)]))
                            exchange(j);
            } else {
                for (int p = first_; p <= last_ - 1; ++p)
                    for (int k = last_ - 1; k >= p; --k)
                        if (less(keys[static_cast<size_t>(k + 1 - first_)], keys[static_cast<size_t>(k - first_)]))
                            exchange(k);
                if (form == Form::ReversedDescending)
                    Reverse();
            }
            return;
        }
        std::vector<int> by(keys.size());
        std::iota(by.begin(), by.end(), 0);
        if (form == Form::StableDescending)
            std::stable_sort(by.begin(), by.end(), [&](int a, int b) { return less(keys[b], keys[a]); });
        else
            std::stable_sort(by.begin(), by.end(), [&](int a, int b) { return less(keys[a], keys[b]); });
        if (form == Form::ReversedDescending)
            std::reverse(by.begin(), by.end());
        Rearrange(by);
    }

    // ReverseOrder: n = (last - first - 1) div 2 (toward zero), and for
    // k = 0..n the records at first + k and last - k change places.
    void Reverse()
    {
        const int n = (last_ - first_ - 1) / 2;
        if (!deferred_) {
            for (int k = 0; k <= n; ++k)
                if (first_ + k < last_ - k)  // the middle record of an odd range stays
                    Exchange(first_ + k, last_ - k);
            return;
        }
        std::reverse(order_.begin(), order_.end());
        std::reverse(keys_.begin(), keys_.end());
    }

    // Moves the records and keys of the store into the arranged order; the
    // arrangement starts again from there.
    void Commit()
    {
        if (!deferred_)
            return;
        SortKeyArray& keys = keyArray();
        const int n = static_cast<int>(order_.size());
        std::vector<char> placed(static_cast<size_t>(n), 0);
        for (int i = 0; i < n; ++i) {
            if (placed[i])
                continue;
            placed[i] = 1;
            if (order_[i] == i)
                continue;
            // Follow the cycle through i, each record moved once.
            CompetitorType held = std::move(half_.Comps[first_ + i]);
            int j = i;
            for (;;) {
                const int from = order_[j];
                if (from == i) {
                    half_.Comps[first_ + j] = std::move(held);
                    break;
                }
                half_.Comps[first_ + j] = std::move(half_.Comps[first_ + from]);
                placed[from] = 1;
                j = from;
            }
        }
        for (int i = 0; i < n; ++i)
            keys[first_ + i] = keys_[static_cast<size_t>(i)];
        Reload();
    }

    // Takes the store's order and keys of the range as they stand.
    void Reload()
    {
        if (!deferred_)
            return;
        const int n = last_ - first_ + 1;
        order_.resize(static_cast<size_t>(n));
        std::iota(order_.begin(), order_.end(), 0);
        keys_.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            keys_[static_cast<size_t>(i)] = keyArray()[first_ + i];
    }

private:
    bool Inside(int p) const { return deferred_ && p >= first_ && p <= last_; }

    void Rearrange(const std::vector<int>& by)
    {
        std::vector<int> order(by.size());
        std::vector<int32_t> keys(by.size());
        for (size_t i = 0; i < by.size(); ++i) {
            order[i] = order_[static_cast<size_t>(by[i])];
            keys[i] = keys_[static_cast<size_t>(by[i])];
        }
        order_.swap(order);
        keys_.swap(keys);
    }

    SexType& half_;
    int first_;
    int last_;
    bool deferred_ = false;
    std::vector<int> order_;     // store offset (from first) of the record at each position
    std::vector<int32_t> keys_;  // SortKeys of each position of the range
};

// Runs an order on the arrangement of first..last; what it arranged stays
// arranged also when it fails (logged at the site).
template <typename Body>
void Arrange(int first, int last, int site, Body body)
{
    try {
        Arrangement a(first, last);
        body(a);
    }
    LOG_CATCH(unit, site)
}

// ---------------------------------------------------------------- keys of the range

bool TextLess(const QString& a, const QString& b)
{
    const std::u16string_view x(reinterpret_cast<const char16_t*>(a.constData()), static_cast<size_t>(a.size()));
    const std::u16string_view y(reinterpret_cast<const char16_t*>(b.constData()), static_cast<size_t>(b.size()));
    return x < y;
}

template <typename T>
bool NumberLess(const T& a, const T& b)
{
    return a < b;
}

// One key per position of the range, from its record and the record's store
// position.
template <typename K, typename KeyOf>
std::vector<K> KeysOfRange(Arrangement& a, KeyOf keyOf)
{
    std::vector<K> keys;
    if (a.Last() < a.First())
        return keys;
    keys.reserve(static_cast<size_t>(a.Last() - a.First() + 1));
    for (int p = a.First(); p <= a.Last(); ++p)
        keys.push_back(keyOf(a.At(p), a.Physical(p)));
    return keys;
}

Form DescendingForm(bool ascending, Form descending) { return ascending ? Form::Ascending : descending; }

template <typename KeyOf>
void TextOrder(Arrangement& a, bool ascending, Form descending, KeyOf keyOf)
{
    std::vector<QString> keys = KeysOfRange<QString>(a, keyOf);
    a.Sort(keys, TextLess, DescendingForm(ascending, descending));
}

template <typename KeyOf>
void NumberOrder(Arrangement& a, bool ascending, Form descending, KeyOf keyOf)
{
    std::vector<int64_t> keys = KeysOfRange<int64_t>(a, keyOf);
    a.Sort(keys, NumberLess<int64_t>, DescendingForm(ascending, descending));
}

// By SortKeys: ascending, or in the stable descending form.
void KeyOrder(Arrangement& a, bool ascending)
{
    std::vector<int32_t> keys;
    for (int p = a.First(); p <= a.Last(); ++p)
        keys.push_back(a.Key(p));
    a.Sort(keys, NumberLess<int32_t>, ascending ? Form::Ascending : Form::StableDescending);
}

// The orders that key the range in SortKeys: every key 0, the range filled,
// then the key order.
template <typename KeyOf>
void FilledKeyOrder(Arrangement& a, bool ascending, KeyOf keyOf)
{
    a.FillKeys(0);
    for (int p = a.First(); p <= a.Last(); ++p)
        a.Key(p) = keyOf(a.At(p), a.Physical(p));
    KeyOrder(a, ascending);
}

// Bib and start-number key: 1..999 right-aligned in 3 and a blank, any other
// text right-aligned in 4 (a longer text cut to its first 4 characters).
QString NumberTextKey(const QString& text)
{
    const int64_t v = StrToInt64Safe(text);
    if (v >= 1 && v <= 999)
        return PadLeft(text, 3) + QLatin1Char(' ');
    return PadLeft(text, 4);
}

// The keys are built beside the records; the texts of the range are trimmed
// when the order is done.
void NumberTextOrder(Arrangement& a, bool ascending, QString CompetitorType::*field)
{
    TextOrder(a, ascending, Form::ReversedDescending,
              [field](const CompetitorType& c, int) { return NumberTextKey(c.*field); });
    for (int p = a.First(); p <= a.Last(); ++p) {
        QString& text = a.At(p).*field;
        text = TrimText(text);
    }
}

QString AsciiUpper(const QString& text)
{
    QString s = text;
    for (QChar& c : s)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(static_cast<char16_t>(c.unicode() - ('a' - 'A')));
    return s;
}

int64_t ClassNumber(const CompetitorType& c) { return StrToInt64Safe(c.CompClass); }

const SortLookups& Lookups() { return SortLookupsInUse(); }

template <typename F>
const F& Need(const F& f, const char* name)
{
    if (!f)
        throw EProgramError(QStringLiteral("%1 is not available").arg(QLatin1String(name)));
    return f;
}

// ---------------------------------------------------------------- result keys

int32_t StatusKey(int32_t status, std::initializer_list<std::pair<int32_t, int32_t>> table, int32_t otherwise)
{
    for (const auto& [s, k] : table)
        if (s == status)
            return k;
    return otherwise;
}

// The key of a total (or of code 3 in a non-alpine race of fewer than three
// runs). A total of zero or less counts as none.
int32_t TotalSortKey(const CompetitorType& c, const HeaderDataType& h)
{
    const int32_t total = RunResultMs(c, 9999);
    if (total > 0)
        return total;
    const int32_t s1 = c.Time[1].Status;
    if (h.Snowboard) {
        if (s1 != 1)
            return NoResultSortKey - (60 + StatusKey(s1, {{0, 5}, {2, 4}, {4, 3}, {6, 6}}, 0));
        const int32_t t1 = GetRunTime(c, 1);
        // A run 1 without a time of its own sorts with the run-1 failures,
        // never as the fastest of the run-1 finishers.
        if (t1 <= 0)
            return NoResultSortKey - 60;
        const int64_t base = c.Time[2].Status == 5 ? 36000000 : 72000000;
        return ToInteger(int64_t{NoResultSortKey} - (base - t1));
    }
    if (s1 != 1)
        return NoResultSortKey -
               (60 + StatusKey(s1, {{0, 50}, {2, 40}, {4, 30}, {6, 60}, {7, 25}, {8, 24}, {9, 23}, {10, 26}}, 0));
    if (h.NumRuns >= 2 && c.Time[2].Status != 1)
        return NoResultSortKey - StatusKey(c.Time[2].Status, {{0, 25}, {2, 24}, {4, 23}, {5, 200}, {6, 26}}, 0);
    if (h.NumRuns >= 3 && c.Time[3].Status != 1)
        return NoResultSortKey - StatusKey(c.Time[3].Status, {{0, 15}, {2, 14}, {4, 13}, {5, 300}, {6, 16}}, 0);
    return NoResultSortKey;
}

int32_t SingleRunSortKey(const CompetitorType& c, int r)
{
    const int32_t status = c.Time[r].Status;
    if (status == 1) {
        const int32_t v = RunResultMs(c, r);
        return v > 0 ? v : NoResultSortKey;
    }
    return StatusKey(status,
                     {{6, 2147483631},
                      {0, 2147483632},
                      {2, 2147483633},
                      {4, 2147483634},
                      {10, 2147483635},
                      {7, 2147483636},
                      {8, 2147483637},
                      {9, 2147483638}},
                     NoResultSortKey);
}

int32_t JudgedSortKey(const CompetitorType& c, const HeaderDataType& h, int code)
{
    const HalfPipeScoresType& round = c.HalfPRound[h.SnowboardCurrentRound];
    int32_t key = 0;
    int32_t status = 0;
    if (code == 3 || code == 9999) {
        key = Need(Lookups().JudgedTotal, "JudgedTotal")(round);
        status = Need(Lookups().JudgedRoundStatus, "JudgedRoundStatus")(round);
    } else {
        const int r = code == 4 ? 3 : code;
        const JudgedRunType& run = round.Run[r];  // a code other than 1..4 is a range error
        key = Need(Lookups().JudgedRunScore, "JudgedRunScore")(run);
        status = run.Status;
    }
    if (key == 0)
        key = NoJudgedScoreSortKey + StatusKey(status, {{0, 3}, {2, 4}, {4, 5}}, 0);
    return key;
}

int32_t RunSortKey(const CompetitorType& c, const HeaderDataType& h, int code, bool judged)
{
    if (judged)
        return JudgedSortKey(c, h, code);
    if (code == 9999 || (code == 3 && h.NumRuns < 3))
        return TotalSortKey(c, h);
    if (code == 9997 || code == 4 || code == 9998) {
        const int32_t v = RunResultMs(c, code == 9997 ? 9997 : 9998);
        return v > 0 ? v : NoResultSortKey;
    }
    if (code >= 1 && code <= 3)
        return SingleRunSortKey(c, code);
    throw ERangeError(QStringLiteral("Result code %1 has no sort key").arg(code));
}

// ---------------------------------------------------------------- parallel qualification

// What ResultComesAfter compares of one competitor.
struct ResultFacts {
    int32_t Total = 0;
    int32_t Best = 0;
    int32_t Qualifying = 0;
    int32_t Failure = 0;
    int64_t StartNumber = 0;
};

int FailureOrderOf(const CompetitorType& c)
{
    const int32_t s = GetRunTime(c, 1) > 0 ? c.Time[2].Status : c.Time[1].Status;
    return StatusKey(s, {{2, 1}, {4, 2}, {6, 4}, {5, 5}}, 3);
}

ResultFacts FactsAt(const SexType& half, int position)
{
    const CompetitorType& c = half.Comps[position];
    ResultFacts f;
    f.Total = GetRunTime(c, 9999);
    f.Best = GetRunTime(c, 9998);
    f.Qualifying = Need(Lookups().ParallelQualifyingTime, "ParallelQualifyingTime")(position);
    f.Failure = FailureOrderOf(c);
    f.StartNumber = StrToInt64Safe(c.StartNumber);
    return f;
}

// True when a must come after b.
bool ComesAfter(const ResultFacts& a, const ResultFacts& b)
{
    if ((a.Total > 0) != (b.Total > 0))
        return b.Total > 0;
    if (a.Total > 0) {
        if (a.Total != b.Total)
            return b.Total < a.Total;
        if (a.Best != b.Best)
            return b.Best < a.Best;
    } else {
        if ((a.Qualifying > 0) != (b.Qualifying > 0))
            return b.Qualifying > 0;
        if (a.Qualifying <= 0)
            return false;
        if (a.Failure != b.Failure)
            return b.Failure < a.Failure;
        if (a.Qualifying != b.Qualifying)
            return b.Qualifying < a.Qualifying;
    }
    return b.StartNumber > a.StartNumber;
}

// The exchange sort with ResultComesAfter. The passes compare the records
// where they stand in the store; the fast engine compares what each record
// brings with it (its facts are read at its store position before anything
// moves), which is the same while every position of the range holds a
// listed competitor. The qualifying time of a position past NumberComps is 0
// whatever record stands there, so such a range takes the passes.
void ResultComesAfterOrder(Arrangement& a)
{
    if (a.Last() <= a.First())
        return;
    SexType& half = a.Half();
    if (!a.Deferred() || a.Last() > half.NumberComps) {
        a.Commit();
        for (int p = a.First(); p <= a.Last() - 1; ++p)
            for (int k = a.Last() - 1; k >= p; --k)
                if (ResultComesAfter(k, k + 1))
                    Exchange(k, k + 1);
        a.Reload();
        return;
    }
    std::vector<ResultFacts> facts =
        KeysOfRange<ResultFacts>(a, [&](const CompetitorType&, int physical) { return FactsAt(half, physical); });
    a.Sort(
        facts, [](const ResultFacts& x, const ResultFacts& y) { return ComesAfter(y, x); }, Form::Ascending);
}

SortLookups DefaultLookups()
{
    SortLookups l;
    l.ParallelQualifyingCode = [](const HeaderDataType& h) { return ParallelQualifyingCode(h); };
    l.ParallelQualifyingTime = [](int index) { return ParallelQualifyingTime(index); };
    l.BXOverallRank = [](const CompetitorType& c, int own) { return BXOverallRank(c, own); };
    FillPointsSortLookups(l);
    FillJudgedSortLookups(l);
    return l;
}

// ---------------------------------------------------------------- the orders on an arrangement
// Each step of a composed order keeps the failure site of the routine it
// stands for: a failed step is logged and the next step still runs.

void RunKeys(Arrangement& a, int code)
{
    a.FillKeys(0);
    SexType& half = a.Half();
    const HeaderDataType& h = half.NonComp.Header;
    if (IsAlpineRace(h)) {
        if (code == 3 && h.NumRuns <= 2)
            code = 9999;
        else if (code == 4 && h.NumRuns <= 3)
            code = 9998;
    }
    const bool judged = IsHalfPipe(h) || IsSlopestyle(h) || IsBigAir(h);
    for (int i = 1; i <= half.NumberComps; ++i)
        a.Key(i) = RunSortKey(a.At(i), h, code, judged);
}

void RunKeysStep(Arrangement& a, int code)
{
    try {
        RunKeys(a, code);
    }
    LOG_CATCH(unit, 102)
}

void KeyOrderStep(Arrangement& a, bool ascending)
{
    try {
        KeyOrder(a, ascending);
    }
    LOG_CATCH(unit, 103)
}

void RunOrder(Arrangement& a, int code, bool ascending)
{
    try {
        NumberTextOrder(a, false, &CompetitorType::StartNumber);
    }
    LOG_CATCH(unit, 104)
    RunKeysStep(a, code);
    KeyOrderStep(a, ascending);
}

void USSAPointsOrder(Arrangement& a, bool ascending)
{
    const auto& points = Need(Lookups().NATPointsForRace, "NATPointsForRace");
    NumberOrder(a, ascending, Form::ReversedDescending,
                [&points](const CompetitorType& c, int) { return int64_t{points(c)}; });
}

void FISPointsOrder(Arrangement& a, bool ascending)
{
    const auto& points = Need(Lookups().FISPointsForRace, "FISPointsForRace");
    const int32_t none = Need(Lookups().DefaultPoints, "DefaultPoints")();
    const bool snowboard = a.Half().NonComp.Header.Snowboard;
    FilledKeyOrder(a, ascending, [&](const CompetitorType& c, int) {
        const int32_t p = points(c);
        return (p == none && !snowboard) ? NoFISPointsSortKey : p;
    });
}

void ListPointsOrder(Arrangement& a, bool ascending)
{
    if (a.Half().NonComp.Header.RaceLevel == QLatin1Char('U')) {
        try {
            USSAPointsOrder(a, ascending);
        }
        LOG_CATCH(unit, 105)
    } else {
        try {
            FISPointsOrder(a, ascending);
        }
        LOG_CATCH(unit, 106)
    }
}

}  // namespace

// ---------------------------------------------------------------- keys, lookups, engine

SortKeyArray& SortKeys() { return keyArray(); }

SortLookups& SortLookupsInUse()
{
    static SortLookups lookups = DefaultLookups();
    return lookups;
}

void ResetSortLookups() { SortLookupsInUse() = DefaultLookups(); }

SortEngine CurrentSortEngine() { return engine; }
void SetSortEngine(SortEngine e) { engine = e; }

void ResetSortState()
{
    keyArray().Fill(0);
    ResetSortLookups();
    engine = SortEngine::Fast;
}

// ---------------------------------------------------------------- primitives

void ReverseOrder(int first, int last)
{
    Arrange(first, last, 111, [](Arrangement& a) { a.Reverse(); });
}

void SortByKeysAscending(int first, int last)
{
    Arrange(first, last, 112, [](Arrangement& a) { KeyOrder(a, true); });
}

void SortByKeysDescending(int first, int last)
{
    Arrange(first, last, 113, [](Arrangement& a) { KeyOrder(a, false); });
}

void BuildRunSortKeys(int code)
{
    Arrange(1, 0, 114, [code](Arrangement& a) { RunKeys(a, code); });
}

void BuildKeysAndSortAscending(int code, int first, int last)
{
    Arrange(first, last, 115, [code](Arrangement& a) {
        RunKeysStep(a, code);
        KeyOrderStep(a, true);
    });
}

// ---------------------------------------------------------------- result orders

void SortByRun(int code, int first, int last, bool ascending)
{
    Arrange(first, last, 121, [&](Arrangement& a) { RunOrder(a, code, ascending); });
}

void SortForResults(int first, int last)
{
    Arrange(first, last, 122, [](Arrangement& a) {
        const HeaderDataType& h = a.Half().NonComp.Header;
        if (IsParallelRace(h)) {
            try {
                RunOrder(a, Need(Lookups().ParallelQualifyingCode, "ParallelQualifyingCode")(h), true);
            }
            LOG_CATCH(unit, 123)
            if (h.Snowboard && h.PGSHowQualify == 1)
                ResultComesAfterOrder(a);
        } else {
            RunOrder(a, h.NumRuns == 1 ? 1 : 9999, true);
        }
    });
}

bool ResultComesAfter(int a, int b)
{
    try {
        const SexType& half = CurrentHalf();
        return ComesAfter(FactsAt(half, a), FactsAt(half, b));
    }
    LOG_CATCH(unit, 124)
    return false;
}

int RunFailureOrder(int position)
{
    try {
        return FailureOrderOf(CurrentHalf().Comps[position]);
    }
    LOG_CATCH(unit, 125)
    return 3;
}

void SortForPenalty(int first, int last)
{
    Arrange(first, last, 126, [](Arrangement& a) {
        ListPointsOrder(a, true);
        RunKeysStep(a, a.Half().NonComp.Header.NumRuns == 1 ? 1 : 9999);
        KeyOrderStep(a, true);
    });
}

void SortPursuitResults(int first, int last)
{
    Arrange(first, last, 127, [](Arrangement& a) {
        FilledKeyOrder(a, true, [](const CompetitorType& c, int) -> int32_t {
            const int32_t s1 = c.Time[1].Status;
            if (s1 == 1) {
                const int32_t s2 = c.Time[2].Status;
                if (s2 == 1) {
                    // A total of zero or less (a missing finish) is no result:
                    // it never sorts ahead of the winner.
                    const int32_t total = GetRunTime(c, 9999);
                    return total > 0 ? total : 2147483647;
                }
                return StatusKey(s2, {{0, 2147483632}, {2, 2147483633}, {4, 2147483634}}, 2147483647);
            }
            return StatusKey(s1, {{0, 2147483642}, {2, 2147483643}, {4, 2147483644}}, 2147483647);
        });
    });
}

// ---------------------------------------------------------------- attribute orders

void SortByBib(int first, int last, bool ascending)
{
    Arrange(first, last, 201, [=](Arrangement& a) { NumberTextOrder(a, ascending, &CompetitorType::Bib); });
}

void SortByStartNumber(int first, int last, bool ascending)
{
    Arrange(first, last, 202, [=](Arrangement& a) { NumberTextOrder(a, ascending, &CompetitorType::StartNumber); });
}

void SortByName(int first, int last, bool ascending)
{
    Arrange(first, last, 203, [=](Arrangement& a) {
        TextOrder(a, ascending, Form::ReversedDescending,
                  [](const CompetitorType& c, int) { return AsciiUpper(c.Name); });
    });
}

void SortByYearOfBirth(int first, int last, bool ascending)
{
    Arrange(first, last, 204, [=](Arrangement& a) {
        NumberOrder(a, ascending, Form::ReversedDescending,
                    [](const CompetitorType& c, int) { return int64_t{c.YearOfBirth}; });
    });
}

void SortByTeam(int first, int last, bool ascending)
{
    Arrange(first, last, 205, [=](Arrangement& a) {
        TextOrder(a, ascending, Form::ReversedDescending, [](const CompetitorType& c, int) { return c.Team; });
    });
}

void SortByScoringTeam(int first, int last, bool ascending)
{
    Arrange(first, last, 206, [=](Arrangement& a) {
        TextOrder(a, ascending, Form::ReversedDescending, [](const CompetitorType& c, int) { return c.ScoringTeam; });
    });
}

void SortByClubQuota(int first, int last, bool ascending)
{
    Arrange(first, last, 207, [=](Arrangement& a) {
        TextOrder(a, ascending, Form::StableDescending, [](const CompetitorType& c, int) { return c.ClubQuota; });
    });
}

void SortByClass(int first, int last, bool ascending)
{
    Arrange(first, last, 208, [=](Arrangement& a) {
        const bool masters = a.Half().NonComp.Header.Masters;
        const ClassDataType& classes = Defaults().ClassData;
        for (int p = a.First(); p <= a.Last(); ++p) {
            CompetitorType& c = a.At(p);
            if (masters)
                c.ClassSortKey = ToInteger(ClassNumber(c) + (c.MastersSex == QLatin1Char('F') ? 100 : 200));
            else
                c.ClassSortKey = ClassPosition(classes, c.CompClass);
        }
        // By class text, then by the key: equal keys stay ordered by text.
        TextOrder(a, ascending, Form::StableDescending, [](const CompetitorType& c, int) { return c.CompClass; });
        NumberOrder(a, ascending, Form::StableDescending,
                    [](const CompetitorType& c, int) { return int64_t{c.ClassSortKey}; });
    });
}

void SortByNotes(int first, int last, bool ascending)
{
    Arrange(first, last, 209, [=](Arrangement& a) {
        TextOrder(a, ascending, Form::ReversedDescending, [](const CompetitorType& c, int) { return c.Notes; });
    });
}

void SortByAmountPaid(int first, int last, bool ascending)
{
    Arrange(first, last, 210, [=](Arrangement& a) {
        NumberOrder(a, ascending, Form::ReversedDescending,
                    [](const CompetitorType& c, int) { return int64_t{c.AmountPaid}; });
    });
}

void SortByDistance(int first, int last, bool ascending)
{
    Arrange(first, last, 211, [=](Arrangement& a) {
        NumberOrder(a, ascending, Form::ReversedDescending,
                    [](const CompetitorType& c, int) { return int64_t{c.Distance}; });
    });
}

void SortBySeed(int first, int last, bool ascending)
{
    Arrange(first, last, 212, [=](Arrangement& a) {
        TextOrder(a, ascending, Form::ReversedDescending, [](const CompetitorType& c, int) { return c.XCSeed; });
    });
}

void SortByUSSANumber(int first, int last, bool ascending)
{
    Arrange(first, last, 213, [=](Arrangement& a) {
        TextOrder(a, ascending, Form::ReversedDescending, [](const CompetitorType& c, int) { return c.USSANumber; });
    });
}

void SortByPublishedStartTime(int first, int last, bool ascending)
{
    Arrange(first, last, 214, [=](Arrangement& a) {
        NumberOrder(a, ascending, Form::ReversedDescending,
                    [](const CompetitorType& c, int) { return int64_t{c.Time[1].AssStart}; });
    });
}

void SortByUSSAPoints(int first, int last, bool ascending)
{
    Arrange(first, last, 215, [=](Arrangement& a) { USSAPointsOrder(a, ascending); });
}

void SortByFISPoints(int first, int last, bool ascending)
{
    Arrange(first, last, 216, [=](Arrangement& a) { FISPointsOrder(a, ascending); });
}

void SortByListPoints(int first, int last, bool ascending)
{
    Arrange(first, last, 217, [=](Arrangement& a) { ListPointsOrder(a, ascending); });
}

void SortBySex(int first, int last, bool ascending)
{
    Arrange(first, last, 218, [=](Arrangement& a) {
        FilledKeyOrder(a, ascending,
                       [](const CompetitorType& c, int) { return c.MastersSex == QLatin1Char('F') ? 1 : 2; });
    });
}

void SortByAgeClassGroup(int first, int last, bool ascending)
{
    Arrange(first, last, 219, [=](Arrangement& a) {
        FilledKeyOrder(a, ascending, [](const CompetitorType& c, int) {
            if (c.MastersSex == QLatin1Char('F'))
                return 3;
            const int64_t n = ClassNumber(c);
            if (n >= 5 && n <= 7)
                return 2;
            if (n >= 8 && n <= 14)
                return 4;
            return 1;
        });
    });
}

void SortByTeamRank(int first, int last, bool ascending)
{
    Arrange(first, last, 220, [=](Arrangement& a) {
        FilledKeyOrder(a, ascending, [](const CompetitorType& c, int) { return c.TeamRank; });
    });
}

void SortByParaCategory(int first, int last, bool ascending)
{
    Arrange(first, last, 221, [=](Arrangement& a) {
        FilledKeyOrder(a, ascending, [](const CompetitorType& c, int) { return int32_t{ParaCategoryOf(c)}; });
    });
}

void SortBySnowboardHeat(int first, int last, bool ascending)
{
    Arrange(first, last, 222, [=](Arrangement& a) {
        NumberOrder(a, ascending, Form::ReversedDescending, [](const CompetitorType& c, int) {
            const char16_t u = c.MastersSex.unicode();
            return int64_t{(u >= '0' && u <= '9') ? u - '0' : 0};
        });
    });
}

void SortByAuditCount(int first, int last, int run, bool ascending)
{
    Arrange(first, last, 223, [=](Arrangement& a) {
        FilledKeyOrder(a, ascending,
                       [run](const CompetitorType& c, int) { return int32_t{CountAuditLines(c.Time[run])}; });
    });
}

void SortByCustom(int first, int last, int index, bool numeric, bool ascending)
{
    Arrange(first, last, 224, [=](Arrangement& a) {
        if (numeric)
            NumberOrder(a, ascending, Form::ReversedDescending,
                        [index](const CompetitorType& c, int) { return int64_t{StrToThousandths(c.Custom[index])}; });
        else
            TextOrder(a, ascending, Form::ReversedDescending,
                      [index](const CompetitorType& c, int) { return c.Custom[index]; });
    });
}

// ---------------------------------------------------------------- draws, splits and heats

void SortRandom(int first, int last)
{
    Arrange(first, last, 301, [](Arrangement& a) {
        FilledKeyOrder(a, true, [](const CompetitorType&, int) { return RandomBetween(0, RandomSortKeyLimit - 1); });
    });
}

void SplitOddEven(int first, int last)
{
    Arrange(first, last, 302, [](Arrangement& a) {
        NumberOrder(a, true, Form::Ascending,
                    [](const CompetitorType& c, int) { return int64_t{(StrToInt64Safe(c.Bib) & 1) != 0 ? 0 : 1}; });
    });
}

void SortPreQFirst(int first, int last)
{
    Arrange(first, last, 303, [](Arrangement& a) {
        NumberOrder(a, true, Form::Ascending,
                    [](const CompetitorType& c, int) { return int64_t{c.SnowboardPreQ ? 0 : 1}; });
    });
}

void SortPreQLast(int first, int last)
{
    Arrange(first, last, 304, [](Arrangement& a) {
        NumberOrder(a, true, Form::Ascending,
                    [](const CompetitorType& c, int) { return int64_t{c.SnowboardPreQ ? 1 : 0}; });
    });
}

void SortByBXRound(int first, int last, int round)
{
    Arrange(first, last, 305, [round](Arrangement& a) {
        // By heat and rank as numbers, so heat 10 follows heat 9; a heat
        // without a rank comes before its ranked riders, no heat last.
        NumberOrder(a, true, Form::Ascending, [round](const CompetitorType& c, int) {
            const BXScoresType& r = c.BXRound[round];
            if (r.Heat == 0)
                return std::numeric_limits<int64_t>::max();
            return int64_t{r.Heat} * 65536 + r.Rank;
        });
    });
}

int BXSortRank(int position)
{
    try {
        const CompetitorType& c = CurrentHalf().Comps[position];
        const int32_t rank = Need(Lookups().BXOverallRank, "BXOverallRank")(c, position);
        return rank == 0 ? 999 : rank;
    }
    LOG_CATCH(unit, 306)
    return 999;
}

void SortByBXRank(int first, int last)
{
    Arrange(first, last, 307, [](Arrangement& a) {
        // The overall rank does not depend on where the competitor stands, so
        // each is computed once, at its store position, before anything moves.
        Need(Lookups().BXOverallRank, "BXOverallRank");
        NumberOrder(a, true, Form::Ascending,
                    [](const CompetitorType&, int physical) { return int64_t{BXSortRank(physical)}; });
    });
}

void SortRunningOrderByClass(int first, int last, bool descending)
{
    Arrange(first, last, 308, [descending](Arrangement& a) {
        FilledKeyOrder(a, !descending, [](const CompetitorType& c, int) -> int32_t {
            const int64_t n = ClassNumber(c);
            const bool woman = c.MastersSex == QLatin1Char('F');
            switch (n) {
            case 14: return 0;
            case 13: return woman ? 1 : 2;
            case 12: return woman ? 3 : 4;
            case 11: return woman ? 5 : 6;
            case 10: return woman ? 7 : 8;
            default:
                if (n >= 2 && n <= 9)
                    return static_cast<int32_t>((woman ? 18 : 27) - n);
                return woman ? 17 : 26;
            }
        });
    });
}

void SortByTimeOfDayKind(int kind, int first, int last, bool ascending)
{
    Arrange(first, last, 309, [=](Arrangement& a) {
        FilledKeyOrder(a, ascending, [kind](const CompetitorType& c, int) -> int32_t {
            if (kind < 1 || kind > 6)
                return 2147483647;
            const TimeType& run = c.Time[(kind + 1) / 2];
            const bool start = kind % 2 == 1;
            const int64_t micro = start ? run.MicroStart : run.MicroFinish;
            // The start marker (1) stands for a start without a time of day.
            if (micro == 0 || (start && micro == 1))
                return 2147483647;
            return ToInteger(micro / 1000);
        });
    });
}
