// Results by class and the times for proofing: pages written out by hand
// from the column layouts, the questions and their order, the hand-off of a
// three-run slalom, an unsorted range of every status that lists everyone
// once, and the class report written from a working copy of the half.

#include <QMap>

#include <memory>

#include "core/RaceStore.h"
#include "scoring/Sort.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/ScriptedPrompt.h"

namespace {
class ClassAndProofingTest : public ReportTest {
protected:
    // A competitor of a class with its national number "10" + bib and two
    // runs (status 1 with a time in ms, otherwise the status alone).
    static CompetitorType& Racer(const QString& bib, const QString& name, const QString& team, const QString& cls,
                                 int year, int ms1, int s1, int ms2 = 0, int s2 = 0)
    {
        CompetitorType& c = Person(bib, name, team, QStringLiteral("CLB"), year);
        c.CompClass = cls;
        c.USSANumber = "10" + bib;
        c.FISNumber = "50" + bib;
        SetRunMsOrUntimed(c, 1, ms1, s1);
        SetRunMsOrUntimed(c, 2, ms2, s2);
        return c;
    }
    static QString c90(const QString& s)
    {
        const int free = 90 - int(s.size());
        return sp(free / 2) + s + sp(free - free / 2);
    }
    static QStringList Footer(int page, int code)
    {
        return {"",
                "13-01-24 / Mont Area" + sp(16) + "LIST: NAT24" + sp(9) + "       A1234" + sp(5) + "GM" +
                    QString::number(code) + " /" + r(QString::number(page), 2),
                dash(80), "DATA PROCESSING BY HARROWMEADE SOFTWARE" + sp(30) + "TIMING ALGE", PageMarker};
    }
    // The first lines of a class report: title, sport, description, rule.
    static QStringList Opening(const QString& description, int rule)
    {
        QStringList lines = CanadianTitle();
        lines << "" << c80("G I A N T   S L A L O M     M E N") << "" << c80(description) << "" << dash(rule) << "";
        return lines;
    }
    static void Blanks(QStringList& lines, int n)
    {
        for (int i = 0; i < n; ++i)
            lines << "";
    }
    // The bib order of slots 1..NumberComps.
    static QStringList Bibs()
    {
        QStringList bibs;
        for (int i = 1; i <= Half().NumberComps; ++i)
            bibs << Comp(i).Bib;
        return bibs;
    }
};

// The column heads of the national two-run class list, without run ranks.
const QStringList TwoRunHeads = {
    " PL Bib  ACA     COMPETITOR" + QString(24, '-') + "    TIME   TIME    TOTAL",
    "     Nr  Nr      SURNAME+NAME                NAT/YR  1stRUN  2ndRUN    TIME",
};
}  // namespace

