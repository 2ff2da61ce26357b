// Graphic reports as text: the rows, column heads, style items and header
// fields that the points list, the first-run start list, the results of a
// run (of run 3 of a three-run slalom too) and the condensed lists leave in
// the graphic report model.

#include "core/Defaults.h"
#include "core/RaceStore.h"
#include "tests/reports/ReportFixture.h"

namespace {
// Checks graphic reports by turning what they leave in the model back into strings. SetUp gives
// the race setters, forerunners, run data and temperatures; a test then adjusts language or race
// header, appends competitors, opens a DoingGraphicsReportScope and calls a report on the engine.
// The engine fills the shared model, and the test reads it back through Columns, Rows, Fields and
// Bands. The scope must be open before the report call, because the list functions write text
// lines when it is not.
class ReportGraphicRowsTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        NonCompType& nc = Half().NonComp;
        // The nation in brackets is split off by the graphic header: this name comes back as RD11B
        // "Bo, Al" and RD11C "CAN". The other two setters have no nation, which covers the blank
        // nation field.
        nc.Officials.CrsSetter[1].Name = "Bo, Al (CAN)";
        nc.Officials.CrsSetter[2].Name = "Cy, Di";
        nc.Officials.CrsSetter[3].Name = "Dee, Em";
        // Start times are stored as fractions of a day, so 13.5 * hour is 0.5625 and prints as
        // 13:30.
        const double hour = 1.0 / 24;
        const double starts[] = {10 * hour, 13.5 * hour, 15 * hour};
        const char* forerunners[] = {"Fay, Ed (CAN)", "Hal, Bo", "Ivy, Lu"};
        for (int i = 1; i <= 3; ++i) {
            nc.RunData[i].StartTime = starts[i - 1];
            // Gates run 45, 44, 43 and direction changes 43, 42, 41, so a header that takes the
            // wrong run shows a wrong pair. Run 3, for example, must give 43/41.
            nc.RunData[i].NumGates = 46 - i;
            nc.RunData[i].NumDirChanges = 44 - i;
            nc.RunData[i].Forunner[1].Name = forerunners[i - 1];
        }
        // Run 1 alone gets a second forerunner; in runs 2 and 3 the B line must show its letter
        // with no name behind it.
        nc.RunData[1].Forunner[2].Name = "Gil, Jo";
        nc.RunData[1].Homologation = "9876/11/22";
        nc.FFactors.FNumber[3] = 1010;
        nc.FFactors.SeedListUsed[1] = "NAT 7";
        // -3 C is 26.6 F and must print as 27F, so the conversion has to round and not cut off; 10
        // C is exactly 50F.
        H().StartTemp = -3;
        H().FinishTemp = 10;
    }
    // "name=text" of each field ("<design>" when never set), "!" before a
    // hidden field's text.
    QStringList Fields(const QStringList& names) const
    {
        QStringList out;
        for (const QString& n : names) {
            const HeaderFieldState f = model.Field(n);
            // An unset Visible counts as shown, and an unset Text gives "<design>", so a field the
            // report never touched differs from one it set to an empty string.
            out << n + "=" + (f.Visible.value_or(true) ? "" : "!") + f.Text.value_or("<design>");
        }
        return out;
    }
};
}  // namespace

