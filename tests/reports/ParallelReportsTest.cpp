// The reports of a parallel event over a race of 16 qualifiers read from its
// race file: the start list of the qualification (15 on page 1, the course of
// each slot), the qualifier results, the finals ladders of 8, 16 and 32, the
// alpine final results with their sections and page break, the snowboard
// place points; every page written out by hand.

#include <QDir>

#include <functional>

#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/RaceFileReader.h"
#include "core/RaceFileWriter.h"
#include "core/RaceStore.h"
#include "scoring/Points.h"
#include "tests/reports/ReportFixture.h"

namespace {
// The string literal joins the data directory macro at compile time. The disabled test writes this
// file and LoadSixteen() reads it, so a change in MakeSixteen() has no effect on the tests until
// the file has been written again.
const char* const SixteenFile = TINDREL_TEST_DATA "/reports/parallel-16.Tindrel";

// Indexed by bib - 1. Bib 7 has the one long name, 24 characters, so it fits the 28 and 26 wide
// columns of the lists but is cut in the 20, 18 and 16 wide columns of the ladders and final
// results.
const char* const Names[] = {"ABLE, Ann", "BOND, Bea", "CRUZ, Cy",  "DUNN, Di",  "EAST, Ed",  "FOX, Flo",
                             "GRANTHAM-WELLS, Augustin", "HILL, Hal", "IVES, Ida", "JAMES, Jo", "KING, Kai",
                             "LANE, Liv", "MOSS, Max", "NASH, Ned", "OAKS, Oli", "PAGE, Pat"};
// Picked by bib % 4, so bib 16 is "AB", bib 1 "QC", bib 2 "ON" and bib 3 "BC".
const char* const Teams[] = {"AB", "QC", "ON", "BC"};

// Holds the race builder and the writers of the expected pages. The expected cells are worked out
// from the bib number by the same formulas that built the race (Run1(), Run2(), Team()), so the
// builder, the race file and these helpers must change together.
class ParallelReportsTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The two colours become column headings and course names in the reports. Setting them
        // before every test keeps the colours that StartListGivesEachSlotItsCourse puts in from
        // reaching the next one.
        PeripheralSettings().DualLeftColor = QStringLiteral("Red");
        PeripheralSettings().DualRightColor = QStringLiteral("Blue");
    }

    // The 16 qualifiers in bib order. Bib b runs 30.00 + b tenths on run 1
    // and 33.00 - 1.6 b on run 2, so the totals rank them in reverse; bib 16
    // did not finish run 1 and has the best run 2; bib 7 has no year.
    void MakeSixteen()
    {
        HeaderDataType& h = H();
        h.RaceType = 7;
        // Selects the size of the bracket: the tests get a ladder of 8 with 0, of 16 with 1 and of
        // 32 with 2. The saved race has 1; tests of another size change it after loading.
        h.PGSNumQualify = 1;
        h.PGSHowQualify = 1;
        h.Weather = QStringLiteral("Sunny");
        h.Snow = QStringLiteral("Hard");
        h.StartTemp = -3;
        h.FinishTemp = 2;
        NonCompType& n = Half().NonComp;
        n.Officials.CrsSetter[1].Name = QStringLiteral("Hill, Bo");
        n.Officials.CrsSetter[2].Name = QStringLiteral("Hill, Bo");
        for (int r = 1; r <= 2; ++r) {
            n.RunData[r].NumGates = 20;
            // A time of day is a fraction of a day: 10.0 / 24 is printed as 10:00.
            n.RunData[r].StartTime = 10.0 / 24;
        }
        n.RunData[1].Homologation = QStringLiteral("1234/5/67");
        // The totals fall by 60 ms per bib: bib 1 has 30100 + 32840 = 62940 ms, bib 15 has 31500 +
        // 30600 = 62100 ms. Run 1 therefore ranks the bibs upwards, while run 2 and the total rank
        // them downwards.
        for (int b = 1; b <= 16; ++b)
            Racer(b, b < 16 ? 30000 + 100 * b : 0, 33000 - 160 * b, b == 7 ? 0 : 2000 + b);
        // Status 2 is printed as DNF. The slot number can stand for the bib because the loop above
        // added the competitors in bib order.
        Comp(16).Time[1].Status = 2;
    }
    // Adds one competitor in the next slot, so calls in bib order keep slot and bib equal, which
    // the expected pages count on. Bibs above 16 have no entry in Names and share one made-up
    // name. A run time of 0 leaves that run untimed.
    CompetitorType& Racer(int b, int run1, int run2, int year)
    {
        const QString bib = QString::number(b);
        CompetitorType& c = Person(bib, QString::fromUtf8(b <= 16 ? Names[b - 1] : "QUINN, Quin"),
                                   QString::fromLatin1(Teams[b % 4]), QString(), year);
        c.USSANumber = QStringLiteral("C%1").arg(1000 + b);
        c.FISNumber = QString::number(100000 + b);
        // The same points go in at every index from 1 to 10, so it does not matter which
        // discipline's points a report reads. They are in hundredths: bib 3 has 1150, printed as
        // 11.50.
        for (int i = 1; i <= 10; ++i)
            c.UssaPoints[i] = 1000 + 50 * b;
        SetRunMsOrUntimed(c, 1, run1);
        SetRunMsOrUntimed(c, 2, run2);
        return c;
    }
    // Loading replaces the race in memory, so a test must make its own changes to the header or
    // add racers after this call. It returns void because the ASSERT macros need a void function.
    void LoadSixteen() { ASSERT_TRUE(LoadRaceFile(QString::fromUtf8(SixteenFile))); }

    // ------------------------------------------------------------ the race's page parts
    static QStringList Title() { return CanadianTitle(); }
    // The race header; the ladder leaves out the run heading and forerunners.
    static QStringList Header(const QString& description, bool ladder = false)
    {
        // Builds the lines in print order. The run 2 column starts after 50 characters throughout:
        // the course setter's 17 + 33, the 33 wide cell that ends the gates and start time lines,
        // and the forerunner tags, which end there.
        QStringList out = Title();
        out << "" << c80("P G S     M E N") << c80(description) << "" << l("JURY", 46) + "TECHNICAL DATA" << ""
            << "TD" + sp(15) + l("Smith, Ann (CAN)", 29) + l("COURSE", 7) + r("Big Run", 27)
            << l("REFEREE", 17) + l("Roy, Paul", 29) + l("START", 10) + r("1500", 22) + " M"
            << l("CHIEF OF RACE", 17) + l("Lee, Kim", 29) + l("FINISH", 10) + r("1200", 22) + " M"
            << sp(46) + l("VERTICAL DROP", 15) + r("300", 17) + " M" << sp(46)
            << sp(46) + l("HOMOLOG.Nr.", 20) + r("1234/5/67", 14) << "";
        if (!ladder)
            out << "" << sp(17) + l("1st RUN", 33) + "2nd RUN";
        out << l("COURSE SETTER", 17) + l("Hill, Bo", 33) + "Hill, Bo";
        if (!ladder) {
            // The race has no forerunners, so five lettered places, A to E, stay empty. The first
            // row alone carries the label; the others have 11 blanks of the same width.
            for (int i = 0; i < 5; ++i) {
                const QString letter(QChar(u'A' + i));
                out << (i == 0 ? "FORERUNNERS" : sp(11)) + "  -" + letter + "- " + sp(29) + "-" + letter + "- ";
            }
            out << "";
        }
        out << "NUMBER OF GATES  20" + r("20", 33) << l("START TIME", 17) + "10:00" + r("10:00", 33);
        return out;
    }
    static QStringList Footer(int code, int page)
    {
        // The code is the digit after the M: the tests pass 3 for the start list, 0 for the
        // qualifier results and the ladders, and 8 for the final results. The page marker belongs
        // to the footer, so a page in an expected list ends with this call.
        return {"",
                "13-01-24 / " + l("Mont Area", 25) + l("LIST: NAT24", 20) + l(sp(7) + "A1234", 17) + "M" +
                    QString::number(code) + " /" + r(QString::number(page), 2),
                dash(80), "DATA PROCESSING BY HARROWMEADE SOFTWARE" + r("TIMING ALGE", 41), PageMarker};
    }
    // Names are cut to their column.
    static QString cut(const QString& s, int n) { return l(s.left(n), n); }
    static QStringList Blanks(int n) { return QStringList(n, QString()); }
    static QString N(int v) { return QString::number(v); }
    static QString Name(int b) { return QString::fromUtf8(Names[b - 1]); }
    static QString Team(int b) { return QString::fromLatin1(Teams[b % 4]); }
    // A time of ms as the result lists show it, 8 wide.
    static QString T(int ms)
    {
        // Hundredths are cut, not rounded. From one minute on the seconds get a leading zero:
        // 62940 ms gives "1:02.94" and 30600 ms gives "30.60".
        const QString secs = QStringLiteral("%1.%2").arg(ms / 1000 % 60, ms >= 60000 ? 2 : 1, 10, QLatin1Char('0'))
                                 .arg(ms % 1000 / 10, 2, 10, QLatin1Char('0'));
        return r(ms >= 60000 ? N(ms / 60000) + ":" + secs : secs, 8);
    }
    // Both formulas repeat the times MakeSixteen() gives. Run1(16) must not be used for an
    // expected cell, since bib 16 has no run 1 time.
    static int Run1(int b) { return 30000 + 100 * b; }
    static int Run2(int b) { return 33000 - 160 * b; }
};
}  // namespace

