// The printing timer box's three lists against hand-written 24-column lines.

#include <gtest/gtest.h>

#include <QStringList>

#include "core/ErrorLog.h"
#include "tests/support/HalfFixture.h"
#include "timing/devices/input/PtbReports.h"

namespace {

// Three competitors shared by the list tests. Times go in as milliseconds and the lists show
// hundredths, so 45670 appears as 45.67.
class PtbReportsTest : public SortedHalfTest {
protected:
    PtbReportsTest() : SortedHalfTest(2) {}
    void SetUp() override
    {
        SortedHalfTest::SetUp();
        H().RaceName = QStringLiteral("Spring Cup");
        // Start order 1, 2, 3; run 1: bib 12 fastest, bib 7 second, bib 3
        // did not start. Run 2: bib 7 finishes, bib 12 does not.
        add("1", "7", "NOR", "Anna Berg", 45670, 1, 46000, 1);
        add("2", "12", "SWE", "Bo Lind", 44100, 1, 0, 2);
        add("3", "3", "USA", "Christopher Long", 0, 0, 0, 0);
    }
    static void add(const char* startNo, const char* bib, const char* team, const char* name, int64_t run1, int s1,
                    int64_t run2, int s2)
    {
        CompetitorType& c = Append();
        c.StartNumber = QLatin1String(startNo);
        c.Bib = QLatin1String(bib);
        c.Team = QLatin1String(team);
        c.Name = QLatin1String(name);
        SetRunMsOrUntimed(c, 1, run1, s1);
        SetRunMsOrUntimed(c, 2, run2, s2);
    }
    // Builds the whole expected list: five lines above the competitors and two blank ones below.
    // The first competitor is therefore at index 5, and n competitors give n + 7 lines. Title and
    // header must be passed already padded, since nothing is centred here.
    static QStringList framed(const QString& title, const QString& header, const QStringList& competitors)
    {
        QStringList lines{QString(), QStringLiteral("       Spring Cup       "), title, QString(), header};
        lines << competitors << QString() << QString();
        return lines;
    }
    // Prints the log's text on failure, so the logged error is visible in the test output.
    static void expectNoErrors() { EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString(); }
};

}  // namespace

TEST_F(PtbReportsTest, StartListInTheStartOrder)
{
    // Out of the start order in the list; sorting puts it right.
    std::swap(Comp(1), Comp(3));
    // The columns are 3 for the start number, 4 for the bib, 5 for the team and 12 for the name,
    // 24 in all. "Christopher Long" is cut after its 12th character, the space.
    EXPECT_EQ(PTBStartList(1, 3, true), framed(QStringLiteral("    Start List - MEN    "),
                                               QStringLiteral("St Bib Team   Name"),
                                               {
                                                   QStringLiteral("1  7   NOR  Anna Berg   "),
                                                   QStringLiteral("2  12  SWE  Bo Lind     "),
                                                   QStringLiteral("3  3   USA  Christopher "),
                                               }));
    // Without sorting the range is listed as it stands.
    std::swap(Comp(1), Comp(2));
    // The swap put bib 12 first, and false leaves it there. Two competitors make 2 + 7 = 9 lines.
    const QStringList unsorted = PTBStartList(1, 2, false);
    ASSERT_EQ(unsorted.size(), 9);
    EXPECT_EQ(unsorted[5], QStringLiteral("2  12  SWE  Bo Lind     "));
    EXPECT_EQ(unsorted[6], QStringLiteral("1  7   NOR  Anna Berg   "));
    expectNoErrors();
}