TEST_F(ReportGraphicRowsTest, PointsListInFrench)
{
    Defaults().ReportLanguage = 1;
    CompetitorType& a = Person("1", "ABLE, Ann", "QC", "MSA", 2005);
    a.USSANumber = "12345";
    // Points are kept in hundredths: 4512 prints as 45.12.
    a.UssaPoints[3] = 4512;
    CompetitorType& b = Person("2", "BOND, Bea", "ON");
    b.USSANumber = "777";
    b.UssaPoints[3] = 0;
    DoingGraphicsReportScope graphic;
    ASSERT_TRUE(engine.PointsList(1, 2, true));
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(Columns(6), QStringList({"   ACA Code @80/60 -R", "Nom @180/180 BL", "  AN @365/30 -R", "Club @415/40 -L",
                                       "NAT @465/40 -L", "ACA Points @535/60 -R"}));
    // Bea was appended second but leads with 0.00: a stored zero is a real, best value and not a
    // missing one. Her absent year and club leave empty cells.
    EXPECT_TRUE(SameLines({"1:777|BOND, Bea|||ON|0.00", "1:12345|ABLE, Ann|2005|MSA|QC|45.12"}, Rows(6)))
        << "sorted by points";
    // RunNumEdit is expected as set and empty, not as "<design>". The date keeps its
    // month/day/year order in French; just the weekday and the wording change.
    EXPECT_TRUE(SameLines(
        {
            QStringLiteral("ReportTypeEdit=LISTE DE POINTS"),
            "RaceNameEdit=Test Cup",
            QStringLiteral("EventTypeEdit=  Slalom Géant  MASCULIN"),
            QStringLiteral("DateEdit=Samedi  1/13/2024 Heure de début 10:00 / 13:30"),
            "RunNumEdit=",
            "FooterInfoEdit= 1/13/2024 / Mont Area (CAN) / A1234      NAT 7",
            QStringLiteral("DPEdit=Données traitées par Harrowmeade Ver. 27.01 Rev. 5"),
            QStringLiteral("StampEdit=Créé 1/13/2024 à 09:03:07"),
            QStringLiteral("TimingEdit=Chronométrage ALGE"),
            "CC6=-3C / 27F",
            "CC8=10C / 50F",
        },
        Fields({"ReportTypeEdit", "RaceNameEdit", "EventTypeEdit", "DateEdit", "RunNumEdit", "FooterInfoEdit", "DPEdit",
                "StampEdit", "TimingEdit", "CC6", "CC8"})));
    // A points list has no jury, delegate or legend block, so the report must bring these bands
    // down to zero height.
    EXPECT_EQ(model.Bands().JuryBandHeight, 0);
    EXPECT_EQ(model.Bands().TDBandHeight, 0);
    EXPECT_EQ(model.Bands().LegendBandHeight, 0);
}

TEST_F(ReportGraphicRowsTest, FirstRunStartList)
{
    // Start numbers run against the order of appending, so the sorted list has to print Bea, start
    // number 1, ahead of Ann.
    Person("9", "ABLE, Ann", "QC", "MSA", 2005).StartNumber = "2";
    CompetitorType& b = Person("5", "BOND, Bea", "ON");
    b.StartNumber = "1";
    // The snow seed mark goes into the bib cell: "*5" here, against " 9" with a blank for Ann. The
    // legend line explains the star.
    b.SnowSeed = true;
    b.USSANumber = "777";
    b.UssaPoints[3] = 1250;
    DoingGraphicsReportScope graphic;
    ASSERT_TRUE(engine.FirstRunStartList(1, 2, true, false));
    EXPECT_TRUE(prompt.shown.empty()) << "no club question in a graphic list";
    EXPECT_EQ(Columns(9), QStringList({" St # @40/20 -R", " Bib @80/20 BR", "ACA Code @110/60 -R", "Name @190/210 BL",
                                       "  YB @405/30 -R", "Club @455/50 -L", "NAT @515/40 -L", "Seed Points @555/50 -R",
                                       "Notes @645/40 -R"}));
    // Ann has no points set and prints 999.99, unlike a stored zero, which prints 0.00. The bar at
    // the end of each row comes from the empty ninth cell, Notes.
    EXPECT_TRUE(SameLines({"1:1|*5|777|BOND, Bea|||ON|12.50|", "1:2| 9||ABLE, Ann|2005|MSA|QC|999.99|"}, Rows(9)));
    // A lone "!" stands for a field that is hidden and empty, such as RD4A or the nation of a
    // forerunner who is not there. RD12B, 45/43, comes from run 1, and the two NOCs are the teams
    // QC and ON.
    EXPECT_TRUE(SameLines(
        {
            "ReportTypeEdit=START LIST",
            "RunNumEdit=RUN 1",
            "EventTypeEdit=MEN  Giant Slalom",
            "DateEdit=Saturday  1/13/2024 Start Time 10:00 / 13:30",
            "RD1A=Technical Delegate",
            "RD1B=Smith, Ann",
            "RD1C=CAN",
            "RD3A=Chief of Race",
            "RD3B=Lee, Kim",
            "RD4A=!",
            "RD5B=Big Run",
            "RD8B=300m",
            "RD9A=Homologation Number",
            "RD9B=9876/11/22",
            "RD10A=!",
            "RD11B=Bo, Al",
            "RD11C=CAN",
            "RD12B=45/43",
            "RD13B=10:00",
            "RD14B=Cy, Di",
            "RD16B=13:30",
            "NumCompsEdit=Number of Competitors: 2, Number of NOCs: 2, List: NAT24",
            "FEdit=F=1010",
            "FRR1=Run 1:",
            "FR1A=A - Fay, Ed",
            "FR1AC=CAN",
            "FR1B=B - Gil, Jo",
            "FR2A=A - Hal, Bo",
            "FR2B=B - ",
            "FR2BC=!",
            "TD2=Smith, Ann (CAN)  " + QString(43, '_'),
            "LegendEdit=*     Snowseed          ST #     Start Number          YB     Year of Birth",
        },
        Fields({"ReportTypeEdit", "RunNumEdit", "EventTypeEdit", "DateEdit",  "RD1A",  "RD1B",  "RD1C",
                "RD3A",           "RD3B",       "RD4A",          "RD5B",      "RD8B",  "RD9A",  "RD9B",
                "RD10A",          "RD11B",      "RD11C",         "RD12B",     "RD13B", "RD14B", "RD16B",
                "NumCompsEdit",   "FEdit",      "FRR1",          "FR1A",      "FR1AC", "FR1B",  "FR2A",
                "FR2B",           "FR2BC",      "TD2",           "LegendEdit"})));
    EXPECT_EQ(model.Bands().JuryBandHeight, 196);
}

