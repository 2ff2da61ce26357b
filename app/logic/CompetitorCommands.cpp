/*
 * Carries out the competitor grid's commands on one half of a race: inserting, deleting, finding,
 * drawing start order, setting start times, sorting and counting. Competitors occupy Comps[1] to
 * Comps[NumberComps], and the functions that write times, names or start numbers to a block first
 * cut it to those rows. The sort calls receive row numbers but no half, so a function that takes a
 * half and sorts must be given the half those sorts work on. Questions and results are returned as
 * text, with "\r" as the line break, and showing them is left to the caller.
 */
#include "app/logic/CompetitorCommands.h"

#include <algorithm>
#include <array>

#include <QSet>

#include "core/ChangeQueue.h"
#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "core/RunRecords.h"
#include "core/TextHelpers.h"
#include "scoring/Points.h"
#include "scoring/RunTimes.h"
#include "scoring/Sort.h"

namespace {
// True for a run without a finish whose Status is not 4. The start time commands move such a run
// to Status 2; a finished run, or one with Status 4, keeps its status while its start changes.
bool Started(const TimeType& run) { return run.Status != 4 && run.MicroFinish == 0; }
}  // namespace

// ---------------------------------------------------------------- range

RowRange CommandRange(int top, int bottom, int dataRows)
{
    const int rows = std::max(dataRows, 1);
    if (top <= 0 && bottom <= 0)
        return {1, rows};
    if (top < 1 || bottom < top)
        return {1, 1};
    if (top == bottom)
        return {1, rows};
    return {top, bottom};
}

QString RangeText(const RowRange& range, int numberComps)
{
    if (range.First == 1 && range.Last == numberComps)
        return QStringLiteral("all");
    return QStringLiteral("the ") + QString::number(range.Last - range.First + 1) + QStringLiteral(" selected");
}

// ---------------------------------------------------------------- grid commands

QString InsertRefusal(const SexType& half)
{
    const int capacity = CompetitorCapacity(half);
    if (half.NumberComps < capacity)
        return QString();
    return QStringLiteral("Cannot have more than ") + QString::number(capacity) + QStringLiteral(" competitors");
}

int InsertPosition(int currentRow, int numberComps)
{
    if (currentRow <= 0 || numberComps <= 0)
        return 1;
    // A new competitor goes below the current row, at most one place past the last: with 10
    // competitors, row 4 gives 5 and row 10 gives 11.
    return std::min(currentRow + 1, numberComps + 1);
}

bool InsertCompetitorAt(SexType& half, int position, const CompetitorType& competitor)
{
    if (half.NumberComps >= CompetitorCapacity(half) || position < 1 || position > half.NumberComps + 1)
        return false;
    // The rows are moved from the end down to the position; going upwards would overwrite each row
    // before it had been moved.
    const int count = half.NumberComps + 1;
    for (int i = count; i > position; --i)
        half.Comps[i] = std::move(half.Comps[i - 1]);
    half.Comps[position] = competitor;
    half.NumberComps = count;
    CompetitorType& added = half.Comps[position];
    // A CompID of 0 means none has been given yet. The next free one is taken and the counter
    // moved on, so two inserts do not share it; a competitor that brings its own CompID keeps it.
    if (added.CompID == 0) {
        added.CompID = NextCompID();
        SetNextCompID(added.CompID + 1);
    }
    StampCompetitorChange(added);
    return true;
}

QString DeleteQuestionText(const SexType& half, int top, int bottom)
{
    QString text;
    for (int row = top; row <= bottom; ++row) {
        // At most 15 names are listed. For rows 1 to 20, rows 1 to 15 are named and row 16 ends
        // the list with the total of 20; exactly 15 rows show no total. The rows must exist, as
        // they are not checked here.
        if (row - top == 15) {
            text += QStringLiteral(".\r.\r.\rA total of ") + QString::number(bottom - top + 1) +
                    QStringLiteral(" Competitors\r");
            break;
        }
        text += half.Comps[row].Name + QStringLiteral("\r");
    }
    text += QStringLiteral("\r");
    text += top == bottom ? QStringLiteral("Are you sure you want to delete this competitor ?")
                          : QStringLiteral("Are you sure you want to delete these competitors ?");
    return text;
}

