// The cross-country text reports: results, pursuit results, start lists and
// the penalty calculation of the races under tests/data/reports, each page
// written out by hand from the column tables; the page boundary; the penalty
// cases; the transmittal preset of the results.

#include <QDir>

#include "core/TimeTexts.h"
#include "tests/reports/CrossCountryFixture.h"

namespace {
// The two trailing blanks are part of the expected text: the string passed to c80 must match the
// report's to the character, so trimming them changes the expected line. The results, start list
// and page tests share this constant; the penalty test writes its own line, because there the
// event is followed by M E N.
const QString IndividualEvent = QStringLiteral("C R O S S   C O U N T R Y   1 0 K M   C L A S S I C  ");
}  // namespace

// Writes the race files once (run with --gtest_also_run_disabled_tests);
// the tests read them back with the race-file reader.
TEST_F(CrossCountryTest, DISABLED_WriteRaceFiles)
{
    // The makers are static members, so a plain function pointer can hold them and each row pairs
    // a file name with the routine that fills the race for it.
    const struct {
        const char* file;
        void (*make)();
    } races[] = {{"xc-individual.Tindrel", &MakeIndividualRace},
                 {"xc-mass-start.Tindrel", &MakeMassStartRace},
                 {"xc-pursuit.Tindrel", &MakePursuitRace}};
    QDir().mkpath(QStringLiteral(TINDREL_TEST_DATA "/reports"));
    for (const auto& race : races) {
        // All three makers fill the same race and append their skiers, so both halves are emptied
        // first; otherwise the second file would also hold the skiers of the first. The makers set
        // only the header fields they care about: MakeMassStartRace does not touch ScoredRace and
        // MakePursuitRace does not touch FisRaceCode, so changing the order of the rows can change
        // what is written.
        Half() = SexType();
        Race().Sexes[2] = SexType();
        H().NumRuns = 1;
        race.make();
        ASSERT_TRUE(SaveRaceFile(DataFile(race.file), Race(), false)) << race.file;
    }
}

// ---------------------------------------------------------------- results

TEST_F(CrossCountryTest, ResultsShareTenthsAndGroupTheNonFinishers)
{
    Load("xc-individual.Tindrel");
    // The first two arguments are the range of competitors. The third asks for sorting, and the
    // rank test passes false to keep the order of entry. The fourth is the transmittal's switch:
    // while it is false the options callback set in SetUp is called, which is what optionsShown
    // counts.
    ASSERT_TRUE(engine.XCResults(1, 9, true, false));
    EXPECT_EQ(optionsShown, 1);
    // Comparing the whole struct, rather than just WantOfficials, also fails the test when the
    // report asks the dialog for any further option.
    ReportOptionsWanted onlyOfficial;
    onlyOfficial.WantOfficials = true;
    EXPECT_EQ(wanted, onlyOfficial);

    // The class goes in unpadded because each one here is three characters wide. The year is
    // passed as printed, so a skier without a year of birth (bib 3) needs three blanks to keep the
    // time column in place.
    auto person = [](const QString& bib, const QString& name, const QString& cls, const QString& team,
                     const QString& year) {
        return r(bib, 5) + r("I100" + bib, 9) + sp(3) + l(name, 28) + cls + r(team, 5) + year;
    };
    QStringList expected = HarrowTitle();
    expected << HarrowHeader(IndividualEvent, "OFFICIAL RESULTS");
    // Times are cut to tenths before ranks and race points are worked out. 62.31 and 62.38 both
    // become 62.3 and share rank 1, and 63.45 and 63.48 both become 63.4, so the next rank is 3.
    // Their points are (63.4 - 62.3) / 62.3 * 1200 = 21.19; the uncut 63.45 against 62.31 would
    // give 21.95. Bib 9 has a finish time, but its status puts it in the DSQ group without time,
    // rank or points.
    expected << "" << dash(80) << r("F=1200", 80)
             << "       BIB            COMPETITOR-----------------------------      FINAL    RACE"
             << "RANK    Nr   USSA Nr  SURNAME+NAME                CLS  NAT/YR       TIME     PTS"
             << "";
    expected << "  1  " + person("5", "NORTH, Nils", "U18", "VT", "/06") + "     1:02.3" + "    0.00"
             << "  1  " + person("2", "EAST, Erik", "U20", "NH", "/05") + "     1:02.3" + "    0.00"
             << "  3  " + person("7", "SOUTH, Sam", "U18", "ME", "/06") + "     1:03.4" + "   21.19"
             << "  3  " + person("3", "LAKE, Lars", "U18", "NY", "   ") + "     1:03.4" + "   21.19"
             << "  5  " + person("1", "WEST, Wes", "U18", "VT", "/04") + "     1:05.0" + "   52.01"
             << ""
             << sp(5) + person("4", "GLEN, Gus", "U18", "ME", "/07") + sp(8) + "DNS"
             << ""
             << sp(5) + person("8", "RIDGE, Rob", "U20", "VT", "/05") + sp(8) + "DNF"
             << sp(5) + person("6", "BROOK, Ben", "U18", "NH", "/06") + sp(8) + "DNF"
             << ""
             << sp(5) + person("9", "VALE, Vic", "U20", "NY", "/04") + sp(8) + "DSQ";
    // 15 + 9 competitors + 3 group blanks: filled to 42.
    expected << Blanks(15) << HarrowFooter("DM8", 1);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
    EXPECT_EQ(TimePrecision(), 100) << "the report puts the precision back";
}