// A national two-run race sorted by class: places 1, 1, 3 then 1 again in
// the next class; a 27-character name takes 27 columns and the club 4; a
// run-2 DNF in its section; a status-3 competitor (no section has it) under
// "OTHER STATUS"; a run-1 DSQ with its gate.
TEST_F(ClassAndProofingTest, NationalTwoRunsByClassWrittenOutByHand)
{
    Racer("4", "DUNN, Di", "QC", "U14", 2011, 0, 3);
    Racer("7", "GRAY, Gus", "ON", "U16", 2009, 0, 4).Time[1].GateNumber = 12;
    Racer("3", "MACDONALD-SMYTHE, Annabelle", "ALTA", "U14", 2010, 31000, 1, 31000, 1);
    Racer("1", "ABLE, Ann", "QC", "U14", 2010, 30000, 1, 31000, 1);
    Racer("5", "EAST, Ed", "BC", "U14", 2011, 30000, 1, 0, 2);
    Racer("6", "FOX, Flo", "QC", "U16", 0, 32000, 1, 32000, 1);
    Racer("2", "BOND, Bea", "ON", "U14", 0, 30500, 1, 30500, 1);

    engine.ResultsByClass(1, 7, true, false, "RESULTS BY CLASS");

    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "Start each class on a new page");
    // Place in 3, bib in 4, number in 8, name and team, year, runs and total in 8.
    auto done = [](const QString& pl, const QString& bib, const QString& nameAndTeam, const QString& year,
                   const QString& times) {
        return r(pl, 3) + r(bib, 4) + " " + r("10" + bib, 8) + " " + nameAndTeam + year + times;
    };
    auto failed = [](const QString& bib, const QString& nameAndTeam, const QString& year, const QString& runs) {
        return sp(3) + r(bib, 4) + " " + r("10" + bib, 8) + " " + nameAndTeam + year + runs;
    };
    QStringList expected = Opening("RESULTS BY CLASS", 80);
    expected << c80("CLASS :  U14") << c80("------------") << "" << TwoRunHeads
             << ""
             // equal totals: the higher start number first, both 1st; then 3rd
             << done("1", "2", l("BOND, Bea", 26) + "   ON", "   ", "   30.50   30.50 1:01.00")
             << done("1", "1", l("ABLE, Ann", 26) + "   QC", "/10", "   30.00   31.00 1:01.00")
             << done("3", "3", "MACDONALD-SMYTHE, AnnabelleALTA", "/10", "   31.00   31.00 1:02.00") << ""
             << "DID NOT FINISH 2nd RUN"
             << "" << failed("5", l("EAST, Ed", 26) + "   BC", "/11", "   30.00") << ""
             << "OTHER STATUS"
             << ""
             << failed("4", l("DUNN, Di", 26) + "   QC", "/11", sp(8))
             // the next class after two blank lines, its places from 1
             << ""
             << "" << c80("CLASS :  U16") << c80("------------") << "" << TwoRunHeads << ""
             << done("1", "6", l("FOX, Flo", 26) + "   QC", "   ", "   32.00   32.00 1:04.00") << ""
             << "DISQUALIFIED 1st RUN"
             << "" << failed("7", l("GRAY, Gus", 26) + "   ON", "/09", " GATE 12");
    // Counted: 15, the heads 20, 23, the two sections 31, the next class 38,
    // 39, its section 43; blank lines to 54.
    Blanks(expected, 54 - 43);
    expected << Footer(1, 0);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
    EXPECT_EQ(Bibs(), QStringList({"2", "1", "3", "4", "5", "6", "7"})) << "the sorted order stays";
}

// A one-run race with run ranks (the first-run command): centred in 90, 85
// dashes, titles two blanks in, a DSQ with its gate in words.
TEST_F(ClassAndProofingTest, OneRunWithRanksWrittenOutByHand)
{
    H().NumRuns = 1;
    Racer("3", "CRUZ, Cy", "BC", "U14", 2010, 0, 4).Time[1].GateNumber = 12;
    Racer("2", "BOND, Bea", "ON", "U14", 2011, 30500, 1);
    Racer("4", "DUNN, Di", "QC", "U14", 0, 0, 0);
    Racer("1", "ABLE, Ann", "QC", "U14", 2010, 30000, 1);

    engine.ResultsByClass(1, 4, true, true, "RESULTS BY CLASS");

    auto done = [](const QString& pl, const QString& bib, const QString& name, const QString& team, const QString& year,
                   const QString& time, const QString& rank) {
        return r(pl, 5) + r(bib, 5) + " " + r("10" + bib, 8) + "  " + l(name, 28) + "U14" + r(team, 5) + year +
               r(time, 10) + l(rank, 6);
    };
    auto failed = [](const QString& bib, const QString& name, const QString& team, const QString& year) {
        return sp(5) + r(bib, 5) + " " + r("10" + bib, 8) + "  " + l(name, 28) + "U14" + r(team, 5) + year;
    };
    QStringList expected = Opening("RESULTS BY CLASS", 85);
    expected << c90("CLASS :  U14") << c90("------------") << ""
             << "   PL  Bib  ACA      COMPETITOR" + dash(29)
             << "        Nr  Nr       SURNAME+NAME" + sp(16) + "CLS  NAT/YR      TIME"
             << "" << done("1", "1", "ABLE, Ann", "QC", "/10", "30.00", " (1)")
             << done("2", "2", "BOND, Bea", "ON", "/11", "30.50", " (2)") << ""
             << "  DID NOT START"
             << "" << failed("4", "DUNN, Di", "QC", "   ") << ""
             << "  DISQUALIFIED"
             << "" << failed("3", "CRUZ, Cy", "BC", "/10") + "   Gate   12";
    Blanks(expected, 54 - 30);
    expected << Footer(1, 0);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
}

