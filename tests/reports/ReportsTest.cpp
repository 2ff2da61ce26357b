// Whole reports: the points list page, start-list paging, run results with
// a tie and empty sections, and the graphic rows and fields they fill.

#include <QSet>

#include "core/Defaults.h"
#include "core/RaceStore.h"
#include "core/ErrorLog.h"
#include "scoring/RunTimes.h"
#include "tests/reports/ReportFixture.h"

namespace {
// Adds a page counter to the report fixture. The tests enter competitors, run a report on the
// shared engine and then read either its text lines or the rows and fields of the graphic model.
class ReportsTest : public ReportTest {
protected:
    // Gives the number of lines before each page marker. Lines after the last marker are not
    // reported, so the size of the list is the number of finished pages.
    QList<int> PageLengths() const
    {
        QList<int> out;
        int n = 0;
        for (const QString& l : engine.Lines()) {
            if (l == PageMarker) {
                out << n;
                n = 0;
            } else
                ++n;
        }
        return out;
    }
};
}  // namespace

TEST_F(ReportsTest, PointsListNationalWithClubYear)
{
    ctx.ReportOptions.ClubYearOnResults = true;
    CompetitorType& a = Person("1", "ABLE, Ann", "QC", "MSA", 2005);
    a.USSANumber = "12345";
    a.CompClass = "U16";
    // The points are held in hundredths: 4512 prints as 45.12, and the 0 below prints as 0.00
    // rather than as a blank.
    a.UssaPoints[3] = 4512;
    // No club, no class and a birth year of 0 must print as blanks of the same width, so that the
    // points stay in their column.
    CompetitorType& b = Person("2", "BOND, Bea", "ON", "", 0);
    b.USSANumber = "777";
    b.UssaPoints[3] = 0;
    ASSERT_TRUE(engine.PointsList(1, 2, false));
    QStringList expected = {
        sp(33) + "ALPINE CANADA" + sp(34),
        "",
        sp(36) + "Test Cup" + sp(36),
        "",
        sp(28) + "ACA RACE CODE No. A1234" + sp(29),
        "Mont Club" + sp(46) + sp(9) + "JANUARY 13, 2024",
        "Mont Area" + sp(41) + sp(26) + "East",
        dash(80),
        "",
        sp(23) + "G I A N T   S L A L O M     M E N" + sp(24),
        sp(34) + "POINTS LIST" + sp(35),
        "",
        sp(12) + "ACA " + sp(6) + "COMPETITOR-----------------------------    NAT",
        sp(12) + "NO        SURNAME+NAME  " + "              CLS CLUB/YR  POINTS",
        "",
        sp(12) + "   12345" + "  " + "ABLE, Ann" + sp(19) + "U16" + "  MSA" + "/05" + "   45.12",
        sp(12) + "     777" + "  " + "BOND, Bea" + sp(19) + "   " + "     " + "   " + "    0.00",
    };
    // The page is filled up to a fixed length: 17 lines above, these 37 blanks, one more blank and
    // three footer lines make 58 before the marker.
    for (int i = 0; i < 35 + 2; ++i)
        expected << "";
    expected << "" << "13-01-24 / Mont Area" + sp(16) + "LIST: NAT24" + sp(9) + "       A1234" + sp(5) + "GM1001 / 1"
             << dash(80) << "DATA PROCESSING BY HARROWMEADE SOFTWARE" + sp(30) + "TIMING ALGE" << PageMarker;
    EXPECT_TRUE(SameLines(expected, SavedLines()));

    // Cancelling the options window shows nothing.
    ctx.ShowReportOptions = [](const ReportOptionsWanted& w, ReportOptionsChoices&) {
        EXPECT_TRUE(w.WantClub);
        return false;
    };
    // The same list succeeded just before, so the false comes from the callback's answer and not
    // from the data.
    EXPECT_FALSE(engine.PointsList(1, 2, false));
    EXPECT_TRUE(engine.Lines().isEmpty());
}

