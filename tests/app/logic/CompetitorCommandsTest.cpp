/*
 * Checks the commands that edit a half's competitor list: row ranges, insert and delete, find,
 * swaps, numbering, draws, start times, title sorts and statistics. A fixture test adds rows to
 * the half, sets the fields that matter, runs a command and compares the row order, single fields
 * or the text shown to the user. The race, the change queue, the next competitor ID and the random
 * generator are shared by the commands, so a test sets or clears the ones it depends on before it
 * acts. Rows count from 1, and slots beyond the competitor count can hold forerunners.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "app/logic/CompetitorCommands.h"
#include "core/ChangeQueue.h"
#include "core/ChangeStamps.h"
#include "core/RaceStore.h"
#include "scoring/Points.h"
#include "scoring/ProgramRandom.h"
#include "tests/support/HalfFixture.h"

namespace {

class CompetitorCommandsTest : public SortedHalfTest {
protected:
    CompetitorCommandsTest() : SortedHalfTest(1) {}
    void SetUp() override
    {
        // The base set-up goes first, so nothing it prepares can overwrite the race type and level
        // set below.
        SortedHalfTest::SetUp();
        // A national-level alpine giant slalom: seeds on the national points.
        H().RaceType = 2;
        H().RaceLevel = QLatin1Char('U');
    }
    // Joins the start numbers of the rows in their present order. A negative last means up to the
    // last competitor, so the default arguments cover the whole half.
    static QString Numbers(int first = 1, int last = -1)
    {
        QStringList out;
        for (int i = first; i <= (last < 0 ? Half().NumberComps : last); ++i)
            out << Comp(i).StartNumber;
        return out.join(' ');
    }
    // Index 2 matches the race type chosen in SetUp. National and FIS points get the same value,
    // so a seed comes out the same from either list.
    static void SetPoints(CompetitorType& c, int32_t points) { c.UssaPoints[2] = c.FisPoints[2] = points; }
};

TEST(CompetitorCommandRules, RangeAndRangeText)
{
    // A single row counts as no block, so 3..3 of 10 means all ten rows, while 5..9 is a real
    // block of 9 - 5 + 1 = 5. A reversed block, a negative top or an empty table falls back to row
    // 1 alone.
    struct Case {
        int top, bottom, rows;
        RowRange range;
        const char* text;  // for 10 competitors
    };
    const Case cases[] = {
        {3, 3, 10, {1, 10}, "all"},           {0, 0, 10, {1, 10}, "all"},
        {5, 9, 10, {5, 9}, "the 5 selected"}, {1, 10, 10, {1, 10}, "all"},
        {4, 2, 10, {1, 1}, "the 1 selected"}, {-1, 3, 10, {1, 1}, "the 1 selected"},
        {1, 1, 0, {1, 1}, "the 1 selected"},
    };
    for (const Case& c : cases) {
        const RowRange r = CommandRange(c.top, c.bottom, c.rows);
        EXPECT_EQ(r, c.range) << c.top << ".." << c.bottom;
        EXPECT_EQ(RangeText(r, 10), QLatin1String(c.text)) << c.top << ".." << c.bottom;
    }
}

TEST(CompetitorCommandRules, InsertPosition)
{
    // A new row goes below the current one, so row 3 gives 4. With no current row or no
    // competitors it is row 1, and a row past the end is held to the count plus one.
    EXPECT_EQ(InsertPosition(3, 10), 4);
    EXPECT_EQ(InsertPosition(0, 10), 1);
    EXPECT_EQ(InsertPosition(5, 0), 1);
    EXPECT_EQ(InsertPosition(10, 10), 11);
    EXPECT_EQ(InsertPosition(12, 10), 11);  // the empty row behind the last
}

TEST_F(CompetitorCommandsTest, InsertObeysTheSlotRuleAndNamesTheLimit)
{
    for (int i = 0; i < 3; ++i)
        Add();
    CompetitorType fresh;
    fresh.Name = "NEW, One";
    // Fixes the next ID, so the insert must take 40 and move the counter on to 41.
    SetNextCompID(40);
    ASSERT_TRUE(InsertCompetitorAt(Half(), 2, fresh));
    // The new competitor has no bib, which leaves the double blank between 1 and 2. The old rows 2
    // and 3 have moved down one place.
    EXPECT_EQ(Order(), "1  2 3");
    EXPECT_EQ(Comp(2).CompID, 40);
    EXPECT_EQ(NextCompID(), 41);
    EXPECT_GT(Comp(2).ChangeStamp, 0);
    EXPECT_EQ(InsertRefusal(Half()), QString());

    // A forerunner in slot 500 leaves room for 499.
    Half().NumberComps = 499;
    Comp(500).Bib = "FA";
    EXPECT_EQ(InsertRefusal(Half()), QStringLiteral("Cannot have more than 499 competitors"));
    // Inserting at row 1 would push row 499 into slot 500, so the refusal has to come before any
    // row moves or the forerunner is lost.
    EXPECT_FALSE(InsertCompetitorAt(Half(), 1, fresh));
    EXPECT_EQ(Comp(500).Bib, QStringLiteral("FA"));
    Comp(500).Bib.clear();
    EXPECT_EQ(InsertRefusal(Half()), QString());
    Half().NumberComps = 500;
    EXPECT_EQ(InsertRefusal(Half()), QStringLiteral("Cannot have more than 500 competitors"));
}

TEST_F(CompetitorCommandsTest, DeleteQueuesBottomUpAndClearsTheFreedSlot)
{
    for (int i = 1; i <= 20; ++i) {
        Comp(Add()).Name = QStringLiteral("N%1, X").arg(i);
        // IDs run from 101 to 120, so an ID in the queue cannot be mistaken for a row or a bib.
        Comp(i).CompID = 100 + i;
    }
    // With 20 rows the question lists the first 15 names, then three dots and the total, so a
    // large block still gives a short message.
    const QString question = DeleteQuestionText(Half(), 1, 20);
    QStringList lines = question.split('\r');
    EXPECT_EQ(lines.mid(0, 2), (QStringList{"N1, X", "N2, X"}));
    EXPECT_EQ(lines[14], "N15, X");
    EXPECT_EQ(lines.mid(15), (QStringList{".", ".", ".", "A total of 20 Competitors", "",
                                          "Are you sure you want to delete these competitors ?"}));
    EXPECT_EQ(DeleteQuestionText(Half(), 4, 4), "N4, X\r\rAre you sure you want to delete this competitor ?");

    // Empties the queue so that the size checked below counts the two deletes alone.
    ClearChangeQueue();
    // Rows 18 and 19 hold IDs 118 and 119. Working from the bottom queues 119 first, and removing
    // a row does not shift the one still to be deleted.
    DeleteCompetitorRows(Half(), 18, 19);
    ASSERT_EQ(ChangeQueue().size(), 2u);
    EXPECT_EQ(ChangeQueue()[0].Description, "DeleteComp119");
    EXPECT_EQ(ChangeQueue()[0].Data, "DeleteComp119");
    EXPECT_EQ(ChangeQueue()[1].Description, "DeleteComp118");
    EXPECT_EQ(Half().NumberComps, 18);
    // Bib 20 moved up two places from row 20. Slots 19 and 20 must be blank afterwards, since
    // forerunners are kept beyond the count and a leftover bib there would be a stray entry.
    EXPECT_EQ(Comp(18).Bib, "20");
    EXPECT_EQ(Comp(19).Bib, "");
    EXPECT_EQ(Comp(20).Bib, "");
    EXPECT_EQ(Half().NumberHidden, 0);
}

TEST_F(CompetitorCommandsTest, FindBibFirstThenLastNamesFromTheNextRowWrapping)
{
    const char* names[] = {"12ALPHA, A", "MCBRIDE, B", "SMITH, C", "McKay, D", "JONES, E"};
    for (const char* n : names)
        Comp(Add()).Name = QLatin1String(n);
    Comp(3).Bib = "12";
    Comp(5).Bib = "x9";
    // A bib match wins over a name match: row 1's name also begins with 12, yet row 3 is found.
    // Case is ignored, so X9 finds x9.
    EXPECT_EQ(FindCompetitorRow(Half(), "12", 0), 3);
    EXPECT_EQ(FindCompetitorRow(Half(), "X9", 1), 5);
    EXPECT_EQ(FindCompetitorRow(Half(), "mc", 1), 2);
    // The search starts behind the row given, so repeating it from row 2 goes on to McKay in row
    // 4.
    EXPECT_EQ(FindCompetitorRow(Half(), "mc", 2), 4);
    EXPECT_EQ(FindCompetitorRow(Half(), "mc", 4), 2);  // wraps
    EXPECT_EQ(FindCompetitorRow(Half(), "12al", 5), 1);
    // Row 0 stands for not found, which works because rows count from 1.
    EXPECT_EQ(FindCompetitorRow(Half(), "zz", 1), 0);
}

TEST_F(CompetitorCommandsTest, SwapsTwiceRestore)
{
    Comp(Add()).Name = "SMITH, John";
    Comp(Add()).Name = "DOE, Jane";
    // Kept to show that swapping the names leaves the change stamp as it was.
    const int64_t stamp = Comp(1).ChangeStamp;
    SwapFirstLastNames(Half(), 1, 1);
    EXPECT_EQ(Comp(1).Name, "John, SMITH");
    EXPECT_EQ(Comp(2).Name, "DOE, Jane");
    EXPECT_EQ(Comp(1).ChangeStamp, stamp);
    SwapFirstLastNames(Half(), 1, 1);
    EXPECT_EQ(Comp(1).Name, "SMITH, John");

    // The race is several megabytes: its copy lives on the heap.
    const auto before = std::make_unique<RaceType>(Race());
    // The two competitors entered in half 1 move to half 2, and the empty half takes their place.
    // A second swap must give back a race equal to the copy.
    SwapHalves(Race());
    EXPECT_EQ(Race().Sexes[2].NumberComps, 2);
    EXPECT_EQ(Race().Sexes[1].NumberComps, 0);
    SwapHalves(Race());
    EXPECT_TRUE(Race() == *before);
}

TEST_F(CompetitorCommandsTest, NumberStartsFromSkipsNumbersHeldElsewhere)
{
    struct Case {
        QStringList held;  // start numbers before
        // k is the first number to give out, and first and last are the rows that receive numbers.
        int k, first, last;
        const char* after;
    };
    // Only numbers held outside the range are skipped. In the second case row 2 keeps 1, so rows 3
    // to 5 get 2, 3, 4, although rows 4 and 5 held 2 and 3 themselves. Counting up from -1 leaves
    // out 0.
    const Case cases[] = {
        {{"1", "2", "", "", ""}, 1, 3, 5, "1 2 3 4 5"},
        {{"9", "1", "7", "2", "3"}, 1, 3, 5, "9 1 2 3 4"},
        {{"4", "5", "6"}, 1, 1, 3, "1 2 3"},
        {{"", "10", ""}, 9, 1, 3, "9 10 11"},
        {{"", "", ""}, -1, 1, 3, "-1 1 2"},
    };
    for (const Case& c : cases) {
        Half().NumberComps = 0;
        for (const QString& n : c.held)
            Comp(Add()).StartNumber = n;
        NumberStartsFrom(Half(), c.k, c.first, c.last);
        EXPECT_EQ(Numbers(), QLatin1String(c.after)) << c.held.join(',').toStdString();
    }
}

TEST_F(CompetitorCommandsTest, TopSeedIsWidenedOverTies)
{
    // Row i gets i * 100 points, so row 30 has 3000. The rows in tiedAt are set to the same 3000
    // to tie with the last place of a seed of 30.
    const auto field = [](int n, std::initializer_list<int> tiedAt) {
        Half().NumberComps = 0;
        for (int i = 1; i <= n; ++i)
            SetPoints(Comp(Add()), i * 100);
        for (int i : tiedAt)
            SetPoints(Comp(i), 3000);
    };
    field(20, {});
    EXPECT_EQ(TopSeedCount(Half(), 30), 20);
    EXPECT_EQ(TopSeedCount(Half(), 0), 0);
    field(40, {31, 32});
    // Rows 31 and 32 tie with row 30, so the seed grows from 30 to 32 instead of splitting equal
    // points.
    EXPECT_EQ(TopSeedCount(Half(), 30), 32);
    field(40, {});
    EXPECT_EQ(TopSeedCount(Half(), 30), 30);
}

TEST_F(CompetitorCommandsTest, DrawPutsNoPointsLastAndNumbersFromOne)
{
    H().NumInTopSeed = 3;
    // Default points mark a competitor without points of their own; rows 7 to 12 get them.
    const int32_t none = DefaultPoints();
    for (int i = 1; i <= 12; ++i) {
        Add();
        SetPoints(Comp(i), i <= 6 ? 1000 * i : none);
    }
    // A fixed seed makes the draw repeatable. The checks still don't depend on it, because the two
    // randomized groups are sorted before they are compared.
    SeedProgramRandom(7);
    DrawStartOrder(Half());
    EXPECT_EQ(Numbers(), "1 2 3 4 5 6 7 8 9 10 11 12");
    QStringList top, rest, tail;
    for (int i = 1; i <= 3; ++i)
        top << Comp(i).Bib;
    for (int i = 4; i <= 6; ++i)
        rest << Comp(i).Bib;
    for (int i = 7; i <= 12; ++i)
        tail << Comp(i).Bib;
    top.sort();
    tail.sort();
    EXPECT_EQ(top, (QStringList{"1", "2", "3"}));
    // Outside the top seed of 3, competitors with points follow in points order, so this group is
    // compared unsorted.
    EXPECT_EQ(rest, (QStringList{"4", "5", "6"}));
    // The bibs are sorted as text, which puts 10 to 12 before 7.
    EXPECT_EQ(tail, (QStringList{"10", "11", "12", "7", "8", "9"}));
    EXPECT_TRUE(AutomaticDrawQuestion().contains("   " + DefaultPointsText() + "'s will be Randomized\r"));
}

TEST_F(CompetitorCommandsTest, SnowSeedOnlyInTheFifthWithTheHighestNumbers)
{
    // The pool is a fifth of the field rounded down: 4 / 5 gives 0 and 10 / 5 gives 2, here the
    // numbers 9 and 10.
    EXPECT_EQ(SnowSeedPool(4), 0);
    EXPECT_EQ(SnowSeedPool(10), 2);
    for (int i = 1; i <= 10; ++i)
        Comp(Add()).StartNumber = QString::number(i);
    // An old snow seed outside the pool: the draw has to take it away, and the stamp checked at
    // the end shows that this counted as a change.
    Comp(1).SnowSeed = true;
    SeedProgramRandom(3);
    DrawSnowSeed(Half(), 1);
    EXPECT_EQ(Numbers(), "1 2 3 4 5 6 7 8 9 10");
    int seeded = 0;
    for (int i = 1; i <= 10; ++i)
        if (Comp(i).SnowSeed) {
            ++seeded;
            EXPECT_GE(i, 9);
        }
    EXPECT_EQ(seeded, 1);
    EXPECT_GT(Comp(1).ChangeStamp, 0);
}

TEST_F(CompetitorCommandsTest, StartTimesCopySetAndPursuit)
{
    for (int i = 0; i < 3; ++i)
        Add();
    // One finished, one with status 4 and one with no status yet. The copy turns only the missing
    // status into 2 and keeps the other two.
    SetRunMs(Comp(1), 1, 60000);
    Run(2, 1).Status = 4;
    // Published starts are in milliseconds and actual starts in microseconds, hence the factor
    // 1000 below. Row 3 gets 36000000 + 90000 ms.
    for (int i = 1; i <= 3; ++i)
        Run(i, 1).AssStart = 36000000 + i * 30000;
    CopyPublishedToActual(Half(), 1, 3);
    EXPECT_EQ(Run(1, 1).Status, 1);
    EXPECT_EQ(Run(2, 1).Status, 4);
    EXPECT_EQ(Run(3, 1).Status, 2);
    EXPECT_EQ(Run(3, 1).MicroStart, (36000000LL + 90000) * 1000);
    // Overwrites a finished competitor's start too (a mass-start correction).
    EXPECT_EQ(Run(1, 1).MicroStart, (36000000LL + 30000) * 1000);
    SetRunOneStart(Half(), 2, 3, 36000000);
    EXPECT_EQ(Run(3, 1).MicroStart, 36000000000LL);
    EXPECT_EQ(Run(2, 1).MicroStart, 36000000000LL);

    // Pursuit: 58.91 s leads at 13:00:00, 61.40 s starts 3 s later, an
    // untimed one gets no start. Past midnight the starts keep counting.
    Half().NumberComps = 0;
    for (int i = 0; i < 3; ++i)
        Add();
    SetRunMs(Comp(1), 1, 61400);
    SetRunMs(Comp(2), 1, 58910);
    // A leftover start and status for the untimed competitor, which the pursuit must reset to 0.
    Run(3, 2).MicroStart = 5;
    Run(3, 2).Status = 1;
    const int32_t one = 13 * 3600000;
    EXPECT_EQ(SetPursuitSecondRunStarts(Half(), 1, 3, one), 2);
    // The rows are reordered by first-run time, so from here row 1 is bib 2 and row 2 is bib 1.
    // The gap of 2.49 s becomes 3 s, where rounding to the nearest second would give 2.
    EXPECT_EQ(Order(), "2 1 3");
    EXPECT_EQ(Run(1, 2).MicroStart, int64_t(one) * 1000);
    EXPECT_EQ(Run(2, 2).MicroStart, (int64_t(one) + 3000) * 1000);
    EXPECT_EQ(Run(2, 2).Status, 2);
    EXPECT_EQ(Run(3, 2).MicroStart, 0);
    EXPECT_EQ(Run(3, 2).Status, 0);
    // 23:59:59 is 86399000 ms, so the second start is 86402000 ms, beyond the 86400000 of a full
    // day and not wrapped to 0.
    SetPursuitSecondRunStarts(Half(), 1, 3, 23 * 3600000 + 59 * 60000 + 59000);
    EXPECT_EQ(Run(2, 2).MicroStart, (86399000LL + 3000) * 1000);
    EXPECT_EQ(PursuitDoneText(2, 3),
              "Finished\r2 assigned out of 3 competitors\r\rStart times can be viewed/modified in the Edit "
              "Competitor screen.\rStart order reports can be produced from the Report option.");

    Run(3, 1).Status = 2;
    // Clears both runs of rows 1 and 2; row 3 lies outside the range and keeps its status.
    ClearTimes(Half(), 1, 2);
    EXPECT_EQ(Run(1, 1).Status, 0);
    EXPECT_EQ(Run(1, 2).MicroStart, 0);
    EXPECT_EQ(Run(3, 1).Status, 2);
}

TEST_F(CompetitorCommandsTest, TitleClickSortsAscendingThenDescendingOverTheRange)
{
    const char* names[] = {"C, c", "A, a", "E, e", "B, b", "D, d", "J, j", "F, f", "I, i", "G, g", "H, h"};
    for (const char* n : names)
        Comp(Add()).Name = QLatin1String(n);
    EXPECT_TRUE(TitleClickSort(Half(), "Name", 1, 10));
    EXPECT_EQ(Order(), "2 4 1 5 3 7 9 10 8 6");
    // The same title again reverses the order, and the blanks around it don't make it a different
    // title.
    EXPECT_TRUE(TitleClickSort(Half(), " Name ", 1, 10));
    EXPECT_EQ(Order(), "6 8 10 9 7 3 5 1 4 2");
    // A block: only rows 5 to 9 move.
    EXPECT_TRUE(TitleClickSort(Half(), "Bib", 5, 9));
    // Rows 5 to 9 held 7 3 5 1 4. A new title starts ascending again, and the rows around the
    // block stay put.
    EXPECT_EQ(Order(), "6 8 10 9 1 3 4 5 7 2");
    EXPECT_FALSE(TitleClickSort(Half(), "NAT#/FIS#", 1, 10));
    EXPECT_EQ(TitleSortHint("  Time 1", false), "Click to sort all competitors by Time 1");
    EXPECT_EQ(TitleSortHint("Name", true), "Click to sort the current block by Name");
    EXPECT_EQ(TitleSortHint("    Pts.", false), "");
}

TEST_F(CompetitorCommandsTest, CustomSortsNumericallyWhenSomeValueIsAWholeNumber)
{
    // As text 10 would come before 9. One whole number is enough for a numeric sort, so 9 precedes
    // 10 and x does not end up behind them.
    const char* values[] = {"10", "9", "x"};
    for (const char* v : values)
        Comp(Add()).Custom[1] = QLatin1String(v);
    EXPECT_TRUE(CustomFieldIsNumeric(Half(), 1, 1, 3));
    TitleClickSort(Half(), "Custom 1", 1, 3);
    EXPECT_EQ(Comp(Half().NumberComps - 1).Custom[1] + "," + Comp(Half().NumberComps).Custom[1], "9,10");
    Half().NumberComps = 0;
    for (const char* v : {"b", "c", "a"})
        Comp(Add()).Custom[1] = QLatin1String(v);
    EXPECT_FALSE(CustomFieldIsNumeric(Half(), 1, 1, 3));
    TitleClickSort(Half(), "Custom 1", 1, 3);
    EXPECT_EQ(Order(), "3 1 2");
}

TEST_F(CompetitorCommandsTest, StatsText)
{
    for (int i = 0; i < 3; ++i)
        Add();
    SetRunMs(Comp(1), 1, 60000);
    SetRunMs(Comp(2), 1, 61000);
    Run(3, 1).Status = 2;
    // A race of one run has no run headings, and the DNQ line appears only when there is someone
    // to count.
    EXPECT_EQ(StatsText(Half()), "3 Competitors\r\r2 with a time\r0 DSQ\r1 DNF\r0 DNS/NPS");

    H().NumRuns = 3;
    SetRunMs(Comp(1), 2, 60000);
    Run(2, 2).Status = 5;
    Run(3, 2).Status = 6;
    // Only competitor 1 has a status in run 3. The two without one are counted under DNS/NPS,
    // which gives the 2 in the last line.
    Run(1, 3).Status = 4;
    EXPECT_EQ(StatsText(Half()),
              "3 Competitors\r\r1st Run:\r\r2 with a time\r0 DSQ\r1 DNF\r0 DNS/NPS\r\r2nd Run:\r\r1 with a time\r0 "
              "DSQ\r0 DNF\r1 DNS/NPS\r1 DNQ\r\r3rd Run:\r\r0 with a time\r1 DSQ\r0 DNF\r2 DNS/NPS");
}

}  // namespace