TEST_F(PtbReportsTest, SecondRunStartListWithRunOneResultsAndRanks)
{
    // The two best of run 1 start in reverse order: bib 7, ranked 2nd, goes before bib 12, ranked
    // 1st. Bib 3 has no run 1 time and follows with DNS and rank 0.
    H().NumToReverse = 2;
    // The name gets nine characters here, so "Christopher" ends as "Christoph".
    EXPECT_EQ(PTB2ndRunStartList(1, 3, true), framed(QStringLiteral("  2nd Run Start - MEN   "),
                                                     QStringLiteral("Bib  Name      1st Run Pl"),
                                                     {
                                                         QStringLiteral("7   Anna Berg   45.67  2"),
                                                         QStringLiteral("12  Bo Lind     44.10  1"),
                                                         QStringLiteral("3   Christoph     DNS  0"),
                                                     }));
    expectNoErrors();
}

TEST_F(PtbReportsTest, ResultsOfOneAndOfTwoRuns)
{
    // One run: run 1, the best first; no start, no place.
    H().NumRuns = 1;
    // Place and bib take 3 columns each, and name and result share the other 18. The name gets
    // what the result and one space leave: with "DNS" that is 18 - 3 - 1 = 14 characters,
    // "Christopher Lo".
    EXPECT_EQ(PTBFinalResults(1, 3, true), framed(QStringLiteral("     Results - MEN      "),
                                                  QStringLiteral("Pl Bib  Name      Result"),
                                                  {
                                                      QStringLiteral("1  12 Bo Lind      44.10"),
                                                      QStringLiteral("2  7  Anna Berg    45.67"),
                                                      QStringLiteral("   3  Christopher Lo DNS"),
                                                  }));
    // Two runs: the combined result; bibs 12 and 3 have none.
    H().NumRuns = 2;
    // Bib 7 has 45.67 + 46.00 = 91.67 seconds, shown as 1:31.67. Without a result text there is
    // room for the full name.
    EXPECT_EQ(PTBFinalResults(1, 3, true), framed(QStringLiteral("     Results - MEN      "),
                                                  QStringLiteral("Pl Bib  Name      Result"),
                                                  {
                                                      QStringLiteral("1  7  Anna Berg  1:31.67"),
                                                      QStringLiteral("   3  Christopher Long  "),
                                                      QStringLiteral("   12 Bo Lind           "),
                                                  }));
    expectNoErrors();
}

TEST_F(PtbReportsTest, AResultOf17CharactersLeavesNoName)
{
    H().NumRuns = 1;
    H().TelemarkEvent = true;
    // A disqualified telemark run shows its penalties: 100 hours + "(DSQ)".
    Comp(1).Time[1].Status = 4;
    // 100 hours are 360000 seconds.
    Comp(1).Time[1].TeleGate = 360000;
    const QStringList lines = PTBFinalResults(1, 1, false);
    ASSERT_EQ(lines.size(), 8);
    // The result is 17 characters long, so of the 18 shared columns only the separating space is
    // left and the name gets none.
    EXPECT_EQ(lines[5], QStringLiteral("   7   100:00:00.00(DSQ)"));
    expectNoErrors();
}

TEST_F(PtbReportsTest, AThreeRunSlalomKeepsItsOrder)
{
    H().NumRuns = 3;
    H().RaceType = 2;  // slalom
    // Bib 12 leads after three runs: the list shows it first, the
    // competitors stay in their order.
    SetRunMs(Comp(2), 2, 46000);
    SetRunMs(Comp(1), 3, 47000);
    SetRunMs(Comp(2), 3, 47000);
    const QStringList lines = PTBFinalResults(1, 3, true);
    ASSERT_EQ(lines.size(), 10);
    // Bib 12 has 44.10 + 46.00 + 47.00 = 137.10 seconds, or 2:17.10; bib 7 has 138.67 and comes
    // second.
    EXPECT_EQ(lines[5], QStringLiteral("1  12 Bo Lind    2:17.10"));
    // The bibs in list order after the report: the sorting done for the printout has been undone.
    EXPECT_EQ(Order(), "7 12 3");
    // Another race is left sorted.
    H().RaceType = 1;
    // The returned lines don't matter here, only the order the call leaves behind.
    PTBFinalResults(1, 3, true);
    EXPECT_EQ(Order(), "12 7 3");
    expectNoErrors();
}
