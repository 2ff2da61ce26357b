// The graphic intermediate reports as rows: a two-run slalom with three
// intermediates and two speed traps, and a three-run slalom with two
// intermediates (tests/data/reports). Each row is written here by hand as
// its cells joined by "|", empty cells at the end left out.

#include "core/ErrorLog.h"
#include "core/RaceFileReader.h"
#include "core/RaceStore.h"
#include "tests/reports/ReportFixture.h"

namespace {
class IntermediateGraphicsTest : public ReportTest {
protected:
    void Load(const char* file)
    {
        ASSERT_TRUE(LoadRaceFile(QStringLiteral(TINDREL_TEST_DATA "/reports/") + QLatin1String(file))) << file;
    }
    void LoadTwoRun() { Load("intermediates-graphic-two-run.Tindrel"); }
    void LoadThreeRun() { Load("intermediates-three-run-slalom.Tindrel"); }

    // Each row's cells joined by "|", without its style and the empty
    // cells at its end.
    QStringList Rows(int first = 1, int last = -1) const
    {
        const ReportDataType& d = model.ReportData();
        QStringList out;
        for (int r = first; r <= (last < 0 ? d.NumLines : last); ++r) {
            QStringList c;
            for (int i = 1; i <= ReportCellCount; ++i)
                c << d.Lines[r].Cells[i];
            while (!c.isEmpty() && c.last().isEmpty())
                c.removeLast();
            out << c.join('|');
        }
        return out;
    }
    static QString Bibs()
    {
        QStringList bibs;
        for (int i = 1; i <= CurrentHalf().NumberComps; ++i)
            bibs << CurrentHalf().Comps[i].Bib;
        return bibs.join(' ');
    }
    bool Report(int number, bool sortFirst = false, bool speeds = false)
    {
        engine.IntermediatesGraphicsIncludeSpeeds = speeds;
        return engine.GraphicsIntermediateReports(number, 1, CurrentHalf().NumberComps, sortFirst);
    }
};
}  // namespace

// Two runs, two intermediates, speeds through both traps: a competitor's
// run rows, the combined row, a speed row per run; the legend at the end.
TEST_F(IntermediateGraphicsTest, TwoRunsWithSpeedsOfTwoTraps)
{
    LoadTwoRun();
    ASSERT_TRUE(Report(3, false, true));
    EXPECT_EQ(engine.GraphicsReportType, "INTERMEDIATE REPORT");
    const QStringList columns = {
        "Rank @40/30 -R",   "Bib @75/20 -R",
        "Class @115/35 -L", "Team @155/35 -L",
        "Name @195/120 -L", sp(7) + "St to Int1 @320/55 -R",
        " @375/30 -R",      sp(7) + "Int1 to Int2 @405/55 -R",
        " @460/30 -R",      sp(7) + "Int2 to Fin @490/55 -R",
        " @545/30 -R",      sp(7) + "Result @575/60 -R",
        " @635/30 -R",
    };
    EXPECT_EQ(Columns(13), columns);
    const QStringList rows = {
        "  1|1|HSC|CAN|ALPHA, Ann|10.000|(2)|10.500|(1)|19.625|(1)|40.12|(3)",
        "||||     second run:|10.500|(2)|10.500|(1)|20.000|(1)|41.00|(1)",
        "||||       combined:|||||||1:21.12|(1)",
        "||||     run 1:   60.00 mph|120.00|mph",
        "||||     run 2:   80.00 mph",
        "  2|2|MRC|USA|BRAVO, Bo|9.500|(1)|10.500|(1)|19.875|(2)|39.87|(1)",
        "||||     second run:|11.000|(3)|11.000|(2)|20.500|(2)|42.50|(2)",
        "||||       combined:|||||||1:22.37|(2)",
        "||||     run 1:   80.00 mph|30.00|mph",
        "||||     run 2:   60.00 mph",
        // No second intermediate in run 1, a DNF in run 2, no speeds.
        "   |3|HSC|CAN|CHARLIE, Cy|10.250|(3)|||||40.00|(2)",
        "||||     second run:|10.000|(1)|||||DNF",
        "||||       combined:",
        "||||     run 1:    ",
        "||||     run 2:    ",
        "",
        "||1st|Speed|Upper trap|88.00 ft",
        "||2nd|Speed|Lower trap|44.00 ft",
    };
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Bibs(), "1 2 3");
}