TEST_F(ReportsTest, StartListPagesOf15Then42AndEveryCompetitorOnce)
{
    // 58 is 15 + 42 + 1, the smallest field that needs a third page.
    for (int i = 1; i <= 58; ++i)
        Person(QString::number(i), QStringLiteral("RACER, No%1").arg(i), "QC", "", 2000 + i % 10);
    ASSERT_TRUE(engine.FirstRunStartList(1, 58, true, false));
    const QStringList lines = engine.Lines();
    EXPECT_TRUE(prompt.shown.empty()) << "no club, no question";
    // Each page: its heading lines, competitor lines, the filler and a footer.
    QList<int> perPage;
    int n = 0;
    QSet<QString> bibs;
    for (const QString& l : lines) {
        if (l == PageMarker) {
            perPage << n;
            n = 0;
        } else if (l.contains("RACER, No")) {
            ++n;
            EXPECT_EQ(l.size(), 78) << l.toStdString();
            // The bib is read by its position, columns 8 to 13, which works because the line width
            // is checked just above.
            const QString bib = l.mid(8, 6).trimmed();
            // Looking before inserting catches a competitor listed twice, for example one repeated
            // at a page break. With the final count of 58 it also shows that nobody is left out.
            EXPECT_FALSE(bibs.contains(bib));
            bibs << bib;
        }
    }
    EXPECT_EQ(perPage, QList<int>({15, 42, 1}));
    EXPECT_EQ(bibs.size(), 58);
    // The blank after the number keeps No10 to No19 from matching.
    const QString first = *std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains("No1 "); });
    // 99999 points show in a Canadian race.
    EXPECT_EQ(first, "       1     1  RACER, No1" + sp(18) + sp(6) + "QC/01" + sp(6) + sp(11) + "999.99");
    // Every page has the same length between markers: page 1 and 2 equal.
    const QList<int> lengths = PageLengths();
    // Counted from 0, the two lengths compared below belong to the second and third pages: 42
    // competitors against 1, with filler making up the difference.
    ASSERT_EQ(lengths.size(), 3);
    EXPECT_EQ(lengths[1], lengths[2]);
}

TEST_F(ReportsTest, StartListClubQuestionCancelAndHandTimers)
{
    // The club MSA is what brings up the question; in the paging test nobody has a club and no
    // question appears.
    Person("1", "ABLE, Ann", "QC", "MSA", 2005);
    prompt.QueueThreeWay(PromptAnswer::Cancel);
    EXPECT_FALSE(engine.FirstRunStartList(1, 1, false, false));
    EXPECT_EQ(prompt.shown.back().text, "Include Club/Quota");
    EXPECT_TRUE(engine.Lines().isEmpty());

    prompt.QueueThreeWay(PromptAnswer::Yes);
    ASSERT_TRUE(engine.FirstRunStartList(1, 1, false, true));
    const QStringList lines = engine.Lines();
    // With hand timers the heading line that would hold the word SEED is 71 blanks. It serves as
    // the anchor: the two heading lines follow it directly and the competitor stands four lines
    // below.
    const qsizetype at = lines.indexOf(sp(71));
    ASSERT_GE(at, 0) << "hand timers: no SEED word";
    EXPECT_TRUE(lines[at + 1].endsWith("FIRST"));
    EXPECT_TRUE(lines[at + 2].endsWith("NAT/CLUB /YR            RUN"));
    EXPECT_EQ(lines[at + 4], "       1     1  ABLE, Ann" + sp(19) + sp(6) + "QC/MSA  /05" + QString(17, '_'));
}