// With run ranks in two runs the heads widen by five at each run and the
// ranks follow the run times; a scored race shows race points.
TEST_F(ClassAndProofingTest, TwoRunsWithRanksAndPoints)
{
    H().ScoredRace = true;
    Half().NonComp.FFactors.FNumber[3] = 1010;  // giant slalom
    Racer("1", "ABLE, Ann", "QC", "U14", 2010, 30000, 1, 31000, 1);
    Racer("2", "BOND, Bea", "ON", "U14", 0, 30500, 1, 30800, 1);
    Racer("3", "CRUZ, Cy", "BC", "U14", 2010, 30200, 1, 0, 4).Time[2].GateNumber = 7;
    engine.ResultsByClass(1, 3, true, true, "RESULTS BY CLASS WITH RANKS");
    const QStringList lines = engine.Lines();
    const qsizetype heads = lines.indexOf(c90("CLASS :  U14")) + 3;
    ASSERT_GT(heads, 3);
    EXPECT_EQ(lines.mid(heads, 4),
              QStringList({" PL Bib  ACA     COMPETITOR" + dash(24) + "    TIME" + sp(5) + "   TIME" + sp(5) +
                               "    TOTAL    RACE",
                           "     Nr  Nr      SURNAME+NAME                NAT/YR  1stRUN" + sp(5) + "  2ndRUN" + sp(5) +
                               "    TIME  POINTS",
                           "",
                           "  1   1 " + r("101", 8) + " " + l("ABLE, Ann", 26) + "   QC/10" + r("30.00", 8) +
                               l(" (1)", 5) + r("31.00", 8) + l(" (2)", 5) + r("1:01.00", 8) + "    0.00"}));
    // (61.30 / 61.00 - 1) x 1010 = 4.967...
    EXPECT_EQ(lines[heads + 4], "  2   2 " + r("102", 8) + " " + l("BOND, Bea", 26) + "   ON   " + r("30.50", 8) +
                                    l(" (3)", 5) + r("30.80", 8) + l(" (1)", 5) + r("1:01.30", 8) + "    4.97");
    EXPECT_EQ(lines.mid(heads + 5, 4), QStringList({"", "DISQUALIFIED 2nd RUN", "",
                                                    sp(3) + r("3", 4) + " " + r("103", 8) + " " + l("CRUZ, Cy", 26) +
                                                        "   BC/10" + r("30.20", 8) + l(" (2)", 5) + " GATE  7"}));
}

// The new-page flag: every class after the first begins right after the
// previous page's footer; a section that runs over a page starts the next
// with the class heads and its own title again.
TEST_F(ClassAndProofingTest, NewPagePerClassAndASectionOverAPage)
{
    prompt.QueueAnswer(true);
    Racer("1", "ABLE, Ann", "QC", "U14", 0, 30000, 1, 31000, 1);
    for (int i = 0; i < 35; ++i)
        Racer(QString::number(10 + i), QStringLiteral("RACER, No%1").arg(10 + i), "QC", "U14", 0, 0, 0);
    Racer("2", "BOND, Bea", "ON", "U16", 0, 30500, 1, 30500, 1);

    engine.ResultsByClass(1, 37, false, false, "RESULTS BY CLASS");

    const QStringList lines = SavedLines();
    auto dns = [](int bib) {
        return sp(3) + r(QString::number(bib), 4) + " " + r("10" + QString::number(bib), 8) + " " +
               l(QStringLiteral("RACER, No%1").arg(bib), 26) + "   QC   " + sp(8);
    };
    auto classHeads = [](const QString& cls) {
        return QStringList{c80("CLASS :  " + cls), c80("------------"), ""} + TwoRunHeads + QStringList{""};
    };
    // Page 1: 20 after the heads, the finisher 21, the section's title 24;
    // 30 lines to 54, then the footer.
    QStringList page1 = Opening("RESULTS BY CLASS", 80) + classHeads("U14");
    page1 << "  1   1 " + r("101", 8) + " " + l("ABLE, Ann", 26) + "   QC      30.00   31.00 1:01.00"
          << ""
          << "DID NOT START 1st RUN"
          << "";
    for (int i = 0; i < 30; ++i)
        page1 << dns(10 + i);
    page1 << Footer(1, 0);
    // Page 2: 11 with the section open, 18 after the heads and the title,
    // five more lines; blank lines to 54.
    QStringList page2 = CanadianTitle();
    page2 << "" << classHeads("U14") << "DID NOT START 1st RUN"
          << "";
    for (int i = 30; i < 35; ++i)
        page2 << dns(10 + i);
    Blanks(page2, 54 - 23);
    page2 << Footer(2, 0);
    // Page 3: the next class at once.
    QStringList page3 = CanadianTitle();
    page3 << "" << classHeads("U16")
          << "  1   2 " + r("102", 8) + " " + l("BOND, Bea", 26) + "   ON      30.50   30.50 1:01.00";
    Blanks(page3, 54 - 15);
    page3 << Footer(3, 0);
    EXPECT_TRUE(SameLines(page1 + page2 + page3, lines));
}