// Speed rows per competitor: two (runs 1 and 2) for 1, 3 and 10, one for
// the others, in the name column; without speeds none and no legend.
TEST_F(IntermediateGraphicsTest, SpeedRowsPerNumber)
{
    LoadTwoRun();
    const struct {
        int number;
        int nameCell;
        int rowsPerCompetitor;  // without speeds
        int speedRows;
    } cases[] = {{1, 5, 2, 2}, {2, 5, 1, 1}, {3, 5, 3, 2}, {4, 3, 1, 1}, {5, 5, 1, 1},
                 {6, 5, 1, 1}, {7, 5, 3, 1}, {8, 3, 1, 1}, {9, 3, 1, 1}, {10, 3, 3, 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.number);
        ASSERT_TRUE(Report(k.number));
        EXPECT_EQ(model.ReportData().NumLines, 3 * k.rowsPerCompetitor);
        ASSERT_TRUE(Report(k.number, false, true));
        const int block = k.rowsPerCompetitor + k.speedRows;
        ASSERT_EQ(model.ReportData().NumLines, 3 * block + 3);
        const auto cell = [&](int row) { return model.ReportData().Lines[row].Cells[k.nameCell]; };
        // The second competitor's first speed row: run 1, both traps.
        const int run1 = 2 * block - k.speedRows + 1;
        if (k.speedRows == 2) {
            EXPECT_EQ(cell(block - 1), "     run 1:   60.00 mph");
            EXPECT_EQ(cell(run1), "     run 1:   80.00 mph");
            EXPECT_EQ(cell(2 * block), "     run 2:   60.00 mph");
        } else
            EXPECT_EQ(cell(run1), "     80.00 mph");
        EXPECT_EQ(model.ReportData().Lines[run1].Cells[k.nameCell + 1], "30.00");
        EXPECT_EQ(model.ReportData().Lines[run1].Cells[k.nameCell + 2], "mph");
        EXPECT_EQ(Rows(3 * block + 1, 3 * block + 1), QStringList{""});
        EXPECT_EQ(model.ReportData().Lines[3 * block + 2].Cells[k.nameCell - 2], "1st");
        EXPECT_EQ(model.ReportData().Lines[3 * block + 3].Cells[k.nameCell + 1], "44.00 ft");
    }
}

// One trap in metres: the legend has no ordinal, the length in "M"; no
// traps at all: one empty row and no legend.
TEST_F(IntermediateGraphicsTest, LegendOfOneTrapAndOfNone)
{
    LoadTwoRun();
    STDataType& st = CurrentHalf().NonComp.Header.STData;
    st.STNumSTs = 1;
    st.STDistanceUnits = 1;
    st.STLength[1] = 2682;
    ASSERT_TRUE(Report(5, false, true));
    EXPECT_EQ(Rows(7), (QStringList{"", "|||Speed|Upper trap|26.82 M"}));
    // A single speed row per competitor with only trap 1 in it.
    EXPECT_EQ(Rows(2, 2), QStringList{"||||     59.99 mph"});

    st.STNumSTs = 0;
    ASSERT_TRUE(Report(5, false, true));
    EXPECT_EQ(model.ReportData().NumLines, 7);
    EXPECT_EQ(Rows(6), (QStringList{"||||" + sp(6), ""}));
}

// The column tables: one rank column after every time, speed and result
// column (25 wide after the times of 9, none after its result), all
// within the page.
TEST_F(IntermediateGraphicsTest, ColumnsOfEachNumber)
{
    LoadTwoRun();
    const struct {
        int number;
        int columns;
        int lastLeft;
        int lastWidth;
    } cases[] = {{1, 13, 635, 30}, {2, 13, 635, 30}, {3, 13, 635, 30}, {4, 13, 635, 30}, {5, 11, 615, 30},
                 {6, 13, 635, 30}, {7, 13, 635, 30}, {8, 13, 635, 30}, {9, 14, 610, 55}, {10, 13, 635, 30}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.number);
        ASSERT_TRUE(Report(k.number));
        EXPECT_EQ(model.Field(QStringLiteral("H%1").arg(k.columns)).Visible, true);
        EXPECT_NE(model.Field(QStringLiteral("H%1").arg(k.columns + 1)).Visible, true);
        const ReportStyleItemType& last = model.ReportStyle(1).Items[k.columns];
        EXPECT_EQ(last.Left, k.lastLeft);
        EXPECT_EQ(last.Width, k.lastWidth);
    }
    ASSERT_TRUE(Report(9));
    EXPECT_EQ(Columns(14).mid(2),
              (QStringList{"Name @115/110 -L", sp(5) + "St to Int1 @230/50 -R", " @280/25 -R",
                           sp(5) + "Int1 to Int2 @305/50 -R", " @355/25 -R", sp(5) + "Int2 to Int3 @380/50 -R",
                           " @430/25 -R", sp(5) + "Int3 to Fin @455/50 -R", " @505/25 -R", sp(8) + "Speed @530/50 -R",
                           " @580/30 -R", sp(5) + "Result @610/55 -R"}));
    EXPECT_EQ(Rows(1, 1), QStringList{"  3|1|ALPHA, Ann|10.000|(2)|10.500|(1)|9.750|(1)|9.875|(2)|60.00|mph|40.12"});
}

