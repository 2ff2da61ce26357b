// Whole text pages written out by hand: the points list, the first-run start
// list and the results of run 2 of a FIS race in French; the judged round,
// the condensed list; the race header blocks of every kind of race.

#include <functional>

#include "core/Defaults.h"
#include "core/RaceStore.h"
#include "tests/reports/ReportFixture.h"

namespace {
// Compares text reports line by line with pages put together by hand. Courses and FrenchFis
// prepare the race, FisPerson appends competitors, and the FrenchFis page functions return the
// expected title, header and footer, between which a test inserts its own rows. Reports read the
// race, the defaults, the queued prompt answers and the option callbacks in ctx, so these must be
// in place before the report call. The result is read from the saved file or from engine.Lines().
// The last test runs the race header alone over a table of race kinds.
class ReportPagesTest : public ReportTest {
protected:
    // A second run, course data, setters and forerunners for every header.
    void Courses()
    {
        NonCompType& nc = Half().NonComp;
        // The length shows up in the one-run downhill and the combined header; the two-run,
        // three-run and parallel headers are expected without it.
        H().CrsLength = 1850;
        nc.Officials.AsstRef.Name = "Ray, Tom";
        nc.Officials.CrsSetter[1].Name = "Bo, Al (CAN)";
        nc.Officials.CrsSetter[2].Name = "Cy, Di";
        nc.Officials.CrsSetter[3].Name = "Dee, Em";
        // Start times are fractions of a day: 13.5 * hour prints as 13:30.
        const double hour = 1.0 / 24;
        const struct {
            double start;
            int gates, turns;
            const char* forerunner;
        } runs[] = {
            {10 * hour, 45, 43, "Fay, Ed (CAN)"}, {13.5 * hour, 44, 42, "Hal, Bo"}, {15 * hour, 40, 38, "Ivy, Lu"}};
        // Run data counts from 1 and the table from 0, hence i - 1.
        for (int i = 1; i <= 3; ++i) {
            RunDataType& run = nc.RunData[i];
            run.StartTime = runs[i - 1].start;
            run.NumGates = runs[i - 1].gates;
            run.NumDirChanges = runs[i - 1].turns;
            run.Forunner[1].Name = runs[i - 1].forerunner;
        }
        // Run 2 has no second forerunner, so its -B- must print with nothing after it.
        nc.RunData[1].Forunner[2].Name = "Gil, Jo";
        nc.RunData[1].Homologation = "9876/11/22";
        // The combined header prints this number in its second column; the two-run giant slalom
        // shows just the number of run 1.
        nc.RunData[2].Homologation = "5555/11/22";
    }

