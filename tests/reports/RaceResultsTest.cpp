// The race results: the pages of a scored two-run national race in English
// and French written out by hand; the FIS and national sets of a FIS race
// and the race level around them; training results and the statuses they
// give back; para categories; the line widths of every layout; the
// transmittal's hard copy; a cross event; the graphic rows.

#include <map>

#include "core/ChangeStamps.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/Points.h"
#include "scoring/Sort.h"
#include "tests/reports/ReportFixture.h"

namespace {
// Fixture for the results tests. Racer fills the race store one competitor at a time, and each
// test then calls engine.RaceResults and compares engine.Lines() or the rows of
// model.ReportData(). The run statuses the tests store are 0 for did not start, 1 for a valid run,
// 2 for did not finish and 4 for disqualified; 3 stands for a status that has no section of its
// own.
class RaceResultsTest : public ReportTest {
protected:
    // Run times are in milliseconds, and a year of 0 prints as blanks. The returned reference
    // stands for a place in the store, not for a person: a sorted report can move another
    // competitor there, so use it only while setting up.
    CompetitorType& Racer(const QString& bib, const QString& name, const QString& team, int year, int run1,
                          int run2 = 0, int status1 = 1, int status2 = 1)
    {
        CompetitorType& c = Person(bib, name, team, QString(), year);
        // Both numbers are built from the bib, so an expected row can be worked out from the bib
        // alone: bib 7 gives C777 and 107345.
        c.USSANumber = "C" + bib + bib + bib;
        c.FISNumber = "10" + bib + "345";
        SetRunMsOrUntimed(c, 1, run1, status1);
        // Set H().NumRuns before calling Racer, because this test decides whether run 2 is filled.
        // A valid run 1 with run2 of 0 still writes run 2, with status2, which is how a run-2
        // failure is made. A failed run 1 without a run-2 time leaves run 2 untouched.
        if (H().NumRuns > 1 && (run2 != 0 || status1 == 1))
            SetRunMsOrUntimed(c, 2, run2, status2);
        return c;
    }

    // A scored two-run national giant slalom: three tied on the total, one
    // more finisher, a run-1 DNS and DNF and a run-2 DSQ at gate 12, in no
    // order.
    void ScoredNationalRace()
    {
        H().ScoredRace = true;
        // Penalties are stored in hundredths: 2345 prints as 23.45.
        H().USSAAppPenalty = 2345;
        H().Weather = "Sunny";
        H().Snow = "Hard";
        H().StartTemp = -3;
        H().FinishTemp = 2;
        Half().NonComp.FFactors.FNumber[3] = 1010;
        // Run 1 is valid at 32.00 and run 2 has status 4 without a time, so this racer belongs to
        // the run-2 disqualifications. The gate goes to Time[2], the run that failed.
        Racer("7", "GRANTHAM-WELLS, Augustin", "QC", 2003, 32000, 0, 1, 4).Time[2].GateNumber = 12;
        // The tie is on the total alone: 30.00 + 31.00, 30.50 + 30.50 and 31.00 + 30.00 each give
        // 1:01.00. DUNN has 31.00 + 31.02 = 1:02.02 and so takes rank 4, not 2.
        Racer("1", "ABLE, Ann", "QC", 2005, 30000, 31000);
        Racer("5", "EAST, Ed", "ON", 2004, 0, 0, 0);
        Racer("4", "DUNN, Di", "QC", 2004, 31000, 31020);
        Racer("2", "BOND, Bea", "ON", 2006, 30500, 30500);
        Racer("6", "FOX, Flo", "BC", 2005, 0, 0, 2);
        Racer("3", "CRUZ, Cy", "BC", 0, 31000, 30000);
        ctx.ReportOptions.OfficialResults = true;
        // Leaves the penalty calculation out, so the expected pages can end with the sections and
        // the signature.
        ctx.ReportOptions.IncludePenaltyReport = false;
    }

    // The index of the first line that starts with the text (-1: none).
    static qsizetype Find(const QStringList& lines, const QString& start, qsizetype from = 0)
    {
        // Pass the last hit plus one as from to reach the next match; the FIS test finds its
        // second set that way. Callers assert that the result is above 0 before they index with
        // it, since -1 is no valid index.
        for (qsizetype i = from; i < lines.size(); ++i)
            if (lines[i].startsWith(start))
                return i;
        return -1;
    }

    // Keyed by CompID and not by slot, because a sorted report reorders the slots. Two maps taken
    // before and after a report are equal only if each competitor, wherever he now stands, has his
    // old status.
    std::map<int32_t, int> RunOneStatusById()
    {
        std::map<int32_t, int> out;
        // Competitor slots count from 1 up to and including NumberComps.
        for (int i = 1; i <= Half().NumberComps; ++i)
            out[Comp(i).CompID] = Comp(i).Time[1].Status;
        return out;
    }
};

// The texts that differ between the languages. The layout itself is built once in the test below,
// so both languages must keep the same columns and page breaks.
struct Wording {
    bool french;
    QStringList title;
    QString official, weather, penalty, heading1, heading2;
    QStringList sections;  // run 1 NPS, DNS, DNF, DSQ; run 2 NPS, DNS, DNF, DSQ
    QString td, listWord, processing;
};
}  // namespace

