#pragma once
// What the window benchmarks share: the offscreen application and the
// two-run race of 500 competitors that the timing screen is measured on.

#include <QApplication>
#include <QString>
#include <cstdint>
#include <random>

#include "core/RaceStore.h"

namespace bench {

inline constexpr int64_t TenOClock = 36000LL * 1000000;

// The one application of the benchmark program, offscreen, shared by every
// benchmark of the program. It is never destroyed: taken down by the
// program's exit, after the windows and devices it made, it would crash.
inline QApplication& App()
{
    static QApplication* app = [] {
        static int argc = 1;
        static char name[] = "tindrel_bench";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Two runs of 500, two intervals; run 1 timed for everybody (a start a
// minute apart from ten o'clock, 45 to 65 s), run 2 empty.
inline void FillTwoRunRace()
{
    ResetRaceStore();
    RaceType& race = Race();
    race.CurrentSex = 1;
    SexType& half = race.Sexes[1];
    half.NonComp.Header.NumRuns = 2;
    half.NonComp.Header.NumIntervals = 2;
    half.NumberComps = 500;
    std::mt19937 random(4711);
    std::uniform_int_distribution<int64_t> elapsed(45000000, 65000000);
    for (int i = 1; i <= 500; ++i) {
        CompetitorType& c = half.Comps[i];
        c.Bib = QString::number(i);
        c.StartNumber = c.Bib;
        c.Name = QStringLiteral("COMPETITOR, Number %1").arg(i);
        c.Team = QStringLiteral("USA");
        c.CompClass = QStringLiteral("U16");
        TimeType& run = c.Time[1];
        run.Status = 1;
        run.MicroStart = TenOClock + 60000000LL * i;
        run.MicroFinish = run.MicroStart + elapsed(random);
    }
}

}  // namespace bench