void DeleteCompetitorRows(SexType& half, int top, int bottom)
{
    // Working from the bottom up keeps the row numbers still to be deleted valid, whatever moves
    // up behind a removed row.
    for (int row = std::min(bottom, half.NumberComps); row >= std::max(top, 1); --row)
        RemoveCompetitorSlot(half, row);
}

// Looks for a whole bib first, in any row, and only then for the start of a last name.
int FindCompetitorRow(const SexType& half, const QString& text, int currentRow)
{
    const int n = half.NumberComps;
    if (text.isEmpty() || n <= 0)
        return 0;
    for (int i = 1; i <= n; ++i)
        if (half.Comps[i].Bib.compare(text, Qt::CaseInsensitive) == 0)
            return i;
    // The name search begins below the current row and wraps, so repeating it steps through the
    // matches. With 5 competitors and row 4 current, the order is 5, 1, 2, 3, 4; the current row
    // comes last and is found again if it is the only match.
    int row = std::clamp(currentRow, 0, n);
    for (int tried = 0; tried < n; ++tried) {
        row = row >= n ? 1 : row + 1;
        if (LastNameOf(half.Comps[row]).startsWith(text, Qt::CaseInsensitive))
            return row;
    }
    return 0;
}

void SwapFirstLastNames(SexType& half, int first, int last)
{
    for (int row = std::max(first, 1); row <= std::min(last, half.NumberComps); ++row) {
        CompetitorType& c = half.Comps[row];
        c.Name = FirstNameOf(c) + QStringLiteral(", ") + LastNameOf(c);
    }
}

// Exchanges the halves whole, their NonComp headers along with their competitors.
void SwapHalves(RaceType& race) { std::swap(race.Sexes[1], race.Sexes[2]); }

// ---------------------------------------------------------------- bibs and start numbers

void NumberStartsFrom(SexType& half, int k, int first, int last)
{
    first = std::max(first, 1);
    last = std::min(last, half.NumberComps);
    for (int row = first; row <= last; ++row)
        half.Comps[row].StartNumber.clear();
    // Numbers held by the competitors outside the block; those given to the
    // block so far lie below the next one.
    QSet<int64_t> held;
    for (int i = 1; i <= half.NumberComps; ++i)
        if (i < first || i > last)
            held.insert(StrToInt64Safe(half.Comps[i].StartNumber));
    // Because 0 counts as held, a k of 0 starts the numbering at 1 or later.
    held.insert(0);  // the block's numbers not yet given read as 0
    int64_t next = k;
    for (int row = first; row <= last; ++row) {
        while (held.contains(next))
            ++next;
        half.Comps[row].StartNumber = QString::number(next);
        ++next;
    }
}

int TopSeedCount(const SexType& half, int numInTopSeed)
{
    if (numInTopSeed <= 0 || half.NumberComps <= 0)
        return 0;
    int t = std::min(numInTopSeed, static_cast<int>(half.NumberComps));
    // Expects the rows already sorted by points. The seed grows while the next competitor ties
    // with its last one: a seed of 3 over points 10, 12, 15, 15, 20 becomes 4.
    while (t < half.NumberComps && CompetitorSeedPoints(half.Comps[t + 1]) == CompetitorSeedPoints(half.Comps[t]))
        ++t;
    return t;
}

void DrawStartOrder(SexType& half)
{
    const int n = half.NumberComps;
    if (n <= 0)
        return;
    // The order of these steps matters. Shuffling everyone first lets equal points come out of the
    // points sort in random order, provided that sort leaves ties as it finds them. The top seed
    // can be measured only once the points are in order, and is then shuffled by itself. Start
    // numbers come last because they follow the finished row order.
    SortRandom(1, n);
    // Points run upwards, except in a snowboard race, where the highest come first.
    SortByListPoints(1, n, !half.NonComp.Header.Snowboard);
    const int t = TopSeedCount(half, half.NonComp.Header.NumInTopSeed);
    if (t > 0)
        SortRandom(1, t);
    AssignStartNumbers(half, 1, n, 1);
}