// Compares the report from the weather line to its very end, so an extra or a missing line
// anywhere after the title block fails. The second language runs on the field that the first pass
// has already sorted.
TEST_F(RaceResultsTest, ScoredNationalTwoRunRaceInEnglishAndFrench)
{
    const Wording cases[] = {
        {false,
         {sp(33) + "ALPINE CANADA" + sp(34), "", sp(36) + "Test Cup" + sp(36), "",
          sp(28) + "ACA RACE CODE No. A1234" + sp(29), "Mont Club" + sp(46) + sp(9) + "JANUARY 13, 2024",
          "Mont Area" + sp(41) + sp(26) + "East", dash(80)},
         "OFFICIAL RESULTS",
         l("WEATHER: Sunny", 30) + l("SNOW: Hard", 28) + "TEMP. S: -3 C F:  2 C",
         "    UNOFFICIAL PENALTY   23.45    ",
         " PL  ST  ACA     COMPETITOR" + dash(21) + "   TIME    TIME    TOTAL    RACE",
         "     Nr  Nr      SURNAME+NAME             NAT/YR  1stRUN  2ndRUN    TIME  POINTS",
         {"NOT PERMITTED TO START 1st RUN", "DID NOT START 1st RUN", "DID NOT FINISH 1st RUN", "DISQUALIFIED 1st RUN",
          "NOT PERMITTED TO START 2nd RUN", "DID NOT START 2nd RUN", "DID NOT FINISH 2nd RUN", "DISQUALIFIED 2nd RUN"},
         "TECHNICAL DELEGATE",
         "LIST: NAT24" + sp(9),
         "DATA PROCESSING BY HARROWMEADE SOFTWARE" + sp(30) + "TIMING ALGE"},
        {true,
         {sp(33) + "ALPINE CANADA" + sp(34), "", sp(36) + "Test Cup" + sp(36), "",
          sp(30) + "CODEX ACA No. A1234" + sp(31), "Mont Club" + sp(46) + sp(10) + "13 JANVIER 2024",
          "Mont Area" + sp(41) + sp(26) + "East", dash(80)},
         QStringLiteral("RÉSULTATS OFFICIELS"),
         l(QStringLiteral("MÉTÉO: Sunny"), 30) + l("NEIGE: Hard", 28) + "TEMP. D: -3 C A:  2 C",
         QStringLiteral("   PÉNALITÉ PROVISOIRE   23.45    "),
         " RG Seq   No     CONCURRENT" + dash(21) + "    1e      2e     TEMPS  POINTS",
         QStringLiteral("    DÉP   ACA    NOM et PRÉNOM            NAT/AN  MANCHE  MANCHE   TOTAL  COURSE"),
         // The report table has no French for the NPS titles of a text report.
         {"NOT PERMITTED TO START 1st RUN", "ABSENTS (DNS) MANCHE 1", "ABANDONS (DNF) MANCHE 1",
          QStringLiteral("DISQUALIFIÉS MANCHE 1"), "NOT PERMITTED TO START 2nd RUN", "ABSENTS (DNS) MANCHE 2",
          "ABANDONS (DNF) MANCHE 2", QStringLiteral("DISQUALIFIÉS MANCHE 2")},
         QStringLiteral("DÉLÉGUÉ TECHNIQUE"),
         "LISTE: NAT24" + sp(8),
         QStringLiteral("DONNÉES TRAITÉES PAR HARROWMEADE SOFTWARE") + sp(21) + QStringLiteral("CHRONOMÉTRAGE ALGE")},
    };
    ScoredNationalRace();
    for (const Wording& w : cases) {
        SCOPED_TRACE(w.french ? "French" : "English");
        Defaults().ReportLanguage = w.french ? 1 : 0;
        // The arguments are the first and last competitor, then whether to sort, whether these are
        // training results and whether this is the transmittal's hard copy.
        ASSERT_TRUE(engine.RaceResults(1, 7, true, false, false));
        const QStringList lines = engine.Lines();
        ASSERT_GT(lines.size(), 11);
        EXPECT_TRUE(SameLines(w.title, lines.mid(0, 8)));
        EXPECT_EQ(lines[10], c80(w.official));
        const qsizetype weather = Find(lines, w.weather);
        ASSERT_GT(weather, 10);

        auto footer = [&](int page) {
            return QStringList{"", "13-01-24 / Mont Area" + sp(16) + w.listWord + "       A1234" + sp(5) + "GM8 / " +
                                       QString::number(page),
                               dash(80), w.processing, PageMarker};
        };
        // The rank is passed as text so that tied racers can have an empty one. Name and club are
        // padded to 23 and 5 columns, which keeps the times of all rows in line.
        auto finisher = [&](const QString& rank, const QString& bib, const QString& name, const QString& team,
                            const QString& year, const QString& times, const QString& points) {
            return r(rank, 3) + r(bib, 4) + " " + r("C" + bib + bib + bib, 8) + " " + l(name, 23) + r(team, 5) + year +
                   times + points;
        };
        // Name and club come in as one text because their split is not fixed: together they take
        // 28 columns, normally 23 + 5, but 24 + 4 for the longest name here.
        auto failed = [&](const QString& bib, const QString& nameClub, const QString& year) {
            return sp(4) + r(bib, 3) + " " + r("C" + bib + bib + bib, 8) + " " + nameClub + year;
        };
        const QStringList heading = {w.heading1, w.heading2, ""};
        // The penalty text is 34 characters wide in both languages, so 23 dashes on either side
        // make 80. The factor ends at the same column: 74 blanks and 6 characters.
        QStringList expected = {w.weather, dash(23) + w.penalty + dash(23), sp(74) + "F=1010"};
        // Race points are (total / best - 1) x 1010. For DUNN this is (62.02 / 61.00 - 1) x 1010 =
        // 16.89; the three tied at the best total get 0.00. The tied racers stand in the order 3,
        // 2, 1, and only the first of them shows the rank.
        expected << heading
                 << finisher("1", "3", "CRUZ, Cy", "BC", sp(3), "   31.00   30.00 1:01.00", "    0.00")
                 << finisher("", "2", "BOND, Bea", "ON", "/06", "   30.50   30.50 1:01.00", "    0.00")
                 << finisher("", "1", "ABLE, Ann", "QC", "/05", "   30.00   31.00 1:01.00", "    0.00")
                 << finisher("4", "4", "DUNN, Di", "QC", "/04", "   31.00   31.02 1:02.02", "   16.89")
                 << "" << w.sections[0] << "" << w.sections[1] << failed("5", l("EAST, Ed", 23) + "   ON", "/04") << ""
                 << w.sections[2] << failed("6", l("FOX, Flo", 23) + "   BC", "/05");
        // Line 40 of page 1: the next section starts on page 2.
        expected << "" << "" << "" << "" << footer(1) << w.title << "" << heading << w.sections[3];
        // The four run-2 sections print their titles even when they are empty. Disqualified comes
        // last, so the one racer in it follows directly after this loop.
        for (int i = 4; i < 8; ++i)
            expected << "" << w.sections[i];
        // A name of 24 characters leaves the club 4 columns.
        expected << failed("7", "GRANTHAM-WELLS, Augustin  QC", "/03") + "   Gate   12";
        expected << "" << sp(48) + w.td << "" << sp(48) + l("Smith, Ann (CAN)", 26);
        // Fills the last page with 28 blank lines after the signature, which puts the footer at
        // the foot of the page.
        for (int i = 15; i < 43; ++i)
            expected << "";
        expected << footer(2);
        EXPECT_TRUE(SameLines(expected, lines.mid(weather)));
    }
    // With the penalty report switched off, neither language may raise a warning or any other
    // prompt.
    EXPECT_TRUE(prompt.shown.empty());
}

