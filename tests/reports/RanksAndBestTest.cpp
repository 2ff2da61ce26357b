// Results with ranks and by best run: the page of a two-run giant slalom
// written out by hand, the hand-off of a three-run slalom to the shared
// results list with its order kept, and Cancel.

#include "core/RaceStore.h"
#include "scoring/Sort.h"
#include "tests/reports/ReportFixture.h"

namespace {
// Fixture for ResultsWithRanks and ResultsByBest, which adds one small field to the race that
// ReportTest sets up.
class RanksAndBestTest : public ReportTest {
protected:
    // In no order: two finishers, a run-2 DSQ, a run-1 DNF.
    void Field()
    {
        // Each time is in milliseconds and is followed by the status of its run. The expected
        // pages print status 4 as DSQ, 2 as DNF and 0 as DNS, and a year of 0 as blanks.
        auto racer = [&](const QString& bib, const QString& name, const QString& team, int year, int r1, int s1,
                         int r2, int s2) {
            CompetitorType& c = Person(bib, name, team, "CLB", year);
            c.CompClass = "U16";
            SetRunMsOrUntimed(c, 1, r1, s1);
            SetRunMsOrUntimed(c, 2, r2, s2);
        };
        racer("3", "CRUZ, Cy", "BC", 2005, 31000, 1, 0, 4);
        racer("4", "DUNN, Di", "QC", 1999, 0, 2, 0, 0);
        racer("2", "BOND, Bea", "ON", 0, 30500, 1, 30750, 1);
        racer("1", "ABLE, Ann", "QC", 2007, 30000, 1, 31000, 1);
        // Slot 1 holds the racer added first, bib 3, so the star belongs on CRUZ's line.
        Comp(1).SnowSeed = true;
    }
};

// One expected page: byBest picks the report to run, and title, last and lines are the parts in
// which the two pages differ.
struct RanksCase {
    const char* what;
    bool byBest;
    QString title, last;
    QStringList lines;  // the competitor lines
};
}  // namespace