QString AutomaticDrawQuestion()
{
    return QStringLiteral(
               "This will perform the following steps:\r\r   Sort by Points\r   Randomize Top Seed  (top "
               "seed will be increased to accomodate ties)\r   Randomize any points tied after the top "
               "seed\r") +
           QStringLiteral("   ") + DefaultPointsText() + QStringLiteral("'s will be Randomized") +
           QStringLiteral("\r") + QStringLiteral("   Assign start numbers from 1") + QStringLiteral("\r") +
           QStringLiteral("   Assign bib numbers from number specified (missing bibs can be entered)") +
           QStringLiteral("\r") + QStringLiteral("\r") + QStringLiteral("Continue?");
}

// A fifth of the field, rounded down: 47 competitors give 9, fewer than 5 give none.
int SnowSeedPool(int numberComps) { return std::max(numberComps, 0) / 5; }

void DrawSnowSeed(SexType& half, int count)
{
    const int n = half.NumberComps;
    const int pool = SnowSeedPool(n);
    // Old marks are removed before the pool is looked at, so a field too small for a draw still
    // loses them. Only competitors who held a mark are stamped.
    for (int i = 1; i <= n; ++i)
        if (half.Comps[i].SnowSeed) {
            StampCompetitorChange(half.Comps[i]);
            half.Comps[i].SnowSeed = false;
        }
    if (pool <= 0)
        return;
    // Descending order brings the highest start numbers into rows 1 to pool, and the shuffle then
    // mixes just those. With 47 competitors and a count of 6, six of the last nine starters are
    // marked.
    SortByStartNumber(1, n, false);
    SortRandom(1, pool);
    for (int i = 1; i <= std::min(count, pool); ++i) {
        half.Comps[i].SnowSeed = true;
        StampCompetitorChange(half.Comps[i]);
    }
    // The draw leaves the list in start number order, whatever order it had before.
    SortByStartNumber(1, n, true);
}

// ---------------------------------------------------------------- start times

void CopyPublishedToActual(SexType& half, int first, int last)
{
    for (int row = std::max(first, 1); row <= std::min(last, half.NumberComps); ++row) {
        TimeType& run = half.Comps[row].Time[1];
        // Widened to 64 bits before multiplying, since a value such as 36,000,000 becomes
        // 36,000,000,000, too large for 32 bits.
        run.MicroStart = static_cast<int64_t>(run.AssStart) * 1000;
        if (Started(run))
            run.Status = 2;
        StampCompetitorChange(half.Comps[row]);
    }
}

void SetRunOneStart(SexType& half, int first, int last, int32_t ms)
{
    for (int row = std::max(first, 1); row <= std::min(last, half.NumberComps); ++row) {
        TimeType& run = half.Comps[row].Time[1];
        run.MicroStart = static_cast<int64_t>(ms) * 1000;
        if (Started(run))
            run.Status = 2;
        StampCompetitorChange(half.Comps[row]);
    }
}

// Starts the second run by the gaps of the first: each competitor leaves as far behind firstStart
// as they finished behind the leader. With firstStart 36,000,000, a leader at 60,000 and another
// at 62,500, the second starts at 36,002,500, stored times 1000. Returns how many received a
// start.
int SetPursuitSecondRunStarts(SexType& half, int first, int last, int32_t firstStart)
{
    first = std::max(first, 1);
    last = std::min(last, half.NumberComps);
    if (first > last)
        return 0;
    // The sort must come first, because the block's first row is then taken as the leader.
    SortByRun(1, first, last, true);
    const int64_t leader = RunElapsedAtPrecision(half.Comps[first].Time[1], 0);
    int assigned = 0;
    for (int row = first; row <= last; ++row) {
        CompetitorType& c = half.Comps[row];
        // Everyone's second run is cleared, so a competitor whose first run does not have Status 1
        // keeps no earlier start.
        ClearRun(c.Time[2]);
        if (c.Time[1].Status == 1) {
            const int64_t elapsed = RunElapsedAtPrecision(c.Time[1], 0);
            c.Time[2].MicroStart = (static_cast<int64_t>(firstStart) + elapsed - leader) * 1000;
            c.Time[2].Status = 2;
            ++assigned;
        }
        StampCompetitorChange(c);
    }
    return assigned;
}

