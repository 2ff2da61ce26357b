#pragma once
// A FIS men's slalom of two runs for the results-file tests: USA, race code
// 1234, TD 567, both penalties' data, a tie, a DNS, a DNF and a DSQ at gate
// 12 of run 2, and names with accents (Müller, Émile, Muñoz).

#include <QString>

#include "tests/support/HalfFixture.h"

class FisSlalomTest : public SortedHalfTest {
protected:
    FisSlalomTest() : SortedHalfTest(2) {}

    // Appends a competitor with the bib (also its start number), name,
    // numbers, team and seed points (national points 1000 more).
    static CompetitorType& Racer(const QString& bib, const QString& name, const QString& fis, const QString& nat,
                                 int seed, const QString& team = QStringLiteral("USA"));
    // Fills half 1 with the race: five finishers with a tie for second, a
    // run-1 DNF, a DNS and a run-2 DSQ. F 1000: race points are ten times
    // the hundredths behind.
    static void FisSlalom();
};