TEST_F(ReportsTest, RunResultsTieOnceAndEveryStatusSection)
{
    // Bibs 1 and 2 tie on 61230 ms, printed as 1:01.23. They share rank 1, which is printed only
    // on the first of them, and the next finisher gets rank 3, not 2.
    SetRunMs(Person("1", "ABLE, Ann", "QC", "", 2005), 1, 61230);
    SetRunMs(Person("2", "BOND, Bea", "ON", "", 2006), 1, 61230);
    SetRunMs(Person("3", "CRUZ, Cy", "BC", "", 2004), 1, 62000);
    // In these tests status 1 is a time, 2 a DNF, 4 a DSQ and 5 a DNQ.
    Person("4", "DUNN, Di", "AB", "", 2003).Time[1].Status = 2;
    CompetitorType& e = Person("5", "EAST, Ed", "AB", "", 2003);
    e.Time[1].Status = 4;
    e.Time[1].GateNumber = 12;
    Person("6", "FOX, Flo", "AB", "", 2003).Time[1].Status = 5;  // no section for DNQ in run 1
    // Unsorted: a DNF between the finishers still appears, nobody twice.
    std::swap(Comp(3), Comp(4));
    // The last argument is false, so the list takes the slots in the order the swap left them.
    ASSERT_TRUE(engine.RunResults(1, 1, 6, false));
    const QStringList lines = engine.Lines();
    // Returns the first line containing the name, or an empty text if there is none. That lets the
    // check on FOX ask for an empty result.
    auto line = [&](const char* name) {
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(name); });
        return it == lines.end() ? QString() : *it;
    };
    EXPECT_EQ(line("ABLE"), sp(10) + "1" + "     1" + "  " + "ABLE, Ann" + sp(19) + "   " + "   QC/05" + "   1:01.23");
    EXPECT_EQ(line("BOND"), sp(11) + "     2" + "  " + "BOND, Bea" + sp(19) + "   " + "   ON/06" + "   1:01.23");
    EXPECT_EQ(line("CRUZ").left(11), sp(10) + "3");
    EXPECT_EQ(line("EAST"), sp(11) + "     5  EAST, Ed" + sp(20) + "   " + "   AB/03" + "   Gate   12");
    EXPECT_TRUE(line("FOX").isEmpty());
    // Nobody has the first two statuses, yet their titles must print: a section without
    // competitors is still shown.
    for (const char* title : {"  NOT PERMITTED TO START RUN 1", "  DID NOT START RUN 1", "  DID NOT FINISH RUN 1",
                              "  DISQUALIFIED RUN 1"})
        EXPECT_TRUE(lines.contains(title)) << title;
    // The position counts as well as the presence: DUNN must stand below the DNF title although he
    // was in a slot between finishers.
    EXPECT_LT(lines.indexOf("  DID NOT FINISH RUN 1"), lines.indexOf(line("DUNN")));
    // The DSQ section would start on line 39: it moves to the next page.
    EXPECT_EQ(PageLengths().size(), 2);
    EXPECT_GT(lines.indexOf("  DISQUALIFIED RUN 1"), lines.indexOf(PageMarker));
}

TEST_F(ReportsTest, GraphicRunResultsRowsAndFields)
{
    SetRunMs(Person("1", "ABLE, Ann", "QC", "MSA", 2005), 1, 61230);
    SetRunMs(Person("2", "BOND, Bea", "ON", "", 0), 1, 61230);
    SetRunMs(Person("3", "CRUZ, Cy", "BC", "", 2004), 1, 62000);
    // Bib 5 sits in slot 4. The range 1 to 4 passed to RunResults counts slots, not bibs.
    CompetitorType& e = Person("5", "EAST, Ed", "AB", "", 2003);
    e.Time[1].Status = 4;
    e.Time[1].GateNumber = 12;
    ctx.GraphicWindow.Official = true;
    // While this object lives, RunResults fills the graphic model, so it must be created before
    // the call and outlast it.
    DoingGraphicsReportScope graphic;
    ASSERT_TRUE(engine.RunResults(1, 1, 4, true));
    QStringList dump;
    const ReportDataType& d = model.ReportData();
    for (int r = 1; r <= d.NumLines; ++r) {
        QStringList cells;
        for (int c = 1; c <= 8; ++c)
            cells << d.Lines[r].Cells[c];
        // One row becomes its style, a colon and its eight cells. Below, finishers have style 1,
        // blank rows and section titles style 2, and the disqualified competitor style 3 with the
        // gate in place of the time. The last cell is the gap to the winner: 62.00 - 61.23 = 0.77.
        dump << QString::number(d.Lines[r].Style) + ":" + cells.join('|');
    }
    // Equal times: the higher start number first; the rank shows once.
    EXPECT_TRUE(SameLines(QStringList({
                        "1:1| 2|BOND, Bea|||ON|1:01.23|",
                        "1:| 1|ABLE, Ann|2005|MSA|QC|1:01.23|",
                        "1:3| 3|CRUZ, Cy|2004||BC|1:02.00|0.77",
                        "2:|||||||",
                        "2:NOT PERMITTED TO START RUN 1|||||||",
                        "2:|||||||",
                        "2:DID NOT START RUN 1|||||||",
                        "2:|||||||",
                        "2:DID NOT FINISH RUN 1|||||||",
                        "2:|||||||",
                        "2:DISQUALIFIED RUN 1:   1 competitor|||||||",
                        "3:| 5|EAST, Ed|2003||AB|Gate   12|",
                    }), dump));
    EXPECT_EQ(model.Field("ReportTypeEdit").Text, "OFFICIAL RESULTS");
    EXPECT_EQ(model.Field("RunNumEdit").Text, "RUN 1");
    EXPECT_EQ(model.Field("H1").Text, "Rank");
    EXPECT_EQ(model.Field("H8").Text, sp(6) + "Diff.");
    EXPECT_EQ(model.ReportStyle(3).Items[7].Width, 200);
    EXPECT_EQ(model.Field("RD1B").Text, "Smith, Ann");
    EXPECT_EQ(model.Field("RD1C").Text, "CAN");
    EXPECT_EQ(model.Field("FR1A").Text, "A - ");
    EXPECT_EQ(model.Field("FR1AC").Visible, false);
    EXPECT_EQ(model.Field("StampEdit").Text, "Created 1/13/2024 at 09:03:07");
    EXPECT_EQ(model.Field("DPEdit").Text, "Data Processing by Harrowmeade Ver. 27.01 Rev. 5");
    // The disqualified competitor counts too: all four slots of the range, from four different
    // teams.
    EXPECT_EQ(model.Field("NumCompsEdit").Text,
              "Number of Competitors: 4, Number of NOCs: 4, List: NAT24");
}