TEST_F(ReportGraphicRowsTest, RunTwoInFrenchHeadsAndSections)
{
    Defaults().ReportLanguage = 1;
    H().RaceLevel = QLatin1Char('F');
    // 61230 ms prints as 1:01.23 in graphic rows; text pages write the same time as 1'01.23.
    SetRunMs(Person("1", "ABLE, Ann", "CAN"), 2, 61230);
    Person("2", "BOND, Bea", "SUI").Time[2].Status = 0;
    // Status 2 puts a competitor under did not finish, and the 0 above under did not start.
    Person("3", "CRUZ, Cy", "ITA").Time[2].Status = 2;
    DoingGraphicsReportScope graphic;
    ASSERT_TRUE(engine.RunResults(2, 1, 3, true));
    EXPECT_EQ(Columns(8),
              QStringList({"Rang @60/20 BR", "Dos @100/20 BR", "Nom @130/250 BL", "  AN @385/30 -R", "Club @435/40 -L",
                           "NAT @485/40 -L", sp(6) + "Heure @545/50 -R", sp(6) + QStringLiteral("Écart @605/40 -R")}));
    // Style 1 marks ranked rows, 2 blank lines and section headings, 3 competitors without a
    // result. A section with nobody in it still prints its heading, but without the count. The
    // leader's gap cell stays empty.
    EXPECT_TRUE(SameLines(
        {
            "1:1| 1|ABLE, Ann|||CAN|1:01.23|",
            "2:|||||||",
            QStringLiteral("2:INTERDICTIONS DE DÉPART (NPS) MANCHE 2|||||||"),
            "2:|||||||",
            "2:ABSENCES (DNS) MANCHE 2:   1 concurrent|||||||",
            "3:| 2|BOND, Bea|||SUI||",
            "2:|||||||",
            "2:ABANDONS (DNF) MANCHE 2:   1 concurrent|||||||",
            "3:| 3|CRUZ, Cy|||ITA||",
            "2:|||||||",
            "2:DISQUALIFICATIONS (DSQ) MANCHE 2|||||||",
        },
        Rows(8)));
    EXPECT_TRUE(SameLines({QStringLiteral("ReportTypeEdit=RÉSULTATS PROVISOIRES"), "RunNumEdit=MANCHE 2",
                           QStringLiteral("LegendEdit=AN    Année Naiss.")},
                          Fields({"ReportTypeEdit", "RunNumEdit", "LegendEdit"})));
}

