/*
 * Rebuilds the race store as a repeatable random race for other benchmarks to measure. One loop
 * fills the visible competitors and then the hidden ones, drawing from a single generator with a
 * fixed seed. Whatever the store held before is lost.
 */
#include "bench/BenchRace.h"

#include <QString>
#include <random>

#include "core/RaceStore.h"

namespace {
constexpr int64_t TenOClock = 36000LL * 1000000;
}  // namespace

// A three-run slalom of 500 competitors, most with three timed runs, some
// DNF, DSQ or DNS in a run.
void FillThreeRunRace(int competitors, int hidden)
{
    ResetRaceStore();
    RaceType& race = Race();
    race.CurrentSex = 1;
    SexType& half = race.Sexes[1];
    half.NonComp.Header.NumRuns = 3;
    half.NonComp.Header.RaceType = 2;
    half.NonComp.Header.ScoredRace = true;
    half.NumberComps = competitors;
    half.NumberHidden = hidden;
    std::mt19937 random(4711);
    std::uniform_int_distribution<int64_t> elapsed(45000000, 65000000);
    std::uniform_int_distribution<int> outcome(0, 39);
    // Up to 500, k is a visible row; above that it is a hidden one, so k = 503 fills hidden
    // competitor 3.
    for (int k = 1; k <= 500 + hidden; ++k) {
        const int i = k <= 500 ? k : k - 500;
        if (k <= 500 && i > competitors)
            continue;
        CompetitorType& c = k <= 500 ? half.Comps[i] : half.HiddenComps[i];
        c.Bib = QString::number(i);
        c.StartNumber = QString::number(i);
        c.Name = QStringLiteral("COMPETITOR, Number %1").arg(i);
        c.Team = QStringLiteral("USA");
        c.CompClass = QStringLiteral("U16");
        c.YearOfBirth = 2008 + i % 5;
        for (int r = 1; r <= 3; ++r) {
            TimeType& run = c.Time[r];
            const int o = outcome(random);
            // Of the 40 equally likely outcomes, 0, 1 and 2 give status 2, 4 and 0, and the other
            // 37 give status 1.
            run.Status = o == 0 ? 2 : o == 1 ? 4 : o == 2 ? 0 : 1;
            if (run.Status == 0)
                continue;
            run.MicroStart = TenOClock + i * 60000000LL;
            // The integer division cuts the elapsed time to whole hundredths of a second: 45678901
            // becomes 45670000 microseconds.
            run.MicroFinish = run.Status == 2 ? 0 : run.MicroStart + elapsed(random) / 10000 * 10000;
            run.Audit[1] = o == 3 ? QStringLiteral("Keyed in") : QStringLiteral("Electronic");
        }
    }
}
