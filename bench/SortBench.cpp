// Speed of every order of the competitor list on a half of 500 competitors
// with three runs. Each iteration starts from the same shuffled list.
#include <benchmark/benchmark.h>

#include <QString>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/Defaults.h"
#include "core/RaceStore.h"
#include "scoring/Sort.h"

namespace {

constexpr int Count = 500;
// Ten in the morning as microseconds since midnight: 36000 seconds times 1,000,000.
constexpr int64_t TenOClock = 36000LL * 1000000;

enum class Kind { Alpine, SnowboardParallel, Halfpipe };

// Builds the half in the global race store and the lookups the sorts read. The generator has a
// fixed seed, so a kind gets the same data at each call. The values depend on the order of the
// draws: a pick added or moved changes everything drawn after it.
void FillHalf(Kind kind)
{
    // The branches below set header flags but don't clear those of another kind, so the store is
    // reset before anything is filled in.
    ResetRaceStore();
    Race().CurrentSex = 1;
    SexType& half = Race().Sexes[1];
    HeaderDataType& h = half.NonComp.Header;
    h.NumRuns = 3;
    h.RaceLevel = 'F';
    if (kind == Kind::SnowboardParallel) {
        // Replaces the three runs set above. The loop further down still fills times for three
        // runs, whatever the kind.
        h.NumRuns = 2;
        h.Snowboard = true;
        h.RaceType = 6;
        h.PGSHowQualify = 1;
    } else if (kind == Kind::Halfpipe) {
        h.Freestyle = true;
        h.RaceType = 1;
        h.SnowboardCurrentRound = 1;
    }
    Defaults().ClassData.ClassItem[1] = {10, QStringLiteral("U10")};
    Defaults().ClassData.ClassItem[2] = {12, QStringLiteral("U12")};
    Defaults().ClassData.ClassItem[3] = {14, QStringLiteral("U14")};

    std::mt19937 g(500);
    // Gives 0 to n - 1, so n must be above zero.
    auto pick = [&g](int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); };
    std::vector<int> bibs(Count);
    for (int i = 0; i < Count; ++i)
        bibs[i] = i + 1;
    std::shuffle(bibs.begin(), bibs.end(), g);
    const QStringList classes = {"U10", "U12", "U14", "X", "3", "7", "12"};
    const QStringList teams = {"USA", "CAN", "SUI", "AUT", "NOR", "ITA", "FRA", ""};
    const QStringList para = {"AS1", "LW1", "LW11", ""};
    half.NumberComps = Count;
    for (int i = 1; i <= Count; ++i) {
        CompetitorType& c = half.Comps[i];
        c.CompID = i;
        c.Bib = QString::number(bibs[i - 1]);
        // 7 and 500 share no factor, so the index meets each bib once and start numbers stay
        // unique: competitor 1 takes bibs[7], competitor 500 takes bibs[0].
        c.StartNumber = QString::number(bibs[(i * 7) % Count]);
        c.Name = QStringLiteral("NAME%1, First").arg(pick(1000));
        c.Team = teams[pick(teams.size())];
        c.ScoringTeam = c.Team;
        c.ClubQuota = teams[pick(teams.size())];
        c.Notes = QString::number(pick(50));
        c.XCSeed = QString::number(pick(30));
        c.USSANumber = QStringLiteral("E%1").arg(pick(99999));
        c.CompClass = classes[pick(classes.size())];
        c.ParaClass = para[pick(para.size())];
        c.MastersSex = pick(2) ? 'F' : 'M';
        c.YearOfBirth = 1980 + pick(30);
        c.AmountPaid = pick(5) * 1000;
        c.Distance = pick(20);
        c.TeamRank = pick(40);
        c.UssaPoints[1] = pick(20000);
        // About one competitor in eight gets 99999, the same value the DefaultPoints lookup
        // returns below.
        c.FisPoints[1] = pick(8) == 0 ? 99999 : pick(20000);
        // Text with at most one decimal, from 0 to 99.9, for the numeric custom sort. Custom 2
        // holds team names for the text one.
        c.Custom[1] = QString::number(pick(1000) / 10.0);
        c.Custom[2] = teams[pick(teams.size())];
        c.SnowboardPreQ = pick(4) == 0;
        for (int r = 1; r <= 5; ++r)
            c.BXRound[r] = {static_cast<uint16_t>(pick(16)), static_cast<uint16_t>(pick(5))};
        for (int r = 1; r <= 3; ++r) {
            TimeType& t = c.Time[r];
            // About nine runs in ten get status 1; the others draw one of four further codes, so
            // the sorts also meet runs of another status.
            t.Status = pick(10) == 0 ? std::vector<int>{0, 2, 4, 6}[pick(4)] : 1;
            // Starts are 30 seconds apart and the same in each run: competitor 1 starts at
            // 10:00:30.
            t.MicroStart = TenOClock + int64_t{i} * 30000000;
            // Run times go from 55 seconds to just under 65, in steps of 10 microseconds.
            t.MicroFinish = t.MicroStart + 55000000 + int64_t{pick(1000000)} * 10;
            // The same start as MicroStart, in milliseconds: 36,030,000 for competitor 1.
            t.AssStart = 36000000 + i * 30000;
            // The limit is drawn again at each test and is at most 4, so a run gets between none
            // and four audit entries.
            for (int k = 1; k <= pick(5); ++k)
                t.Audit[k] = QStringLiteral("1/2/2024,9:00:00 am, 1:02.34, Import");
            for (int round = 1; round <= 3; ++round) {
                c.HalfPRound[round].Run[r].Score[1] = static_cast<uint16_t>(pick(10000));
                c.HalfPRound[round].Run[r].Status = 1;
            }
        }
    }