// Cancel must come before any work on the race. The old preview line has to be gone and the
// competitors must stand as loaded: a sort by result would have moved bib 5, the fastest, to the
// front in place of bib 1.
TEST_F(CrossCountryTest, ResultsCancelledWriteNothing)
{
    Load("xc-individual.Tindrel");
    engine.SetLines({"kept?"});
    answerOk = false;
    const QString firstBib = Race().Sexes[1].Comps[1].Bib;
    EXPECT_FALSE(engine.XCResults(1, 9, true, false));
    EXPECT_TRUE(engine.Lines().isEmpty());
    EXPECT_EQ(Race().Sexes[1].Comps[1].Bib, firstBib) << "nothing sorted after Cancel";
}

// Unsorted, a finisher is compared with the finisher written before it,
// not with a non-finisher between them: 1, DNF, 1, 4.
TEST_F(CrossCountryTest, RanksCompareWithTheFinisherWrittenBefore)
{
    CommonHeader();
    H().RaceType = 1;
    H().NumRuns = 1;
    H().XCRaceType = 1;
    // 60.01 and 60.09 are equal at tenths, so the third skier shares rank 1 although a DNF stands
    // between them. The last skier gets 4 and not 3, because the rank is the position in the list
    // and the DNF row counts as a position.
    const int ms[] = {60010, 0, 60090, 61000};
    for (int i = 0; i < 4; ++i) {
        CompetitorType& c = Skier(QString::number(i + 1), "SKIER " + QString::number(i + 1), QString(), QString(), 0,
                                  QString());
        Timed(c, 1, At(10, 0, 0), ms[i], ms[i] == 0 ? 2 : 1);
    }
    ASSERT_TRUE(engine.XCResults(1, 4, false, false));
    QStringList ranks;
    // Only competitor rows contain this text, so headings and footer drop out. The first five
    // characters are the three-wide rank and the two blanks after it.
    for (const QString& line : engine.Lines())
        if (line.contains("SKIER "))
            ranks << line.left(5);
    EXPECT_EQ(ranks, (QStringList{"  1  ", sp(5), "  1  ", "  4  "}));
}

// The graphic command calls the same reports: they still write text, and
// the graphic switch is as it was afterwards.
TEST_F(CrossCountryTest, TextEvenFromTheGraphicCommand)
{
    Load("xc-mass-start.Tindrel");
    SetDoingGraphicsReport(true);
    ASSERT_TRUE(engine.XCStartList(1, 3, true));
    EXPECT_TRUE(DoingGraphicsReport());
    EXPECT_TRUE(engine.Lines().contains(c80("START LIST")));
    EXPECT_EQ(engine.Lines().last(), PageMarker);
}