TEST_F(RanksAndBestTest, TwoRunPagesWrittenOutByHand)
{
    // Start number in 3, bib in 4, the snow-seed mark, name in 23, class in
    // 3, team in 5 and "/yy" (3 blanks without a year); the runs with their
    // rank in 6; the last result with its rank after it (nothing without
    // a result).
    auto line = [](const QString& bib, const QString& mark, const QString& name, const QString& team,
                   const QString& year, const QString& r1, const QString& k1, const QString& r2, const QString& k2,
                   const QString& last) {
        // The parts up to the year take 42 characters (3+4+1+23+3+5+3). Run 1 therefore starts in
        // column 43 and, after 8 for the time and 6 for the rank, run 2 in column 57.
        return r(bib, 3) + r(bib, 4) + mark + l(name, 23) + "U16" + r(team, 5) + year + r1 + l(k1, 6) + r2 + l(k2, 6) +
               last;
    };
    // DSQ sits four columns further right than DNF and DNS, which have five blanks before them.
    const QString dsq = sp(9) + "DSQ";
    // ABLE's total is 30.00 + 31.00 = 1:01.00 and BOND's is 1:01.25. CRUZ has no total but does
    // have a best run of 31.00, so the DSQ in run 2 still leaves rank 3 by best, and CRUZ moves
    // ahead of DUNN, who has no time at all.
    const RanksCase cases[] = {
        {"with ranks",
         false,
         "RESULTS WITH RANKS",
         "TOTAL",
         {line("1", " ", "ABLE, Ann", "QC", "/07", "   30.00", " (1)", "   31.00", " (2)", " 1:01.00 (1)"),
          line("2", " ", "BOND, Bea", "ON", "   ", "   30.50", " (2)", "   30.75", " (1)", " 1:01.25 (2)"),
          line("4", " ", "DUNN, Di", "QC", "/99", "     DNF", "", "     DNS", "", ""),
          line("3", "*", "CRUZ, Cy", "BC", "/05", "   31.00", " (3)", dsq, "", "")}},
        {"by best",
         true,
         "RESULTS BY BEST",
         "BEST",
         {line("1", " ", "ABLE, Ann", "QC", "/07", "   30.00", " (1)", "   31.00", " (2)", "   30.00 (1)"),
          line("2", " ", "BOND, Bea", "ON", "   ", "   30.50", " (2)", "   30.75", " (1)", "   30.50 (2)"),
          line("3", "*", "CRUZ, Cy", "BC", "/05", "   31.00", " (3)", dsq, "", "   31.00 (3)"),
          line("4", " ", "DUNN, Di", "QC", "/99", "     DNF", "", "     DNS", "", "")}},
    };
    CanadianCourses();
    Field();
    for (const RanksCase& c : cases) {
        SCOPED_TRACE(c.what);
        ReportOptionsWanted asked;
        // The callback copies what the report asks for, so the test can check that WantClub is all
        // that differs from the defaults. Returning true lets the report go on.
        ctx.ShowReportOptions = [&](const ReportOptionsWanted& w, ReportOptionsChoices&) {
            asked = w;
            return true;
        };
        ASSERT_TRUE(c.byBest ? engine.ResultsByBest(1, 4, true) : engine.ResultsWithRanks(1, 4, true));
        ReportOptionsWanted clubOnly;
        clubOnly.WantClub = true;
        EXPECT_EQ(asked, clubOnly);
        QStringList expected = CanadianTwoRunHeader(c.title);
        expected << "" << dash(80) << "" << " ST BIB COMPETITOR------------------------"
                 << " NO  NO SURNAME+NAME           CLS  NAT/YR   RUN 1         RUN 2         " + c.last << ""
                 << c.lines;
        // Counted from 27 to 42.
        for (int i = 27 + 4; i < 42; ++i)
            expected << "";
        // Eleven blank lines come before the footer: the four competitors bring the count from 27
        // to 31, and the loop fills 31 to 41.
        expected << CanadianFooter(1);
        EXPECT_TRUE(SameLines(expected, SavedLines()));
    }

    // The club and year choice switches the column and its head.
    ctx.ShowReportOptions = [](const ReportOptionsWanted&, ReportOptionsChoices& o) {
        o.ClubYearOnResults = true;
        return true;
    };
    ASSERT_TRUE(engine.ResultsWithRanks(1, 4, false));
    // The list's contains compares whole lines, so a shifted column or a trailing blank fails here
    // too.
    EXPECT_TRUE(engine.Lines().contains(" NO  NO SURNAME+NAME           CLS CLUB/YR   RUN 1         RUN 2         TOTAL"));
    EXPECT_TRUE(engine.Lines().contains(
        line("1", " ", "ABLE, Ann", "CLB", "/07", "   30.00", " (1)", "   31.00", " (2)", " 1:01.00 (1)")));
}

TEST_F(RanksAndBestTest, PagesBreakAfterFortyTwoLines)
{
    for (int i = 1; i <= 20; ++i) {
        CompetitorType& c = Person(QString::number(i), QStringLiteral("RACER, No%1").arg(i), "QC");
        // Run 1 gets slower with the bib and run 2 is the same for everyone, so the order by total
        // is the bib order and the 15th line must be bib 15.
        SetRunMs(c, 1, 30000 + i * 10);
        SetRunMs(c, 2, 30000);
    }
    ASSERT_TRUE(engine.ResultsWithRanks(1, 20, true));
    const QStringList lines = engine.Lines();
    // indexOf gives -1 when there is no page break, which the assertion stops before the lines are
    // counted back from the marker.
    const qsizetype marker = lines.indexOf(PageMarker);
    ASSERT_GT(marker, 0);
    // 15 competitors fit on page 1 (27 + 15 = 42); a blank line more there.
    EXPECT_TRUE(lines[marker - 4].isEmpty());
    EXPECT_TRUE(lines[marker - 5].isEmpty());
    EXPECT_TRUE(lines[marker - 6].startsWith(" 15  15 RACER, No15"));
    // Page 2 has 59 lines: 12 of heading, 5 competitors, 37 blanks and 5 of footer.
    const QStringList page2 = lines.mid(marker + 1);
    EXPECT_EQ(page2.mid(8, 4),
              QStringList({"", " ST BIB COMPETITOR------------------------",
                           " NO  NO SURNAME+NAME           CLS  NAT/YR   RUN 1         RUN 2         TOTAL", ""}));
    EXPECT_TRUE(page2[12].startsWith(" 16  16 RACER, No16"));
    // Five on page 2 from a count of 1: blank lines up to 42.
    EXPECT_EQ(page2.size(), 12 + 5 + (42 - 5) + 5);
    EXPECT_EQ(page2.mid(page2.size() - 5), CanadianFooter(2));
}