QString PursuitDoneText(int assigned, int total)
{
    return QStringLiteral("Finished\r") + QString::number(assigned) + QStringLiteral(" assigned out of ") +
           QString::number(total) + QStringLiteral(" competitors") + QStringLiteral("\r\r") +
           QStringLiteral("Start times can be viewed/modified in the Edit Competitor screen.") + QStringLiteral("\r") +
           QStringLiteral("Start order reports can be produced from the Report option.");
}

void ClearTimes(SexType& half, int first, int last)
{
    for (int row = std::max(first, 1); row <= std::min(last, half.NumberComps); ++row) {
        CompetitorType& c = half.Comps[row];
        // All three runs and all five BX rounds are reset, whatever number of runs the race has,
        // so no result stays behind unseen.
        for (int r = 1; r <= 3; ++r) {
            ClearRun(c.Time[r]);
            c.HalfPRound[r] = HalfPipeScoresType();
        }
        c.SnowboardPreQ = false;
        for (int h = 1; h <= 5; ++h)
            c.BXRound[h] = BXScoresType();
        StampCompetitorChange(c);
    }
}

// ---------------------------------------------------------------- grid interaction

bool CustomFieldIsNumeric(const SexType& half, int index, int first, int last)
{
    for (int row = std::max(first, 1); row <= std::min(last, half.NumberComps); ++row) {
        const QString value = half.Comps[row].Custom[index].trimmed();
        if (!value.isEmpty() && StrToInt64Safe(value) > 0)
            return true;
    }
    return false;
}

// Matches the trimmed column title exactly, including case. An unknown title returns false and
// leaves the order alone.
bool SortByTitle(const QString& title, int first, int last, bool ascending)
{
    const QString t = title.trimmed();
    // Codes 1 to 3 are run numbers; "Run 1 + 2" and "Combined" pass 9997 and 9999 in their place.
    const auto run = [&](int code) { SortByRun(code, first, last, ascending); };
    if (t == QLatin1String("Bib"))
        SortByBib(first, last, ascending);
    else if (t == QLatin1String("Name"))
        SortByName(first, last, ascending);
    else if (t == QLatin1String("Team"))
        SortByTeam(first, last, ascending);
    else if (t == QLatin1String("Club"))
        SortByClubQuota(first, last, ascending);
    else if (t == QLatin1String("Class"))
        SortByClass(first, last, ascending);
    else if (t == QLatin1String("St #"))
        SortByStartNumber(first, last, ascending);
    else if (t == QLatin1String("YOB"))
        SortByYearOfBirth(first, last, ascending);
    else if (t == QLatin1String("Pts."))
        SortByListPoints(first, last, ascending);
    else if (t == QLatin1String("Time") || t == QLatin1String("Time 1"))
        run(1);
    else if (t == QLatin1String("Time 2"))
        run(2);
    else if (t == QLatin1String("Time 3"))
        run(3);
    else if (t == QLatin1String("Run 1 + 2"))
        run(9997);
    else if (t == QLatin1String("Combined"))
        run(9999);
    else if (t == QLatin1String("Custom 1") || t == QLatin1String("Custom 2")) {
        const int index = t.endsWith(QLatin1Char('1')) ? 1 : 2;
        SortByCustom(first, last, index, CustomFieldIsNumeric(CurrentHalf(), index, first, last), ascending);
    } else
        return false;
    return true;
}

GridOrder SnapshotGridOrder(const SexType& half)
{
    GridOrder order;
    // A negative count would turn into a huge size here, hence the lower limit of 0.
    order.reserve(static_cast<size_t>(std::max(half.NumberComps, 0)));
    for (int i = 1; i <= half.NumberComps; ++i)
        order.emplace_back(half.Comps[i].Bib, half.Comps[i].Name);
    return order;
}