// The options window in a national race only, after the sort: Cancel there
// writes nothing and leaves the sorted order.
TEST_F(ClassAndProofingTest, OptionsAfterTheSortAndCancel)
{
    Racer("2", "BOND, Bea", "ON", "U16", 0, 30500, 1, 30500, 1);
    Racer("1", "ABLE, Ann", "QC", "U14", 0, 30000, 1, 31000, 1);
    QStringList orderAtOptions;
    ReportOptionsWanted asked;
    int shown = 0;
    ctx.ShowReportOptions = [&](const ReportOptionsWanted& w, ReportOptionsChoices&) {
        ++shown;
        asked = w;
        orderAtOptions = Bibs();
        return false;
    };
    engine.ResultsByClass(1, 2, true, false, "RESULTS BY CLASS");
    ReportOptionsWanted clubOnly;
    clubOnly.WantClub = true;
    EXPECT_EQ(asked, clubOnly);
    EXPECT_EQ(orderAtOptions, QStringList({"1", "2"})) << "sorted before the options";
    EXPECT_EQ(Bibs(), QStringList({"1", "2"}));
    EXPECT_TRUE(engine.Lines().isEmpty());

    // A FIS race asks no options; its club choice is not read.
    H().RaceLevel = QLatin1Char('F');
    engine.ResultsByClass(1, 2, false, false, "RESULTS BY CLASS");
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(engine.Lines().isEmpty());

    // The questions asked on their own: the new page, then the options.
    H().RaceLevel = QLatin1Char('U');
    prompt.QueueAnswer(true);
    bool newPage = false;
    EXPECT_FALSE(engine.AskResultsByClassQuestions(newPage));
    EXPECT_TRUE(newPage);
    EXPECT_EQ(shown, 2);
    ctx.ShowReportOptions = nullptr;
    EXPECT_FALSE(engine.AskResultsByClassQuestions(newPage)) << "no window is Cancel";
    EXPECT_FALSE(newPage);
}

// A three-run slalom is the shared results list by class (with ranks: mode
// 3, else 2) and its order comes back.
TEST_F(ClassAndProofingTest, ThreeRunSlalomGoesToTheResultsList)
{
    H().RaceType = 2;
    H().NumRuns = 3;
    for (int i = 1; i <= 3; ++i) {
        CompetitorType& c = Racer(QString::number(i), QStringLiteral("RACER, No%1").arg(i), "QC", "U14", 0,
                                  30000 - i * 100, 1, 30000, 1);
        SetRunMs(c, 3, 30000);
    }
    for (bool withRanks : {true, false}) {
        SCOPED_TRACE(withRanks);
        engine.ResultsByClass(1, 3, true, withRanks, "RESULTS BY CLASS");
        EXPECT_EQ(Bibs(), QStringList({"1", "2", "3"}));
        const QStringList written = engine.Lines();
        // The same list as the shared results list writes in result order.
        SortForResults(1, 3);
        ReportContext ctx2 = ctx;
        GraphicReportModel model2;
        PrintReport other(ctx2, model2);
        other.PrintResultsList(1, 3, withRanks ? 3 : 2, NoPenalty, "RESULTS BY CLASS", false);
        EXPECT_TRUE(SameLines(other.Lines(), written));
        SortByBib(1, 3, true);
    }
}