// With both sets wanted, a FIS race is reported twice in one run: the FIS results and their
// penalty, then the national results and theirs. The report changes the race level for the second
// part, so the end of the test checks that the change was undone.
TEST_F(RaceResultsTest, FisRaceWritesTheFisSetThenTheNationalSet)
{
    H().RaceLevel = QLatin1Char('F');
    H().FisRaceCode = "1234";
    H().ScoredRace = true;
    H().USSAAppPenalty = 2345;
    H().FISAppPenalty = 1500;
    Half().NonComp.FFactors.FNumber[3] = 1010;
    Racer("2", "BOND, Bea", "SUI", 2006, 30500, 31000);
    Racer("1", "ABLE, Ann", "CAN", 2005, 30000, 31000);
    ctx.ReportOptions.OfficialResults = true;
    ctx.ReportOptions.IncludeFISResults = true;
    ctx.ReportOptions.IncludeUSSAResults = true;
    ctx.ReportOptions.IncludePenaltyReport = true;
    ReportOptionsWanted asked;
    // Returning true accepts the window. The choices are left as they came, so the options set
    // above apply; what the window was asked to offer is kept for the check below.
    ctx.ShowReportOptions = [&](const ReportOptionsWanted& w, ReportOptionsChoices&) {
        asked = w;
        return true;
    };
    ASSERT_TRUE(engine.RaceResults(1, 2, true, false, false));
    EXPECT_TRUE(asked.WantInclude && asked.WantPenalty && asked.WantClubFIS && !asked.WantClub);

    const QStringList lines = engine.Lines();
    const qsizetype fisSet = Find(lines, "WEATHER:");
    const qsizetype fisPenalty = lines.indexOf(c80("FIS PENALTY CALCULATION"));
    // Both sets have a weather line. Starting one past the first hit finds the line of the
    // national set.
    const qsizetype nationalSet = Find(lines, "WEATHER:", fisSet + 1);
    const qsizetype nationalPenalty = lines.indexOf(c80("ACA PENALTY CALCULATION"));
    ASSERT_GT(fisSet, 0);
    // The chain checks the order and the presence at once: a part that is missing has index -1 and
    // cannot be greater than the part before it.
    EXPECT_LT(fisSet, fisPenalty);
    EXPECT_LT(fisPenalty, nationalSet);
    EXPECT_LT(nationalSet, nationalPenalty);

    // The FIS set: no penalty line, FIS codes.
    EXPECT_EQ(lines[fisSet + 1], dash(80));
    EXPECT_EQ(lines[fisSet + 2], sp(74) + "F=1010");
    EXPECT_EQ(lines[fisSet + 3], " PL  ST   CODE  COMPETITOR" + dash(17) + " NAT     TIME    TIME   TOTAL    RACE");
    // FIS rows show the FIS number, 101345 for bib 1, and write the minutes as 1'01.00 where the
    // national rows have 1:01.00.
    EXPECT_EQ(lines[fisSet + 6], "  1   1   101345 " + l("ABLE, Ann", 26) + " CAN    30.00   31.00  1'01.00   0.00");
    EXPECT_EQ(lines[fisSet + 7], "  2   2   102345 " + l("BOND, Bea", 26) + " SUI    30.50   31.00  1'01.50   8.28")
        << "(61.50 / 61.00 - 1) x 1010 x 100 = 827.87";
    // The national set: its penalty and national numbers.
    EXPECT_EQ(lines[nationalSet + 1], dash(23) + "    UNOFFICIAL PENALTY   23.45    " + dash(23));
    EXPECT_EQ(lines[nationalSet + 3].left(14), " PL  ST  ACA  ");
    // 39 columns reach through the name: 3 for the rank, 4 for the bib, a blank, 8 for the number,
    // a blank and 22 of the name. C111 instead of 101345 proves that the set uses the national
    // numbers.
    EXPECT_EQ(lines[nationalSet + 6].left(39), "  1   1     C111 " + l("ABLE, Ann", 22));

    // What a caller relies on after the report: the level is FIS again, the points fallback is off
    // and no temporary change to the race is left in force.
    EXPECT_EQ(H().RaceLevel, QLatin1Char('F'));
    EXPECT_FALSE(FISPointsFallback());
    EXPECT_EQ(engine.RaceChangesInForce(), 0);
}

