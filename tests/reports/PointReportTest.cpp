// The snowboard point report of a national snowboard giant slalom: its page
// written out by hand at the averages either side of a table threshold, the
// lowest row and a level that limits the scale; too few starters; a damaged
// line of the point list.

#include "core/CoreHooks.h"
#include "core/ErrorLog.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "scoring/Points.h"
#include "tests/reports/ReportFixture.h"

namespace {

class PointReportTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        H().Snowboard = true;
        H().RaceType = 2;  // giant slalom: SBPoints[3] at the national level
        H().SnowboardLevel = 2;
        SetShownEventIndex(0);
    }

    // A rider who started run 1, with national points and a list code.
    static CompetitorType& Rider(const QString& bib, const QString& name, int32_t points, bool started = true)
    {
        CompetitorType& c = Person(bib, name, "QC");
        c.USSANumber = "C" + bib + "00";
        c.SBPoints[3] = points;
        if (started)
            SetRunMs(c, 1, 60000, 1);
        return c;
    }
    // Six starters and one who did not start; the fifth best holds fifth.
    static void Field(int32_t fifth)
    {
        Rider("11", "LOW, Lea", 10000);
        Rider("12", "BEST, Bo", 30000);
        Rider("13", "FIFTH, Fay", fifth);
        Rider("14", "NOSHOW, Ned", 90000, false);
        Rider("15", "THIRD, Ty", 28000);
        Rider("16", "SECOND, Sy", 29000);
        Rider("17", "FOURTH, Flo", 27000);
    }

    static QStringList Page(const QString& fifthRow, const QString& total, const QString& average,
                            const QString& calculated, const QString& used)
    {
        auto row = [](const QString& bib, const QString& name, const QString& pts) {
            return sp(7) + r(bib, 7) + r("C" + bib + "00", 9) + "  " + l(name, 29) + pts;
        };
        QStringList p = CanadianTitle() << QStringList{
                            c80("S N O W B O A R D   G I A N T   S L A L O M     M E N"),
                            c80("ACA POINT REPORT"),
                            "",
                            " THE BEST 5 WHO STARTED:",
                            "",
                            "           BIB    CODE   COMPETITOR                      ACA",
                            "           NR.           SURNAME+NAME                 POINTS",
                            "",
                            row("12", "BEST, Bo", "300.00"),
                            row("16", "SECOND, Sy", "290.00"),
                            row("15", "THIRD, Ty", "280.00"),
                            row("17", "FOURTH, Flo", "270.00"),
                            fifthRow,
                            sp(52) + "--------",
                            sp(46) + " TOTAL" + r(total, 8),
                            "",
                            sp(44) + " AVERAGE" + r(average, 8),
                            "",
                        };
        if (!calculated.isEmpty())
            p << calculated;
        p << ""
          << " POINT SCALE USED :      " + r(used, 8);
        for (int i = 0; i < 20; ++i)
            p << "";
        p << ""
          << "13-01-24 / Mont Area" + sp(16) + sp(20) + "       A1234" + sp(5) + "SM9 / 1" << dash(80)
          << "DATA PROCESSING BY HARROWMEADE SOFTWARE" + sp(30) + "TIMING ALGE" << PageMarker;
        return p;
    }
    static QString Fifth(const QString& pts)
    {
        return sp(7) + r("13", 7) + r("C1300", 9) + "  " + l("FIFTH, Fay", 29) + pts;
    }
    static QString Calculated(const QString& scale, const QString& entry)
    {
        return " CALULATED POINT SCALE : " + r(scale, 8) + "    ENTRY POINTS : " + r(entry, 8);
    }
};

}  // namespace

