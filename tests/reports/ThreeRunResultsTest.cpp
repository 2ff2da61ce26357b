// The results of a three-run slalom: the text list in its modes (race
// results page by page, by class, by best run) and the graphic results with
// their sections per run, written out by hand.

#include <stdexcept>

#include "core/Defaults.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "reports/ThreeRunResults.h"
#include "scoring/Sort.h"
#include "tests/reports/ReportFixture.h"

namespace {
// Fixture for the three-run slalom. SetUp fixes the race data that the expected header lines
// repeat, the line builders spell out the report layout column by column, and a test compares
// those lines with what the engine wrote. A change to a value in SetUp therefore needs the same
// change in Header() or in the test's own lines.
class ThreeRunResultsTest : public ReportTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the lines below override parts of the race it has
        // prepared.
        ReportTest::SetUp();
        H().RaceType = 2;
        H().NumRuns = 3;
        H().ScoredRace = true;
        H().Weather = "Sunny";
        H().Snow = "Hard";
        NonCompType& nc = Half().NonComp;
        // Index 2 is the race type set above. The F factor scales the points: 1.50 behind a
        // winning total of 150.00 gives 730 * 1.50 / 150.00 = 7.30.
        nc.FFactors.FNumber[2] = 730;
        // Start times are fractions of a day, so the loop's 8 + 2 * i hours gives 10:00, 12:00 and
        // 14:00 for runs 1 to 3.
        const double hour = 1.0 / 24;
        for (int i = 1; i <= 3; ++i) {
            nc.RunData[i].StartTime = (8 + 2 * i) * hour;
            // Each run gets its own count, so that a mix-up of runs shows in the header: 40, 39
            // and 38 gates with 38, 37 and 36 direction changes.
            nc.RunData[i].NumGates = 41 - i;
            nc.RunData[i].NumDirChanges = 39 - i;
        }
    }
    void TearDown() override
    {
        // The hook outlives the test, and the lambda put there by the error test refers to a local
        // variable of that test. It has to be emptied here, which also happens when a test fails.
        ThreeRunRowHook() = nullptr;
        ReportTest::TearDown();
    }

    // A competitor with its three runs: a time in hundredths, or a status
    // (negative: -2 DNF, -4 DSQ at the gate, 0 DNS).
    static CompetitorType& Racer(const QString& bib, const QString& name, const QString& team, const QString& code,
                                 int r1, int r2, int r3, int gate = 0)
    {
        // Club and birth year are the same for every racer, which is why the expected lines can
        // carry CLB and 2001 as constants.
        CompetitorType& c = Person(bib, name, team, "CLB", 2001);
        c.USSANumber = code;
        const int runs[] = {r1, r2, r3};
        for (int i = 1; i <= 3; ++i) {
            // Hundredths become milliseconds: 5050 is stored as 50500 and prints as 50.50.
            // Anything else is a status with its sign turned, so -4 becomes status 4 and 0 stays
            // 0.
            if (runs[i - 1] > 0)
                SetRunMs(c, i, runs[i - 1] * 10);
            else
                c.Time[i].Status = -runs[i - 1];
        }
        // The gate goes to whichever run has status 4. For times 5200, -4, 0 and gate 12 that is
        // run 2 alone.
        if (gate != 0)
            for (int i = 1; i <= 3; ++i)
                if (c.Time[i].Status == 4)
                    c.Time[i].GateNumber = gate;
        // The reference lets a test set what the arguments can't express, such as a status 1
        // without a time or a rule for a disqualification.
        return c;
    }
    // Six racers in result order: a tie for first, a finisher 1.50 behind
    // (7.30 points at F 730), a run-2 DSQ at gate 12, two DNF in run 3.
    static void Field()
    {
        // The first two reach the same total by different runs: 3 * 50.00 and 49.00 + 51.00 +
        // 50.00 are both 2:30.00. Run ranks and the best run still tell them apart.
        Racer("4", "ALPHA, Ann", "QC", "A111", 5000, 5000, 5000);
        Racer("7", "BRAVO, Bo", "ON", "B222", 4900, 5100, 5000);
        Racer("12", "CHARLIE, Cy", "BC", "C333", 5050, 5050, 5050);
        // The 0 for run 3 is a DNS after the disqualification. The racer still belongs to the
        // section of run 2, the first run without a time.
        Racer("9", "ECHO, Ed", "AB", "E555", 5200, -4, 0, 12);
        Racer("3", "DELTA, Di", "QC", "D444", 5000, 5100, -2);
        Racer("15", "FOX, Fa", "ON", "F666", 5100, 5000, -2);
    }

    // The eight title lines come from the shared fixture and are repeated on every page, while the
    // rest of Header() appears on a first page at most.
    static QStringList TitleBlock() { return CanadianTitle(); }
    // The title block and the race header of this slalom (31 lines).
    static QStringList Header(const QString& title)
    {
        // The 31 lines are the 8 of the title block and 23 for the discipline, the jury, the
        // course and the runs. The page arithmetic in the tests counts on this number.
        QStringList out = TitleBlock();
        out << "" << c80("S L A L O M     M E N") << c80(title) << "" << l("JURY", 46) + "TECHNICAL DATA"
            << ""
            << "TD" + sp(15) + l("Smith, Ann (CAN)", 29) + "COURSE " + r("Big Run", 27)
            << l("REFEREE", 17) + l("Roy, Paul", 29) + l("START", 10) + r("1500", 22) + " M"
            << l("CHIEF OF RACE", 17) + l("Lee, Kim", 29) + l("FINISH", 10) + r("1200", 22) + " M"
            << sp(46) + l("VERTICAL DROP", 15) + r("300", 17) + " M" << sp(46) + "HOMOLOG.Nr. "
            << ""
            << "" << sp(17) + l("Run 1", 21) + l("Run 2", 21) + "Run 3" << l("COURSE SETTER", 17) + sp(63);
        // The fixture names no forerunners, so the letters stand alone, followed by 63 blanks:
        // three run columns of 21.
        for (const char* letter : {"A", "B", "C", "D", "E"})
            out << l(QStringLiteral("FORERUNNERS ") + letter, 17) + sp(63);
        // These figures are the ones SetUp stores per run, for example 41 - 1 = 40 gates and 39 -
        // 1 = 38 direction changes for run 1.
        out << "" << l("GATES/DIR CHANGES", 17) + l("40/38", 21) + l("39/37", 21) + l("38/36", 21)
            << l("START TIME", 17) + l("10:00", 21) + l("12:00", 21) + l("14:00", 21);
        return out;
    }
    // Five lines, the last being the marker that Pages() splits on. The code follows the SM and
    // depends on the report: 8 and 7 for the official and unofficial race results, 0 for the lists
    // by class and by best run.
    static QStringList Footer(int code, int page)
    {
        return {"",
                "13-01-24 / Mont Area" + sp(16) + "LIST: NAT24" + sp(9) + "       A1234" + sp(5) + "SM" +
                    QString::number(code) + " /" + r(QString::number(page), 2),
                dash(80), "DATA PROCESSING BY HARROWMEADE SOFTWARE" + sp(30) + "TIMING ALGE", PageMarker};
    }

    // Mode 0: the column heads and a competitor's line.
    static QStringList RaceHeads()
    {
        // Three lines whose columns add up to 80: 3 + 4 + 9 + 1 + 19 + 4, then four times 8 for
        // the runs and the total, and 8 for the points.
        return {"",
                r("Rk", 3) + r("Bib", 4) + r("Code", 9) + " " + l("Name", 19) + r("NAT", 4) + r("Run 1", 8) +
                    r("Run 2", 8) + r("Run 3", 8) + r("Total", 8) + r("Points", 8),
                dash(80)};
    }
    static QString RaceLine(const QString& rank, const QString& bib, const QString& code, const QString& name,
                            const QString& team, const QString& r1, const QString& r2, const QString& r3,
                            const QString& total, const QString& points)
    {
        // Without points the last column is left out, not filled with blanks, so the line of a
        // racer without a total ends at column 72.
        return r(rank, 3) + r(bib, 4) + r(code, 9) + " " + l(name, 19) + r(team, 4) + r(r1, 8) + r(r2, 8) + r(r3, 8) +
               r(total, 8) + (points.isEmpty() ? QString() : r(points, 8));
    }
    // The other modes: a competitor's two lines.
    static QStringList TwoLines(const QString& rank, const QString& bib, const QString& code, const QString& name,
                                const QString& cls, const QString& team, const QStringList& results)
    {
        // The second line holds three runs and the total or best time in columns of 15. The list
        // must therefore have at least four entries, and a fifth one is the points.
        QString second = sp(8);
        for (int i = 0; i < 4; ++i)
            second += r(results[i], 15);
        if (results.size() > 4)
            second += r(results[4], 9);
        // The bib is printed twice, under Bib and under St #, because these racers start with
        // their bib number.
        return {r(rank, 4) + r(bib, 5) + r(bib, 5) + " " + l(code, 10) + l(name, 28) + l(cls, 6) + l("CLB", 6) +
                    l(team, 4) + "2001",
                second};
    }
    static QStringList OtherHeads(const QString& last, bool points)
    {
        // One line more than RaceHeads(), since a competitor takes two lines here. The Points head
        // is missing where the list carries no points, as in the one by best run.
        return {"",
                r("Rank", 4) + r("Bib", 5) + r("St #", 5) + " " + l("Code", 10) + l("Name", 28) + l("Class", 6) +
                    l("Club", 6) + l("NAT", 4) + " YB",
                sp(8) + r("Run 1", 15) + r("Run 2", 15) + r("Run 3", 15) + r(last, 15) + (points ? r("Points", 9) : ""),
                dash(80)};
    }
    // The lines of each page, the page marker ending one.
    QList<QStringList> Pages() const
    {
        // Starts with one empty page. A marker is kept as the last line of its page and opens the
        // next one.
        QList<QStringList> pages{{}};
        for (const QString& line : engine.Lines()) {
            pages.last() << line;
            if (line == PageMarker)
                pages << QStringList();
        }
        // Drops the empty page opened by the last marker. This relies on the report ending with a
        // marker; lines after it would be lost here without notice.
        pages.removeLast();
        return pages;
    }
};
}  // namespace