namespace {
// Records the race level whenever a warning shows.
class LevelRecordingPrompt : public ScriptedPrompt {
public:
    // Reads the level at the moment of the call, since afterwards it has been put back and would
    // tell nothing. The base class still handles the warning as usual.
    void Warning(const QString& text) override
    {
        levels << QString(Race().Sexes[1].NonComp.Header.RaceLevel);
        ScriptedPrompt::Warning(text);
    }
    QStringList levels;
};
}  // namespace

// Runs the same report twice, first undisturbed and then with an exception thrown from the
// national points lookup. Both times the level must be FIS again before a box opens, and the
// report must still be finished.
TEST_F(RaceResultsTest, FisLevelComesBackBeforeTheMinimumWarningAndAfterAnError)
{
    // A U.S. national set below the slalom-free minimum: the national
    // penalty warns.
    H().RaceLevel = QLatin1Char('F');
    // Selects the U.S. wording: the penalty page is headed USSA here and ACA in the test above.
    H().LGB = "USSA";
    H().ScoredRace = true;
    H().USSAAppPenalty = 2345;
    Racer("1", "ABLE, Ann", "USA", 2005, 30000, 31000);
    Racer("2", "BOND, Bea", "USA", 2006, 30500, 31000);
    ctx.ReportOptions.IncludeFISResults = true;
    ctx.ReportOptions.IncludeUSSAResults = true;
    ctx.ReportOptions.IncludePenaltyReport = true;
    for (bool injectError : {false, true}) {
        SCOPED_TRACE(injectError ? "an error while the level is national" : "no error");
        LevelRecordingPrompt recording;
        // The recording prompt lives for one pass of the loop only, so the fixture's prompt must
        // be set again before the pass ends.
        SetPrompt(&recording);
        // The error count runs on through both passes, so each pass compares it with its own
        // starting value.
        const int errorsBefore = ErrorCount();
        // The lookup for national points is replaced by one that throws, so the error strikes
        // while the report works on the national set.
        if (injectError)
            SortLookupsInUse().NATPointsForRace = [](const CompetitorType&) -> int32_t {
                throw std::runtime_error("national points");
            };
        EXPECT_TRUE(engine.RaceResults(1, 2, true, false, false));
        // The lookups and the prompt are put back before the first ASSERT. A failing ASSERT leaves
        // the test at once and would otherwise leave the throwing lookup and a pointer to a
        // destroyed prompt behind.
        ResetSortLookups();
        SetPrompt(&prompt);
        EXPECT_EQ(H().RaceLevel, QLatin1Char('F'));
        EXPECT_FALSE(FISPointsFallback());
        ASSERT_FALSE(recording.levels.isEmpty()) << "the minimum warning";
        for (const QString& level : recording.levels)
            EXPECT_EQ(level, "F") << "no box while the level is national";
        // Compares two truth values: errors must be logged in the pass with the exception, and
        // none in the pass without it.
        EXPECT_EQ(ErrorCount() > errorsBefore, injectError);
        EXPECT_GT(engine.Lines().indexOf(c80("USSA PENALTY CALCULATION")), 0) << "the report went on";
    }
}