// Writes the race file the tests read (run once by hand with
// --gtest_also_run_disabled_tests when the race must change).
TEST_F(ParallelReportsTest, DISABLED_WriteSixteenQualifiers)
{
    MakeSixteen();
    // Creates the directory when it is missing; mkpath also succeeds when it is already there, so
    // the file can be written again.
    QDir().mkpath(QStringLiteral(TINDREL_TEST_DATA "/reports"));
    ASSERT_TRUE(SaveRaceFile(QString::fromUtf8(SixteenFile), Race(), false));
}

// ---------------------------------------------------------------- qualification

TEST_F(ParallelReportsTest, StartListOfSixteenPutsTheSixteenthOnPageTwo)
{
    LoadSixteen();
    engine.PGSFirstRunStartList(1, 16, true, false);
    // The column heads come back on page 2, where the short title stands in place of the full race
    // header and no dashed rule is drawn.
    auto heads = [] {
        return QStringList{" ST  BIB     CODE    COMPETITOR---------------------------     POINTS   COURSE",
                           " NO   NO             SURNAME+NAME                YOB   NAT             1st RUN", ""};
    };
    auto entry = [&](int b) {
        // The missing year of bib 7 keeps its four columns.
        return r(N(b), 3) + r(N(b), 5) + "   " + l("C" + N(1000 + b), 10) + cut(Name(b), 28) +
               (b == 7 ? sp(4) : N(2000 + b)) + r(Team(b), 5) + r(QStringLiteral("%1.%2").arg(10 + b / 2).arg(b % 2 ? "50" : "00"), 11) +
               "   " + (b % 2 ? "Red" : "Blue");
    };
    QStringList expected = Header("START LIST FOR QUALIFYING");
    expected << "" << dash(80) << heads();
    for (int b = 1; b <= 15; ++b)
        expected << entry(b);
    // Page 1 is full after 15 entries. The 16th stands alone on page 2, and 41 blank lines push
    // the footer down to its place.
    expected << "" << Footer(3, 1) << Title() << heads() << entry(16) << Blanks(41) << Footer(3, 2);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

TEST_F(ParallelReportsTest, StartListGivesEachSlotItsCourse)
{
    LoadSixteen();
    struct Case {
        const char *what, *left, *right;
        int start;
        QString first, second;
    };
    // The course follows the slot number, not the position in the printed list: a list that starts
    // at slot 2 opens with the right course's colour. The third case shows that the colour names
    // come from the settings.
    const Case cases[] = {
        {"from an odd slot", "Red", "Blue", 1, "Red", "Blue"},
        {"from an even slot", "Red", "Blue", 2, "Blue", "Red"},
        {"the stored colours", "Green", "Yellow", 2, "Yellow", "Green"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PeripheralSettings().DualLeftColor = QString::fromLatin1(c.left);
        PeripheralSettings().DualRightColor = QString::fromLatin1(c.right);
        engine.PGSFirstRunStartList(c.start, 16, false, false);
        QStringList entries;
        // An entry is found by its slot number, right-aligned in the first three columns. The
        // padding matters: "  1" does not match the " 10" to " 16" of the later slots.
        for (const QString& line : engine.Lines())
            if (line.startsWith(r(N(c.start), 3)) || line.startsWith(r(N(c.start + 1), 3)))
                entries << line;
        ASSERT_EQ(entries.size(), 2);
        EXPECT_TRUE(entries[0].endsWith("   " + c.first));
        EXPECT_TRUE(entries[1].endsWith("   " + c.second));
    }
}

TEST_F(ParallelReportsTest, QualifierResultsKeepTheColumnsWithoutARunOneRank)
{
    LoadSixteen();
    engine.PGSQualifierResults(1, 16, true);
    QStringList expected = Header("QUALIFIER RESULTS");
    expected << "" << dash(80) << "" << " ST BIB COMPETITOR---------------------"
             << " NO  NO SURNAME+NAME                NAT   Red   " + sp(9) + "Blue  " + "       TOTAL" << "";
    // The cell is padded to six columns so that one and two digit ranks take the same room. Bib b
    // ranks b on run 1, 17 - b on run 2, where bib 16 is the fastest, and 16 - b on the total. Bib
    // 15 thus shows 15, 2 and 1.
    auto rank = [&](int n) { return l(" (" + N(n) + ")", 6); };
    // Sorted on the total: bib 15 first, bib 16 without a total last.
    for (int b = 15; b >= 1; --b)
        expected << r(N(b), 3) + r(N(b), 4) + " " + cut(Name(b), 26) + r(Team(b), 5) + T(Run1(b)) + rank(b) +
                        T(Run2(b)) + rank(17 - b) + T(Run1(b) + Run2(b)) + " (" + N(16 - b) + ")";
    expected << "" << Footer(0, 1) << Title() << "" << " ST BIB COMPETITOR---------------------"
             << " NO  NO SURNAME+NAME                NAT   Red   " + sp(9) + "Blue  " + "       TOTAL" << "";
    // Bib 16 has no run-1 rank: six blanks keep its run 2 in the column.
    expected << " 16  16 " + l("PAGE, Pat", 26) + r("AB", 5) + "     DNF" + sp(6) + T(Run2(16)) + rank(1);
    expected << Blanks(41) << Footer(0, 2);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

// ---------------------------------------------------------------- finals ladder

TEST_F(ParallelReportsTest, LadderOfSixteenAlignsTheBibsOfBothCourses)
{
    LoadSixteen();
    engine.PGSBracket(1, 16);
    // The drawing to the right of column 37, 32 lines: four for each of the eight groups, beside
    // the group heading, the red line, the blue line and the blank line. A line added or taken out
    // here shifts everything below it against the bibs.
    const QStringList art = {
        "",
        "  R:_________",
        "             |",
        "             |R:_________",
        "             |           |",
        "  B:_________|           |",
        "                         |",
        "                         |_",
        "                         |      CONSOLATION",
        "  R:_________            |",
        "             |           |      R:_________",
        "             |B:_________|                 |",
        "             |                             |___",
        "  B:_________|                             |",
        "                                B:_________|",
        "",
        "",
        "  R:_________                      FINAL",
        "             |",
        "             |R:_________       R:_________",
        "             |           |                 |",
        "  B:_________|           |                 |__",
        "                         |                 |",
        "                         |_     B:_________|",
        "                         |",
        "  R:_________            |",
        "             |           |",
        "             |B:_________|",
        "             |",
        "  B:_________|",
        "",
        "",
    };
    QStringList expected = Header("FINALS LADDER", true);
    expected << "" << dash(80) << "" << "       BIB COMPETITOR---------------     ROUND        ROUND"
             << "       NO  SURNAME+NAME          NAT     OF 8         OF 4";
    int counter = 0;
    // Neighbouring slots are paired in list order, the odd one on red and the even one on blue:
    // group 4 is bibs 7 and 8.
    for (int group = 1; group <= 8; ++group) {
        const int b = 2 * group - 1;
        expected << l("Group " + N(group), 37) + art[counter++];
        expected << l(" Red: " + r(N(b), 4) + " " + cut(Name(b), 20) + r(Team(b), 5), 37) + art[counter++];
        expected << l(" Blue:" + r(N(b + 1), 4) + " " + cut(Name(b + 1), 20) + r(Team(b + 1), 5), 37) + art[counter++];
        expected << sp(37) + art[counter++];
    }
    expected << Footer(0, 1);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

TEST_F(ParallelReportsTest, LadderOfEightWithSixDrawsThreePairs)
{
    LoadSixteen();
    // Must come after the load, which brings back the 1 of the saved race.
    H().PGSNumQualify = 0;
    engine.PGSBracket(1, 6);
    auto entry = [&](int b) {
        return l((b % 2 ? " Red: " : " Blue:") + r(N(b), 4) + " " + cut(Name(b), 20) + r(Team(b), 5), 37);
    };
    QStringList expected = Header("FINALS LADDER", true);
    expected << "" << dash(80) << "" << "       BIB COMPETITOR---------------        ROUND"
             << "       NO  SURNAME+NAME          NAT        OF 4"
             << "                                                                  CONSOLATION";
    // The third pair is drawn with its own lines of the bracket, and nothing is printed for the
    // empty fourth pair. Unlike the larger ladders, this one has an extra line between its halves.
    expected << l("Group 1", 37) << entry(1) + "   R:_____________         R:_____________"
             << entry(2) + "                  |                       |"
             << sp(37) + "                  |_                      |___"
             << l("Group 2", 37) + "                  |                       |"
             << entry(3) + "   B:_____________|        B:_____________|" << entry(4) << sp(37)
             // The empty line between the halves carries "FINAL".
             << sp(37) + "                                 FINAL"
             << l("Group 3", 37) << entry(5) + "   R:_____________         R:_____________"
             << entry(6) + "                  |                       |"
             << sp(37) + "                  |_                      |___";
    expected << Blanks(9) << Footer(0, 1);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

TEST_F(ParallelReportsTest, LadderOfThirtyTwoGoesOnToPageTwo)
{
    LoadSixteen();
    H().PGSNumQualify = 2;
    // Four more racers make ten pairs, two more than a page of this ladder takes. Their times do
    // not show in the ladder.
    for (int b = 17; b <= 20; ++b)
        Racer(b, 31000 + 100 * b, 33000, 2000 + b);
    engine.PGSBracket(1, 20);
    auto entry = [&](int b) {
        const QString name = b <= 16 ? Name(b) : QStringLiteral("QUINN, Quin");
        return l(QString(b % 2 ? " R:" : " B:") + r(N(b), 4) + " " + cut(name, 18) + r(Team(b), 3), 32);
    };
    const QStringList heads = {"", "    BIB COMPETITOR-----------       ROUND       ROUND       ROUND",
                               "    NO  SURNAME+NAME      NAT       OF 16       OF 8        OF 4"};
    // Four lines for each of the ten groups that are printed, not for the full 16: groups 1 to 8
    // use the first 32 on page 1, groups 9 and 10 the last eight on page 2.
    const QStringList art = {
        "",
        " R:________            CONSOLATION  R:_______",
        "           |                                 |",
        "           |R:________                       |___",
        "           |          |             B:_______|",
        " B:________|          |",
        "                      |",
        "                      |R:________",
        "                      |          |",
        " R:________           |          |",
        "           |          |          |",
        "           |B:________|          |",
        "           |                     |",
        " B:________|                     |",
        "                                 |",
        "                                 |_____",
        "                                 |",
        " R:________                      |",
        "           |                     |",
        "           |R:________           |",
        "           |          |          |",
        " B:________|          |          |",
        "                      |          |",
        "                      |B:________|",
        "                      |",
        " R:________           |",
        "           |          |             R:_______",
        "           |B:________|                      |",
        "           |                                 |___",
        " B:________|                 FINAL  B:_______|",
        "",
        "",
        "",
        " R:________",
        "           |",
        "           |R:________",
        "           |          |",
        " B:________|          |",
        "                      |",
        "                      |R:________",
    };
    QStringList expected = Header("FINALS LADDER", true);
    expected << "" << dash(80) << heads;
    for (int group = 1; group <= 10; ++group) {
        // Eight groups fill a page. Page 2 repeats the whole race header, with the page number in
        // its title.
        if (group == 9)
            expected << Footer(0, 1) << Header("FINALS LADDER PAGE 2", true) << "" << dash(80) << heads;
        const int counter = 4 * (group - 1);
        const int b = 2 * group - 1;
        expected << l("Group " + N(group), 32) + art[counter] << entry(b) + art[counter + 1]
                 << entry(b + 1) + art[counter + 2] << sp(32) + art[counter + 3];
    }
    // Page 2 holds 4 competitors: 27 + 4 lines, then blanks up to 42.
    expected << Blanks(11) << Footer(0, 2);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

TEST_F(ParallelReportsTest, LadderReadsNoSlotPastTheRange)
{
    LoadSixteen();
    // Fills the race to its last slot, so that the pairs of the bracket run out exactly where the
    // list ends.
    for (int b = 17; Half().NumberComps < MaxCompetitors; ++b)
        Racer(b, 31000, 33000, 2000);
    H().PGSNumQualify = 2;
    // The count is taken after the race is set up, so the comparison below sees nothing but the
    // report's own errors.
    const int errors = ErrorCount();
    // A bracket of 32 from the sixth slot before the last would reach 26
    // slots past the list.
    engine.PGSBracket(MaxCompetitors - 5, MaxCompetitors);
    EXPECT_EQ(ErrorCount(), errors) << ErrorLogText().toStdString();
    int entries = 0;
    // Counts the competitor lines. The R: and B: of the drawing stand at column 32 or later and so
    // never start a line. Six slots are in the range, hence three pairs and six entries.
    for (const QString& line : engine.Lines())
        entries += line.startsWith(" R:") || line.startsWith(" B:");
    EXPECT_EQ(entries, 6);
    EXPECT_TRUE(engine.Lines().last() == PageMarker);
}

// ---------------------------------------------------------------- final results

TEST_F(ParallelReportsTest, AlpineFinalsOfSixteenQualifiersWithSections)
{
    LoadSixteen();
    Racer(17, 32000, 33000, 2000);
    Racer(18, 32100, 33100, 2000);
    engine.AlpinePGSFinalResults(1, 18);
    const QString head = "RNK BIB    FIS    USSA   NAME             NAT   " + l("Red", 6) + "   " + l("Blue", 6) + "COMBINED";
    // Places follow the slots, not the times: bib 1 is first although its total is the slowest of
    // the timed qualifiers. Competitors who went out in the same round share the first place of
    // their section, so bibs 5 to 8 are all 5th and bibs 9 to 16 all 9th.
    auto entry = [&](int b, int place) {
        const QString name = b <= 16 ? Name(b) : QStringLiteral("QUINN, Quin");
        QString line = r(N(place), 3) + r(N(b), 4) + r(N(100000 + b), 8) + r("C" + N(1000 + b), 9) + " " +
                       cut(name, 16) + " " + l(Team(b), 3);
        // The first four show no times. The 25 blanks are the width of two times of 8, a space and
        // a total of 8.
        if (place <= 4)
            return line + sp(25);
        const int run1 = b <= 16 ? Run1(b) : 32000 + 100 * (b - 17);
        const int run2 = b <= 16 ? Run2(b) : 33000 + 100 * (b - 17);
        if (b == 16)
            return line + "     DNF" + T(run2) + " " + sp(8);
        return line + T(run1) + T(run2) + " " + T(run1 + run2);
    };
    QStringList expected = Header("OFFICIAL RESULTS");
    expected << l("WEATHER: Sunny", 30) + l("SNOW: Hard", 28) + "TEMP. S: -3 C F:  2 C" << dash(80) << "" << head
             << "";
    for (int b = 1; b <= 4; ++b)
        expected << entry(b, b);
    expected << "" << "Eliminated before top 4";
    for (int b = 5; b <= 8; ++b)
        expected << entry(b, 5);
    expected << "" << "Eliminated before top 8";
    for (int b = 9; b <= 16; ++b)
        expected << entry(b, 9);
    // Line 49 of the page: two blank lines close it.
    expected << Blanks(2) << Footer(8, 1) << "" << head << dash(80) << "";
    // The page break falls just before the section of those who did not qualify, so its heading
    // opens page 2. From here on the places count singly again: 17, 18.
    expected << "" << "Did not Qualify for Finals" << entry(17, 17) << entry(18, 18);
    expected << "" << "" << sp(48) + "TECHNICAL DELEGATE" << "" << sp(48) + l("Smith, Ann (CAN)", 26) << Blanks(39)
             << Footer(8, 2);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

TEST_F(ParallelReportsTest, SnowboardPointsCarryTheNextDigit)
{
    H().Snowboard = true;
    H().RaceType = 6;
    // The switch makes the report use the race value set on the next line, and the expected points
    // below are worked out from that 150.
    H().SnowboardOverwritePtsRange = true;
    H().SnowboardOverwriteMaxPts = 150;
    for (int b = 1; b <= 40; ++b)
        Racer(b, 30000 + 100 * b, 31000 + 100 * b, 2000);
    engine.SnowboardPGSFinalResults(1, 40);
    // Race value 150: place 1 gets 1000 x 150 / 10 hundredths; place 36
    // (200 - 3) x 150 / 10 = 2955 thousandths; 37 is beyond 90 % of 40.
    struct Case {
        int place;
        QString points;
    };
    // The points take eight columns and a ninth for a third decimal. Values in whole hundredths
    // leave the ninth blank, while 2.955 puts its last 5 there; this is why the blank cell of
    // place 37 is 8 + 1 wide.
    const Case cases[] = {{1, "  150.00 "}, {4, "   75.00 "}, {35, "    3.00 "}, {36, "    2.95" + QString("5")},
                          {37, sp(8) + " "}};
    QStringList lines = engine.Lines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        // Place and bib are the same here because the times rise with the bib.
        const QString start = r(N(c.place), 3) + r(N(c.place), 4);
        const auto at = std::find_if(lines.begin(), lines.end(), [&](const QString& s) { return s.startsWith(start); });
        ASSERT_NE(at, lines.end());
        EXPECT_TRUE(at->endsWith("  " + c.points)) << at->toStdString();
        // Finalists show no times.
        EXPECT_EQ(at->size(), 45 + 25 + 11);
        // The text up to the team is 3 + 4 + 8 + 9 + 1 + 16 + 1 + 3 = 45 wide, so the 25 columns
        // of the times start at 45.
        if (c.place <= 4) {
            EXPECT_EQ(at->mid(45, 25), sp(25));
        }
    }
    EXPECT_TRUE(lines.contains("RNK BIB    FIS    USSA   NAME             NAT   Red      Blue  TIME       POINTS"));
}

TEST_F(ParallelReportsTest, FinalSectionsFallBeforeTheRoundsOfTheBracket)
{
    LoadSixteen();
    // 34 competitors are enough to leave two outside even the bracket of 32.
    for (int b = 17; b <= 34; ++b)
        Racer(b, 32000 + 100 * b, 33000, 2000);
    struct Case {
        int numQualify;
        QStringList sections;  // "text before bib"
    };
    // A section starts at the competitor after the number it names: "top 4" before bib 5, "top 8"
    // before bib 9. Those who did not qualify start one past the bracket: 9, 17 or 33 for 8, 16 or
    // 32.
    const Case cases[] = {
        {0, {"Eliminated before top 4 / 5", "Did not Qualify for Finals / 9"}},
        {1, {"Eliminated before top 4 / 5", "Eliminated before top 8 / 9", "Did not Qualify for Finals / 17"}},
        {2,
         {"Eliminated before top 4 / 5", "Eliminated before top 8 / 9", "Eliminated before top 16 / 17",
          "Did not Qualify for Finals / 33"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numQualify);
        H().PGSNumQualify = c.numQualify;
        engine.AlpinePGSFinalResults(1, 34);
        const QStringList lines = engine.Lines();
        QStringList sections;
        // The competitor's line follows its section heading directly, and the bib is in the four
        // columns after the three of the place. The loop stops one line early so that there is a
        // next line to read.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].startsWith("Eliminated") || lines[i].startsWith("Did not"))
                sections << lines[i] + " / " + lines[i + 1].mid(3, 4).trimmed();
        EXPECT_EQ(sections, c.sections);
    }
}

TEST_F(ParallelReportsTest, EachReportLogsAnErrorAtItsBoundary)
{
    LoadSixteen();
    struct Case {
        const char* what;
        std::function<void()> report;
        QString logged;
    };
    // One slot past the last. Every report is expected to catch the failure itself, log it under
    // its own number and return without throwing.
    const int past = MaxCompetitors + 1;
    const Case cases[] = {
        {"start list", [&] { engine.PGSFirstRunStartList(1, past, false, false); }, "Print 7600"},
        {"qualifier results", [&] { engine.PGSQualifierResults(1, past, false); }, "Print 7610"},
        {"ladder", [&] { engine.PGSBracket(MaxCompetitors, past); }, "Print 7620"},
        {"alpine finals", [&] { engine.AlpinePGSFinalResults(1, past); }, "Print 7630"},
        {"snowboard finals", [&] { engine.SnowboardPGSFinalResults(1, past); }, "Print 7640"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that a message left by an earlier report cannot pass for this
        // one's.
        ClearErrorLogText();
        EXPECT_NO_THROW(c.report());
        EXPECT_TRUE(ErrorLogText().contains(c.logged)) << ErrorLogText().toStdString();
    }
}