// Sort first: by run 1, or for the results; the order stays in the race
// outside a three-run slalom.
TEST_F(IntermediateGraphicsTest, SortFirstStaysInTheRace)
{
    LoadTwoRun();
    ASSERT_TRUE(Report(5, true));
    EXPECT_EQ(Bibs(), "2 3 1");
    EXPECT_EQ(Rows(1, 1), QStringList{"  1|2|MRC|USA|BRAVO, Bo|9.500|(1)|30.375|(3)|39.87|(1)"});
    ASSERT_TRUE(Report(1, true));
    EXPECT_EQ(Bibs(), "1 2 3");
    EXPECT_EQ(Rows(1, 2), (QStringList{"  1|1|HSC|CAN|ALPHA, Ann|10.000|(2)|30.125|(2)|40.12|(3)",
                                       "||||     second run:|10.500|(2)|30.500|(1)|41.00|(1)|1:21.12|(1)"}));
}

// Three runs and two intermediates, sorted: by the total, those without
// one last in their previous order; the race order is what it was.
TEST_F(IntermediateGraphicsTest, ThreeRunSlalomByTotal)
{
    LoadThreeRun();
    ASSERT_EQ(Bibs(), "11 14 12 13");
    ASSERT_TRUE(Report(12, true));
    EXPECT_EQ(Bibs(), "11 14 12 13");
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(engine.GraphicsReportType, "INTERMEDIATE REPORT");
    EXPECT_EQ(model.Field("DateEdit").Text, "Tuesday  1/21/2025 Start Time 10:00 / 11:00 / 12:00");
    EXPECT_EQ(Columns(13).mid(4),
              (QStringList{"Name @195/120 -L", sp(7) + "St to Int1 @320/55 -R", " @375/30 -R",
                           sp(7) + "Int1 to Int2 @405/55 -R", " @460/30 -R", sp(7) + "Int2 to Fin @490/55 -R",
                           " @545/30 -R", sp(7) + "Result @575/55 -R", " @630/30 -R"}));
    const QStringList rows = {
        "  1|13|U16|CAN|FOXTROT, Fi|9.500|(1)|14.500|(1)|15.000|(1)|39.00|(1)",
        "|13|||     Run 2:|10.000|(1)|15.000|(1)|15.500|(1)|40.50|(1)",
        "|13|||     Run 3:|10.500|(1)|15.000|(1)|16.000|(2)|41.50|(1)",
        "|13|||  Run 1 + 2|||||||1:19.50|(1)",
        "|13|||  Combined|||||||2:01.00|(1)",
        "  2|11|U16|CAN|DELTA, Dee|10.000|(3)|15.000|(3)|15.000|(1)|40.00|(3)",
        "|11|||     Run 2:|10.500|(3)|15.000|(1)|15.500|(1)|41.00|(2)",
        "|11|||     Run 3:|11.000|(2)|15.500|(2)|15.500|(1)|42.00|(2)",
        "|11|||  Run 1 + 2|||||||1:21.00|(2)",
        "|11|||  Combined|||||||2:03.00|(2)",
        "   |14|U18|USA|GOLF, Gus|||||||DNS",
        "|14|||     Run 2:|||||||DNS",
        "|14|||     Run 3:|||||||DNS",
        "|14|||  Run 1 + 2|||||||DNS",
        "|14|||  Combined|||||||DNS",
        "   |12|U18|USA|ECHO, Ed|9.800|(2)|14.700|(2)|15.000|(1)|39.50|(2)",
        "|12|||     Run 2:|10.200|(2)|||||DNF",
        "|12|||     Run 3:|||||||DNS",
        "|12|||  Run 1 + 2|||||||DNF",
        "|12|||  Combined|||||||DNF",
    };
    EXPECT_EQ(Rows(), rows);

    // Unsorted: the race order.
    ASSERT_TRUE(Report(12));
    EXPECT_EQ(Rows(6, 6), QStringList{"   |14|U18|USA|GOLF, Gus|||||||DNS"});
}