TEST_F(ReportGraphicRowsTest, RunThreeSortsItsOwnListOnly)
{
    H().RaceType = 2;
    H().NumRuns = 3;
    // The rows are deliberately out of order: two equal times come first, the fastest third, and
    // then status 2 (did not finish) and 5 (did not qualify).
    struct Row {
        const char* bib;
        int ms, status;
    } rows[] = {{"3", 60000, 1}, {"12", 60000, 1}, {"7", 59000, 1}, {"5", 0, 2}, {"9", 0, 5}};
    for (const Row& row : rows) {
        CompetitorType& c = Person(row.bib, QStringLiteral("RACER, Bib%1").arg(row.bib), "QC", "", 2001);
        // Equal times in runs 1 and 2 leave run 3 as the sole source of any difference.
        SetRunMs(c, 1, 50000);
        SetRunMs(c, 2, 50000);
        // A competitor without a run 3 time gets just the status; SetRunMs is kept for real times.
        if (row.status == 1)
            SetRunMs(c, 3, row.ms);
        else
            c.Time[3].Status = row.status;
    }
    DoingGraphicsReportScope graphic;
    ASSERT_TRUE(engine.RunResults(3, 1, 5, true));
    // The report sorts a list of its own, so the competitors must still stand as they were
    // appended.
    EXPECT_EQ(Order(), "3 12 7 5 9") << "the race order is unchanged";
    // Equal run-3 times: the higher bib first, its rank once.
    EXPECT_TRUE(SameLines(
        {
            "1:1| 7|RACER, Bib7|2001||QC|59.00|",
            "1:2| 12|RACER, Bib12|2001||QC|1:00.00|1.00",
            "1:| 3|RACER, Bib3|2001||QC|1:00.00|1.00",
            "2:|||||||",
            "2:NOT PERMITTED TO START RUN 3|||||||",
            "2:|||||||",
            "2:DID NOT START RUN 3|||||||",
            "2:|||||||",
            "2:DID NOT FINISH RUN 3:   1 competitor|||||||",
            "3:| 5|RACER, Bib5|2001||QC||",
            "2:|||||||",
            "2:DISQUALIFIED RUN 3|||||||",
            "2:|||||||",
            "2:DID NOT QUALIFY FOR RUN 3:   1 competitor|||||||",
            "3:| 9|RACER, Bib9|2001||QC||",
        },
        Rows(8)));
    // Three runs move the run blocks on: the setter, gates and start of run 3 land in RD17B to
    // RD19B. A setter without a nation gives a single blank in RD14C, whereas the nation of a
    // missing forerunner is hidden.
    EXPECT_TRUE(SameLines(
        {
            "RunNumEdit=RUN 3",
            "DateEdit=Saturday  1/13/2024 Start Time 10:00 / 13:30 / 15:00",
            "JH3=Race Information Run 1",
            "JH4=Race Information Run 2",
            "JH5=Race Information Run 3",
            "RD14A=Course Setter",
            "RD14B=Cy, Di",
            "RD14C= ",
            "RD17B=Dee, Em",
            "RD18B=43/41",
            "RD19B=15:00",
            "FRR3=Run 3:",
            "FR3A=A - Ivy, Lu",
            "FR3B=B - ",
            "FR3BC=!",
        },
        Fields({"RunNumEdit", "DateEdit", "JH3", "JH4", "JH5", "RD14A", "RD14B", "RD14C", "RD17B", "RD18B", "RD19B",
                "FRR3", "FR3A", "FR3B", "FR3BC"})));
    EXPECT_TRUE(model.Bands().ThreeRunHeader);
    // The third run makes the jury band 80 higher than the 196 of the two-run start list.
    EXPECT_EQ(model.Bands().JuryBandHeight, 276);

    // Without SortFirst the list keeps the race order.
    ASSERT_TRUE(engine.RunResults(3, 1, 3, false));
    // Ranks follow the times even when the rows do not: bib 7 comes last with rank 1. Of the tied
    // pair, the one printed second loses its rank, which is now bib 12.
    EXPECT_EQ(Rows(3, 1, 3), QStringList({"1:2| 3|RACER, Bib3", "1:| 12|RACER, Bib12", "1:1| 7|RACER, Bib7"}));
}