    // A FIS giant slalom of two runs, its reports in French.
    void FrenchFis()
    {
        // Courses comes first here; the lines after it change the race level, the codes and the
        // language but none of the course values.
        Courses();
        Defaults().ReportLanguage = 1;
        H().RaceLevel = QLatin1Char('F');
        H().FisRaceCode = "1234";
        // The footer joins nation, race code and this number into CAN1234.55.
        Half().NonComp.Officials.TDFISNumber = "55";
    }
    // Eight lines, like the Canadian title, but the line of the national race code is empty. The
    // date is one character shorter than JANUARY 13, 2024, so it takes 10 blanks instead of 9 to
    // end at column 80.
    static QStringList FrenchFisTitle()
    {
        return {c80("ALPINE CANADA"),
                "",
                c80("Test Cup"),
                "",
                "",
                "Mont Club" + sp(46) + sp(10) + "13 JANVIER 2024",
                "Mont Area" + sp(41) + sp(26) + "East",
                dash(80)};
    }
    // The code is the number printed behind "GM": 1001 for the points list, 3 for the first-run
    // start list, 4 for the results of run 2. The page number is fixed at 1, so this footer fits
    // reports of a single page.
    static QStringList FrenchFisFooter(int code)
    {
        return {"",
                "13-01-24 / Mont Area" + sp(16) + "LISTE: FIS24" + sp(8) + "CAN1234.55" + sp(7) + "GM" +
                    QString::number(code) + " / 1",
                dash(80),
                QStringLiteral("DONNÉES TRAITÉES PAR HARROWMEADE SOFTWARE") + sp(13) + sp(14) +
                    QStringLiteral("CHRONOMÉTRAGE ALGE"),
                PageMarker};
    }
    // The header of the French FIS giant slalom under its title block.
    static QStringList FrenchFisHeader(const QString& frenchTitle)
    {
        QStringList out = {"",
                           c80("G I A N T   S L A L O M     M A S C U L I N"),
                           c80(frenchTitle),
                           "",
                           l("JURY", 46) + QStringLiteral("DONNÉES TECHNIQUES"),
                           "",
                           "DT FIS " + sp(10) + l("Smith, Ann (CAN)", 29) + "PISTE  " + r("Big Run", 27),
                           l("ARBITRE", 17) + l("Roy, Paul", 29) + QStringLiteral("DÉPART    ") + r("1500", 22) + " M",
                           QStringLiteral("DIR. D'ÉPREUVE   ") + l("Lee, Kim", 29) + QStringLiteral("ARRIVÉE   ") +
                               r("1200", 22) + " M",
                           sp(46) + QStringLiteral("DÉNIVELLATION  ") + r("300", 17) + " M",
                           sp(46),
                           sp(46) + "FIS No HOMOLOGATION " + r("9876/11/22", 14),
                           "",
                           "",
                           sp(17) + l("1e MANCHE", 33) + "2e MANCHE",
                           l("TRACEUR", 17) + l("Bo, Al (CAN)", 33) + "Cy, Di",
                           "OUVREURS   " + QStringLiteral("  -A- ") + l("Fay, Ed (CAN)", 29) + "-A- Hal, Bo"};
        out << sp(11) + "  -B- " + l("Gil, Jo", 29) + "-B- ";
        // Letters without a forerunner are printed too: the two-run header keeps five forerunner
        // lines, however few names there are.
        for (const char* letter : {"C", "D", "E"})
            out << sp(11) + "  -" + letter + "- " + sp(29) + "-" + letter + "- ";
        // The 33 wide fields line the second start time up with the setter of run 2: 17 + 5 + 33
        // ends at 55, so 13:30 begins at column 50, just as "Cy, Di" does after 17 + 33.
        out << "" << l("PORTES/VIRAGES", 19) + r("45/(43)", 8) + r("44/(42)", 33)
            << l(QStringLiteral("HEURE DE DÉBUT"), 17) + "10:00" + r("13:30", 33);
        return out;
    }
    // Points are given in hundredths, 2450 for 24.50, and go into slot 3, which these giant slalom
    // reports print. The reference returned lets a caller set further fields, such as the club, on
    // the same competitor.
    CompetitorType& FisPerson(const QString& bib, const QString& start, const QString& code, const QString& name,
                              const QString& team, int points)
    {
        CompetitorType& c = Person(bib, name, team);
        c.StartNumber = start;
        c.FISNumber = code;
        c.FisPoints[3] = points;
        return c;
    }
};
}  // namespace

TEST_F(ReportPagesTest, PointsListFisInFrenchSortedByPoints)
{
    FrenchFis();
    // Appended first but expected last, because 99999 prints as 999.99 and sorts behind 24.50. The
    // empty code has to leave its eight columns blank and not pull the name to the left.
    FisPerson("1", "1", "", QStringLiteral("BÉLANGER, Zoé"), "FRA", 99999);
    FisPerson("2", "2", "102345", "ABLE, Ann", "CAN", 2450);
    ASSERT_TRUE(engine.PointsList(1, 2, true));
    QStringList expected = FrenchFisTitle();
    // The spaced title keeps the English sex word; "POINTS LIST" has no
    // French text outside graphic reports.
    expected << "" << c80("G I A N T   S L A L O M     M E N") << c80("POINTS LIST") << ""
             << sp(15) + "CODE    CONCURRENT----------------------      FIS"
             << sp(23) + QStringLiteral("NOM et PRÉNOM ") + "               NAT    POINTS"
             << "" << sp(12) + "  102345" + sp(3) + l("ABLE, Ann", 28) + " CAN" + "     24.50"
             << sp(12) + sp(8) + sp(3) + l(QStringLiteral("BÉLANGER, Zoé"), 28) + " FRA" + "    999.99";
    // Title, headings and the two competitors make 17 lines; 37 blanks bring the page to 54 before
    // the footer. Another competitor in this test would mean one blank less.
    for (int i = 0; i < 35 + 2; ++i)
        expected << "";
    expected << FrenchFisFooter(1001);
    // Reads the saved file and not the engine's lines, so the accented letters are also checked on
    // their way through Windows-1252.
    EXPECT_TRUE(SameLines(expected, SavedLines()));
    EXPECT_TRUE(prompt.shown.empty()) << "a FIS race asks for no options";
}