// In training, a disqualified racer with a time is ranked among the finishers and marked DQ. The
// report changes statuses for this while it runs and must return them to the right competitors,
// although its sort has moved them in between.
TEST_F(RaceResultsTest, TrainingListsADisqualificationWithTimesAndGivesItBack)
{
    // Comes before the racers are added, so that Racer leaves run 2 alone.
    H().NumRuns = 1;
    // Slot 1 is disqualified with both times; the sort moves another
    // competitor into slot 1.
    Racer("2", "BOND, Bea", "ON", 0, 30500, 0, 4).Time[1].GateNumber = 3;
    Racer("1", "ABLE, Ann", "QC", 0, 31000);
    Racer("4", "DUNN, Di", "QC", 0, 30000);
    Racer("3", "CRUZ, Cy", "QC", 0, 0, 0, 4).Time[1].GateNumber = 5;
    for (int i = 1; i <= 4; ++i)
        StampCompetitorChange(Comp(i));
    const std::map<int32_t, int> before = RunOneStatusById();

    // Cancel: nothing written, nothing changed.
    ctx.ShowReportOptions = [&](const ReportOptionsWanted&, ReportOptionsChoices&) {
        // The window opens before anything is altered, so a cancel has nothing to undo.
        EXPECT_EQ(Comp(1).Time[1].Status, 4) << "asked before any status changes";
        EXPECT_EQ(engine.RaceChangesInForce(), 0);
        return false;
    };
    EXPECT_FALSE(engine.RaceResults(1, 4, true, true, false));
    EXPECT_EQ(RunOneStatusById(), before);
    EXPECT_TRUE(engine.Lines().isEmpty());

    ctx.ShowReportOptions = [](const ReportOptionsWanted& w, ReportOptionsChoices&) {
        EXPECT_FALSE(w.WantInclude || w.WantPenalty);
        return true;
    };
    ASSERT_TRUE(engine.RaceResults(1, 4, true, true, false));
    EXPECT_EQ(RunOneStatusById(), before) << "every run-1 status back, by competitor";
    // The sorted order is 4, 2, 1, 3 by bib. BOND has moved from slot 1 to slot 2, so giving the
    // statuses back by slot would have disqualified DUNN instead.
    EXPECT_EQ(Comp(1).Bib, "4") << "the sort is kept";
    EXPECT_EQ(Comp(2).Time[1].Status, 4);

    const QStringList lines = engine.Lines();
    EXPECT_EQ(lines[10], c80("TRAINING RESULTS"));
    const qsizetype weather = Find(lines, "WEATHER:");
    ASSERT_GT(weather, 0);
    // The club is fixed as QC; the row for BOND replaces it with ON. The class and year columns
    // stay blank because neither is set.
    auto line = [&](const QString& rank, const QString& bib, const QString& name, const QString& time) {
        return r(rank, 5) + r(bib, 5) + " " + r("C" + bib + bib + bib, 8) + "  " + l(name, 28) + sp(3) + "   QC" +
               sp(3) + time;
    };
    QStringList expected = {dash(80), "",
                            "   PL   ST  ACA      COMPETITOR" + dash(29) + "     FINAL",
                            "        Nr  Nr       SURNAME+NAME" + sp(16) + "CLS  NAT/YR      TIME",
                            "",
                            line("1", "4", "DUNN, Di", "     30.00"),
                            line("2", "2", "BOND, Bea", "     30.50 DQ").replace("   QC", "   ON"),
                            line("3", "1", "ABLE, Ann", "     31.00"),
                            "",
                            "    NOT PERMITTED TO START",
                            "",
                            "    DID NOT START",
                            "",
                            "    DID NOT FINISH",
                            "",
                            "    DISQUALIFIED WITHOUT A TIME",
                            sp(5) + r("3", 5) + " " + r("C333", 8) + "  " + l("CRUZ, Cy", 28) + sp(3) + "   QC" +
                                sp(3) + "   Gate    5"};
    EXPECT_TRUE(SameLines(expected, lines.mid(weather + 1, expected.size())));
    // value(0) gives an empty text when no footer matches, so a missing footer fails the check
    // instead of breaking the index.
    EXPECT_TRUE(lines.filter(" / 1").value(0).endsWith("GM2 / 1")) << "training code 2";
}

// Checks first that the text report names each racer exactly once, then the exact graphic rows.
// ODD has no class and would be lost if the report went through the known categories only.
TEST_F(RaceResultsTest, ParaRaceListsEveryCategoryAndTheUnclassed)
{
    H().RaceLevel = QLatin1Char('F');
    // Each category ranks afresh. VIS, SIT and ODD all take rank 1 although their times are 32.00,
    // 31.00 and 30.00, and SAT, who did not finish, is listed within the sitting group.
    H().ParaEvent = true;
    H().NumRuns = 1;
    Racer("1", "SIT, Si", "CAN", 0, 31000).ParaClass = "LW11";
    Racer("2", "ODD, Od", "CAN", 0, 30000).ParaClass = "";
    CompetitorType& vi = Racer("3", "VIS, Vi", "CAN", 0, 32000);
    vi.ParaClass = "AS1";
    vi.ParaGuide = "GUIDE, Gil";
    Racer("4", "SAT, Sa", "CAN", 0, 0, 0, 2).ParaClass = "LW10-1";
    ctx.ReportOptions.IncludeFISResults = true;
    ctx.ReportOptions.IncludeUSSAResults = false;

    ASSERT_TRUE(engine.RaceResults(1, 4, true, false, false));
    for (const char* name : {"SIT, Si", "ODD, Od", "VIS, Vi", "SAT, Sa"})
        EXPECT_EQ(engine.Lines().filter(name).size(), 1) << name;

    // From here to the end of the test the reports go to the model as graphic rows.
    DoingGraphicsReportScope graphic;
    ASSERT_TRUE(engine.RaceResults(1, 4, true, false, false));
    const ReportDataType& data = model.ReportData();
    QStringList rows;  // style: cell 1 / cell 4
    // Rows count from 1. In this list style 4 is a category title, 1 a finisher, 5 a guide, 2 a
    // section title and 3 a racer without a result.
    for (int i = 1; i <= data.NumLines; ++i)
        rows << QString::number(data.Lines[i].Style) + ":" + data.Lines[i].Cells[1] + "/" + data.Lines[i].Cells[4];
    const QStringList expected = {"4:Men / Vision Impaired/",
                                  "1:1/VIS, Vi",
                                  "5:Guide: GUIDE, Gil/",
                                  "4:/",
                                  "4:Men / Sitting/",
                                  "1:1/SIT, Si",
                                  "2:/",
                                  "2:    DID NOT FINISH:   1 competitor/",
                                  "3:/SAT, Sa",
                                  "4:/",
                                  "4:Men / Other/",
                                  "1:1/ODD, Od"};
    EXPECT_TRUE(SameLines(expected, rows)) << "no standing heading; the unclassed in a pass of their own";
}

namespace {
// One combination of race settings and the line width that its headings and rows must share.
struct Layout {
    const char* what;
    char level;
    int runs;
    bool clubOnFIS;
    bool cross;
    int width;
};
}  // namespace