// An unsorted range of every run status 0 to 14 in each run, in classes
// that come and go, at both levels, one to three runs, with and without ranks:
// the report ends and lists every competitor exactly once.
TEST_F(ClassAndProofingTest, UnsortedRangeOfEveryStatusListsEachCompetitorOnce)
{
    const char* classes[] = {"U14", "U16", "U14", "U18", "U16"};
    for (int i = 0; i < 225; ++i) {
        const int s1 = i % 15;
        const int s2 = i / 15;
        CompetitorType& c =
            Racer(QString::number(i + 1), QStringLiteral("RACER, N%1").arg(i + 1, 3, 10, QChar('0')), "QC",
                  classes[(i * 7) % 5], 0, s1 == 1 ? 30000 + i : 0, s1, s2 == 1 ? 31000 - i : 0, s2);
        c.Time[1].GateNumber = s1 == 4 ? 5 : 0;
        // A third run of a giant slalom of three runs (not a three-run slalom).
        const int s3 = (i * 11) % 15;
        SetRunMsOrUntimed(c, 3, s3 == 1 ? 32000 : 0, s3);
    }
    H().NumQual2ndRun = 30;
    for (char level : {'U', 'F'})
        for (int runs : {1, 2, 3})
            for (bool withRanks : {false, true}) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QChar(level)).arg(runs).arg(withRanks).toStdString());
                H().RaceLevel = QLatin1Char(level);
                H().NumRuns = runs;
                engine.ResultsByClass(1, 225, false, withRanks, "RESULTS BY CLASS");
                const QStringList lines = engine.Lines();
                ASSERT_FALSE(lines.isEmpty());
                EXPECT_EQ(lines.last(), PageMarker);
                QMap<QString, int> seen;
                for (const QString& line : lines) {
                    const qsizetype at = line.indexOf("RACER, N");
                    if (at >= 0)
                        ++seen[line.mid(at, 11)];
                }
                EXPECT_EQ(seen.size(), 225);
                for (auto it = seen.cbegin(); it != seen.cend(); ++it)
                    EXPECT_EQ(it.value(), 1) << it.key().toStdString();
            }
}

// The lead's path for one run: the questions first, then the writing on a
// working copy of the half (here the other half made current) with run 2
// over run 1; the live half keeps its order and times.
TEST_F(ClassAndProofingTest, WritingFromAWorkingCopyLeavesTheLiveHalfUntouched)
{
    Racer("2", "BOND, Bea", "ON", "U14", 0, 30500, 1, 31500, 1);
    Racer("1", "ABLE, Ann", "QC", "U14", 0, 30000, 1, 32000, 1);
    for (int i = 1; i <= 2; ++i)
        Comp(i).CompID = 40 + i;
    bool newPage = true;
    ASSERT_TRUE(engine.AskResultsByClassQuestions(newPage));
    EXPECT_FALSE(newPage);

    // A two-run giant slalom, then a three-run slalom: from its working
    // copy of one run, the slalom too gets the one-run class list, and the
    // live half keeps its order, times and runs.
    for (const int runs : {2, 3}) {
        SCOPED_TRACE(runs);
        H().NumRuns = runs;
        H().RaceType = runs == 3 ? 2 : 3;
        engine.ClearPreview();
        const auto live = std::make_unique<SexType>(Half());
        auto copy = std::make_unique<SexType>(*live);
        for (int i = 1; i <= copy->NumberComps; ++i)
            copy->Comps[i].Time[1] = copy->Comps[i].Time[2];
        copy->NonComp.Header.NumRuns = 1;
        copy->NonComp.Header.ScoredRace = false;
        {
            const WorkingHalfScope working(*copy);
            engine.WriteResultsByClass(1, 2, true, true, "RESULTS BY CLASS 2ND RUN", newPage);
        }

        const QStringList lines = engine.Lines();
        EXPECT_TRUE(lines.contains(c80("RESULTS BY CLASS 2ND RUN")));
        const qsizetype first = lines.indexOf(c90("CLASS :  U14")) + 6;
        ASSERT_GT(first, 6);
        EXPECT_TRUE(lines[first].startsWith("    1    2 " + r("102", 8) + "  " + l("BOND, Bea", 28) + "U14   ON   " +
                                            r("31.50", 10) + " (1)"));
        EXPECT_TRUE(lines[first + 1].startsWith("    2    1 "));
        // The copy was sorted; the live half was not.
        EXPECT_EQ(copy->Comps[1].Bib, "2");
        EXPECT_EQ(Half(), *live);
    }
}