// The transmittal's hard copy: no dialog, the choices preset for the race's
// own list, official, by bib, without the penalty report.
TEST_F(CrossCountryTest, ResultsForSkiDataPresetTheOptions)
{
    for (const char level : {'U', 'F'}) {
        Load("xc-individual.Tindrel");
        // The file holds a national race, so the level has to be set after each Load, which would
        // otherwise overwrite it. Every choice below then starts as the opposite of what is
        // expected, so the checks pass only if the report sets each of them itself.
        H().RaceLevel = QLatin1Char(level);
        optionsShown = 0;
        ctx.ReportOptions = ReportOptionsChoices();
        ctx.ReportOptions.IncludeUSSAResults = level != 'U';
        ctx.ReportOptions.IncludeFISResults = level == 'U';
        ctx.ReportOptions.StartNumberOnResults = true;
        ctx.ReportOptions.IncludePenaltyReport = true;
        ctx.ReportOptions.OfficialResults = false;
        ASSERT_TRUE(engine.XCResults(1, 9, true, true));
        EXPECT_EQ(optionsShown, 0);
        const ReportOptionsChoices& o = ctx.ReportOptions;
        EXPECT_EQ(o.IncludeUSSAResults, level == 'U') << level;
        EXPECT_EQ(o.IncludeFISResults, level == 'F') << level;
        EXPECT_TRUE(o.OfficialResults);
        EXPECT_FALSE(o.StartNumberOnResults);
        EXPECT_FALSE(o.IncludePenaltyReport);
        EXPECT_TRUE(engine.Lines().contains(c80("OFFICIAL RESULTS")));
        // The page footer is five lines long and ends with the page marker, so the fourth line
        // from the end is the one with the date, race code and page. The report code is the same
        // at both levels.
        EXPECT_EQ(engine.Lines()[engine.Lines().size() - 4].right(7), QStringLiteral("DM8 / 1"));
    }
}

// ---------------------------------------------------------------- pursuit