// One and three intermediates: the combined column of 11, the name in
// cell 3 of 13.
TEST_F(IntermediateGraphicsTest, ThreeRunSlalomOneAndThreeIntermediates)
{
    LoadThreeRun();
    ASSERT_TRUE(Report(11));
    EXPECT_EQ(Columns(13).mid(5, 2), (QStringList{sp(7) + "St to Int @320/55 -R", " @375/30 -R"}));
    EXPECT_EQ(Columns(13).mid(11), (QStringList{sp(7) + "Combined @575/60 -R", " @635/30 -R"}));
    EXPECT_EQ(Rows(1, 5), (QStringList{"  2|11|U16|CAN|DELTA, Dee|10.000|(3)|30.000|(3)|40.00|(3)",
                                       "|11|||     Run 2:|10.500|(3)|30.500|(1)|41.00|(2)",
                                       "|11|||     Run 3:|11.000|(2)|31.000|(1)|42.00|(2)",
                                       "|11|||  Run 1 + 2|||||||1:21.00|(2)", "|11|||  Combined|||||||2:03.00|(2)"}));
    ASSERT_TRUE(Report(13));
    EXPECT_EQ(Columns(3).last(), "Name @115/120 -L");
    EXPECT_EQ(Rows(1, 2), (QStringList{"  2|11|DELTA, Dee|10.000|(3)|15.000|(3)|||||40.00|(3)",
                                       "|11|     Run 2:|10.500|(3)|15.000|(1)|||||41.00|(2)"}));
}

// Number 10 in a three-run slalom ranks by runs 1 + 2 and leaves the race
// order as it was.
TEST_F(IntermediateGraphicsTest, TenInAThreeRunSlalom)
{
    LoadThreeRun();
    ASSERT_TRUE(Report(10, true));
    EXPECT_EQ(Bibs(), "11 14 12 13");
    EXPECT_EQ(Rows(1, 1), QStringList{"  1|13|FOXTROT, Fi|9.500|(1)|14.500|(1)|||||39.00|(1)"});
    EXPECT_EQ(Rows(3, 3), QStringList{"||       combined:|||||||||1:19.50|(1)"});
}

// Outside a three-run slalom 11..13 tell so and give nothing, emptying
// the rows; a bad range gives nothing without a word.
TEST_F(IntermediateGraphicsTest, ThreeRunNumbersRefused)
{
    LoadTwoRun();
    for (int number : {11, 12, 13}) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(Report(3));
        prompt.shown.clear();
        EXPECT_FALSE(Report(number, true));
        EXPECT_EQ(model.ReportData().NumLines, 0);
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].kind, "information");
        EXPECT_EQ(prompt.shown[0].text, "This intermediate report requires a three-run slalom race.");
    }
    LoadThreeRun();
    prompt.shown.clear();
    const struct {
        int start;
        int fini;
    } ranges[] = {{0, 4}, {1, 5}, {3, 2}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.start);
        EXPECT_FALSE(engine.GraphicsIntermediateReports(12, r.start, r.fini, true));
        EXPECT_EQ(model.ReportData().NumLines, 0);
    }
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(Bibs(), "11 14 12 13");
    EXPECT_FALSE(Report(14));
}

// A damaged trap count: the report ends at the legend with its rows so
// far, the error logged; nothing is read beyond the third trap.
TEST_F(IntermediateGraphicsTest, DamagedTrapCountEndsAtTheLegend)
{
    LoadTwoRun();
    CurrentHalf().NonComp.Header.STData.STNumSTs = 4;
    ClearErrorLogText();
    ASSERT_TRUE(Report(5, false, true));
    EXPECT_TRUE(ErrorLogText().contains("Print 7500")) << ErrorLogText().toStdString();
    EXPECT_EQ(model.ReportData().NumLines, 6 + 1 + 3);
    EXPECT_EQ(Rows(10), QStringList{"||3rd|Speed||0.00 ft"});
}