// Times for proofing of run 2: the second-run start order when sorted (the
// run-1 finishers reversed), only those with a run-2 time, footer code 99.
TEST_F(ClassAndProofingTest, ProofingOfRunTwoWrittenOutByHand)
{
    CanadianCourses();
    Racer("3", "CRUZ, Cy", "BC", "U14", 0, 30200, 1, 30900, 1);
    Racer("5", "EAST, Ed", "BC", "U14", 0, 0, 2);  // no run 2
    Racer("1", "ABLE, Ann", "QC", "U14", 0, 30000, 1, 31000, 1);
    Racer("4", "DUNN, Di", "QC", "U14", 0, 30400, 1, 0, 0);  // run-2 DNS
    Racer("2", "BOND, Bea", "ON", "U14", 0, 30100, 1, 61234, 1);

    engine.ProofingReport(2, 1, 5, true);

    QStringList expected = CanadianTwoRunHeader("TIMES FOR PROOFING - 2nd RUN");
    expected << "" << dash(80) << ""
             << "      ST   BIB  COMPETITOR-----------------  2nd RUN"
             << "";
    auto line = [](const QString& bib, const QString& name, const QString& time) {
        return r(bib, 8) + r(bib, 6) + "  " + l(name, 28) + r(time, 8);
    };
    // Run 1 order reversed: 4 (DUNN, no run-2 time), 3, 2, 1; EAST last.
    expected << line("3", "CRUZ, Cy", "30.90") << line("2", "BOND, Bea", "1:01.23") << line("1", "ABLE, Ann", "31.00");
    Blanks(expected, 42 - 30);
    expected << Footer(1, 99);
    EXPECT_TRUE(SameLines(expected, SavedLines()));
    EXPECT_EQ(Bibs(), QStringList({"4", "3", "2", "1", "5"}));
}

// Run 1 by start number; at a FIS level the times in minutes and seconds;
// a 16th line starts page 2 (a blank line more on page 1) under the title
// and the column heads.
TEST_F(ClassAndProofingTest, ProofingOrdersTimeTextsAndPages)
{
    H().NumRuns = 1;
    H().RaceLevel = QLatin1Char('F');
    for (int i = 16; i >= 1; --i)
        Racer(QString::number(i), QStringLiteral("RACER, No%1").arg(i), "CAN", "", 0, 60000 + i * 10, 1);
    engine.ProofingReport(1, 1, 16, true);
    const QStringList lines = engine.Lines();
    const qsizetype heads = lines.indexOf("      ST   BIB  COMPETITOR-----------------  1st RUN");
    ASSERT_GT(heads, 0);
    EXPECT_TRUE(lines.mid(0, heads).contains(c80("TIMES FOR PROOFING"))) << "one run: no run in the title";
    EXPECT_EQ(lines[heads + 2], r("1", 8) + r("1", 6) + "  " + l("RACER, No1", 28) + "1'00.01");
    EXPECT_EQ(lines[heads + 16], r("15", 8) + r("15", 6) + "  " + l("RACER, No15", 28) + "1'00.15");
    const qsizetype marker = lines.indexOf(PageMarker);
    ASSERT_GT(marker, 0);
    EXPECT_EQ(lines.mid(heads + 17, 2), QStringList({"", ""})) << "the extra blank line, then the footer's";
    EXPECT_TRUE(lines[heads + 19].endsWith("GM99 / 1")) << lines[heads + 19].toStdString();
    const QStringList page2 = lines.mid(marker + 1);
    EXPECT_EQ(page2.mid(8, 4), QStringList({"", "      ST   BIB  COMPETITOR-----------------  1st RUN", "",
                                            r("16", 8) + r("16", 6) + "  " + l("RACER, No16", 28) + "1'00.16"}));
    // Counted from 1: blank lines to 42, then the footer.
    EXPECT_EQ(page2.size(), 12 + 41 + 5);
}
