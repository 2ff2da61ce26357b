/*
 * Prepares half 1 of the race and fills it with competitors and run times. The helpers are static
 * and work on the global race, so a fixture object holds only the number of runs, which SetUp
 * copies into the header. Competitors sit in slots 1 to NumberComps.
 */
#include "tests/support/HalfFixture.h"

#include <QStringList>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/Sort.h"

void HalfTest::SetUp()
{
    // The base call comes first because it resets the race and the error log, which the next lines
    // set up.
    GlobalsTest::SetUp();
    SetErrorLoggingOn(true);
    Race().CurrentSex = 1;
    H().NumRuns = numRuns;
}

SexType& HalfTest::Half() { return Race().Sexes[1]; }

HeaderDataType& HalfTest::H() { return Half().NonComp.Header; }

CompetitorType& HalfTest::Comp(int i) { return Half().Comps[i]; }

CompetitorType& HalfTest::Append()
{
    SexType& half = Half();
    // The raised count is the new slot: in an empty half it goes from 0 to 1 and Comps[1] is
    // returned.
    ++half.NumberComps;
    return half.Comps[half.NumberComps];
}

int HalfTest::Add()
{
    CompetitorType& c = Append();
    const int i = Half().NumberComps;
    c.Bib = QString::number(i);
    return i;
}

void HalfTest::AddRacers(int count)
{
    for (int i = 1; i <= count; ++i) {
        CompetitorType& c = Append();
        c.Bib = QString::number(i);
        c.Name = QStringLiteral("Racer %1").arg(i);
    }
}

void HalfTest::SetRunMs(CompetitorType& c, int r, int64_t ms, int status) { SetRunMicro(c, r, ms * 1000, status); }

void HalfTest::SetRunMsOrUntimed(CompetitorType& c, int r, int64_t ms, int status)
{
    // Start and finish keep what they held, so a run timed earlier stays timed.
    if (ms == 0)
        c.Time[r].Status = status;
    else
        SetRunMs(c, r, ms, status);
}

void HalfTest::SetRunMicro(CompetitorType& c, int r, int64_t micro, int status)
{
    c.Time[r].Status = status;
    c.Time[r].MicroStart = TenOClock;
    c.Time[r].MicroFinish = TenOClock + micro;
}

void SortedHalfTest::Clear()
{
    // This must be a copy: H() refers into the half that is about to be cleared.
    const HeaderDataType header = H();
    ClearSex(Half());
    H() = header;
    SortKeys().Fill(0);
}

void HalfTest::AddEETField(const QString& startPrefix, int64_t extraMicro)
{
    for (int i = 1; i <= 13; ++i) {
        CompetitorType& c = Comp(i);
        // Slots 11, 12 and 13 get the bibs 21, 22 and 23.
        c.Bib = QString::number(i <= 10 ? i : i + 10);
        c.StartNumber = startPrefix + c.Bib;
    }
    Half().NumberComps = 13;
    for (int i = 1; i <= 10; ++i) {
        TimeType& t = Run(i);
        t.Status = 1;
        t.MicroStart = TenOClock + i * 60 * int64_t{1000000};
        // Reference 3 starts at 10:03:00 and runs 60330 ms, so with no extra it finishes at
        // 10:04:00.330.
        t.MicroFinish = t.MicroStart + ElectronicMs(i) * 1000 + extraMicro;
    }
}

std::string HalfTest::Order(int first, int last)
{
    // In an empty half this gives 0, the loop doesn't run and the result is an empty string.
    if (last < 0)
        last = Half().NumberComps;
    QStringList bibs;
    for (int p = first; p <= last; ++p)
        bibs << Half().Comps[p].Bib;
    return bibs.join(QLatin1Char(' ')).toStdString();
}

void SortedHalfTest::SetUp()
{
    HalfTest::SetUp();
    ResetSortState();
}

void SortedHalfTest::TearDown()
{
    ResetSortState();
    HalfTest::TearDown();
}