TEST_F(RaceResultsTest, EveryLayoutKeepsItsWidth)
{
    H().ScoredRace = true;
    Half().NonComp.FFactors.FNumber[2] = 1010;
    Half().NonComp.FFactors.FNumber[3] = 1010;
    // At 28 characters the name is longer than the name column of the two-run layouts, 23 national
    // and 26 FIS, so a name that is not cut would push its row past the width.
    CompetitorType& a = Racer("1", "ABLE-SMITH, Annabelle Louise", "CAN", 2005, 30000, 31000);
    a.ClubQuota = "MSA";
    Racer("2", "BOND, Bea", "SUI", 2006, 30500, 31240).ClubQuota = "QCX";
    const Layout layouts[] = {
        {"national, one run", 'U', 1, false, false, 78},   {"national, two runs", 'U', 2, false, false, 80},
        {"FIS, one run", 'F', 1, false, false, 78},        {"FIS, two runs", 'F', 2, false, false, 80},
        {"FIS, one run, club", 'F', 1, true, false, 84},   {"FIS, two runs, club", 'F', 2, true, false, 86},
        {"ski cross", 'U', 1, false, true, 81},
    };
    // Each layout starts from this copy of the header. Without it, the freestyle flag and the race
    // type of one layout would carry over to a layout added after it.
    const HeaderDataType kept = H();
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        H() = kept;
        H().RaceLevel = QLatin1Char(layout.level);
        H().NumRuns = layout.runs;
        if (layout.cross) {
            H().Freestyle = true;
            H().RaceType = 2;
        }
        // The window's choices are set for each layout here. A plain FIS layout therefore switches
        // the club column off again after a layout that had it on.
        ctx.ShowReportOptions = [&](const ReportOptionsWanted&, ReportOptionsChoices& o) {
            o.IncludeFISResults = true;
            o.IncludeUSSAResults = false;
            o.ClubOnFIS = layout.clubOnFIS;
            o.IncludePenaltyReport = false;
            return true;
        };
        ASSERT_TRUE(engine.RaceResults(1, 2, true, false, false));
        const QStringList lines = engine.Lines();
        const qsizetype weather = Find(lines, "WEATHER:");
        ASSERT_GT(weather, 0);
        // The two heading lines stand 3 and 4 below the weather line in each of these layouts,
        // because two other lines always come between.
        EXPECT_EQ(lines[weather + 3].size(), layout.width) << lines[weather + 3].toStdString();
        EXPECT_EQ(lines[weather + 4].size(), layout.width) << lines[weather + 4].toStdString();
        // Searches by the start of the name, as the full name may have been cut in the row.
        for (const char* name : {"ABLE-SMITH", "BOND, Bea"}) {
            const QStringList found = lines.filter(name);
            ASSERT_EQ(found.size(), 1);
            EXPECT_EQ(found[0].size(), layout.width) << found[0].toStdString();
        }
    }
}

// The transmittal needs plain text even when a graphic report is being made. It must switch to
// text for its own part, keep what is already in the preview and open no options window.
TEST_F(RaceResultsTest, TransmittalOfAThreeRunSlalomIsText)
{
    H().RaceType = 2;
    H().NumRuns = 3;
    for (const char* bib : {"1", "2"}) {
        CompetitorType& c = Racer(bib, QStringLiteral("RACER, No%1").arg(bib), "CAN", 0, 30000, 31000);
        // Racer fills two runs at most; the third is added here.
        SetRunMs(c, 3, 32000);
    }
    DoingGraphicsReportScope graphic;
    ctx.ShowReportOptions = [](const ReportOptionsWanted&, ReportOptionsChoices&) {
        ADD_FAILURE() << "no window in the transmittal";
        return false;
    };
    engine.ClearPreview();
    // The hard copy is added behind the lines already in the preview, so this line must still be
    // the first one afterwards.
    engine.AddReportLine("RESULTS TRANSMITTAL");
    ASSERT_TRUE(engine.RaceResults(1, 2, true, false, true));
    EXPECT_TRUE(DoingGraphicsReport()) << "the flag is back";
    EXPECT_EQ(model.ReportData().NumLines, 0) << "no graphic rows";
    const QStringList lines = engine.Lines();
    EXPECT_EQ(lines.value(0), "RESULTS TRANSMITTAL") << "the introduction is kept";
    EXPECT_TRUE(lines.contains(c80("OFFICIAL RESULTS")));
    EXPECT_TRUE(lines.filter("PENALTY CALCULATION").isEmpty());
    const ReportOptionsChoices& o = ctx.ReportOptions;
    // The transmittal sets these options itself: official national results, without start numbers,
    // penalty report or FIS set. They are still in place in the context after the report.
    EXPECT_TRUE(o.OfficialResults && !o.StartNumberOnResults && !o.IncludePenaltyReport && o.IncludeUSSAResults &&
                !o.IncludeFISResults);

    // Outside the transmittal the graphic three-run results take over.
    ASSERT_TRUE(engine.RaceResults(1, 2, true, false, false));
    // The hook that reports a failure is still installed, so this also shows that the graphic
    // three-run results do not ask for options.
    EXPECT_GT(model.ReportData().NumLines, 0);
    EXPECT_TRUE(model.Bands().ResultsLetterPage);
    EXPECT_FALSE(engine.RaceResults(1, 3, true, false, false)) << "a range beyond the competitors";
}