TEST_F(PointReportTest, PageAtTheThresholdsAndALevelLimit)
{
    struct Case {
        const char* what;
        int level;
        int32_t fifth;
        const char* fifthPts;
        const char* total;
        const char* average;
        const char* scale;
        const char* entry;
        const char* used;
    };
    const Case cases[] = {
        // 275.00 is below 276: the row of 260 with its entry points 251.
        {"average 275.00", 2, 23500, "235.00", "1375.00", "275.00", "260.00", "251.00", "260.00"},
        // 275.01 rounds up to 276, which does not select its own row.
        {"average 275.01", 2, 23505, "235.05", "1375.05", "275.01", "290.00", "276.00", "290.00"},
        // The level's top of 260 limits the scale used.
        {"level limit", 4, 23505, "235.05", "1375.05", "275.01", "290.00", "276.00", "260.00"},
    };
    for (const Case& c : cases) {
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        H().SnowboardLevel = c.level;
        Field(c.fifth);
        ASSERT_TRUE(engine.SnowboardPointReport()) << c.what;
        EXPECT_TRUE(
            SameLines(Page(Fifth(c.fifthPts), c.total, c.average, Calculated(c.scale, c.entry), c.used), SavedLines()))
            << c.what;
        EXPECT_EQ(engine.DescriptionHold, "SNOWBOARD Giant Slalom") << c.what;
        EXPECT_EQ(ErrorCount(), 0) << ErrorLogText().toStdString();
        EXPECT_EQ(Order(1, 7), "11 12 13 14 15 16 17") << "the race's order stays";
    }
}

TEST_F(PointReportTest, LowestRowStartsAtZero)
{
    // 60.00 .. 20.00: average 40.00, below 66: the scale 50, entry 0.00.
    const int32_t points[] = {6000, 5000, 4000, 3000, 2000};
    const char* names[] = {"BEST, Bo", "SECOND, Sy", "THIRD, Ty", "FOURTH, Flo", "FIFTH, Fay"};
    const char* bibs[] = {"12", "16", "15", "17", "13"};
    for (int i = 0; i < 5; ++i)
        Rider(bibs[i], names[i], points[i]);
    ASSERT_TRUE(engine.SnowboardPointReport());
    const QStringList lines = SavedLines();
    ASSERT_GT(lines.size(), 30);
    EXPECT_EQ(lines[16], sp(7) + r("12", 7) + r("C1200", 9) + "  " + l("BEST, Bo", 29) + " 60.00");
    EXPECT_EQ(lines[22], sp(46) + " TOTAL" + r("200.00", 8));
    EXPECT_EQ(lines[24], sp(44) + " AVERAGE" + r("40.00", 8));
    EXPECT_EQ(lines[26], Calculated("50.00", "0.00"));
    EXPECT_EQ(lines[28], " POINT SCALE USED :      " + r("50.00", 8));
}

TEST_F(PointReportTest, FourStartersOnlyWarn)
{
    Field(23500);
    Comp(1).Time[1].Status = 0;  // LOW and FIFTH did not start either
    Comp(3).Time[1].Status = 0;
    engine.SetLines({"kept"});
    EXPECT_FALSE(engine.SnowboardPointReport());
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, "warning");
    EXPECT_EQ(prompt.shown[0].text, "The competition must have at least 5 starters to calculate a Points Level!");
    EXPECT_EQ(engine.Lines(), QStringList{"kept"}) << "nothing is written";
}

TEST_F(PointReportTest, DamagedListLineIsLoggedAndLeftOut)
{
    // A list line whose slot (characters 7 to 9) names no competitor of the
    // half, among the five highest: logged, and left out of rows and total.
    Field(23500);
    CalcRaceValue(Half());
    RaceValueList().append("040000 99   99");
    RaceValueList().append("039000 x1   98");
    ASSERT_TRUE(engine.WritePointReport());
    EXPECT_EQ(ErrorCount(), 2) << ErrorLogText().toStdString();
    EXPECT_TRUE(ErrorLogText().contains("Print 7901")) << ErrorLogText().toStdString();
    const QStringList lines = SavedLines();
    // The three best remaining rows and a total without the damaged lines.
    EXPECT_EQ(lines[16], sp(7) + r("12", 7) + r("C1200", 9) + "  " + l("BEST, Bo", 29) + "300.00");
    EXPECT_EQ(lines[18], sp(7) + r("15", 7) + r("C1500", 9) + "  " + l("THIRD, Ty", 29) + "280.00");
    EXPECT_EQ(lines[19], sp(52) + "--------");
    EXPECT_EQ(lines[20], sp(46) + " TOTAL" + r("870.00", 8));
    EXPECT_EQ(lines[22], sp(44) + " AVERAGE" + r("174.00", 8));
}