TEST_F(ReportGraphicRowsTest, CondensedListsFillColumnsPerPage)
{
    // A top graphic costs the first page four rows, 41 instead of 45. Each case overflows to a
    // second page, which is filled up to 45 rows: with two columns and 41 rows, 82 of 100
    // competitors fit and 18 move on.
    struct Case {
        int columns;
        bool top;
        int competitors;
        int rowsFirstPage;
        int totalRows;
    } cases[] = {
        {2, true, 100, 41, 41 + 45},
        {2, false, 100, 45, 45 + 45},
        {3, true, 130, 41, 41 + 45},
        {3, false, 140, 45, 45 + 45},
    };
    for (int i = 1; i <= 140; ++i)
        Person(QString::number(i), QStringLiteral("N%1").arg(i), "QC", "", 2000 + i % 10);
    DoingGraphicsReportScope graphic;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 columns, top graphic %2").arg(c.columns).arg(c.top).toStdString());
        GraphicWindowChoices& g = ctx.GraphicWindow;
        // Fresh choices for each case; otherwise the start number and year switched on for two
        // columns would still be on for three.
        g = GraphicWindowChoices();
        g.TopGraphic = c.top;
        const int r = c.rowsFirstPage;
        // An entry: the bib with its mark, the name and the chosen fields.
        QString (*entry)(int) = nullptr;
        QStringList heads;
        if (c.columns == 2) {
            g.Condensed[1] = g.Condensed[2] = g.Condensed[4] = true;  // Start #, YB, Nation
            // The first arg call replaces every %1 and the second fills %2, so n = 7 gives "7|
            // 7|N7|2007|QC".
            entry = [](int n) { return QStringLiteral("%1| %1|N%1|%2|QC").arg(n).arg(2000 + n % 10); };
            // The second block repeats the first, shifted by 330: 40 becomes 370, 310 becomes 640.
            // With three columns the shift is 220.
            heads = {" St # @40/30 -R",  "Bib @80/25 BR",  "Name @115/150 BL", "  YB @270/30 -R", "NAT @310/40 -L",
                     " St # @370/30 -R", "Bib @410/25 BR", "Name @445/150 BL", "  YB @600/30 -R", "NAT @640/40 -L"};
        } else {
            g.Condensed[4] = true;
            entry = [](int n) { return QStringLiteral(" %1|N%1|QC").arg(n); };
            heads = {"Bib @40/20 BR",  "Name @70/135 BL", "NAT @205/40 -L",   "Bib @260/20 BR", "Name @290/135 BL",
                     "NAT @425/40 -L", "Bib @480/20 BR",  "Name @510/135 BL", "NAT @645/40 -L"};
        }
        const int width = c.columns == 2 ? 5 : 3;
        // One bar fewer than cells, so an empty entry of five cells is "||||".
        const QString none = QString(width - 1, '|');
        auto row = [&](QList<int> ns) {
            QStringList parts;
            for (int n : ns)
                parts << (n > 0 && n <= c.competitors ? entry(n) : none);
            return "1:" + parts.join('|');
        };
        if (c.columns == 2)
            engine.GraphicsCondensedStartListRun1(1, c.competitors, true);
        else
            engine.GraphicsCondensedStartListRun1_3Column(1, c.competitors, true);
        EXPECT_EQ(Columns(width * c.columns), heads);
        const int cells = width * c.columns;
        // Stops here on a wrong row count, since the checks below read fixed row numbers up to r +
        // 1.
        ASSERT_EQ(model.ReportData().NumLines, c.totalRows);
        QList<int> first, last, next;
        for (int k = 0; k < c.columns; ++k) {
            first << 1 + k * r;
            last << r + k * r;
            // Entries run down one column before the next begins. With two columns and r = 41, row
            // 1 holds 1 and 42, row 41 holds 41 and 82, and the next page starts with 83 and 128.
            // There are 100 competitors, so 128 becomes an empty entry.
            next << c.columns * r + 1 + k * 45;
        }
        EXPECT_EQ(Rows(cells, 1, 1), QStringList(row(first)));
        EXPECT_EQ(Rows(cells, r, r), QStringList(row(last)));
        EXPECT_EQ(Rows(cells, r + 1, r + 1), QStringList(row(next)));
        EXPECT_EQ(model.Field("ReportTypeEdit").Text, "CONDENSED START LIST");
        EXPECT_EQ(model.Bands().JuryBandHeight, 0);
    }
}
