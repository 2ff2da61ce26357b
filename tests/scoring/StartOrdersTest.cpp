/*
 * Tests the sorts that turn earlier results into a start list: the fastest n reversed,
 * non-finishers arranged, teams seeded, bracket slots filled, masters run by class. Each test
 * appends competitors through the helpers, calls a sort on a range of positions counted from 1,
 * and compares Order(), the bibs joined by blanks, with a literal string. The sorts move records
 * in place, so cases that need the original order refill the list first.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/Sort.h"
#include "scoring/StartOrders.h"
#include "tests/support/HalfFixture.h"

namespace {

// Status values that Failed() writes for a run without a time. All four stay below 10, which the
// masters table relies on to hold a status or a time in one field.
constexpr int DNS = 0;
constexpr int DNF = 2;
constexpr int DSQ = 4;
constexpr int NPS = 6;

class StartOrdersTest : public SortedHalfTest {
protected:
    StartOrdersTest() : SortedHalfTest(2) {}

    // Returns the new record by reference, so callers can go on to set a team or class. The start
    // number is stored as text, yet the sorts compare it as a number: 20 goes ahead of 5 in the
    // tail test.
    static CompetitorType& Add(const QString& bib, int startNumber)
    {
        CompetitorType& c = Append();
        c.Bib = bib;
        c.StartNumber = QString::number(startNumber);
        return c;
    }
    // A competitor with run r in ms (status 1), or with a status and no time.
    static CompetitorType& Timed(const QString& bib, int startNumber, int ms, int run = 1)
    {
        CompetitorType& c = Add(bib, startNumber);
        SetRunMs(c, run, ms);
        return c;
    }
    static CompetitorType& Failed(const QString& bib, int startNumber, int status)
    {
        CompetitorType& c = Add(bib, startNumber);
        c.Time[1].Status = status;
        return c;
    }
};

// ================================================================ Bibbo

TEST_F(StartOrdersTest, BibboFirstRunCutsBackToTheLastFinisher)
{
    // Twelve finishers, bib 12 fastest, then four DNS and four DNF.
    for (int b = 1; b <= 12; ++b)
        Timed(QString::number(b), b, 50000 + (13 - b) * 100);
    for (int b = 13; b <= 20; ++b)
        Failed(QString::number(b), b, b <= 16 ? DNS : DNF);
    // n is 30, but only 12 have a time, so 12 is returned. Times fall from 51.200 for bib 1 to
    // 50.100 for bib 12; the result order is thus 12 to 1, and reversed 1 to 12.
    EXPECT_EQ(SortBibboFirstRun(1, 20, 30), 12);
    // The fastest starts twelfth; the non-finishers follow in the result
    // order (DNS before DNF, the higher start number first).
    EXPECT_EQ(Order(), "1 2 3 4 5 6 7 8 9 10 11 12 16 15 14 13 20 19 18 17");
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(StartOrdersTest, BibboTopSeedDefaults)
{
    struct Case {
        int n, numInTopSeed, expected;
    };
    // n of 0 falls back to NumInTopSeed and, if that is 0 too, to 15; a positive n wins over the
    // header, as 6 does over 4. The number is then cut to the 20 finishers, so 30 and 25 become
    // 20.
    const Case cases[] = {{0, 0, 15}, {0, 4, 4}, {6, 4, 6}, {0, 30, 20}, {25, 0, 20}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "n " << k.n << " top seed " << k.numInTopSeed);
        Clear();
        H().NumInTopSeed = k.numInTopSeed;
        for (int b = 1; b <= 20; ++b)
            Timed(QString::number(b), b, 40000 + b * 100);
        EXPECT_EQ(SortBibboFirstRun(1, 20, k.n), k.expected);
        EXPECT_EQ(At(1).Bib.toInt(), k.expected);
        EXPECT_EQ(At(k.expected).Bib, QStringLiteral("1"));
        // The fallback counts for this call alone. Writing it back to the header would change the
        // default of later calls.
        EXPECT_EQ(H().NumInTopSeed, k.numInTopSeed);
        EXPECT_EQ(SortBibboRuns1And2(1, 20, k.n), 0);  // nobody has run 2
    }
}

TEST_F(StartOrdersTest, BibboFirstRunTakesInTheTiesWithTheLastReversed)
{
    // Places 3 and 4 share 52.00 at hundredths; the higher start number is
    // listed first among them.
    Timed("A", 1, 50000);
    Timed("B", 2, 51000);
    Timed("C", 3, 52001);
    Timed("D", 4, 52009);
    Timed("E", 5, 53000);
    Timed("F", 6, 54000);
    // The result order is A B D C E F. Place 3 lies in the 52.00 tie, so the cut grows from 3 to
    // 4; stopping at 3 would split two equal times.
    EXPECT_EQ(SortBibboFirstRun(1, 6, 3), 4);
    EXPECT_EQ(Order(), "C D B A E F");
    // A tie just past the n-th changes nothing.
    Clear();
    Timed("A", 1, 50000);
    Timed("B", 2, 51000);
    Timed("C", 3, 52000);
    Timed("D", 4, 53000);
    Timed("E", 5, 53000);
    EXPECT_EQ(SortBibboFirstRun(1, 5, 3), 3);
    EXPECT_EQ(Order(), "C B A E D");
}

TEST_F(StartOrdersTest, NobodyFinishedReversesAllOnRunOneAndNothingOnRunsOneAndTwo)
{
    const int statuses[] = {DNS, DNF, DNS, DSQ, DNF};
    auto fill = [&] {
        Clear();
        for (int b = 1; b <= 5; ++b)
            Failed(QString::number(b), b, statuses[b - 1]);
    };
    fill();
    // Result order: DNS 3 1, DNF 5 2, DSQ 4; then all of it reversed.
    EXPECT_EQ(SortBibboFirstRun(1, 5, 3), 5);
    // Without a finisher, n of 3 does not limit the reversal: 5 is returned and the whole list 3 1
    // 5 2 4 is turned round.
    EXPECT_EQ(Order(), "4 2 5 1 3");
    fill();
    // No sum of runs 1 and 2: the start numbers descending, nothing reversed.
    EXPECT_EQ(SortBibboRuns1And2(1, 5, 3), 0);
    EXPECT_EQ(Order(), "5 4 3 2 1");
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(StartOrdersTest, BibboRunsOneAndTwoReversesTheTopOfTheSums)
{
    // Bib 6 has the fastest run 1, but the 0 in run2 means no second time. It has no sum and must
    // stay behind the five that do.
    auto fill = [] {
        Clear();
        const int run1[] = {50000, 51000, 52000, 50500, 53000, 49000};
        const int run2[] = {50000, 50000, 50000, 51500, 50000, 0};
        for (int b = 1; b <= 6; ++b) {
            CompetitorType& c = Timed(QString::number(b), b, run1[b - 1]);
            if (run2[b - 1] > 0)
                SetRunMs(c, 2, run2[b - 1]);
        }
    };
    // Sums: 1 100.00, 2 101.00, 3 102.00, 4 102.00, 5 103.00, 6 none.
    fill();
    EXPECT_EQ(SortBibboRuns1And2(1, 6, 3), 4);
    EXPECT_EQ(Order(), "3 4 2 1 5 6");
    // n above the number with a sum stops at them.
    fill();
    EXPECT_EQ(SortBibboRuns1And2(1, 6, 10), 5);
    EXPECT_EQ(Order(), "5 3 4 2 1 6");
    // Outside 1 <= first <= last <= NumberComps, or n below 1: nothing.
    struct Case {
        int first, last, n;
    };
    // The untouched order shows that these calls return before sorting. SortBibboFirstRun differs:
    // it logs a bad first or last position and still sorts when n is negative.
    const Case refused[] = {{1, 7, 3}, {0, 6, 3}, {4, 3, 3}, {1, 6, -2}};
    for (const Case& k : refused) {
        SCOPED_TRACE(testing::Message() << k.first << ".." << k.last << " n " << k.n);
        fill();
        EXPECT_EQ(SortBibboRuns1And2(k.first, k.last, k.n), 0);
        EXPECT_EQ(Order(), "1 2 3 4 5 6");
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(StartOrdersTest, BibboFirstRunOutsideThePositionsIsLogged)
{
    Timed("1", 1, 50000);
    Timed("2", 2, 49000);
    // Both calls are refused before the sort: bib 2 is faster, yet the order stays 1 2.
    EXPECT_EQ(SortBibboFirstRun(0, 2, 3), 0);
    EXPECT_EQ(SortBibboFirstRun(2, 501, 3), 0);
    EXPECT_EQ(Order(), "1 2");
    EXPECT_EQ(ErrorCount(), 2);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Sort 1001")));
    // An empty range, or n below 1 after the sort, reverses nothing.
    EXPECT_EQ(SortBibboFirstRun(2, 1, 3), 0);
    EXPECT_EQ(SortBibboFirstRun(1, 2, -4), 0);
    EXPECT_EQ(Order(), "2 1");
    Race().CurrentSex = 3;
    EXPECT_EQ(SortBibboFirstRun(1, 2, 3), 0);
    EXPECT_EQ(ErrorCount(), 3);
}

// ================================================================ the non-finisher tail

TEST_F(StartOrdersTest, SecondRunNonFinishersTail)
{
    auto fill = [] {
        Clear();
        // The finishers lead in the order the caller gave them.
        Timed("F30", 30, 52000);
        Timed("F10", 10, 50000);
        Timed("F25", 25, 51000);
        Failed("DNS12", 12, DNS);
        Failed("DNF3", 3, DNF);
        Failed("NPS20", 20, NPS);
        Failed("DSQ5", 5, DSQ);
        Failed("DNF1", 1, DNF);
    };
    struct Case {
        bool keepDNF, keepDSQ, keepDNS;
        const char* expected;
    };
    // Each flag pulls one status to the front of the tail, where start numbers rise; the rest
    // follows with start numbers falling, whatever the status. In the second case DNF 1 and 3 and
    // DNS 12 lead, then 20 and 5. NPS has no flag, so NPS20 stays in the second group.
    const Case cases[] = {
        {false, false, false, "F30 F10 F25 NPS20 DNS12 DSQ5 DNF3 DNF1"},
        {true, false, true, "F30 F10 F25 DNF1 DNF3 DNS12 NPS20 DSQ5"},
        {true, true, true, "F30 F10 F25 DNF1 DNF3 DSQ5 DNS12 NPS20"},
        {false, true, false, "F30 F10 F25 DSQ5 NPS20 DNS12 DNF3 DNF1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.keepDNF << k.keepDSQ << k.keepDNS);
        fill();
        // The range includes the finishers, whose order 30, 10, 25 must survive although it
        // follows neither time nor start number.
        SortSecondRunNonFinishers(1, 8, k.keepDNF, k.keepDSQ, k.keepDNS);
        EXPECT_EQ(Order(), k.expected);
    }
    // Only finishers, or a single non-finisher after them: nothing moves.
    fill();
    SortSecondRunNonFinishers(1, 4, false, false, false);
    EXPECT_EQ(Order(1, 4), "F30 F10 F25 DNS12");
    EXPECT_EQ(ErrorCount(), 0);
}

// ================================================================ team seeding

TEST_F(StartOrdersTest, TeamSeedingScorersLastByTeamTime)
{
    struct Entry {
        const char* bib;
        const char* team;
        int ms;  // 0: DNF
    };
    // Team A's third member did not finish; team D has one member; the
    // three without a team make a team of their own.
    const Entry entries[] = {
        {"b4", "B", 60000}, {"c2", "", 54000}, {"a1", "A", 50000}, {"d1", "D", 48000},
        {"b1", "B", 51000}, {"a3", "A", 0},    {"c3", "", 57000},  {"b3", "B", 55000},
        {"a2", "A", 52000}, {"c1", "", 49000}, {"b2", "B", 53000},
    };
    int start = 0;
    for (const Entry& e : entries) {
        CompetitorType& c = e.ms > 0 ? Timed(e.bib, ++start, e.ms) : Failed(e.bib, ++start, DNF);
        c.Team = e.team;
        // Leftover values, so the checks below show that the sort also resets them for competitors
        // who do not score.
        c.TeamTime = 5;
        c.TeamTimeValid = 1;
    }
    // A team scores with its three fastest times. B has 51 + 53 + 55 = 159 s, leaving b4 with 60 s
    // over; the nameless team has 49 + 54 + 57 = 160 s. A has two times and D one, so neither
    // scores.
    SortTeamSecondRun(1, 11);
    // Non-scorers slowest first (the DNF first); then the team without a
    // name (160.00) before B (159.00), each slowest member first.
    EXPECT_EQ(Order(), "a3 b4 a2 a1 d1 c3 c2 c1 b3 b2 b1");
    // The second entry is b4: it carries its team's 159000 but a valid flag of 0. TeamTimeValid,
    // not TeamTime, therefore tells who scores.
    const int32_t teamTimes[] = {NoTeamTime, 159000, NoTeamTime, NoTeamTime, NoTeamTime, 160000,
                                 160000,     160000, 159000,     159000,     159000};
    const int32_t valid[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
    for (int p = 1; p <= 11; ++p) {
        SCOPED_TRACE(At(p).Bib.toStdString());
        EXPECT_EQ(At(p).TeamTime, teamTimes[p - 1]);
        EXPECT_EQ(At(p).TeamTimeValid, valid[p - 1]);
    }
    EXPECT_EQ(ErrorCount(), 0);
}

// X has two times and a DNS, Y a single member, so neither reaches three times. The DNS leads,
// then 51, 50 and 49 s.
TEST_F(StartOrdersTest, TeamSeedingWithoutAScoringTeamIsRunOneSlowestFirst)
{
    Timed("x1", 1, 50000).Team = "X";
    Timed("x2", 2, 51000).Team = "X";
    Failed("x3", 3, DNS).Team = "X";
    Timed("y1", 4, 49000).Team = "Y";
    SortTeamSecondRun(1, 4);
    EXPECT_EQ(Order(), "x3 x2 x1 y1");
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(At(p).TeamTime, NoTeamTime);
        EXPECT_EQ(At(p).TeamTimeValid, 0);
    }
    EXPECT_EQ(ErrorCount(), 0);
}

// Each time fits 32 bits, but the sum of 3,000,000,006 ms exceeds 2,147,483,647. Wrapped round, it
// would be negative and pass for a very fast team.
TEST_F(StartOrdersTest, TeamTimeBeyondTheIntegerRangeIsHeldAtItsEdge)
{
    // Three runs of 1,000,000 s each: their sum does not fit an Integer.
    for (int i = 1; i <= 3; ++i)
        Timed(QStringLiteral("z%1").arg(i), i, 1000000000 + i).Team = "Z";
    Timed("q1", 4, 50000).Team = "Q";
    SortTeamSecondRun(1, 4);
    EXPECT_EQ(Order(), "q1 z3 z2 z1");
    for (int p = 2; p <= 4; ++p) {
        // The cap is one below NoTeamTime, so a huge total can still be told from a missing one.
        EXPECT_EQ(At(p).TeamTime, NoTeamTime - 1);
        EXPECT_EQ(At(p).TeamTimeValid, 1);
    }
    EXPECT_EQ(ErrorCount(), 0);
}

// ================================================================ brackets

TEST_F(StartOrdersTest, BracketOfEightFromTenCompetitors)
{
    for (int place = 1; place <= 10; ++place) {
        Add(QStringLiteral("P%1").arg(place), place).BracketPosition = 0;
        // The key is ten times the start number, so a key that does not move with its record shows
        // up in the last loop.
        SortKeys()[place] = place * 10;
    }
    H().PGSNumQualify = 0;
    AssignBracketPositions(1, 10);
    // The index is place - 1 and the value is the slot. Place 1 gets slot 4 and place 8 slot 3,
    // which makes them a pair; the places of a pair add up to 9.
    const int expected[] = {4, 5, 8, 1, 2, 7, 6, 3, NoBracketPosition, NoBracketPosition};
    for (int p = 1; p <= 10; ++p)
        EXPECT_EQ(At(p).BracketPosition, expected[p - 1]) << "place " << p;
    SortByBracketPosition(1, 10);
    EXPECT_EQ(Order(), "P4 P5 P8 P1 P2 P7 P6 P3 P9 P10");
    // The keys moved with their records.
    for (int p = 1; p <= 10; ++p)
        EXPECT_EQ(SortKeys()[p], At(p).StartNumber.toInt() * 10);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(StartOrdersTest, BracketsOfSixteenAndThirtyTwoPairPlacesThatAddUp)
{
    struct Case {
        int pgs, competitors, size;
    };
    // PGSNumQualify 1 needs 16 competitors and 2 needs 32, so 12 and 31 get no bracket, nor does
    // the value 3 with 40. With 33 competitors, place 33 is left behind the bracket.
    const Case cases[] = {{1, 12, 0}, {1, 16, 16}, {2, 33, 32}, {2, 31, 0}, {3, 40, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "PGSNumQualify " << k.pgs << ", " << k.competitors);
        Clear();
        H().PGSNumQualify = k.pgs;
        for (int place = 1; place <= k.competitors; ++place)
            Add(QString::number(place), place);
        AssignBracketPositions(1, k.competitors);
        SortByBracketPosition(1, k.competitors);
        if (k.size == 0) {
            for (int p = 1; p <= k.competitors; ++p)
                EXPECT_EQ(At(p).BracketPosition, NoBracketPosition);
            EXPECT_EQ(At(1).Bib, QStringLiteral("1"));
            continue;
        }
        for (int slot = 1; slot <= k.size; ++slot)
            EXPECT_EQ(At(slot).BracketPosition, slot);
        // Slots 1 and 2, 3 and 4 and so on form pairs. In a bracket of 16 their places add up to
        // 17, such as 4 and 13.
        for (int slot = 1; slot <= k.size; slot += 2)
            EXPECT_EQ(At(slot).Bib.toInt() + At(slot + 1).Bib.toInt(), k.size + 1) << "slot " << slot;
        for (int p = k.size + 1; p <= k.competitors; ++p)
            EXPECT_EQ(At(p).BracketPosition, NoBracketPosition);
    }
    Clear();
    H().PGSNumQualify = 1;
    for (int place = 1; place <= 16; ++place)
        Add(QString::number(place), place);
    AssignBracketPositions(1, 16);
    SortByBracketPosition(1, 16);
    // The sums above would hold with the pairs in another sequence, so the full layout is spelled
    // out. Places 1 and 2 stand in opposite halves, in slots 7 and 9.
    EXPECT_EQ(Order(), "4 13 5 12 8 9 1 16 2 15 7 10 6 11 3 14");
    Clear();
    H().PGSNumQualify = 2;
    for (int place = 1; place <= 32; ++place)
        Add(QString::number(place), place);
    AssignBracketPositions(1, 32);
    SortByBracketPosition(1, 32);
    EXPECT_EQ(Order(), "1 32 16 17 9 24 8 25 5 28 12 21 13 20 4 29 3 30 14 19 11 22 6 27 7 26 10 23 15 18 2 31");
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(StartOrdersTest, BracketRangeBeyondTheListChangesNothing)
{
    for (int place = 1; place <= 8; ++place)
        Add(QString::number(place), place).BracketPosition = 7;
    // Refused in turn: a last position past the eight, a first below 1, and a first above the
    // last. Unlike in SortBibboFirstRun, nothing is logged.
    AssignBracketPositions(1, 9);
    AssignBracketPositions(0, 8);
    AssignBracketPositions(5, 4);
    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(At(p).BracketPosition, 7);
    EXPECT_EQ(ErrorCount(), 0);
}

// ================================================================ masters second run

class MastersSecondRunTest : public StartOrdersTest {
protected:
    void SetUp() override
    {
        StartOrdersTest::SetUp();
        H().Masters = true;
    }
    // One woman of class 14; women 9 (three and a DNF); men 9 (two and a
    // DNS); men 3 (seven and a DSQ); in no particular order.
    static void Fill()
    {
        Clear();
        struct Entry {
            const char* bib;
            char sex;
            const char* cls;
            int ms;  // below 10: a status
        };
        const Entry entries[] = {
            {"t3", 'M', "3", 42000}, {"fX", 'F', "9", DNF},   {"f2", 'F', "9", 52000},   {"t7", 'M', "3", 46000},
            {"m1", 'M', "9", 45000}, {"t1", 'M', "3", 40000}, {"w14", 'F', "14", 60000}, {"tX", 'M', "3", DSQ},
            {"t5", 'M', "3", 44000}, {"f1", 'F', "9", 50000}, {"mX", 'M', "9", DNS},     {"t2", 'M', "3", 41000},
            {"f3", 'F', "9", 54000}, {"t6", 'M', "3", 45500}, {"m2", 'M', "9", 47000},   {"t4", 'M', "3", 43000},
        };
        int start = 0;
        for (const Entry& e : entries) {
            CompetitorType& c = e.ms >= 10 ? Timed(e.bib, ++start, e.ms) : Failed(e.bib, ++start, e.ms);
            c.MastersSex = QChar::fromLatin1(e.sex);
            // The class is text but ranks as a number, highest first: women 14 start ahead of
            // women 9, while descending text would put 9 first.
            c.CompClass = e.cls;
        }
    }
};

TEST_F(MastersSecondRunTest, ModesAndNonFinisherPlaces)
{
    struct Case {
        int timeOrder, nonFinisherPlace;
        const char* expected;
    };
    // timeOrder 1 runs a class fastest first, 2 slowest first. 0 reverses only the five fastest,
    // so men 3 go t5 to t1, then t6 and t7, and smaller classes are reversed whole.
    // nonFinisherPlace 1 gathers the non-finishers of all classes at the end, while 0 and 2 leave
    // them behind their own class.
    const Case cases[] = {
        {1, 0, "w14 f1 f2 f3 fX m1 m2 mX t1 t2 t3 t4 t5 t6 t7 tX"},
        {2, 0, "w14 f3 f2 f1 fX m2 m1 mX t7 t6 t5 t4 t3 t2 t1 tX"},
        {0, 0, "w14 f3 f2 f1 fX m2 m1 mX t5 t4 t3 t2 t1 t6 t7 tX"},
        {0, 2, "w14 f3 f2 f1 fX m2 m1 mX t5 t4 t3 t2 t1 t6 t7 tX"},
        {1, 1, "w14 f1 f2 f3 m1 m2 t1 t2 t3 t4 t5 t6 t7 fX mX tX"},
        {2, 1, "w14 f3 f2 f1 m2 m1 t7 t6 t5 t4 t3 t2 t1 fX mX tX"},
        {0, 1, "w14 f3 f2 f1 m2 m1 t5 t4 t3 t2 t1 t6 t7 fX mX tX"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "time order " << k.timeOrder << ", non-finishers " << k.nonFinisherPlace);
        Fill();
        SortMastersSecondRun(1, 16, k.timeOrder, k.nonFinisherPlace);
        EXPECT_EQ(Order(), k.expected);
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(MastersSecondRunTest, NobodyFinishedRunsEveryoneByClass)
{
    // All DNS: the result order is by start number, descending.
    Failed("m3", 3, DNS).CompClass = "3";
    Failed("f9", 2, DNS).CompClass = "9";
    Failed("m9", 1, DNS).CompClass = "9";
    At(1).MastersSex = 'M';
    At(2).MastersSex = 'F';
    At(3).MastersSex = 'M';
    // The second pass starts from the order the first one left. With no finishers, both places
    // must give the same list by class.
    for (int nonFinisherPlace : {0, 1}) {
        SortMastersSecondRun(1, 3, 0, nonFinisherPlace);
        EXPECT_EQ(Order(), "f9 m9 m3") << nonFinisherPlace;
    }
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