    ResetSortState();
    SortLookups& l = SortLookupsInUse();
    // The sorts get points and judged results through these callbacks. They read a stored field or
    // return a constant, which keeps the cost of real points calculations out of the timings.
    l.NATPointsForRace = [](const CompetitorType& c) { return c.UssaPoints[1]; };
    l.FISPointsForRace = [](const CompetitorType& c) { return c.FisPoints[1]; };
    l.DefaultPoints = [] { return 99999; };
    l.JudgedRunScore = [](const JudgedRunType& r) { return int32_t{r.Score[1]}; };
    // Adds the first two runs only; at most 9999 + 9999 = 19998.
    l.JudgedTotal = [](const HalfPipeScoresType& r) { return int32_t{r.Run[1].Score[1]} + r.Run[2].Score[1]; };
    l.JudgedRoundStatus = [](const HalfPipeScoresType& r) { return int32_t{r.Run[1].Status}; };
    // Ignores the round it is asked for and gives the heat of round 1.
    l.BXOverallRank = [](const CompetitorType& c, int) { return int32_t{c.BXRound[1].Heat}; };
}

// Fills the half for the kind, picks the engine, then times order alone. The order works on the
// global store and takes no arguments, so its range and direction must already be bound in the
// callable.
void RunOrder(benchmark::State& state, Kind kind, SortEngine engine, const std::function<void()>& order)
{
    FillHalf(kind);
    SetSortEngine(engine);
    SexType& half = Race().Sexes[1];
    const std::vector<CompetitorType> start(half.Comps.begin(), half.Comps.begin() + Count);
    for (auto _ : state) {
        // The copy back runs with the clock stopped, so its cost stays out of the figure.
        state.PauseTiming();
        std::copy(start.begin(), start.end(), half.Comps.begin());
        state.ResumeTiming();
        order();
        // Makes the compiler treat the sorted list as read, so the writes to it can't be dropped.
        benchmark::ClobberMemory();
    }
    // The engine is a global setting; left on the exchange passes it would carry over to later
    // code in the same process.
    SetSortEngine(SortEngine::Fast);
}

// One benchmark to register. The name comes without its BM_ prefix, and rows that leave out the
// kind run on the alpine half.
struct Entry {
    std::string name;
    std::function<void()> order;
    Kind kind = Kind::Alpine;
};