TEST_F(ReportsTest, GraphicModelRowsStylesAndFields)
{
    // Fills the table to its limit. Row numbers start at 1, which leaves 0 free to mean that no
    // row could be added.
    for (int i = 0; i < MaxReportRows; ++i)
        ASSERT_GT(model.NewRow(), 0);
    const int errors = ErrorCount();
    EXPECT_EQ(model.NewRow(), 0);
    EXPECT_EQ(model.NewRow(), 0);
    EXPECT_EQ(ErrorCount(), errors + 1) << "the refusal is logged once";
    // Row 0 is what a refused NewRow returns, so a caller that goes on writing cells must do no
    // harm.
    model.SetCell(0, 1, "ignored");

    // SetField takes both as running values and moves them on: item goes from 0 to 1, and left
    // from 80 to 80 + 60 + 40 = 180, where the next column begins.
    int item = 0, left = 80;
    // Item 9 is stored before item 1 on purpose. NumItems is then 9 and must not drop when
    // SetField writes the first item.
    model.SaveStyleItem(1, 9, 1, 1, false, 'L');
    model.SetHeaderField("RaceNameEdit", "Old race", true);
    model.SetField(item, left, 60, 40, false, 'R', "Code");
    EXPECT_EQ(model.ReportData().NumLines, 0) << "item 0 starts afresh";
    EXPECT_EQ(model.Field("RaceNameEdit").Text, "Old race") << "a report's header set before its columns stays";
    model.ClearReportData();
    EXPECT_EQ(model.Field("RaceNameEdit").Text, std::nullopt) << "texts back to the design";
    EXPECT_EQ(model.Field("RaceNameEdit").Visible, true) << "visibility persists";
    EXPECT_EQ(model.Field("H2").Visible, false);
    EXPECT_EQ(item, 1);
    EXPECT_EQ(left, 180);
    EXPECT_EQ(model.Field("H1").Width, 150);
    EXPECT_EQ(model.ReportStyle(1).NumItems, 9) << "a lower item never lowers NumItems";

    model.SetJuryBandVisible(true);
    model.SetThreeRunHeader(true);
    EXPECT_EQ(model.Bands().JuryBandHeight, 276);
    EXPECT_EQ(model.Field("NumCompsEdit").Top, 257.22);
    model.SetBottomBands(false, true);
    EXPECT_EQ(model.Bands().ForerunnersBandHeight, 68);
    EXPECT_EQ(model.Bands().TDBandHeight, 0);
    // The three-run header was switched on above; once the jury band is hidden it must be off
    // again without a call of its own.
    model.SetJuryBandVisible(false);
    EXPECT_EQ(model.Bands().JuryBandHeight, 0);
    EXPECT_FALSE(model.Bands().ThreeRunHeader);

    model.CondensedNum = 3;
    EXPECT_EQ(model.CondensedNumAllowed(), 3);
    // An even choice gives one less here: 2 allows 1, while 3 allowed 3.
    model.CondensedNum = 2;
    EXPECT_EQ(model.CondensedNumAllowed(), 1);
    GraphicWindowChoices g;
    // Box 7 counts as two fields: 1 + 2 = 3. Once it is hidden it counts for nothing, though still
    // ticked, and 1 remains.
    g.Condensed[1] = g.Condensed[7] = true;
    EXPECT_EQ(NumCondensedSelected(g), 3);
    g.CondensedVisible[7] = false;
    EXPECT_EQ(NumCondensedSelected(g), 1);
    // Each letter answers for one box, so only the sixth is on. The next line checks that the
    // choice is also kept for later reading.
    EXPECT_EQ(EnsureCondensedFieldChoice(4, "Run 3 Condensed St"), "NNNNNYNN");
    EXPECT_EQ(CondensedFieldChoice(4), "NNNNNYNN");
}