// Riders are grouped under the last stage they reached, while the rank in the first column runs on
// through the groups from 1 to 4. They are entered in reverse order, so the order of entry cannot
// give the right result by chance.
TEST_F(RaceResultsTest, CrossEventByRoundAndOverallRank)
{
    H().Freestyle = true;
    H().RaceType = 2;
    H().NumRuns = 1;
    H().SnowboardRounds = 2;
    // The final goes to BXRound[1] and the round before it to BXRound[2], so rounds count back
    // from the final.
    auto rider = [&](const char* bib, const char* name, int ms, BXScoresType final, BXScoresType heat) {
        CompetitorType& c = Racer(bib, name, "QC", 0, ms);
        c.BXRound[1] = final;
        c.BXRound[2] = heat;
    };
    rider("4", "DUNN, Di", 43000, {}, {});
    // CRUZ has {2, 1} in BXRound[1] and is expected under SemiFinal with 1 as the rank in the
    // round, yet 3 overall, behind the two riders of the final.
    rider("3", "CRUZ, Cy", 42000, {2, 1}, {1, 2});
    rider("1", "ABLE, Ann", 40000, {1, 1}, {1, 1});
    rider("2", "BOND, Bea", 41000, {1, 2}, {2, 1});
    ASSERT_TRUE(engine.RaceResults(1, 4, true, false, false));
    const QStringList lines = engine.Lines();
    const qsizetype weather = Find(lines, "WEATHER:");
    ASSERT_GT(weather, 0);
    // The rest of the row is passed in because it differs: riders of a round show their rank in it
    // and no time, the one who only qualified shows his time and no rank.
    auto line = [&](const QString& rank, const QString& bib, const QString& name, const QString& rest) {
        return r(rank, 3) + r(bib, 4) + " " + r("C" + bib + bib + bib, 8) + "  " + l(name, 28) + sp(3) + "   QC" +
               sp(3) + rest;
    };
    const QStringList expected = {
        dash(80),
        "",
        "PL   ST  ACA      COMPETITOR" + dash(29) + "  QUALIFY  RANK IN  RACE",
        "     Nr  Nr       SURNAME+NAME" + sp(16) + "CLS  NAT/YR    TIME   ROUND  POINTS",
        "",
        "Final",
        line("1", "1", "ABLE, Ann", sp(11) + "  1" + sp(10)),
        line("2", "2", "BOND, Bea", sp(11) + "  2" + sp(10)),
        "SemiFinal",
        line("3", "3", "CRUZ, Cy", sp(11) + "  1" + sp(10)),
        "Qualifier",
        line("4", "4", "DUNN, Di", "    43.00  " + sp(3) + sp(10)),
    };
    EXPECT_TRUE(SameLines(expected, lines.mid(weather + 1, expected.size())));
}

// Uses the same race as the text pages, but checks cells, styles and column positions of the
// graphic rows.
TEST_F(RaceResultsTest, GraphicRowsOfFinishersAndSections)
{
    ScoredNationalRace();
    ctx.GraphicWindow.Official = true;
    DoingGraphicsReportScope graphic;
    ASSERT_TRUE(engine.RaceResults(1, 7, true, false, false));
    EXPECT_EQ(engine.GraphicsReportType, "OFFICIAL RESULTS");
    const ReportDataType& data = model.ReportData();
    // Finds a row by its name cell. A name that is not there is reported as a failure and gives an
    // empty row, so the remaining checks still run on a valid reference.
    auto row = [&](const QString& name) -> const ReportLineType& {
        for (int i = 1; i <= data.NumLines; ++i)
            if (data.Lines[i].Cells[4] == name)
                return data.Lines[i];
        static const ReportLineType none;
        ADD_FAILURE() << name.toStdString();
        return none;
    };
    auto cells = [](const ReportLineType& line, std::initializer_list<int> which) {
        QStringList out;
        for (int n : which)
            out << line.Cells[n];
        return out;
    };
    // Cells 9 and 11 hold the rank within a run. CRUZ shares third place in run 1 with DUNN, both
    // at 31.00, and is first in run 2 with 30.00.
    const std::initializer_list<int> shown = {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 14};
    EXPECT_EQ(row("CRUZ, Cy").Style, 1);
    EXPECT_EQ(cells(row("CRUZ, Cy"), shown),
              QStringList({"1", " 3", "", "", "BC", "31.00", "(3)", "30.00", "(1)", "1:01.00", "    0.00"}));
    EXPECT_EQ(row("BOND, Bea").Cells[1], "") << "a tie shows its rank once";
    EXPECT_EQ(cells(row("DUNN, Di"), {1, 14}), QStringList({"4", "   16.89"}));

    // A run-2 failure keeps its run-1 time and rank: 32.00 is (5), since two racers share third.
    // DSQ replaces the run-2 time, and the gate stands in cell 12, where finishers have their
    // total.
    const ReportLineType& dsq = row("GRANTHAM-WELLS, Augustin");
    EXPECT_EQ(dsq.Style, 3);
    EXPECT_EQ(cells(dsq, {1, 2, 5, 7, 8, 9, 10, 11, 12}),
              QStringList({"", " 7", "2003", "QC", "32.00", "(5)", "DSQ", "", "Gate   12"}));
    const QStringList titles = [&] {
        QStringList out;
        // Blank spacer rows also have style 2, so rows with an empty first cell are skipped. A
        // title carries a count only when its section has competitors.
        for (int i = 1; i <= data.NumLines; ++i)
            if (data.Lines[i].Style == 2 && !data.Lines[i].Cells[1].isEmpty())
                out << data.Lines[i].Cells[1];
        return out;
    }();
    EXPECT_EQ(titles, QStringList({"NOT PERMITTED TO START 1st RUN", "DID NOT START 1st RUN:   1 competitor",
                                   "DID NOT FINISH 1st RUN:   1 competitor", "DISQUALIFIED 1st RUN",
                                   "NOT PERMITTED TO START 2nd RUN", "DID NOT START 2nd RUN", "DID NOT FINISH 2nd RUN",
                                   "DISQUALIFIED 2nd RUN:   1 competitor"}));

    // Section titles across the page; the reason column behind the total.
    const ReportStyleType& s1 = model.ReportStyle(1);
    const ReportStyleType& s3 = model.ReportStyle(3);
    EXPECT_EQ(model.ReportStyle(2).Items[1], (ReportStyleItemType{80, 500, true, QLatin1Char('L')}));
    EXPECT_EQ(s1.Items[12].Left, 540);
    // The first 11 columns must stand at the same place in both styles, so that failed racers line
    // up with the finishers. Only column 12 differs, being left-aligned and 200 wide to hold a
    // reason.
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(std::pair(s3.Items[i].Left, s3.Items[i].Width), std::pair(s1.Items[i].Left, s1.Items[i].Width)) << i;
    EXPECT_EQ(s3.Items[12], (ReportStyleItemType{560, 200, false, QLatin1Char('L')}));
    EXPECT_EQ(model.Field("LegendEdit").Text.value_or(""), "YB     Year of Birth");

    // A race without a penalty never shows the one of the report before.
    const int applied = engine.penaltyAppliedForGraphicsReport;
    // Makes sure that the first report did set a penalty; otherwise the 0 expected below would
    // prove nothing.
    EXPECT_GT(applied, 0);
    H().Snowboard = true;
    ASSERT_TRUE(engine.RaceResults(1, 7, true, false, false));
    EXPECT_EQ(engine.penaltyAppliedForGraphicsReport, 0);
}