std::vector<Entry> Entries()
{
    // Constants known at compile time, which is why the lambdas below can use them without a
    // capture. They would need one if these became ordinary variables.
    const int f = 1, l = Count;
    std::vector<Entry> e = {
        {"ReverseOrder", [] { ReverseOrder(f, l); }},
        {"SortByRun/1", [] { SortByRun(1, f, l, true); }},
        {"SortByRun/2/Descending", [] { SortByRun(2, f, l, false); }},
        {"SortByRun/3", [] { SortByRun(3, f, l, true); }},
        {"SortByRun/4", [] { SortByRun(4, f, l, true); }},
        {"SortByRun/9997", [] { SortByRun(9997, f, l, true); }},
        {"SortByRun/9999", [] { SortByRun(9999, f, l, true); }},
        {"SortByRun/9999/Descending", [] { SortByRun(9999, f, l, false); }},
        {"SortByRun/Judged/9999/Descending", [] { SortByRun(9999, f, l, false); }, Kind::Halfpipe},
        {"SortForResults", [] { SortForResults(f, l); }},
        {"SortForResults/SnowboardParallel", [] { SortForResults(f, l); }, Kind::SnowboardParallel},
        {"SortForPenalty", [] { SortForPenalty(f, l); }},
        {"SortPursuitResults", [] { SortPursuitResults(f, l); }},
        {"SortRandom", [] { SortRandom(f, l); }},
        {"SplitOddEven", [] { SplitOddEven(f, l); }},
        {"SortPreQFirst", [] { SortPreQFirst(f, l); }},
        {"SortPreQLast", [] { SortPreQLast(f, l); }},
        {"SortByBXRound", [] { SortByBXRound(f, l, 2); }},
        {"SortByBXRank", [] { SortByBXRank(f, l); }},
        {"SortRunningOrderByClass", [] { SortRunningOrderByClass(f, l, false); }},
        {"SortByTimeOfDayKind", [] { SortByTimeOfDayKind(2, f, l, true); }},
        {"SortByAuditCount", [] { SortByAuditCount(f, l, 1, true); }},
        {"SortByCustom/Numeric", [] { SortByCustom(f, l, 1, true, true); }},
        {"SortByCustom/Text", [] { SortByCustom(f, l, 2, false, true); }},
    };
    // Sorts that share one signature: first, last and ascending. A function that takes other
    // arguments belongs in the list above, wrapped in a lambda.
    const std::vector<std::pair<std::string, void (*)(int, int, bool)>> directed = {
        {"SortByBib", SortByBib},
        {"SortByStartNumber", SortByStartNumber},
        {"SortByName", SortByName},
        {"SortByYearOfBirth", SortByYearOfBirth},
        {"SortByTeam", SortByTeam},
        {"SortByScoringTeam", SortByScoringTeam},
        {"SortByClubQuota", SortByClubQuota},
        {"SortByClass", SortByClass},
        {"SortByNotes", SortByNotes},
        {"SortByAmountPaid", SortByAmountPaid},
        {"SortByDistance", SortByDistance},
        {"SortBySeed", SortBySeed},
        {"SortByUSSANumber", SortByUSSANumber},
        {"SortByPublishedStartTime", SortByPublishedStartTime},
        {"SortByUSSAPoints", SortByUSSAPoints},
        {"SortByFISPoints", SortByFISPoints},
        {"SortByListPoints", SortByListPoints},
        {"SortBySex", SortBySex},
        {"SortByAgeClassGroup", SortByAgeClassGroup},
        {"SortByTeamRank", SortByTeamRank},
        {"SortByParaCategory", SortByParaCategory},
        {"SortBySnowboardHeat", SortBySnowboardHeat},
    };
    // Each row gives two entries, such as SortByBib and SortByBib/Descending. The function pointer
    // is captured by value because the table is gone once this function returns.
    for (const auto& [name, sort] : directed) {
        e.push_back({name, [sort] { sort(f, l, true); }});
        e.push_back({name + "/Descending", [sort] { sort(f, l, false); }});
    }
    return e;
}

// Its initializer registers the benchmarks before main starts. Only names and callables are made
// here; the half is filled when a benchmark runs.
const bool registered = [] {
    for (const Entry& entry : Entries()) {
        // The entry is captured by value, since the list it comes from is destroyed after the
        // loop.
        benchmark::RegisterBenchmark(("BM_" + entry.name).c_str(), [entry](benchmark::State& s) {
            RunOrder(s, entry.kind, SortEngine::Fast, entry.order);
        })->Unit(benchmark::kMicrosecond);
    }
    // The same order by the exchange passes, for comparison.
    benchmark::RegisterBenchmark("BM_ExchangePasses/SortByRun/9999", [](benchmark::State& s) {
        // Compare with BM_SortByRun/9999, which runs the same call on the same kind of half with
        // the fast engine.
        RunOrder(s, Kind::Alpine, SortEngine::ExchangePasses, [] { SortByRun(9999, 1, Count, true); });
    })->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