TEST_F(ReportPagesTest, FirstRunStartListFisInFrenchWithClub)
{
    FrenchFis();
    // Start number 2 is appended before start number 1, so the list has to be put in order. The
    // club prints behind the nation as CAN/MSA, while Bea, without one, keeps the bare slash in
    // SUI/.
    FisPerson("7", "2", "102345", "ABLE, Ann", "CAN", 2450).ClubQuota = "MSA";
    FisPerson("3", "1", "103456", "BOND, Bea", "SUI", 1875);
    // The answer must be queued before the report runs, as the club question comes up during the
    // call.
    prompt.QueueThreeWay(PromptAnswer::Yes);
    ASSERT_TRUE(engine.FirstRunStartList(1, 2, true, false));
    // The question has no French text in a text report.
    ASSERT_EQ(prompt.shown.size(), 1u);
    // The size check above ends the test if nothing was asked, so shown[0] exists here.
    EXPECT_EQ(prompt.shown[0].text, "Include Club/Quota");
    QStringList expected = FrenchFisTitle() + FrenchFisHeader(QStringLiteral("LISTE DE DÉPART - 1ere MANCHE"));
    expected << "" << dash(80) << sp(71) + "ORDRE DE"
             << QStringLiteral("    Séq.    No  CONCURRENT-----------------------------                 POINTS")
             << QStringLiteral("  DÉPART   BIB  NOM et PRÉNOM                       NAT/CLUB              FIS") << ""
             << "       1     3  " + l("BOND, Bea", 28) + sp(8) + "SUI/" + sp(5) + r("18.75", 17)
             << "       2     7  " + l("ABLE, Ann", 28) + sp(8) + "CAN/MSA  " + r("24.50", 17);
    // Thirteen blanks, for 29 to 41, take the 40 lines written so far to 53, where the footer
    // begins.
    for (int i = 29; i < 42; ++i)
        expected << "";
    expected << FrenchFisFooter(3);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

TEST_F(ReportPagesTest, RunTwoOfFisRaceInFrench)
{
    FrenchFis();
    H().Weather = "Sunny";
    H().Snow = "Hard";
    // Temperatures print in whole Celsius in a field two wide: "-3 C" at the start and " 2 C" at
    // the finish.
    H().StartTemp = -3;
    H().FinishTemp = 2;
    // Competitors without a time are mixed in between the timed ones and the slower time comes
    // first, so both the sorting and the sections have work to do. Status 2 is did not finish, 4
    // is disqualified.
    struct Row {
        const char *bib, *name, *team;
        int ms, status;
    } rows[] = {{"4", "DUNN, Di", "AUT", 0, 2},
                {"1", "ABLE, Ann", "CAN", 61230, 1},
                {"5", "EAST, Ed", "ITA", 0, 4},
                {"2", "BOND, Bea", "SUI", 58760, 1}};
    for (const Row& row : rows) {
        CompetitorType& c = FisPerson(row.bib, row.bib, "", row.name, row.team, 0);
        // First-run times are equal; the order can come from run 2 alone.
        SetRunMs(c, 1, 60000);
        if (row.status == 1)
            SetRunMs(c, 2, row.ms);
        else
            c.Time[2].Status = row.status;
    }
    // Comp counts from 1 in the order of appending, so 3 is bib 5, the disqualified one. The gate
    // is expected behind the nation as "Gate   12".
    Comp(3).Time[2].GateNumber = 12;
    // A FIS race must offer its own club option and not the national one. Returning true lets the
    // report go on, and the choices stay as they were offered.
    ctx.ShowReportOptions = [](const ReportOptionsWanted& w, ReportOptionsChoices&) {
        EXPECT_TRUE(w.WantClubFIS);
        EXPECT_FALSE(w.WantClub);
        return true;
    };
    ASSERT_TRUE(engine.RunResults(2, 1, 4, true));
    // The title is expected in English on this otherwise French header, as are the section
    // headings further down.
    QStringList expected = FrenchFisTitle() + FrenchFisHeader("UNOFFICIAL RESULTS - 2nd Run");
    // 58760 ms prints as 58.76 and 61230 ms as 1'01.23. Sections with nobody in them keep their
    // heading, and no heading carries a count, unlike in the graphic list.
    expected << "WEATHER: " + l("Sunny", 21) + "SNOW: " + l("Hard", 22) + "TEMP. S: -3 C F:  2 C" << dash(80) << ""
             << sp(8) + " PL    ST  COMPETITOR" + dash(29) + "     FINAL"
             << sp(8) + "       Nr  SURNAME+NAME" + sp(24) + "NAT      TIME"
             << "" << r("1", 11) + "     2  " + l("BOND, Bea", 28) + sp(8) + "SUI" + sp(3) + "  58.76"
             << r("2", 11) + "     1  " + l("ABLE, Ann", 28) + sp(8) + "CAN" + sp(3) + "1'01.23"
             << ""
             << "  NOT PERMITTED TO START RUN 2"
             << ""
             << "  DID NOT START RUN 2"
             << ""
             << "  DID NOT FINISH RUN 2"
             << "" << sp(11) + "     4  " + l("DUNN, Di", 28) + sp(8) + "AUT"
             << ""
             << "  DISQUALIFIED RUN 2"
             << "" << sp(11) + "     5  " + l("EAST, Ed", 28) + sp(8) + "ITA" + sp(3) + "Gate   12"
             << "";
    expected << FrenchFisFooter(4);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

TEST_F(ReportPagesTest, JudgedSecondRoundListsSlotNumbersInThePresentOrder)
{
    H().Freestyle = true;
    // The meaning of a race type depends on Freestyle: 1 is a halfpipe here but a downhill in an
    // alpine race.
    H().RaceType = 1;  // halfpipe
    H().SnowboardRounds = 3;
    // The second of three rounds gives the title SEMI FINALS.
    H().SnowboardCurrentRound = 2;
    // Start numbers 12 and 3 match neither the bibs nor the positions 1 and 2, so the number a
    // list prints shows where it was taken from.
    Person("9", "ABLE, Ann", "QC").StartNumber = "12";
    Person("4", "BOND, Bea", "ON").StartNumber = "3";
    const QString message =
        "List should be sorted in the correct order\rand only print the 'block' of competitors you need";

    // With no answer queued the question counts as cancelled: the report returns false and must
    // not leave any lines behind.
    EXPECT_FALSE(engine.FirstRunStartList(1, 2, true, false)) << "Cancel";
    EXPECT_EQ(prompt.shown.back().kind, "infookcancel");
    EXPECT_EQ(prompt.shown.back().text, message);
    EXPECT_TRUE(engine.Lines().isEmpty());

    prompt.QueueAnswer(true);
    ASSERT_TRUE(engine.FirstRunStartList(1, 2, true, false));
    const QStringList lines = engine.Lines();
    EXPECT_EQ(lines[10], c80("START LIST - SEMI FINALS"));
    const qsizetype first = lines.indexOf(lines.filter("ABLE, Ann").value(0));
    ASSERT_GE(first, 0);
    // Compares the first 52 columns: 16 for slot and bib, 28 for the name and 8 for the team. What
    // follows them is not part of this check.
    EXPECT_EQ(lines[first].left(16 + 28 + 8), "       1     9  " + l("ABLE, Ann", 28) + "   " + "   QC")
        << "slot number, not start number 12";
    EXPECT_EQ(lines[first + 1].left(16 + 28 + 8), "       2     4  " + l("BOND, Bea", 28) + "   " + "   ON");
    EXPECT_EQ(Comp(1).Bib, "9") << "the race order is kept";

    // The graphic list keeps the start numbers.
    prompt.QueueAnswer(true);
    // Opened this late on purpose: the calls above have to produce text, and from here on the same
    // call fills the model.
    DoingGraphicsReportScope graphic;
    ASSERT_TRUE(engine.FirstRunStartList(1, 2, true, false));
    // Ann's 12 stays ahead of Bea's 3, so the graphic list does not sort a judged round by start
    // number either.
    EXPECT_EQ(model.ReportData().Lines[1].Cells[1], "12");
    EXPECT_EQ(model.ReportData().Lines[2].Cells[1], "3");
}

TEST_F(ReportPagesTest, CondensedListPairsSlotsAcrossPagesOf110)
{
    // Needed for the start times 10:00 / 13:30 in the page head.
    Courses();
    // A page holds 55 rows of two, 110 competitors, so number 111 forces a second page with a
    // single entry. Number 80 has the one long team and sits in the right half of the first page.
    for (int i = 1; i <= 111; ++i)
        Person(QString::number(i), QStringLiteral("RACER, No%1").arg(i), i == 80 ? "SUI-A" : "QC", "", 2000 + i % 10);
    ctx.PublicWebAddress = "www.example.org";
    CondensedOptionsChoices seen;
    ctx.ShowCondensedOptions = [&](CondensedOptionsChoices& o) {
        // Copied before the changes below, so seen holds what the report offered and not what the
        // test picked.
        seen = o;
        o.YearOfBirth = true;
        o.Team = true;
        return true;
    };
    ASSERT_TRUE(engine.FirstRunStartListCondensed(1, 111, true));
    EXPECT_FALSE(seen.FirstRunResultVisible) << "the first run has no result to offer";
    // One team of five characters widens the team field to 6 on every line;
    // the name keeps 31 - 5 - 6.
    auto left = [&](int n, const QString& team) {
        // Adds up to 40 columns: 3 for the slot, 4 for the bib, a blank, 4 for the year, a blank,
        // 6 for the team, 20 for the name and a closing blank.
        return r(QString::number(n), 3) + r(QString::number(n), 4) + " " + QString::number(2000 + n % 10) + " " +
               l(team, 6) + l(QStringLiteral("RACER, No%1").arg(n), 20) + " ";
    };
    // Also 40 columns wide, but the closing blank of the left half goes to the name, which
    // therefore gets 21.
    auto right = [&](int n, const QString& team) {
        return r(QString::number(n), 3) + r(QString::number(n), 4) + " " + QString::number(2000 + n % 10) + " " +
               l(team, 6) + l(QStringLiteral("RACER, No%1").arg(n), 21);
    };
    const QStringList head = {
        c80("ALPINE CANADA"), c80("Test Cup - MEN"),
        "CONDENSED START LIST    " + sp(3) + "START TIMES 10:00 / 13:30" + sp(4) + r(" 1/13/2024", 24), dash(80),
        "St# Bib                                 St# Bib "};
    const QStringList foot = {dash(80), l("HARROWMEADE SOFTWARE", 40) + r("www.example.org", 40), PageMarker};
    QStringList expected = head;
    // Numbers run down the left half before the right: row 1 pairs 1 with 56, and row 25 pairs 25
    // with 80, the competitor from SUI-A.
    for (int i = 1; i <= 55; ++i)
        expected << left(i, "QC") + right(i + 55, i + 55 == 80 ? "SUI-A" : "QC");
    // Number 111 has no partner, so its line ends after the left half with no padding for the
    // right one.
    expected << foot << head << left(111, "QC");
    // The 54 blanks fill the second page to the same 55 rows, which keeps its foot in the same
    // place.
    for (int i = 2; i <= 55; ++i)
        expected << "";
    expected << foot;
    EXPECT_TRUE(SameLines(expected, engine.Lines()));
}

// ---------------------------------------------------------------- race headers

namespace {
// One kind of race: what names it in a failure message, race changes the header of the fixture,
// description is the report title handed to the engine, and lines is the block expected for it.
struct HeaderCase {
    const char* what;
    std::function<void(HeaderDataType&)> race;
    QString description;
    QStringList lines;  // after the title block
};
}  // namespace

TEST_F(ReportPagesTest, RaceHeaderBlocks)
{
    // Appends the second list to the first. It keeps the upper part of a header apart from the
    // forerunner and start lines that close it.
    auto pairs = [](QStringList head, const QStringList& letters) {
        for (const QString& a : letters)
            head << a;
        return head;
    };
    // The lines shared by several cases are built once. Each spans 80 columns, as in the referee
    // line: 17 + 29 + 10 + 22 and two for " M". A change to one of them therefore alters several
    // cases at once.
    const QString tdLine = "TD" + sp(15) + l("Smith, Ann (CAN)", 29);
    const QString referee = l("REFEREE", 17) + l("Roy, Paul", 29) + l("START", 10) + r("1500", 22) + " M";
    const QString chiefFinish = l("CHIEF OF RACE", 17) + l("Lee, Kim", 29) + l("FINISH", 10) + r("1200", 22) + " M";
    const QString drop = sp(46) + l("VERTICAL DROP", 15) + r("300", 17) + " M";
    const QString jury = l("JURY", 46) + "TECHNICAL DATA";
    QStringList judges;
    for (int i = 1; i <= 6; ++i)
        judges << "     Judge " + QString::number(i) + "     " + l(QStringLiteral("Jay, No%1").arg(i), 25) + "    " +
                      QStringLiteral("F%1").arg(i);
    auto judgedRace = [](HeaderDataType& h, int type, int judgeCount) {
        h.Freestyle = true;
        h.RaceType = type;
        h.SnowboardCurrentRound = 1;
        h.HalfPHeadJudge.Name = "Kay, Lo";
        h.SnowboardNumJudges = judgeCount;
        // Six judges are filled in whatever judgeCount says, so the slopestyle case with a count
        // of 1 proves that the header stops at the count and not at the last name.
        for (int i = 1; i <= 6; ++i) {
            h.HalfPJudge[i].Name = QStringLiteral("Jay, No%1").arg(i);
            h.HalfPJudgeFunction[i] = QStringLiteral("F%1").arg(i);
        }
    };

    const HeaderCase cases[] = {
        {"GS men, national, two runs",
         [](HeaderDataType&) {},
         "START LIST - 1st RUN",
         pairs({"", c80("G I A N T   S L A L O M     M E N"), c80("START LIST - 1st RUN"), "", jury, "",
                tdLine + "COURSE " + r("Big Run", 27), referee, chiefFinish, drop, sp(46),
                sp(46) + l("HOMOLOG.Nr.", 20) + r("9876/11/22", 14), "", "", sp(17) + l("1st RUN", 33) + "2nd RUN",
                l("COURSE SETTER", 17) + l("Bo, Al (CAN)", 33) + "Cy, Di",
                "FORERUNNERS  -A- " + l("Fay, Ed (CAN)", 29) + "-A- Hal, Bo"},
               {sp(11) + "  -B- " + l("Gil, Jo", 29) + "-B- ", sp(11) + "  -C- " + sp(29) + "-C- ",
                sp(11) + "  -D- " + sp(29) + "-D- ", sp(11) + "  -E- " + sp(29) + "-E- ", "",
                l("GATES/DIR CHANGES", 19) + " 45/(43)" + r("44/(42)", 33), l("START TIME", 17) + "10:00" + r("13:30", 33)})},
        {"FIS downhill, one run",
         [](HeaderDataType& h) {
             // With one run the forerunners go two to a line, A to J, and the gates stand without
             // direction changes. This header also has an assistant referee, which moves FINISH
             // and VERTICAL DROP up one jury line each against the national layout.
             h.RaceType = 1;
             h.RaceLevel = QLatin1Char('F');
             h.NumRuns = 1;
         },
         "OFFICIAL RESULTS",
         pairs({"", c80("D O W N H I L L     M E N"), c80("OFFICIAL RESULTS"), "", jury, "",
                "TD FIS " + sp(10) + l("Smith, Ann (CAN)", 29) + "COURSE " + r("Big Run", 27), referee,
                l("ASSISTANT REF", 17) + l("Ray, Tom", 29) + l("FINISH", 10) + r("1200", 22) + " M",
                l("CHIEF OF RACE", 17) + l("Lee, Kim", 29) + l("VERTICAL DROP", 15) + r("300", 17) + " M",
                sp(46) + l("LENGTH", 12) + r("1850", 20) + " M", sp(46) + "FIS HOMOLOG.Nr." + r("9876/11/22", 19), "",
                "", l("COURSE SETTER", 17) + "Bo, Al (CAN)",
                "FORERUNNERS  -A- " + l("Fay, Ed (CAN)", 29) + "-B- Gil, Jo"},
               {sp(11) + "  -C- " + sp(29) + "-D- ", sp(11) + "  -E- " + sp(29) + "-F- ",
                sp(11) + "  -G- " + sp(29) + "-H- ", sp(11) + "  -I- " + sp(29) + "-J- ", "", "NUMBER OF GATES  45",
                l("START TIME", 17) + "10:00"})},
        {"parallel, one run: no length",
         [](HeaderDataType& h) {
             // Set beside the downhill, this one-run header has neither an assistant referee nor a
             // length, although Courses sets both.
             h.RaceType = 7;
             h.NumRuns = 1;
         },
         "START LIST FOR QUALIFYING",
         pairs({"", c80("P G S     M E N"), c80("START LIST FOR QUALIFYING"), "", jury, "",
                tdLine + "COURSE " + r("Big Run", 27), referee, chiefFinish, drop,
                sp(46) + l("HOMOLOG.Nr.", 15) + r("9876/11/22", 19), "", "", l("COURSE SETTER", 17) + "Bo, Al (CAN)",
                "FORERUNNERS  -A- " + l("Fay, Ed (CAN)", 29) + "-B- Gil, Jo"},
               {sp(11) + "  -C- " + sp(29) + "-D- ", sp(11) + "  -E- " + sp(29) + "-F- ",
                sp(11) + "  -G- " + sp(29) + "-H- ", sp(11) + "  -I- " + sp(29) + "-J- ", "", "NUMBER OF GATES  45",
                l("START TIME", 17) + "10:00"})},
        {"three-run slalom",
         [](HeaderDataType& h) {
             // Three runs share the 80 columns as 17 for the label and 21 for each run. Gates and
             // direction changes are written 45/43, without the brackets of the two-run header.
             h.RaceType = 2;
             h.NumRuns = 3;
         },
         "OFFICIAL RESULTS",
         pairs({"", c80("S L A L O M     M E N"), c80("OFFICIAL RESULTS"), "", jury, "",
                tdLine + "COURSE " + r("Big Run", 27), referee, chiefFinish, drop, sp(46) + "HOMOLOG.Nr. 9876/11/22", "",
                "", sp(17) + l("Run 1", 21) + l("Run 2", 21) + "Run 3",
                l("COURSE SETTER", 17) + l("Bo, Al (CAN)", 21) + l("Cy, Di", 21) + l("Dee, Em", 21),
                l("FORERUNNERS A", 17) + l("Fay, Ed (CAN)", 21) + l("Hal, Bo", 21) + l("Ivy, Lu", 21)},
               {l("FORERUNNERS B", 17) + l("Gil, Jo", 21) + sp(42), l("FORERUNNERS C", 17) + sp(63), l("FORERUNNERS D", 17) + sp(63),
                l("FORERUNNERS E", 17) + sp(63), "",
                l("GATES/DIR CHANGES", 17) + l("45/43", 21) + l("44/42", 21) + l("40/38", 21),
                l("START TIME", 17) + l("10:00", 21) + l("13:30", 21) + l("15:00", 21)})},
        {"alpine combined",
         [](HeaderDataType& h) {
             // The combined header gives each event a column of its own: 41 + 15 + 12 + 12 makes
             // 80. The drop is worked out per event, 1500 - 1200 = 300 and 1300 - 1100 = 200.
             h.RaceType = 5;
             h.SCEventOne = "Downhill";
             h.SCEventTwo = "Slalom";
             h.SCRaceLocation = "Low Run";
             h.SCStartElev = 1300;
             h.SCFinishElev = 1100;
             h.SCCrsLength = 500;
         },
         "OFFICIAL RESULTS",
         pairs({"", c80("A L P I N E   C O M B I N E D     M E N"), c80("OFFICIAL RESULTS"), "",
                l("JURY", 41) + "TECHNICAL DATA" + r("Downhill", 12) + r("Slalom", 13), "",
                l("TD", 15) + l("Smith, Ann (CAN)", 26) + l("COURSE", 10) + r("Big Run", 16) + r("Low Run", 13),
                l("REFEREE", 15) + l("Roy, Paul", 26) + l("START", 15) + r("1500 M", 12) + r("1300 M", 12),
                l("ASSISTANT REF", 15) + l("Ray, Tom", 26) + l("FINISH", 15) + r("1200 M", 12) + r("1100 M", 12),
                l("CHIEF OF RACE", 15) + l("Lee, Kim", 26) + l("VERTICAL DROP", 15) + r("300 M", 12) + r("200 M", 12),
                sp(41) + l("COURSE LENGTH", 15) + r("1850 M", 12) + sp(12),
                sp(41) + l("HOMOLOG.Nr.", 15) + r("9876/11/22", 12) + r("5555/11/22", 12), "",
                sp(15) + l("Downhill", 32) + "Slalom", l("COURSE SETTER", 15) + l("Bo, Al (CAN)", 32) + "Cy, Di",
                "FORERUNNERS A- " + l("Fay, Ed (CAN)", 29) + "A- Hal, Bo"},
               {sp(11) + " B- " + l("Gil, Jo", 29) + "B- ", sp(11) + " C- " + sp(29) + "C- ", sp(11) + " D- " + sp(29) + "D- ",
                sp(11) + " E- " + sp(29) + "E- ", "", l("GATES/DIR CHANGES", 19) + " 45/(43)" + r("44/(42)", 33),
                l("START TIME", 17) + "10:00" + r("13:30", 33)})},
        {"halfpipe, six judges",
         [&](HeaderDataType& h) {
             judgedRace(h, 1, 6);
             // Pipe measures are kept in hundredths: 1750 prints as 17.50 degrees, 15000 as 150.00
             // M and 2000 as 20.00 M.
             h.HalfPInclination = 1750;
             h.HalfPLength = 15000;
             h.HalfPWidth = 2000;
         },
         "START LIST - FINALS",
         pairs({"", c80("F R E E S K I     H A L F P I P E     M E N"), c80("START LIST - FINALS"), "", jury, "",
                tdLine + "Pipe Name" + r("Big Run", 25),
                "HEAD JUDGE       " + l("Kay, Lo", 29) + "Inclination       17.50 degrees",
                "CHIEF OF COMP.   " + l("Lee, Kim", 29) + "Length of Pipe   150.00 M",
                sp(46) + "Width             20.00 M", ""},
               judges + QStringList{"", "START TIME       10:00"})},
        {"slopestyle, three rails",
         [&](HeaderDataType& h) {
             judgedRace(h, 3, 1);
             h.SSJumps = 3;
             h.SSOptionsTable = "2";
             // The number of rails and the single rail values are separate fields: 3 prints on the
             // Rails line, while 5, 6 and 7 print together on the last one.
             h.SSRails = 3;
             h.SSOPtionsRail = 4;
             h.SSRailOne = 5;
             h.SSRailTwo = 6;
             h.SSRailThree = 7;
         },
         "START LIST - FINALS",
         {"", c80("F R E E S K I     S L O P E S T Y L E     M E N"), c80("START LIST - FINALS"), "", jury, "",
          tdLine + "Name" + r("Big Run", 30), "HEAD JUDGE       " + l("Kay, Lo", 29) + "Jumps:             3",
          "CHIEF OF COMP.   " + l("Lee, Kim", 29) + "Options per Table: 2", sp(46) + "Rails:             3",
          sp(46) + "Options per Rail:  4", sp(46) + "1: 5   2: 6   3: 7", "", judges[0], "", "START TIME       10:00"}},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before Courses and the case change the header, and put back at the end of the
        // loop. Without it the Freestyle flag or the number of runs of one case would carry over
        // into the next.
        const HeaderDataType kept = H();
        Courses();
        c.race(H());
        // Lines of the previous case must go first, since the comparison counts from the start of
        // the engine's lines.
        engine.ClearPreview();
        engine.MakeReportHeader(c.description);
        // mid(8) drops the title block, whose height does not change between the cases. A mismatch
        // is reported without leaving the loop, so the header is still restored and the remaining
        // cases run.
        EXPECT_TRUE(SameLines(c.lines, engine.Lines().mid(8)));
        H() = kept;
    }
}
