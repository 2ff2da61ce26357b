#pragma once
// Test fixture for work on one half of a race: error logging on, half 1
// current and the header's number of runs set, with helpers that append
// competitors and give them runs starting at 10:00:00.

#include <cstdint>
#include <string>

#include "core/RaceRecords.h"
#include "tests/support/GlobalsFixture.h"

class HalfTest : public GlobalsTest {
public:
    static constexpr int64_t TenOClock = 36000LL * 1000000;  // 10:00:00 in microseconds

protected:
    explicit HalfTest(int numRuns) : numRuns(numRuns) {}
    void SetUp() override;

    // Half 1, the one the fixture makes current.
    static SexType& Half();
    static HeaderDataType& H();
    static HeaderDataType& Header() { return H(); }
    static CompetitorType& Comp(int i);
    static CompetitorType& At(int p) { return Comp(p); }

    // Appends a competitor and returns it, otherwise untouched.
    static CompetitorType& Append();
    // Appends a competitor whose bib is its slot; returns the slot.
    static int Add();
    // Appends count competitors with the bibs 1, 2, ... (their slots in a
    // half that was empty) and the names "Racer 1", "Racer 2", ...
    static void AddRacers(int count);

    // Run r with the status, starting at 10:00:00 and lasting ms.
    static void SetRunMs(CompetitorType& c, int r, int64_t ms, int status = 1);
    // As SetRunMs, but ms 0 leaves the run without a time (status only).
    static void SetRunMsOrUntimed(CompetitorType& c, int r, int64_t ms, int status = 1);
    // Run r with the status, starting at 10:00:00 and lasting micro µs.
    static void SetRunMicro(CompetitorType& c, int r, int64_t micro, int status = 1);

    static TimeType& Run(int competitor, int run = 1) { return Comp(competitor).Time[run]; }

    // Thirteen competitors for time-correction work: bibs 1..10 (references)
    // and 21..23 (missed), start numbers startPrefix + bib. Reference i has
    // run 1 with status 1 from 10:00 + i minutes, lasting ElectronicMs(i)
    // plus extraMicro µs.
    static void AddEETField(const QString& startPrefix, int64_t extraMicro);
    static int64_t ElectronicMs(int i) { return 60000 + 110 * i; }

    // The bibs of positions first..last (last -1: the last competitor),
    // blank-separated.
    static std::string Order(int first = 1, int last = -1);

private:
    int numRuns;
};

// The same with the sort state (keys, lookups, engine) reset before and
// after each test.
class SortedHalfTest : public HalfTest {
protected:
    using HalfTest::HalfTest;
    void SetUp() override;
    void TearDown() override;

    // Empties the competitor list and the sort keys; the header stays.
    static void Clear();
};