// Compares the whole page for two titles, then looks for the French wording. The title selects the
// footer code, and the penalty is printed only when one is given.
TEST_F(ThreeRunResultsTest, RaceResultsPage)
{
    Field();
    const QString weather = l("WEATHER: Sunny", 30) + l("SNOW: Hard", 28);
    // The penalty is in hundredths, so 2345 prints as 23.45. With NoPenalty the F value moves up
    // directly behind the weather and the snow.
    const struct {
        const char* title;
        int penalty;
        QString weatherLine;
        int footerCode;
    } cases[] = {
        {"OFFICIAL RESULTS", 2345, weather + "UNOFFICIAL PENALTY   23.45F=730", 8},
        {"UNOFFICIAL RESULTS", NoPenalty, weather + "F=730", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Empties the preview, so that Lines() holds the report of this case alone.
        engine.ClearPreview();
        engine.PrintResultsList(1, 6, 0, c.penalty, c.title, false);
        QStringList expected = Header(c.title);
        expected << c.weatherLine << RaceHeads()
                 << RaceLine("1", "4", "A111", "ALPHA, Ann", "QC", "50.00", "50.00", "50.00", "2:30.00", "0.00")
                 << RaceLine("1", "7", "B222", "BRAVO, Bo", "ON", "49.00", "51.00", "50.00", "2:30.00", "0.00")
                 << RaceLine("3", "12", "C333", "CHARLIE, Cy", "BC", "50.50", "50.50", "50.50", "2:31.50", "7.30")
                 << "DISQUALIFIED RUN 2" << RaceLine("", "9", "E555", "ECHO, Ed", "AB", "52.00", "DSQ", "DNS", "-", "")
                 << sp(8) + "Run 2 DSQ: Gate   12"
                 << "DID NOT FINISH RUN 3"
                 << RaceLine("", "3", "D444", "DELTA, Di", "QC", "50.00", "51.00", "DNF", "-", "")
                 << RaceLine("", "15", "F666", "FOX, Fa", "ON", "51.00", "50.00", "DNF", "-", "") << ""
                 << "TECHNICAL DELEGATE  Smith, Ann (CAN)";
        // The text so far takes 46 lines: 35 for header, weather and heads, 3 finishers, 3 for the
        // disqualification, 3 for run 3, a blank and the delegate. Six blanks bring the page to
        // 52, where the footer starts.
        while (expected.size() < 52)
            expected << "";
        expected << Footer(c.footerCode, 1);
        EXPECT_TRUE(SameLines(expected, engine.Lines()));
    }

    // In French the section and the reason are translated whole.
    Defaults().ReportLanguage = 1;
    // Searches for single lines instead of comparing the page, so the preview must first lose the
    // English report.
    engine.ClearPreview();
    engine.PrintResultsList(1, 6, 0, NoPenalty, "OFFICIAL RESULTS", false);
    EXPECT_TRUE(engine.Lines().contains("ABANDONS (DNF) MANCHE 3"));
    EXPECT_TRUE(engine.Lines().contains("DISQUALIFICATIONS (DSQ) MANCHE 2"));
    EXPECT_TRUE(engine.Lines().contains(sp(8) + "Manche 2 DSQ: Gate   12"));
}

TEST_F(ThreeRunResultsTest, RaceResultsMoveAWholeBlockToTheNextPage)
{
    // The header takes 35 lines; 13 finishers and a DSQ block with its
    // section line and reason fill page 1 to 51. The next DSQ block, with
    // its reason, would cross line 52: it moves whole, under its section
    // line again.
    for (int i = 1; i <= 13; ++i)
        Racer(QString::number(20 + i), QStringLiteral("RACER, No%1").arg(i), "QC", "", 5000 + i, 5000, 5000);
    Racer("41", "DSQ, One", "ON", "", 5100, -4, 0, 7);
    Racer("42", "DSQ, Two", "ON", "", 5200, -4, 0, 9);
    engine.PrintResultsList(1, 15, 0, NoPenalty, "OFFICIAL RESULTS", false);

    const QList<QStringList> pages = Pages();
    ASSERT_EQ(pages.size(), 2);
    // Both pages must be full: the first is padded by one line because the block moved on, the
    // second after the delegate's line.
    for (const QStringList& page : pages)
        EXPECT_EQ(page.size(), 52 + 5) << "52 lines and the footer";
    EXPECT_EQ(
        pages[0].mid(47, 5),
        QStringList({RaceLine("13", "33", "", "RACER, No13", "QC", "50.13", "50.00", "50.00", "2:30.13", "0.58"),
                     "DISQUALIFIED RUN 2", RaceLine("", "41", "", "DSQ, One", "ON", "51.00", "DSQ", "DNS", "-", ""),
                     sp(8) + "Run 2 DSQ: Gate    7", ""}));

    // A following page has the title block, the report title and the heads, without jury, course
    // and weather. That makes 12 lines before the repeated section line.
    QStringList second = TitleBlock();
    second << c80("OFFICIAL RESULTS") << RaceHeads() << "DISQUALIFIED RUN 2"
           << RaceLine("", "42", "", "DSQ, Two", "ON", "52.00", "DSQ", "DNS", "-", "") << sp(8) + "Run 2 DSQ: Gate    9"
           << ""
           << "TECHNICAL DELEGATE  Smith, Ann (CAN)";
    while (second.size() < 52)
        second << "";
    second << Footer(8, 2);
    EXPECT_TRUE(SameLines(second, pages[1]));
}

// Mode 4 keeps the racers in the order they are in and only computes ranks. A racer who was
// disqualified or didn't finish is still ranked by the best run he has.
TEST_F(ThreeRunResultsTest, ByBestRunHasNoSections)
{
    Field();
    engine.PrintResultsList(1, 6, 4, NoPenalty, "RESULTS BY BEST", false);
    // Header and heads take 35 lines: two competitors fit before the page
    // holds more than 38; no padding.
    QStringList expected = Header("RESULTS BY BEST");
    // The best times are 49.00, three times 50.00, 50.50 and 52.00, which gives the ranks 1, 2, 2,
    // 2, 5 and 6. The rank in brackets behind a run is counted within that run in the same way.
    expected << OtherHeads("Best", false)
             << TwoLines("2", "4", "A111", "ALPHA, Ann", "", "QC", {"50.00 (2)", "50.00 (1)", "50.00 (1)", "50.00 (2)"})
             << TwoLines("1", "7", "B222", "BRAVO, Bo", "", "ON", {"49.00 (1)", "51.00 (4)", "50.00 (1)", "49.00 (1)"})
             << Footer(0, 1) << TitleBlock() << c80("RESULTS BY BEST") << OtherHeads("Best", false)
             << TwoLines("5", "12", "C333", "CHARLIE, Cy", "", "BC",
                         {"50.50 (4)", "50.50 (3)", "50.50 (3)", "50.50 (5)"})
             << TwoLines("6", "9", "E555", "ECHO, Ed", "", "AB", {"52.00 (6)", "DSQ", "DNS", "52.00 (6)"})
             << sp(8) + "Run 2 DSQ: Gate   12"
             << TwoLines("2", "3", "D444", "DELTA, Di", "", "QC", {"50.00 (2)", "51.00 (4)", "DNF", "50.00 (2)"})
             << TwoLines("2", "15", "F666", "FOX, Fa", "", "ON", {"51.00 (5)", "50.00 (1)", "DNF", "50.00 (2)"})
             << Footer(0, 2);
    EXPECT_TRUE(SameLines(expected, engine.Lines()));
}

// Mode 3 with its last argument true starts a page per class. On the first page the class line
// stands below the heads; on the next it stands above them.
TEST_F(ThreeRunResultsTest, ByClassOnNewPagesRepeatsTheClassLine)
{
    Field();
    // The classes follow the result order: J1 gets the two tied winners, J2 the rest. The second
    // class thus has a leader whose rank in the class differs from his rank in the race.
    for (int i = 1; i <= 6; ++i)
        Comp(i).CompClass = i <= 2 ? "J1" : "J2";
    engine.PrintResultsList(1, 6, 3, NoPenalty, "RESULTS BY CLASS", true);
    // This list has no jury or course header, even on its first page, so it starts from the title
    // block and not from Header(). CHARLIE is first in J2, yet the (3) behind his total and his
    // 7.30 points are measured against the whole race.
    QStringList expected = TitleBlock();
    expected << c80("RESULTS BY CLASS") << OtherHeads("Total", true) << ""
             << "CLASS :  J1"
             << TwoLines("1", "4", "A111", "ALPHA, Ann", "J1", "QC",
                         {"50.00 (2)", "50.00 (1)", "50.00 (1)", "2:30.00 (1)", "0.00"})
             << TwoLines("1", "7", "B222", "BRAVO, Bo", "J1", "ON",
                         {"49.00 (1)", "51.00 (4)", "50.00 (1)", "2:30.00 (1)", "0.00"})
             << Footer(0, 1) << TitleBlock() << c80("RESULTS BY CLASS") << "CLASS :  J2" << OtherHeads("Total", true)
             << TwoLines("1", "12", "C333", "CHARLIE, Cy", "J2", "BC",
                         {"50.50 (4)", "50.50 (3)", "50.50 (3)", "2:31.50 (3)", "7.30"})
             << "DISQUALIFIED RUN 2"
             << TwoLines("", "9", "E555", "ECHO, Ed", "J2", "AB", {"52.00 (6)", "DSQ", "DNS", "-"})
             << sp(8) + "Run 2 DSQ: Gate   12"
             << "DID NOT FINISH RUN 3"
             << TwoLines("", "3", "D444", "DELTA, Di", "J2", "QC", {"50.00 (2)", "51.00 (4)", "DNF", "-"})
             << TwoLines("", "15", "F666", "FOX, Fa", "J2", "ON", {"51.00 (5)", "50.00 (1)", "DNF", "-"})
             << Footer(0, 2);
    EXPECT_TRUE(SameLines(expected, engine.Lines()));
}

namespace {
// The graphic report fills rows of cells, header fields and column styles in the model instead of
// writing text lines. This fixture turns them into strings, so that rows can be compared with
// SameLines() and a column layout with one short text.
class GraphicThreeRunResultsTest : public ThreeRunResultsTest {
protected:
    // Each row: its style, ":", cells 1..13 joined by "|".
    QStringList Rows() const
    {
        // Rows and cells are counted from 1. NumLines bounds the loop, so what lies beyond the
        // last filled row is not read.
        const ReportDataType& d = model.ReportData();
        QStringList out;
        for (int row = 1; row <= d.NumLines; ++row) {
            QStringList cells;
            for (int i = 1; i <= 13; ++i)
                cells << d.Lines[row].Cells[i];
            out << QString::number(d.Lines[row].Style) + ":" + cells.join('|');
        }
        return out;
    }
    // The two style-2 rows of a section title.
    static QStringList Title(const QString& text) { return {"2:" + QString(12, '|'), "2:" + text + QString(12, '|')}; }
    // These four sections get their title even when nobody is in them. A section with racers adds
    // their number to the title, so such a run can't use this helper and is written out in its
    // test.
    static QStringList AlwaysTitles(const QString& run)
    {
        QStringList out;
        for (const char* words : {"NOT PERMITTED TO START ", "DID NOT START ", "DID NOT FINISH ", "DISQUALIFIED "})
            out << Title(words + run);
        return out;
    }
    // "style item: left/width B|- justify".
    QString Item(int style, int item) const
    {
        // For example, "40/20 BR" is an item 20 wide that starts at 40, bold and justified right.
        const ReportStyleItemType& it = model.ReportStyle(style).Items[item];
        return QStringLiteral("%1/%2 %3%4").arg(it.Left).arg(it.Width).arg(it.Bold ? "B" : "-").arg(it.Justify);
    }
    // The field in a scrambled order, as the grid may hold it.
    static void ScrambledField()
    {
        // The same six racers as in Field(), out of result order, so that the report has to sort
        // them and the tests can see whether it puts them back.
        Racer("15", "FOX, Fa", "ON", "F666", 5100, 5000, -2);
        Racer("12", "CHARLIE, Cy", "BC", "C333", 5050, 5050, 5050);
        Racer("9", "ECHO, Ed", "AB", "E555", 5200, -4, 0, 12);
        Racer("7", "BRAVO, Bo", "ON", "B222", 4900, 5100, 5000);
        Racer("3", "DELTA, Di", "QC", "D444", 5000, 5100, -2);
        Racer("4", "ALPHA, Ann", "QC", "A111", 5000, 5000, 5000);
    }
    static QList<int32_t> Keys()
    {
        // A copy of the whole key table, including the places beyond the racers in use, to be
        // compared as one value.
        QList<int32_t> keys;
        for (int i = 1; i <= MaxCompetitors; ++i)
            keys << SortKeys()[i];
        return keys;
    }
};
}  // namespace

// Covers the full graphic report: rows, header fields, column layout and page format, and the
// state it must give back. The racers start out of order, and the penalty is worked out separately
// first as the value to expect.
TEST_F(GraphicThreeRunResultsTest, SectionsPerRunOnALetterPage)
{
    ScrambledField();
    // Gives the penalty calculation the points it works from. The assertion on NoPenalty below
    // makes sure it really produced a value, as the later comparison would prove little without
    // one.
    Half().NonComp.FFactors.USSAMaxSeed[2] = 999;
    for (int i = 1; i <= 6; ++i)
        Comp(i).UssaPoints[2] = 1000 * i;
    // The graphic mode lasts as long as this object, that is, to the end of the test, so the
    // penalty report and the later RunResults run under it too.
    DoingGraphicsReportScope graphic;
    // The penalty the report works out for its header.
    int penalty = 0;
    engine.DoPenaltyReport(true, false, penalty, 1, 6);
    ASSERT_NE(penalty, NoPenalty);
    // Fills the keys with a recognisable value. The report sorts and uses them, and finding 17
    // everywhere afterwards shows that they were restored.
    SortKeys().Fill(17);
    const std::string order = Order();
    ASSERT_TRUE(engine.GraphicThreeRunResults(1, 6, true));
    EXPECT_EQ(engine.penaltyAppliedForGraphicsReport, penalty);
    // The four NOCs are the different teams among the six racers: ON, BC, AB and QC.
    EXPECT_EQ(
        model.Field("NumCompsEdit").Text,
        "Number of Competitors: 6, Number of NOCs: 4, List: NAT24,   Applied Penalty  " + FixedToStr(penalty, 0, 2));

    // Equal totals: the higher start number first, the rank shown once.
    QStringList expected = {
        "1:1| 7|B222|BRAVO, Bo|2001|CLB|ON|49.00|51.00|50.00|2:30.00||    0.00",
        "1:| 4|A111|ALPHA, Ann|2001|CLB|QC|50.00|50.00|50.00|2:30.00||    0.00",
        "1:3| 12|C333|CHARLIE, Cy|2001|CLB|BC|50.50|50.50|50.50|2:31.50|1.50|    7.30",
    };
    // Nobody failed in run 1, yet its four titles appear.
    expected << AlwaysTitles("1st RUN");
    // The racer's row follows directly after the title with the count. Run 3 stays empty after a
    // disqualification in run 2, where the text list prints DNS, and the reason stands in cell 11,
    // the place of the total.
    expected << Title("NOT PERMITTED TO START 2nd RUN") << Title("DID NOT START 2nd RUN")
             << Title("DID NOT FINISH 2nd RUN") << Title("DISQUALIFIED 2nd RUN:   1 competitor")
             << "3:| 9|E555|ECHO, Ed|2001|CLB|AB|52.00|DSQ||Gate   12||";
    expected << Title("NOT PERMITTED TO START 3rd RUN") << Title("DID NOT START 3rd RUN")
             << Title("DID NOT FINISH 3rd RUN:   2 competitors") << "3:| 15|F666|FOX, Fa|2001|CLB|ON|51.00|50.00|DNF|||"
             << "3:| 3|D444|DELTA, Di|2001|CLB|QC|50.00|51.00|DNF|||" << Title("DISQUALIFIED 3rd RUN");
    EXPECT_TRUE(SameLines(expected, Rows()));

    // The report sorts the race itself to get its rows, so the order taken before the call must be
    // the order found after it.
    EXPECT_EQ(Order(), order) << "the race order comes back";
    EXPECT_EQ(Keys(), QList<int32_t>(MaxCompetitors, 17)) << "and the sort keys";

    const QStringList heads = {"Rank",       " Bib",       "ACA Code",   "Name",        "  YB",      "Club",    "NAT",
                               "     Run 1", "     Run 2", "     Run 3", "      Total", "    Diff.", "  Points"};
    // The columns follow one another from 40 to 675 without overlap; for example, the rank ends at
    // 40 + 20 = 60 and the bib starts at 65.
    const QStringList items = {"40/20 BR",  "65/20 BR",  "90/55 -R",  "150/120 BL", "275/30 -R",
                               "310/45 -L", "360/25 -L", "385/45 -R", "434/45 -R",  "483/45 -R",
                               "532/55 BR", "591/40 -R", "635/40 -R"};
    for (int i = 1; i <= 13; ++i) {
        // A heading that the report never set shows up as <design> in the failure message, instead
        // of reading an empty optional.
        EXPECT_EQ(model.Field(QStringLiteral("H%1").arg(i)).Text.value_or("<design>"), heads[i - 1]);
        EXPECT_EQ(Item(1, i), items[i - 1]) << "column " << i;
    }
    // A section title spans the page, 40 + 640 = 680, and the item after it is reduced to a width
    // of 1 at that edge, out of its way.
    EXPECT_EQ(Item(2, 1), "40/640 BL");
    EXPECT_EQ(Item(2, 2), "680/1 -L");
    EXPECT_EQ(Item(3, 4), "150/120 BL");
    // In the rows of the sections the runs are justified left, unlike the finishers' times in
    // style 1, which are justified right.
    EXPECT_EQ(Item(3, 8), "385/45 -L");
    EXPECT_EQ(Item(3, 11), "537/143 -L") << "the reason runs from the total column to the right edge";
    EXPECT_EQ(Item(3, 12), "680/1 -L");

    EXPECT_EQ(model.Field("ReportTypeEdit").Text, "UNOFFICIAL RESULTS");
    // Compares the whole state of the field, so a property that was set without need would fail as
    // well.
    EXPECT_EQ(model.Field("RunNumEdit"), (HeaderFieldState{QString(), true, {}, {}, {}}));
    // The three start times come from SetUp, joined in the order of the runs.
    EXPECT_EQ(model.Field("DateEdit").Text, "Saturday  1/13/2024 Start Time 10:00 / 12:00 / 14:00");
    EXPECT_EQ(model.Field("JH5").Text, "Race Information Run 3");
    EXPECT_EQ(model.Field("RD17B").Text, "");
    // The gates and direction changes of run 3: 41 - 3 = 38 and 39 - 3 = 36.
    EXPECT_EQ(model.Field("RD18B").Text, "38/36");
    EXPECT_EQ(model.Field("LegendEdit").Text, "YB     Year of Birth");
    EXPECT_TRUE(model.Bands().ThreeRunHeader);
    EXPECT_EQ(model.Bands().TDBandHeight, TDBandDesignHeight);
    EXPECT_TRUE(model.Bands().ResultsLetterPage);

    // The next report's columns put the page back to A4.
    ASSERT_TRUE(engine.RunResults(1, 1, 6, false));
    // The letter format is a state of the model and survives the report that set it, so the
    // following report must clear it.
    EXPECT_FALSE(model.Bands().ResultsLetterPage);
}

// Racers whose status fits none of the four fixed sections must not vanish. They come in extra
// sections after the fixed titles of their run, and these extra titles appear only when somebody
// is in them.
TEST_F(GraphicThreeRunResultsTest, StatusesWithoutASectionOfTheirOwn)
{
    H().ScoredRace = false;
    Racer("1", "WIN, Al", "QC", "", 5000, 5000, 5000);
    // The 0 first gives run 3 the status 0, which the next statement replaces by 1.
    CompetitorType& noTime = Racer("2", "NOTIME, Bo", "QC", "", 5000, 5000, 0);
    noTime.Time[3].Status = 1;  // TIME without a time
    // Status 9 in run 2 prints as DSQ2 and takes its reason from the rule, not from a gate. Run 3
    // is then left empty.
    CompetitorType& other = Racer("3", "OTHER, Cy", "QC", "", 5000, 0, 0);
    other.Time[2].Status = 9;
    other.Time[2].DSQRule = "R5";
    // Status 5 is a racer who didn't qualify. Two valid runs come before it, so the section
    // belongs to run 3.
    Racer("5", "DNQ, Di", "QC", "", 5000, 5000, -5);
    DoingGraphicsReportScope graphic;
    // A value left behind by some earlier report. The call without points must reset it to 0.
    engine.penaltyAppliedForGraphicsReport = 4321;
    ASSERT_TRUE(engine.GraphicThreeRunResults(1, 4, false));
    EXPECT_EQ(engine.penaltyAppliedForGraphicsReport, 0) << "no earlier report's penalty without points";

    QStringList expected = {"1:1| 1||WIN, Al|2001|CLB|QC|50.00|50.00|50.00|2:30.00||"};
    expected << AlwaysTitles("1st RUN") << AlwaysTitles("2nd RUN") << Title("OTHER STATUS 2nd RUN:   1 competitor")
             << "3:| 3||OTHER, Cy|2001|CLB|QC|50.00|DSQ2||Rule R5||" << AlwaysTitles("3rd RUN")
             << Title("DID NOT QUALIFY FOR 3rd RUN:   1 competitor") << "3:| 5||DNQ, Di|2001|CLB|QC|50.00|50.00|DNQ|||"
             << Title("NO VALID TIME 3rd RUN:   1 competitor") << "3:| 2||NOTIME, Bo|2001|CLB|QC|50.00|50.00|-|||";
    EXPECT_TRUE(SameLines(expected, Rows()));
    // A field whose visibility was never set counts as hidden here.
    EXPECT_FALSE(model.Field("H13").Visible.value_or(false)) << "no points column";
}

// An exception in the middle of the rows must reach the caller, and on its way the race order, the
// sort keys and CreateRept must return to what they were.
TEST_F(GraphicThreeRunResultsTest, AnErrorMidwayPutsTheRaceBackAndGoesOn)
{
    ScrambledField();
    SortKeys().Fill(17);
    const std::string order = Order();
    // The caller's own value, to be found unchanged at the end, after the error.
    engine.CreateRept = false;
    int rows = 0;
    // The hook throws at the second row, when the racers are already sorted and one row is done,
    // so there is something to undo.
    ThreeRunRowHook() = [&](int) {
        if (++rows == 2)
            throw std::runtime_error("injected");
    };
    DoingGraphicsReportScope graphic;
    EXPECT_THROW(engine.GraphicThreeRunResults(1, 6, true), std::runtime_error);
    // Without this check, an exception thrown before any row was filled would pass as well.
    EXPECT_EQ(rows, 2) << "the report was under way";
    EXPECT_EQ(Order(), order);
    EXPECT_EQ(Keys(), QList<int32_t>(MaxCompetitors, 17));
    EXPECT_FALSE(engine.CreateRept);
}

// A refused range must be noticed before anything is touched: rows, header fields, page format and
// race order all keep what they had.
TEST_F(GraphicThreeRunResultsTest, AnUnusableRangeFillsNothing)
{
    ScrambledField();
    const std::string order = Order();
    DoingGraphicsReportScope graphic;
    // Marks left in a header field and in a row. Had the report cleared the model before checking
    // the range, they would be gone.
    model.SetHeaderField("ReportTypeEdit", "before", true);
    model.SetCell(model.NewRow(1), 1, "kept");
    // The three ways to be out of range: a start below 1, an end before the start, and an end
    // beyond the six racers.
    const struct {
        int st, fini;
    } ranges[] = {{0, 3}, {4, 3}, {1, 7}};
    for (const auto& range : ranges) {
        SCOPED_TRACE(testing::Message() << range.st << ".." << range.fini);
        EXPECT_FALSE(engine.GraphicThreeRunResults(range.st, range.fini, true));
        EXPECT_EQ(model.ReportData().NumLines, 1);
        EXPECT_EQ(model.ReportData().Lines[1].Cells[1], "kept");
        EXPECT_EQ(model.Field("ReportTypeEdit").Text, "before");
        EXPECT_FALSE(model.Bands().ResultsLetterPage);
        EXPECT_EQ(Order(), order);
    }
}