TEST_F(ReportsTest, FileNamesStayInTheirFolders)
{
    // Both dots and the slash each become an underscore, so the name cannot lead out of the
    // folder. The third argument gives the letter: 1 is M, 2 is L.
    EXPECT_EQ(SuggestedPdfPath("/d/Reports", "../x", 1, "Start List"), "/d/Reports/___x M Start List.pdf");
    EXPECT_EQ(SuggestedPdfPath("/d/Reports", "Cup: a/b?", 2, "Run 1 Results"), "/d/Reports/Cup_ a_b_ L Run 1 Results.pdf");
    EXPECT_EQ(SafeReportFileName(".hidden"), "_hidden");
    // Only the last part of the path is kept, whether it is divided by slashes or backslashes, and
    // is then looked for in the graphics folder. An empty name stays empty and does not become the
    // folder itself.
    EXPECT_EQ(ReportGraphicPath("/d/Report Graphics", "C:\\Other\\logo.png"), "/d/Report Graphics/logo.png");
    EXPECT_EQ(ReportGraphicPath("/d/Report Graphics", "../../etc/passwd"), "/d/Report Graphics/passwd");
    EXPECT_EQ(ReportGraphicPath("/d/Report Graphics", ""), "");
}

TEST_F(ReportsTest, TimeStoredWhileTheOptionsShowSurvivesTheReport)
{
    H().RaceType = 2;
    H().NumRuns = 3;
    for (const char* bib : {"1", "2", "3"}) {
        CompetitorType& c = Person(bib, QStringLiteral("RACER, Bib%1").arg(bib), "QC");
        SetRunMs(c, 1, 50000);
        SetRunMs(c, 2, 50000);
    }
    // Bib 2 has no run-3 time yet, so the report starts with that slot unfinished.
    SetRunMs(Comp(1), 3, 61000);
    SetRunMs(Comp(3), 3, 60000);
    // A timing screen stores bib 2's finish while the window shows.
    ctx.ShowReportOptions = [this](const ReportOptionsWanted&, ReportOptionsChoices&) {
        SetRunMs(Comp(2), 3, 59000);
        return true;
    };
    ASSERT_TRUE(engine.RunResults(3, 1, 3, true));
    EXPECT_EQ(Order(), "1 2 3") << "a three-run slalom keeps its order";
    // The report sorts the race and puts the order back afterwards. Were the slots restored from a
    // copy taken before the options window, the time stored meanwhile would be lost.
    EXPECT_EQ(Comp(2).Time[3].Status, 1);
    EXPECT_EQ(GetRunTime(Comp(2), 3), 59000);
    const QStringList finishers = engine.Lines().filter("RACER, Bib");
    ASSERT_EQ(finishers.size(), 3);
    // The new time is also used by this very report: 59.00 beats 60.00 and 61.00, so bib 2 leads.
    EXPECT_TRUE(finishers[0].startsWith(sp(10) + "1     2  RACER, Bib2")) << finishers[0].toStdString();
}
