#pragma once
// The race the report benchmarks start from: a fresh race whose current half
// is a two-run race of 500 competitors at Mount Bench, and the fields their
// numbered competitors share.

#include <QString>

#include "core/RaceStore.h"

// The current half of a fresh race: two runs of the race type and level
// given, named name and run by club (none when empty), 500 competitors to
// fill.
inline SexType& FreshTwoRunHalf(int raceType, QChar level, const QString& name,
                                const QString& club = QStringLiteral("Harrowmeade Ski Club"))
{
    ResetRaceStore();
    RaceType& race = Race();
    race.CurrentSex = 1;
    SexType& half = race.Sexes[1];
    HeaderDataType& h = half.NonComp.Header;
    h.NumRuns = 2;
    h.RaceType = raceType;
    h.RaceLevel = level;
    h.RaceName = name;
    h.ClubName = club;
    h.SkiAreaName = QStringLiteral("Mount Bench");
    half.NumberComps = 500;
    return half;
}

// Slot i of the half: bib and start number bib, "COMPETITOR, Number i" of
// the club HSC.
inline CompetitorType& NumberedCompetitor(SexType& half, int i, int bib)
{
    CompetitorType& c = half.Comps[i];
    c.Bib = QString::number(bib);
    c.StartNumber = c.Bib;
    c.Name = QStringLiteral("COMPETITOR, Number %1").arg(i);
    c.ClubQuota = QStringLiteral("HSC");
    return c;
}

// A run with its status, started at ten o'clock and lasting ms (0: no times).
inline void SetBenchRun(TimeType& run, int status, int ms)
{
    constexpr int64_t TenOClock = 36000LL * 1000000;
    run.Status = status;
    if (ms > 0) {
        run.MicroStart = TenOClock;
        run.MicroFinish = TenOClock + int64_t{ms} * 1000;
    }
}