TEST_F(CrossCountryTest, PursuitRanksOnlyBothDaysTimed)
{
    Load("xc-pursuit.Tindrel");
    // The callback in SetUp copies this into the dialog's answer, which turns the second header
    // line into UNOFFICIAL RESULTS.
    official = false;
    ASSERT_TRUE(engine.XCPursuitResults(1, 5, true, false));
    // The rank is passed as text so that it can be empty: a skier without both times is listed
    // after the ranked ones. A DNF on day 2 still shows the day 1 time but no total, and a DNS on
    // day 1 ends the row right there.
    auto person = [](const QString& rank, const QString& bib, const QString& name) {
        return l(rank, 3) + r(bib, 3) + r("U00" + bib, 9) + " " + l(name, 20) + sp(3) + r("VT", 5) + "/05";
    };
    QStringList expected = HarrowTitle();
    expected[2] = c80("Pursuit Cup");
    expected << HarrowHeader("C R O S S   C O U N T R Y   1 0 K M   P U R S U I T   M E N", "UNOFFICIAL RESULTS");
    expected << "" << dash(80)
             << "   BIB          COMPETITOR--------------------- CLASSIC FREESTYLE    TOTAL      "
             << "PL  Nr   USSA   SURNAME+NAME        CLS   TM/YR   TIME     TIME       TIME       "
             << "";
    // Day 1 counts in whole seconds: 1510.7 + 1799.3 is 3309.3.
    expected << person("1", "1", "AAS, Ola") + "   25:00" + "     30:00" + "    55:00"
             << person("2", "2", "BAKKE, Tor") + "   25:10" + "     29:59" + "    55:09"
             << person("3", "5", "RUD, Jon") + "   25:30" + "     29:55" + "    55:25"
             << person("", "3", "LIE, Kjell") + "   25:20" + "     DNF"
             << person("", "4", "MOEN, Arne") + "     DNS";
    // The same page count as in the individual results: 15 + 5 rows leaves 22 lines to fill up to
    // 42.
    expected << Blanks(22) << HarrowFooter("GM7", 1);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

// The list depends on the day 2 start alone, so bib 3, who later does not finish, is in it like
// the others. The day 1 time keeps its tenths here (25:10.7), unlike in the pursuit results, and
// seed points of 99999 print as blanks. The race is classic on day 1, which makes this the
// freestyle list.
TEST_F(CrossCountryTest, PursuitSecondDayStartList)
{
    Load("xc-pursuit.Tindrel");
    ASSERT_TRUE(engine.XCPursuit2ndRunStartList(1, 5, true));
    auto person = [](const QString& bib, const QString& name, const QString& points) {
        return r(bib, 6) + " " + l(name, 23) + sp(3) + r("VT", 5) + "/05" + r(points, 14) + sp(3);
    };
    QStringList expected = HarrowTitle();
    expected[2] = c80("Pursuit Cup");
    expected << HarrowHeader("C R O S S   C O U N T R Y   1 0 K M   P U R S U I T   M E N", "FREESTYLE START LIST");
    expected << dash(80) << sp(50) + "SEED"
             << "  BIB  COMPETITOR------------------------        POINTS    CLASSIC   FREESTYLE"
             << "   Nr  SURNAME+NAME           CLS  NAT/YR          NAT       TIME      START"
             << "";
    // By the day-2 start; the day-1 DNS has none and comes last.
    expected << person("1", "AAS, Ola", "15.00") + r("25:00.0", 9) + "   10:00:00"
             << person("2", "BAKKE, Tor", "25.00") + r("25:10.7", 9) + "   10:00:10"
             << person("3", "LIE, Kjell", "35.00") + r("25:20.0", 9) + "   10:00:20"
             << person("5", "RUD, Jon", "") + r("25:30.0", 9) + "   10:00:30"
             << person("4", "MOEN, Arne", "45.00") + r("DNS", 9);
    expected << Blanks(21) << HarrowFooter("GM3", 1);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

// ---------------------------------------------------------------- start lists

TEST_F(CrossCountryTest, MassStartListByBibWithTheCommonStart)
{
    Load("xc-mass-start.Tindrel");
    ctx.ClassicOrFree = 1;
    ASSERT_TRUE(engine.XCStartList(1, 3, true));
    // The row has no start time, since a mass start prints its common time once, in the heading.
    // Bib 2 has a seed of 0, which is printed as blanks of the same width as a value.
    auto person = [](const QString& bib, const QString& name, const QString& points) {
        return r(bib, 4) + sp(2) + l(name, 27) + sp(3) + "M" + sp(4) + sp(5) + r("15", 5) + r("NOR", 9) +
               (points.isEmpty() ? sp(10) : r(points, 8) + sp(2));
    };
    // The frame is written out in full because a FIS race differs from the Harrow helpers in
    // several places: no race code under the title, an empty division, the TD marked FIS, the TD
    // number joined to the race code in the footer, and another closing line. The rows come by
    // bib, though the file holds them as 3, 1, 2.
    const QStringList expected = QStringList{
        c80("NORGES SKIFORBUND"),
        "",
        c80("Fjell Mass Start"),
        "",
        "",
        l("Fjell IL", 55) + r("FEBRUARY 1, 2025", 25),
        l("Fjellstua", 50) + sp(30),
        dash(80),
        "",
        c80("C R O S S   C O U N T R Y   1 5 K M   F R E E S T Y L E  "),
        c80("START LIST"),
        sp(68) + "START: 11:30",
        l("JURY", 46) + "TECHNICAL DATA",
        "",
        "TD FIS " + sp(10) + l("FJORD, Kari (NOR)", 29) + "COURSE " + r("Upper Loop", 27),
        "CHIEF OF COMP.   " + l("STONE, Pat", 29) + "HD - Height Difference" + r("45", 10) + " M",
        "CHIEF OF COURSE  " + l("PINE, Lou", 29) + "MC - Maximum Climb    " + r("32", 10) + " M",
        "JURY MEMBERS #1  " + l("JURY, Jan", 29) + "TC - Total Climb      " + r("380", 10) + " M",
        "             #2  " + l("HILL, Ola", 29),
        "",
        "WEATHER: " + l("Sunny", 37) + "SNOW TEMP: -12 C     AIR TEMP: -5 C",
        dash(80),
        " BIB  COMPETITOR----------------   SEX  CLASS DISTANCE  TEAM  POINTS       START",
        "  Nr  SURNAME+NAME                               KM             FIS         TIME",
        sp(75) + "11:30",
        person("1", "BERG, Bo", "25.00"),
        person("2", "DAL, Ivar", ""),
        person("3", "HAUG, Per", "50.00"),
    } + Blanks(23) +
                                QStringList{
                                    "",
                                    "01-02-25 / " + l("Fjellstua", 25) + sp(20) + l("NOR1234.N55", 17) + "SM3 / 1",
                                    dash(80),
                                    "DATA PROCESSING BY HARROWMEADE SOFTWARE" + sp(15) + r("TIMING ALGE", 32),
                                    PageMarker,
                                };
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

// ---------------------------------------------------------------- page boundary

class CrossCountryPagesTest : public CrossCountryTest {
protected:
    // 30 finishers of a national unscored race, 1:00.0 + i seconds, bib i,
    // published starts a minute apart.
    void SetUp() override
    {
        CrossCountryTest::SetUp();
        CommonHeader();
        H().RaceName = QStringLiteral("Nordic Cup");
        H().RaceType = 1;
        H().NumRuns = 1;
        H().XCRaceType = 1;
        // The finish times rise with i, so the order of entry is already the result order and one
        // index gives rank, bib, name, time and start. The tests can therefore ask for unsorted
        // results and still expect ranks 1 to 30.
        for (int i = 1; i <= 30; ++i) {
            CompetitorType& c = Skier(QString::number(i), "SKIER " + QString::number(i), QString(), QString(), 0, QString());
            Timed(c, 1, At(10, i, 0), 60000 + 1000 * i, 1);
        }
    }
    // i is the seconds part after one minute, so 7 gives 1:07.0; the text is a valid time only for
    // i below 60.
    static QString Time(int i) { return QStringLiteral("     1:%1.0").arg(i, 2, 10, QLatin1Char('0')); }
};

// With the count starting at 15, page one has room for 42 - 15 = 27 results, and number 28 opens
// the next page. Page two repeats the title and the column heads but not the jury and technical
// block, and its count starts at zero: 3 rows and 39 blanks make 42.
TEST_F(CrossCountryPagesTest, TheTwentyEighthResultStartsPageTwo)
{
    ASSERT_TRUE(engine.XCResults(1, 30, false, false));
    // An unscored race has neither the F line nor the points column, but the second heading keeps
    // its trailing blanks.
    const QStringList heads = {
        "       BIB            COMPETITOR-----------------------------      FINAL",
        "RANK    Nr   USSA Nr  SURNAME+NAME                CLS  NAT/YR       TIME     ",
        "",
    };
    auto row = [](int i) {
        return r(QString::number(i), 3) + sp(2) + r(QString::number(i), 5) + sp(9) + sp(3) +
               l("SKIER " + QString::number(i), 28) + sp(3) + sp(5) + sp(3) + Time(i);
    };
    QStringList expected = HarrowTitle();
    expected << HarrowHeader(IndividualEvent, "OFFICIAL RESULTS") << "" << dash(80) << heads;
    for (int i = 1; i <= 27; ++i)
        expected << row(i);
    // A page that is full gets one blank line more before the footer than a page filled up with
    // blanks, because HarrowFooter already begins with an empty line of its own.
    expected << "" << HarrowFooter("DM8", 1);
    expected << HarrowTitle() << heads;
    for (int i = 28; i <= 30; ++i)
        expected << row(i);
    expected << Blanks(39) << HarrowFooter("DM8", 2);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

// The start list's first page holds one row fewer than the results, 26, so starter 27 opens page
// two. There the count again begins at zero: 4 rows and 38 blanks make 42.
TEST_F(CrossCountryPagesTest, TheTwentySeventhStarterStartsPageTwo)
{
    ASSERT_TRUE(engine.XCStartList(1, 30, true));
    const QStringList heads = {
        " BIB  COMPETITOR----------------   SEX  CLASS DISTANCE  TEAM  POINTS       START",
        "  Nr  SURNAME+NAME                               KM             NAT         TIME",
        "",
    };
    auto row = [](int i) {
        return r(QString::number(i), 4) + sp(2) + l("SKIER " + QString::number(i), 27) + sp(3) + "M" + sp(4) +
               sp(5) + r("10", 5) + sp(9) + sp(10) + QStringLiteral("  10:%1:00").arg(i, 2, 10, QLatin1Char('0'));
    };
    QStringList expected = HarrowTitle();
    expected << HarrowHeader(IndividualEvent, "START LIST") << dash(80) << heads;
    for (int i = 1; i <= 26; ++i)
        expected << row(i);
    expected << "" << HarrowFooter("DM3", 1);
    expected << HarrowTitle() << heads;
    for (int i = 27; i <= 30; ++i)
        expected << row(i);
    expected << Blanks(38) << HarrowFooter("DM3", 2);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

// ---------------------------------------------------------------- the penalty

TEST_F(CrossCountryTest, PenaltyBlockOfTheBestFive)
{
    Load("xc-individual.Tindrel");
    // The penalty report is added below what the preview already holds, so this line must still
    // come first afterwards.
    engine.SetLines({"results above"});
    int penalty = 0;
    engine.DoXCPenaltyReport(true, true, penalty, 1, 9);
    // Penalties are whole hundredths. Of the five seeds the best and the worst drop out, leaving
    // 20.00 + 40.00 + 30.00 = 90.00, and 90.00 / 3.75 = 24.00, held as 2400.
    EXPECT_EQ(penalty, 2400);
    EXPECT_EQ(engine.USSAPenaltyBeforeApplied, 2400);
    // A tied skier's place is left blank here, while the results repeat the rank. A seed that does
    // not count ends the row after its own column, with no padding. Missing points print as 999.99
    // in this list.
    auto person = [](const QString& place, const QString& bib, const QString& name, const QString& time,
                     const QString& seed, const QString& used) {
        return r(place, 6) + r(bib, 7) + r("I100" + bib, 9) + sp(2) + l(name, 27) + r(time, 9) + r(seed, 10) +
               (used.isEmpty() ? QString() : r(used, 9));
    };
    QStringList expected = {"results above"};
    expected << HarrowTitle();
    expected << c80("C R O S S   C O U N T R Y   1 0 K M   C L A S S I C     M E N")
             << c80("NAT PENALTY CALCULATION") << ""
             << " THE BEST 5 AT FINISH:"
             << ""
             << "  RACE    BIB    CODE   COMPETITOR                                 NAT"
             << " RESULT   NR.           SURNAME+NAME                  TIME      POINTS   3 USED"
             << "";
    // Ties are ordered by the seed points; the best (bib 1) and the worst
    // (bib 3, no points) seed do not count.
    expected << person("1", "2", "EAST, Erik", "1:02.3", "20.00", "20.00")
             << person("", "5", "NORTH, Nils", "1:02.3", "40.00", "40.00")
             << person("3", "7", "SOUTH, Sam", "1:03.4", "30.00", "30.00")
             << person("", "3", "LAKE, Lars", "1:03.4", "999.99", "")
             << person("5", "1", "WEST, Wes", "1:05.0", "10.00", "");
    expected << "" << "" << sp(71) + "--------"
             << sp(35) + l("TOTAL", 35) + r("90.00", 9) << ""
             << sp(35) + l("CALCULATED PENALTY  (Total / 3.75)", 35) + r("24.00", 9) << ""
             << sp(35) + l("PENALTY APPLIED:", 35) + r("24.00", 9) << "" << "" << ""
             << sp(37) + QString(23, QLatin1Char('_')) << sp(37) + l("BROOK, Dana (USA)", 26) << Blanks(4)
             << HarrowFooter("DM9", 1);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

// Racers in result order (a second apart, so every one has its own race
// points) with their seed points; 0 ms: no time.
struct PenaltyCase {
    // The name becomes the last part of the test's name, so it must be unique and made of letters
    // and digits.
    const char* name;
    char level;
    // Seeds are in hundredths, with 99999 for no points. The test walks seeds and reads ms at the
    // same index, so both lists need the same length.
    std::vector<int> seeds;
    std::vector<int> ms;
    int appPenalty;
    int expected;
    int beforeApplied;  // -1: not written
};

// The parameter interface comes first: the fixture is large, and a base far
// from the start of the object trips the sanitizer's type check.
class CrossCountryPenaltyTest : public ::testing::WithParamInterface<PenaltyCase>, public CrossCountryTest {};

TEST_P(CrossCountryPenaltyTest, Penalty)
{
    const PenaltyCase& pc = GetParam();
    CommonHeader();
    H().RaceType = 1;
    H().NumRuns = 1;
    H().XCRaceType = 1;
    H().RaceLevel = QLatin1Char(pc.level);
    // The penalty to apply goes only into the field of the race's own level and the other is
    // zeroed. Zero means none is set, so the calculated value is used.
    H().FISAppPenalty = pc.level == 'U' ? 0 : pc.appPenalty;
    H().USSAAppPenalty = pc.level == 'U' ? pc.appPenalty : 0;
    Half().NonComp.FFactors.XCFNumber[3] = 1000;
    for (size_t i = 0; i < pc.seeds.size(); ++i) {
        CompetitorType& c = Skier(QString::number(i + 1), "SKIER " + QString::number(i + 1), "N" + QString::number(i + 1),
                                  "VT", 2000, QString());
        // Filling both the national and the FIS points lets one table of seeds serve cases of
        // either level.
        c.XCPoints[2] = c.XCFISPoints[2] = pc.seeds[i];
        // A racer with 0 ms stays in the range but gets no time at all, so a field of five can
        // still have only four finishers.
        if (pc.ms[i] != 0)
            Timed(c, 1, At(10, 0, 0), pc.ms[i], 1);
    }
    engine.SetLines({"before"});
    // -1 marks both fields as not written. Where no penalty can be calculated, the field of the
    // race's level must still hold it afterwards.
    engine.FISPenaltyBeforeApplied = engine.USSAPenaltyBeforeApplied = -1;
    int penalty = 0;
    engine.DoXCPenaltyReport(false, true, penalty, 1, int(pc.seeds.size()));
    EXPECT_EQ(penalty, pc.expected);
    EXPECT_EQ(pc.level == 'U' ? engine.USSAPenaltyBeforeApplied : engine.FISPenaltyBeforeApplied, pc.beforeApplied);
    EXPECT_TRUE(engine.CreateRept);
    if (pc.expected == NoPenalty)
        EXPECT_EQ(engine.Lines(), QStringList{"before"}) << "the preview stays as it was";
    else
        EXPECT_GT(engine.Lines().size(), 1);
}

// FiveSeeds drops 10.00 and 50.00 and keeps 90.00, which gives 24.00. AppliedOverrides has the
// same seeds: 25.00 is returned, while the calculated 24.00 remains in the before-applied field.
// TwoWithoutPoints ends at 210.00 / 3.75 = 56.00. The last two cases both have four timed
// finishers, one too few, whether the fifth is absent or merely untimed.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossCountryPenaltyTest,
    ::testing::Values(
        PenaltyCase{"FiveSeeds", 'U', {1000, 2000, 3000, 4000, 5000}, {60000, 61000, 62000, 63000, 64000}, 0, 2400, 2400},
        PenaltyCase{"AppliedOverrides", 'F', {1000, 2000, 3000, 4000, 5000}, {60000, 61000, 62000, 63000, 64000}, 2500, 2500,
                    2400},
        // 10.00 best, the later no-points worst; 20.00 + 160.00 + 30.00 = 210.00.
        PenaltyCase{"TwoWithoutPoints", 'U', {2000, 99999, 1000, 99999, 3000}, {60000, 61000, 62000, 63000, 64000}, 0, 5600,
                    5600},
        // 20.00 + 30.00 + 40.02 = 90.02: 24.0053 is 24.01, not cut to 24.00.
        PenaltyCase{"RoundsHalfUp", 'U', {1000, 2000, 3000, 4002, 5000}, {60000, 61000, 62000, 63000, 64000}, 0, 2401,
                    2401},
        PenaltyCase{"FourOnly", 'U', {1000, 2000, 3000, 4000}, {60000, 61000, 62000, 63000}, 0, NoPenalty, -1},
        PenaltyCase{"FifthWithoutTime", 'U', {1000, 2000, 3000, 4000, 5000}, {60000, 61000, 62000, 63000, 0}, 0, NoPenalty,
                    -1}),
    [](const ::testing::TestParamInfo<PenaltyCase>& info) { return std::string(info.param.name); });

// A sixth finisher with the race points of the fifth is listed without a
// place and counts nothing; the list stops at the end of the range.
TEST_F(CrossCountryTest, PenaltyListsTheTieAtFifthUpToFini)
{
    CommonHeader();
    H().RaceType = 1;
    H().NumRuns = 1;
    H().XCRaceType = 1;
    Half().NonComp.FFactors.XCFNumber[3] = 1000;
    // The fifth, sixth and seventh tie at 1:04.0. The penalty still comes from the first five:
    // seeds 10.00 and 50.00 drop out and 90.00 / 3.75 = 24.00, whichever end of the range is used.
    const int ms[] = {60000, 61000, 62000, 63000, 64000, 64000, 64000};
    for (int i = 0; i < 7; ++i) {
        CompetitorType& c = Skier(QString::number(i + 1), "SKIER " + QString::number(i + 1), "N" + QString::number(i + 1),
                                  "VT", 2000, QString());
        c.XCPoints[2] = 1000 * (i + 1);
        Timed(c, 1, At(10, 0, 0), ms[i], 1);
    }
    for (const int fini : {6, 7}) {
        // Without this the second round would search a preview that still holds the first report
        // and find the older heading.
        engine.ClearPreview();
        int penalty = 0;
        engine.DoXCPenaltyReport(false, true, penalty, 1, fini);
        EXPECT_EQ(penalty, 2400);
        const QStringList& lines = engine.Lines();
        // The first competitor row is two lines below this heading, after one blank. indexOf gives
        // -1 when the heading is missing, which makes first 1, and the assertion below then stops
        // the test before any indexing.
        const qsizetype first = lines.indexOf(" RESULT   NR.           SURNAME+NAME                  TIME      POINTS   3 USED") + 2;
        ASSERT_GT(first, 1);
        EXPECT_EQ(lines[first + 4].left(6), r("5", 6));
        for (int k = 6; k <= fini; ++k)
            EXPECT_EQ(lines[first + k - 1], sp(6) + r(QString::number(k), 7) + r("N" + QString::number(k), 9) + sp(2) +
                                                l("SKIER " + QString::number(k), 27) + r("1:04.0", 9) +
                                                r(QString::number(k * 10) + ".00", 10))
                << fini;
        // With fini 6 the seventh skier has the same time but lies outside the range, so the list
        // must already be followed by the blank line.
        EXPECT_EQ(lines[first + fini], QString()) << "no line past fini " << fini;
    }
}

// With the second argument false the penalty is still calculated to the same 24.00, but no line
// reaches the preview, and CreateRept must be on when the call returns.
TEST_F(CrossCountryTest, PenaltyWithoutTheReportWritesNothing)
{
    Load("xc-individual.Tindrel");
    int penalty = 0;
    engine.DoXCPenaltyReport(true, false, penalty, 1, 9);
    EXPECT_EQ(penalty, 2400);
    EXPECT_TRUE(engine.Lines().isEmpty());
    EXPECT_TRUE(engine.CreateRept);
}

// An error in the middle leaves no earlier value behind.
TEST_F(CrossCountryTest, PenaltyAfterAnErrorIsNoPenalty)
{
    Load("xc-individual.Tindrel");
    // The starting value is a plausible penalty on purpose: the check below passes only if the
    // routine replaces it with NoPenalty when it fails.
    int penalty = 2400;
    // The fixtures use halves 1 and 2, so 3 provokes the error inside the calculation. It is set
    // back right after the call because the race is shared and later code reads this field.
    Race().CurrentSex = 3;
    engine.DoXCPenaltyReport(true, false, penalty, 1, 9);
    Race().CurrentSex = 1;
    EXPECT_EQ(penalty, NoPenalty);
    EXPECT_TRUE(engine.CreateRept);
    EXPECT_TRUE(engine.Lines().isEmpty());
}

// The penalty calculation hands a cross-country race over.
TEST_F(CrossCountryTest, PenaltyCalculationHandsCrossCountryOver)
{
    Load("xc-individual.Tindrel");
    int penalty = 0;
    // The general entry point gets the same arguments as the direct cross-country call and must
    // return the same 24.00; the heading checked below shows that the cross-country block was
    // written.
    engine.DoPenaltyReport(true, true, penalty, 1, 9);
    EXPECT_EQ(penalty, 2400);
    EXPECT_TRUE(engine.Lines().contains(c80("NAT PENALTY CALCULATION")));
}