bool GridOrderUnchanged(const SexType& half, const GridOrder& snapshot)
{
    // Comparing the counts first keeps the index below inside the snapshot.
    if (static_cast<int>(snapshot.size()) != half.NumberComps)
        return false;
    for (int i = 1; i <= half.NumberComps; ++i) {
        const auto& [bib, name] = snapshot[static_cast<size_t>(i - 1)];
        if (half.Comps[i].Bib != bib || half.Comps[i].Name != name)
            return false;
    }
    return true;
}

bool TitleClickSort(SexType& half, const QString& title, int first, int last)
{
    // The snapshot has to be taken before sorting. If the ascending sort changes nothing, the rows
    // were already in that order and the click means descending: bibs 3, 1, 2 become 1, 2, 3 on
    // the first click and 3, 2, 1 on the second.
    const GridOrder before = SnapshotGridOrder(half);
    if (!SortByTitle(title, first, last, true))
        return false;
    if (GridOrderUnchanged(half, before))
        SortByTitle(title, first, last, false);
    return true;
}

QString TitleSortHint(const QString& title, bool block)
{
    static const std::array<const char*, 15> sortable = {"Bib",    "Name",      "St #",     "YOB",      "Team",
                                                         "Club",   "Class",     "Time",     "Time 1",   "Time 2",
                                                         "Time 3", "Run 1 + 2", "Combined", "Custom 1", "Custom 2"};
    const QString t = title.trimmed();
    for (const char* s : sortable)
        if (t == QLatin1String(s))
            return (block ? QStringLiteral("Click to sort the current block by ")
                          : QStringLiteral("Click to sort all competitors by ")) +
                   t;
    return QString();
}

QString StatsText(const SexType& half)
{
    struct Counts {
        int time = 0, dsq = 0, dnf = 0, dns = 0, dnq = 0;
    };
    // Indexed by run number, so slot 0 stays unused.
    std::array<Counts, 4> runs{};
    for (int i = 1; i <= half.NumberComps; ++i)
        for (int r = 1; r <= 3; ++r) {
            // Results 0 and 6 share the DNS/NPS count. A value without a case is counted nowhere,
            // so a run's figures may add up to less than the number of competitors.
            switch (GetRunStatus(half.Comps[i], r)) {
            case 1: ++runs[r].time; break;
            case 4: ++runs[r].dsq; break;
            case 2: ++runs[r].dnf; break;
            case 0:
            case 6: ++runs[r].dns; break;
            case 5: ++runs[r].dnq; break;
            default: break;
            }
        }
    const auto runText = [&](int r) {
        const Counts& c = runs[r];
        return QString::number(c.time) + QStringLiteral(" with a time") + QStringLiteral("\r") +
               QString::number(c.dsq) + QStringLiteral(" DSQ") + QStringLiteral("\r") + QString::number(c.dnf) +
               QStringLiteral(" DNF") + QStringLiteral("\r") + QString::number(c.dns) + QStringLiteral(" DNS/NPS");
    };
    // The DNQ line appears only when there is something to count, and is asked for only for the
    // 2nd and 3rd runs.
    const auto dnq = [&](int r) {
        return runs[r].dnq > 0 ? QStringLiteral("\r") + QString::number(runs[r].dnq) + QStringLiteral(" DNQ")
                               : QString();
    };
    const int numRuns = half.NonComp.Header.NumRuns;
    QString text = QString::number(half.NumberComps) + QStringLiteral(" Competitors") + QStringLiteral("\r\r");
    // A race of one run gets its figures without a run heading.
    if (numRuns <= 1)
        return text + runText(1);
    text += QStringLiteral("1st Run:\r\r") + runText(1) + QStringLiteral("\r\r") + QStringLiteral("2nd Run:") +
            QStringLiteral("\r\r") + runText(2) + dnq(2);
    if (numRuns >= 3)
        text += QStringLiteral("\r\r") + QStringLiteral("3rd Run:") + QStringLiteral("\r\r") + runText(3) + dnq(3);
    return text;
}