TEST_F(RanksAndBestTest, ThreeRunSlalomGoesToTheResultsListInItsOrder)
{
    H().RaceType = 2;
    H().NumRuns = 3;
    // Hundredths of a second, turned into milliseconds by the factor 10 below. The totals 151.00,
    // 150.00, 154.00 and 151.50 put bib 3 last, while its 49.00 is the fastest single run, so the
    // two reports need different orders.
    const int runs[][3] = {{5100, 5000, 5000}, {5000, 5000, 5000}, {4900, 5200, 5300}, {5000, 5100, 5050}};
    for (int i = 0; i < 4; ++i) {
        CompetitorType& c = Person(QString::number(i + 1), QStringLiteral("RACER, No%1").arg(i + 1), "QC");
        for (int run = 1; run <= 3; ++run)
            SetRunMs(c, run, runs[i][run - 1] * 10);
    }
    const struct {
        bool byBest;
        int mode;
        const char* title;
    } cases[] = {{false, 1, "RESULTS WITH RANKS"}, {true, 4, "RESULTS BY BEST"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The report has to sort the field for its list, so the order is noted first and compared
        // after the call.
        const std::string before = Order();
        ASSERT_TRUE(c.byBest ? engine.ResultsByBest(1, 4, true) : engine.ResultsWithRanks(1, 4, true));
        EXPECT_EQ(Order(), before) << "the order comes back";
        const QStringList report = engine.Lines();
        EXPECT_TRUE(report.contains(c80(c.title)));

        // The same list as the shared results list writes from the sorted field.
        ReportContext otherCtx;
        GraphicReportModel otherModel;
        PrintReport other(otherCtx, otherModel);
        // The second context is a fresh one. Of the settings that SetUp gives ctx, it gets only
        // this list name.
        otherCtx.NATListName[1] = ctx.NATListName[1];
        // The field has to be sorted by hand here, because the report has already put the old
        // order back.
        if (c.byBest)
            SortByRun(9998, 1, 4, true);
        else
            SortForResults(1, 4);
        other.PrintResultsList(1, 4, c.mode, NoPenalty, c.title, false);
        EXPECT_TRUE(SameLines(other.Lines(), report));
        // Back to bib order, the order of entry, so that the next case does not start from a
        // sorted field.
        SortByBib(1, 4, true);
    }
}

TEST_F(RanksAndBestTest, CancelWritesNothingAndSortsNothing)
{
    Field();
    ctx.ShowReportOptions = [](const ReportOptionsWanted&, ReportOptionsChoices&) { return false; };
    // With a line already in the engine, the empty list below shows that Cancel also drops the
    // earlier report.
    engine.SetLines({"earlier"});
    const std::string before = Order();
    EXPECT_FALSE(engine.ResultsWithRanks(1, 4, true));
    EXPECT_FALSE(engine.ResultsByBest(1, 4, true));
    EXPECT_TRUE(engine.Lines().isEmpty());
    EXPECT_EQ(Order(), before);
}