// Without sorting, the rows keep the order of the store, but ranks still follow the times: ABLE is
// listed first with rank 2 and CRUZ second with rank 1. A competitor whose status fits none of the
// usual sections must still appear.
TEST_F(RaceResultsTest, UnsortedRangeListsEveryCompetitorInItsSection)
{
    H().NumRuns = 1;
    Racer("1", "ABLE, Ann", "QC", 0, 31000);
    Racer("2", "BOND, Bea", "QC", 0, 0, 0, 0);   // DNS
    Racer("3", "CRUZ, Cy", "QC", 0, 30000);
    Racer("4", "DUNN, Di", "QC", 0, 0, 0, 3);    // a status without a section
    Racer("5", "EAST, Ed", "QC", 0, 0, 0, 2);    // DNF
    ASSERT_TRUE(engine.RaceResults(1, 5, false, false, false));
    const QStringList lines = engine.Lines();
    // Rank 2 with bib 1 marks the row of ABLE, the first one written.
    const qsizetype first = Find(lines, "    2    1 ");
    ASSERT_GT(first, 0);
    auto failed = [&](const QString& bib, const QString& name) {
        return sp(5) + r(bib, 5) + " " + r("C" + bib + bib + bib, 8) + "  " + l(name, 28) + sp(3) + "   QC" + sp(3);
    };
    const QStringList expected = {
        "    2    1 " + r("C111", 8) + "  " + l("ABLE, Ann", 28) + sp(3) + "   QC" + sp(3) + "     31.00",
        "    1    3 " + r("C333", 8) + "  " + l("CRUZ, Cy", 28) + sp(3) + "   QC" + sp(3) + "     30.00",
        "",
        "    NOT PERMITTED TO START",
        "",
        "    DID NOT START",
        failed("2", "BOND, Bea"),
        "",
        "    DID NOT FINISH",
        failed("5", "EAST, Ed"),
        "",
        "    DISQUALIFIED",
    };
    EXPECT_TRUE(SameLines(expected, lines.mid(first, expected.size())));
    // Line 40: the last section starts page 2.
    const qsizetype other = lines.indexOf("    OTHER STATUS");
    // The section for other statuses must come after the first page marker, which puts it on page
    // 2.
    EXPECT_GT(other, lines.indexOf(PageMarker));
    EXPECT_EQ(lines.value(other + 1), failed("4", "DUNN, Di"));
}

// In a snowboard race, racers who fail in run 2 still get a place. The count goes on after the two
// finishers in the order the sections are written, so DUNN is 3 as did not finish and CRUZ 4 as
// disqualified, although CRUZ was faster in run 1, 30.20 against 30.90.
TEST_F(RaceResultsTest, SnowboardRunTwoFailuresContinueThePlacesInTheOrderWritten)
{
    H().Snowboard = true;
    H().RaceLevel = QLatin1Char('F');
    ctx.ReportOptions.IncludeFISResults = true;
    ctx.ReportOptions.IncludeUSSAResults = false;
    Racer("1", "ABLE, Ann", "CAN", 0, 30000, 31000);
    Racer("2", "BOND, Bea", "SUI", 0, 30500, 31000);
    Racer("3", "CRUZ, Cy", "ITA", 0, 30200, 0, 1, 4).Time[2].GateNumber = 9;  // DSQ in run 2
    Racer("4", "DUNN, Di", "AUT", 0, 30900, 0, 1, 2);                         // DNF in run 2
    ASSERT_TRUE(engine.RaceResults(1, 4, false, false, false));
    const QStringList lines = engine.Lines();
    const qsizetype dnf = lines.indexOf("DID NOT FINISH 2nd RUN");
    const qsizetype dsq = lines.indexOf("DISQUALIFIED 2nd RUN");
    ASSERT_GT(dnf, 0);
    // The order of the two sections decides the places checked below, so the test stops here if it
    // is not met.
    ASSERT_GT(dsq, dnf);
    auto failed = [&](const QString& place, const QString& bib, const QString& name, const QString& team) {
        return r(place, 3) + r(bib, 4) + " " + r("10" + bib + "345", 8) + " " + l(name, 26) + " " + team;
    };
    EXPECT_EQ(lines[dnf + 1], failed("3", "4", "DUNN, Di", "AUT") + sp(14) + "   0.00 ");
    EXPECT_EQ(lines[dsq + 1], failed("4", "3", "CRUZ, Cy", "ITA") + "   Gate    9" + "   0.00 ");
}
