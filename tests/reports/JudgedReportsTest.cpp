// The judged-event and heat reports: the final results of a halfpipe of two
// rounds (a tie 1, 1, 3, the semi-final section, run lines, a DSQ without a
// rank, the technical delegate on a page of its own), the current round and
// the cross heats written out by hand and compared after the save; the page
// break with three runs; the top-seed warnings; an error that stops a report;
// the rounds chosen for the heats; counts out of range in the race file.

#include <stdexcept>

#include "core/ErrorLog.h"
#include "core/RaceFileReader.h"
#include "core/RaceStore.h"
#include "scoring/Points.h"
#include "tests/reports/ReportFixture.h"

namespace {

// Two kinds of case share these helpers: whole race files brought in by Load and compared line by
// line, and small races built in memory by OneJudgePipe and Rider. The static helpers rebuild the
// fixed column layout, so a changed width in a report has to be changed here too.
class JudgedReportsTest : public ReportTest {
protected:
    // A failed ASSERT leaves only Load, not the test that called it, so the test goes on with
    // whatever race is then held.
    void Load(const char* file)
    {
        ASSERT_TRUE(LoadRaceFile(QStringLiteral(TINDREL_TEST_DATA "/reports/") + QLatin1String(file))) << file;
    }
    // The page footer of the fixtures' races.
    static QStringList Footer(const QString& raceCode, const QString& codeAndPage)
    {
        // Five lines in all, the page marker last. Tests that index past a page break count on
        // this number.
        return {"", "21-01-25 / " + l("Harrow Peak", 25) + sp(20) + l(sp(7) + raceCode, 17) + codeAndPage, dash(80),
                "DATA PROCESSING BY HARROWMEADE TIMING" + r("ALGE TIMING", 48), PageMarker};
    }
    static QString Columns(const QString& rank, const QString& bib, const QString& fis, const QString& ussa,
                           const QString& name, const QString& team)
    {
        // The widths add up to 45 (3 + 4 + 8 + 9 + 1 + 16 + 1 + 3); the judges' scores start right
        // after them, and the heats underline their heading with dash(45).
        return r(rank, 3) + r(bib, 4) + r(fis, 8) + r(ussa, 9) + " " + l(name, 16) + " " + l(team, 3);
    }
    static QString RunLine(int run, const QString& judges, const QString& score)
    {
        // 30 + 15 is again 45, so a later run's scores stand under those of the first run. An
        // unscored run passes blanks for judges, five per judge, to keep the total in its column.
        return r("Run " + QString::number(run), 30) + sp(15) + judges + r(score, 6);
    }
    // The lines from the weather line on.
    static QStringList FromWeather(const QStringList& lines)
    {
        // Cuts off the page head, so indexes in the tests count from the weather line as 0.
        // Without such a line the result is empty and the comparison fails.
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith("WEATHER: "))
                return lines.mid(i);
        return {};
    }
    static QStringList Blanks(int n) { return QStringList(n, QString()); }

    // A halfpipe of one round at a national US freestyle race (ties stand)
    // with one judge and bestOf runs, for in-memory cases.
    void OneJudgePipe(int bestOf)
    {
        // The header is set field by field; a test that needs more rounds or judges overrides them
        // after this call.
        H().Freestyle = true;
        H().RaceType = 1;
        H().Country = "USA";
        H().SnowboardRounds = 1;
        H().SnowboardCurrentRound = 1;
        H().SnowboardNumJudges = 1;
        H().SnowboardNumBest = 1;
        H().SnowboardBestOf = bestOf;
        // No place points.
        H().SnowboardOverwritePtsRange = true;
        // With both ends at 0 the points column prints as nine blanks, which the expected lines
        // write as sp(9).
        H().SnowboardOverwriteMaxPts = 0;
        H().SnowboardOverwriteMinPts = 0;
    }
    // Scores are in hundredths: 8900 prints as 89.0 for the judge and 89.00 in the total. Round,
    // run and judge indexes start at 1. Only judge 1 of run 1 is filled; further runs and judges
    // are up to the test through the returned reference.
    CompetitorType& Rider(int bib, int score, int round = 1)
    {
        CompetitorType& c = Person(QString::number(bib), "RIDER " + QString::number(bib), "VT");
        c.HalfPRound[round].Run[1].Status = 1;
        c.HalfPRound[round].Run[1].Score[1] = uint16_t(score);
        return c;
    }

    const QString weather = "WEATHER: " + l("Sunny", 21) + "SNOW: " + l("Packed", 22) + "TEMP. S: -5 C F: -2 C";
};

TEST_F(JudgedReportsTest, FinalResultsOfAHalfpipeOfTwoRounds)
{
    Load("halfpipe-two-rounds.Tindrel");
    ASSERT_TRUE(engine.HalfPResults(1, 5, true));
    // 100 goes to both winners below. They use up the second place, so the next rider has rank 3
    // and 60 points, and the one after that rank 4 and 50.
    EXPECT_EQ(RaceValue(), 100) << "the header's overwrite range";

    const QString heading = "RNK BIB    FIS    USSA   NAME             NAT  J1   J2   J3   TOT   BEST  POINTS";
    // Three judges at five characters each.
    const QString none = sp(15);
    // Each rider takes three lines: run 1 with its total, then the best of the runs; run 2 with
    // its own total; a blank. CEDAR shows 210.00 and then 215.55, the best coming from run 2.
    QStringList expected = {weather, "$LeftOff", dash(90), "", heading, ""};
    // 240.00 twice without a decision: 1, 1, 3. The best run counts.
    expected << Columns("1", "4", "2500004", "F4004", "ALDER, Ava", "VT") + " 80.0 75.0 70.0" + "225.00240.00" +
                    "  100.00 "
             << RunLine(2, " 85.0 80.0 75.0", "240.00") << "";
    // The DNF in run 2 does not touch the 240.00 of run 1, which still counts as the best.
    expected << Columns("1", "2", "2500002", "F2002", "BIRCH, Ben", "VT") + " 80.0 80.0 80.0" + "240.00240.00" +
                    "  100.00 "
             << RunLine(2, none, "DNF") << "";
    // 70.55 prints as 70.5: tenths, cut.
    expected << Columns("3", "7", "2500007", "F7007", "CEDAR, Cal", "ME") + " 70.0 70.0 70.0" + "210.00215.55" +
                    "   60.00 "
             << RunLine(2, " 75.0 70.0 70.5", "215.55") << "";
    // Those of the semi-final only, ranked on: the last round's DSQ has no
    // rank and no points.
    expected << ""
             << "DID NOT QUALIFY FOR FINALS" << heading << dash(90);
    expected << Columns("4", "1", "2500001", "F1001", "DOGWOOD, Dee", "NH") + " 60.0 60.0 60.0" + "180.00180.00" +
                    "   50.00 "
             << RunLine(2, none, "DNS") << "";
    expected << Columns("", "3", "2500003", "F3003", "ELM, Eli", "NY") + none + "   DSQ   DSQ" + sp(9)
             << RunLine(2, none, "DNS") << "";
    // Line 43 is past 39: the technical delegate goes on a page of its own.
    expected << ""
             << "$LeftOn" << Blanks(5) << Footer("F0042", "HPM8 / 1") << Blanks(5);
    expected << "" << sp(48) + "TECHNICAL DELEGATE"
             << "" << sp(48) + l("BROOK, Dana (USA)", 26) + "#123456";
    // Page two is filled up to 48 lines before its footer: the 5 blanks after the first footer, 4
    // lines for the delegate and these 39.
    expected << Blanks(39) << Footer("F0042", "HPM8 / 2");
    EXPECT_TRUE(SameLines(expected, FromWeather(SavedLines())));
    EXPECT_EQ(Order(), "4 2 7 1 3") << "the final order stays in the race";
    EXPECT_EQ(ErrorCount(), 0);
}

// Same race file as the final results, but read from round 2 alone: every rider is ranked in one
// list by the semi-final score, with no points, no section for those who missed the final and no
// technical delegate.
TEST_F(JudgedReportsTest, ResultsOfTheCurrentRound)
{
    Load("halfpipe-two-rounds.Tindrel");
    H().SnowboardCurrentRound = 2;
    ASSERT_TRUE(engine.HalfPResultsFromRound(1, 5, true));
    const QStringList lines = SavedLines();
    EXPECT_TRUE(lines.contains(c80("RESULTS - SEMI FINALS")));

    const QString heading = "RNK BIB    FIS    USSA   NAME             NAT  J1   J2   J3   TOT   BEST";
    const QString dns = RunLine(2, sp(15), "DNS");
    QStringList expected = {weather, dash(82), "", heading, ""};
    expected << Columns("1", "4", "2500004", "F4004", "ALDER, Ava", "VT") + " 70.0 70.0 70.0" + "210.00210.00" << dns
             << "";
    expected << Columns("2", "2", "2500002", "F2002", "BIRCH, Ben", "VT") + " 65.0 65.0 65.0" + "195.00195.00" << dns
             << "";
    expected << Columns("3", "7", "2500007", "F7007", "CEDAR, Cal", "ME") + " 60.0 61.0 62.0" + "183.00183.00" << dns
             << "";
    expected << Columns("4", "1", "2500001", "F1001", "DOGWOOD, Dee", "NH") + " 60.0 60.0 60.0" + "180.00180.00" << dns
             << "";
    expected << Columns("", "3", "2500003", "F3003", "ELM, Eli", "NY") + sp(15) + "   DSQ   DSQ" << dns << "";
    expected << "" << Blanks(5) << Footer("F0042", "HPM99 / 1");
    EXPECT_TRUE(SameLines(expected, FromWeather(lines)));
    EXPECT_EQ(Order(), "4 2 7 1 3");
    // No two ranks are alike in this round, so nothing asks for a change of the top seed.
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(JudgedReportsTest, ThreeRunsTakeFourLinesAndBreakThePagePast48)
{
    OneJudgePipe(3);
    for (int bib = 1; bib <= 7; ++bib) {
        // Bib 1 gets 89.00 and bib 7 gets 83.00, so rank and bib agree and the entry order is
        // already the final one.
        CompetitorType& c = Rider(bib, 9000 - 100 * bib);
        for (int run : {2, 3}) {
            c.HalfPRound[1].Run[run].Status = 1;
            // Lower than every first run, so the best stays that of run 1. The run number in the
            // hundredths tells the lines apart: both judges' scores print as 50.0, the totals as
            // 50.02 and 50.03.
            c.HalfPRound[1].Run[run].Score[1] = uint16_t(5000 + run);
        }
    }
    ASSERT_TRUE(engine.HalfPResults(1, 7, false));
    const QStringList lines = FromWeather(engine.Lines());
    const QString heading = "RNK BIB    FIS    USSA   NAME             NAT  J1   TOT   BEST  POINTS";
    ASSERT_GT(lines.size(), 42);
    EXPECT_EQ(lines[4], heading);
    // Competitor k starts at 6 + 4 (k - 1): its line, runs 2 and 3, a blank.
    EXPECT_EQ(lines[6], Columns("1", "1", "", "", "RIDER 1", "VT") + " 89.0 89.00 89.00" + sp(9));
    EXPECT_EQ(lines[7], RunLine(2, " 50.0", "50.02"));
    EXPECT_EQ(lines[8], RunLine(3, " 50.0", "50.03"));
    EXPECT_EQ(lines[9], "");
    // After six the count is 52: the seventh opens page 2.
    EXPECT_TRUE(lines[26].startsWith("  6   6"));
    EXPECT_EQ(lines.mid(30, 2), (QStringList{"", "$LeftOn"}));
    // The footer fills 32 to 36; the page code stands on its second line.
    EXPECT_TRUE(lines[33].endsWith("HPM8 / 1"));
    EXPECT_EQ(lines[36], PageMarker);
    // The heading is repeated on the new page, so the seventh rider comes at 42 and not at 30.
    EXPECT_EQ(lines.mid(37, 5), (QStringList{"$LeftOff", "", heading, dash(90), ""}));
    EXPECT_TRUE(lines[42].startsWith("  7   7"));
}

// A warning is due for each rider placed beyond the cut who still shares a rank within it. With a
// cut of 6, a tie at 40 between the sixth and seventh gives one, and an eighth rider with 40 gives
// a second.
TEST_F(JudgedReportsTest, TopSeedWarningForEachTieAcrossTheCut)
{
    struct Case {
        const char* what;
        int round;
        std::vector<int> scores;
        size_t warnings;
    };
    const Case cases[] = {
        {"ranks 1..6, 6", 2, {90, 80, 70, 60, 50, 40, 40}, 1},
        {"ranks 1..7", 2, {90, 80, 70, 60, 50, 40, 30}, 0},
        {"ranks 1..5, 6, 6, 6: one per tied competitor", 2, {90, 80, 70, 60, 50, 40, 40, 40}, 2},
        {"a tie inside the cut", 2, {90, 90, 70, 60, 50, 40, 30}, 0},
        {"the final has no top seed", 1, {90, 80, 70, 60, 50, 40, 40}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the riders of the case before are dropped first; the
        // prompt's list is cleared below for the same reason.
        Half().NumberComps = 0;
        OneJudgePipe(1);
        H().SnowboardRounds = 2;
        // Rounds count back from the final: 1 is the final, 2 the semi-final.
        H().SnowboardCurrentRound = c.round;
        H().NumInTopSeed = 6;
        for (size_t i = 0; i < c.scores.size(); ++i)
            Rider(int(i) + 1, c.scores[i] * 100, c.round);
        prompt.shown.clear();
        ASSERT_TRUE(engine.HalfPResultsFromRound(1, int(c.scores.size()), false));
        ASSERT_EQ(prompt.shown.size(), c.warnings);
        for (const auto& shown : prompt.shown) {
            EXPECT_EQ(shown.kind, "warning");
            EXPECT_EQ(shown.text,
                      "There is a tie that requires the number\rin the top seed to be changed!\r\r"
                      "Please carefully look at these results and\radjust the number in top seed "
                      "accordingly.");
        }
        if (c.warnings > 0) {
            const QStringList lines = FromWeather(engine.Lines());
            // Five heading lines and one line per rider with a single run: the seventh rider is at
            // 5 + 6 = 11, printed with the shared rank 6.
            EXPECT_TRUE(lines[11].startsWith("  6   7")) << "the report goes on: " << lines[11].toStdString();
        }
    }
}

// Makes the report fail half way, at a point the test can choose through the scores.
class ThrowingWarningPrompt : public ScriptedPrompt {
public:
    void Warning(const QString&) override { throw std::runtime_error("warning box"); }
};

TEST_F(JudgedReportsTest, AnErrorStopsTheReportWithFalseAndKeepsTheLinesWritten)
{
    OneJudgePipe(1);
    H().SnowboardRounds = 2;
    H().SnowboardCurrentRound = 2;
    H().NumInTopSeed = 6;
    // Bib 6 gets 9000 - 600 = 8400, and bibs 7 and 8 get the same, so the first warning comes at
    // the seventh rider.
    for (int bib = 1; bib <= 8; ++bib)
        Rider(bib, bib <= 6 ? 9000 - 100 * bib : 8400, 2);
    ThrowingWarningPrompt throwing;
    SetPrompt(&throwing);
    EXPECT_FALSE(engine.HalfPResultsFromRound(1, 8, false));
    // The fixture's prompt is put back at once, since the throwing one lives only in this test
    // body.
    SetPrompt(&prompt);
    EXPECT_TRUE(ErrorLogText().contains("Print 7102 ")) << ErrorLogText().toStdString();
    EXPECT_EQ(ErrorCount(), 1);
    const QStringList lines = FromWeather(engine.Lines());
    // Five heading lines and six riders. The warning comes before the seventh rider's line is
    // added, so nothing of that rider is left behind.
    ASSERT_EQ(lines.size(), 11) << "up to the sixth competitor";
    EXPECT_TRUE(lines.last().startsWith("  6   6"));
}

TEST_F(JudgedReportsTest, HeatsOfEveryRound)
{
    Load("cross-three-rounds.Tindrel");
    ASSERT_TRUE(ctx.BXRounds.AllRounds);
    engine.BXHeatsReport(1, 8);
    const QString heading = "RNK BIB    FIS    USSA   NAME             NAT";
    // FIS and USSA codes follow from a one-digit bib: 4 gives 2600004 and X4004.
    auto row = [&](const QString& rank, const QString& bib, const QString& name, const QString& team) {
        return Columns(rank, bib, "260000" + bib, "X" + bib + "00" + bib, name, team);
    };
    auto heat = [&](const QString& title) { return QStringList{"", title, heading, dash(45)}; };
    QStringList expected = {weather, dash(82), ""};
    // Rounds run from the final back to the earliest, each name underlined to its own length.
    // Ranks start again at 1 in each heat, so BAKER leads the consolation heat with rank 1.
    expected << "FINAL" << dash(5) << heat("Heat : Final") << row("1", "4", "DAVIS, Di", "WY")
             << row("2", "1", "ADAMS, Al", "CO") << heat("Heat : Consolation") << row("1", "2", "BAKER, Bo", "UT")
             << row("2", "3", "CLARK, Cy", "ID");
    expected << ""
             << "SEMIFINAL" << dash(9) << heat("Heat : 1") << row("1", "4", "DAVIS, Di", "WY")
             << row("2", "1", "ADAMS, Al", "CO") << row("3", "2", "BAKER, Bo", "UT")
             << row("4", "3", "CLARK, Cy", "ID");
    // The count passed 42 before the third round: a footer first.
    expected << Footer("F0043", "SM99 / 1");
    expected << ""
             << "QUARTERFINAL" << dash(12) << heat("Heat : 1") << row("1", "1", "ADAMS, Al", "CO")
             << row("2", "4", "DAVIS, Di", "WY") << row("3", "5", "EVANS, Eva", "CO")
             << row("4", "8", "HALE, Hal", "CO") << heat("Heat : 2") << row("1", "2", "BAKER, Bo", "UT")
             << row("2", "3", "CLARK, Cy", "ID") << row("3", "6", "FOX, Fay", "ID") << row("4", "7", "GRAY, Gus", "UT");
    // The quarter-final takes 19 lines, and 19 + 29 = 48 brings the footer to the foot of the
    // page.
    expected << Blanks(29) << Footer("F0043", "SM99 / 2");
    EXPECT_TRUE(SameLines(expected, FromWeather(SavedLines())));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(JudgedReportsTest, UnselectedRoundsAreNeitherSortedNorPrinted)
{
    Load("cross-three-rounds.Tindrel");
    ctx.BXRounds.AllRounds = false;
    ctx.BXRounds.Round[2] = true;
    engine.BXHeatsReport(1, 8);
    const QStringList lines = engine.Lines();
    EXPECT_TRUE(lines.contains("SEMIFINAL"));
    // The list is searched for whole lines, so SEMIFINAL does not count as a match for FINAL.
    EXPECT_FALSE(lines.contains("FINAL"));
    EXPECT_FALSE(lines.contains("QUARTERFINAL"));
    EXPECT_FALSE(lines.contains("Heat : Final"));
    // The quarter-final has a heat 1 as well; a second match would mean that it was printed.
    EXPECT_EQ(lines.count("Heat : 1"), 1);
    // Sorted by the semi-final alone, those without a heat there last in
    // their order (a later sort by the quarter-final would have put bib 1
    // first).
    EXPECT_EQ(Order(), "4 1 2 3 5 8 7 6");
}

TEST_F(JudgedReportsTest, TheSortsOfAReportReadTheClampedCountsToo)
{
    OneJudgePipe(1);
    H().SnowboardNumJudges = 7;
    H().SnowboardNumBest = 4;
    // Judge 7 does not count: rider 2 has the higher total of judges 1..6.
    CompetitorType& one = Rider(1, 1000);
    one.HalfPRound[1].Run[1].Score[6] = 1000;
    CompetitorType& two = Rider(2, 1500);
    two.HalfPRound[1].Run[1].Score[6] = 1000;
    ASSERT_TRUE(engine.HalfPResults(1, 2, true));
    EXPECT_EQ(Comp(1).Bib, "2");
    EXPECT_EQ(Comp(2).Bib, "1");
    const QStringList lines = FromWeather(engine.Lines());
    EXPECT_TRUE(lines[6].startsWith(Columns("1", "2", "", "", "RIDER 2", "VT"))) << lines[6].toStdString();
    EXPECT_TRUE(lines[7].startsWith(Columns("2", "1", "", "", "RIDER 1", "VT"))) << lines[7].toStdString();
    // Only the two counts are logged, once each; the header keeps the file's.
    EXPECT_EQ(ErrorCount(), 2) << ErrorLogText().toStdString();
    EXPECT_EQ(H().SnowboardNumJudges, 7);
    EXPECT_EQ(H().SnowboardNumBest, 4);
}

TEST_F(JudgedReportsTest, CountsOutOfRangeAreClampedAndLoggedOncePerReport)
{
    OneJudgePipe(1);
    H().SnowboardNumJudges = 9;
    H().SnowboardBestOf = 5;
    CompetitorType& c = Rider(1, 1000);
    for (int j = 2; j <= 6; ++j)
        c.HalfPRound[1].Run[1].Score[j] = uint16_t(1000 * j);
    auto clampLines = [] { return int(ErrorLogText().count("outside")); };

    ASSERT_TRUE(engine.HalfPResults(1, 1, false));
    QStringList lines = FromWeather(engine.Lines());
    EXPECT_EQ(lines[4],
              "RNK BIB    FIS    USSA   NAME             NAT  J1   J2   J3   J4   J5   J6   TOT   BEST  POINTS");
    // Six judges counted and shown, three runs.
    EXPECT_EQ(lines[6],
              Columns("1", "1", "", "", "RIDER 1", "VT") + " 10.0 20.0 30.0 40.0 50.0 60.0210.00210.00" + sp(9));
    // Six judges at five characters each. Runs 2 and 3 were never given a status and print as DNS.
    EXPECT_EQ(lines[7], RunLine(2, sp(30), "DNS"));
    EXPECT_EQ(lines[8], RunLine(3, sp(30), "DNS"));
    EXPECT_EQ(lines[9], "");
    const QString log = ErrorLogText();
    EXPECT_EQ(ErrorCount(), 2) << log.toStdString();
    EXPECT_TRUE(log.contains("Print 7110 SnowboardNumJudges 9 outside 0..6, 6 used")) << log.toStdString();
    EXPECT_TRUE(log.contains("Print 7111 SnowboardBestOf 5 outside 1..3, 3 used"));
    EXPECT_EQ(H().SnowboardNumJudges, 9) << "the header keeps what the file holds";
    EXPECT_EQ(H().SnowboardBestOf, 5);

    // The round in print and the rounds held: round 3 is read.
    H().SnowboardRounds = 0;
    H().SnowboardCurrentRound = 5;
    // The scores are moved, not just copied: with round 1 emptied, only a report that reads round
    // 3 can print them.
    c.HalfPRound[3] = c.HalfPRound[1];
    c.HalfPRound[1] = HalfPipeScoresType{};
    ASSERT_TRUE(engine.HalfPResultsFromRound(1, 1, false));
    lines = FromWeather(engine.Lines());
    EXPECT_EQ(lines[5], Columns("1", "1", "", "", "RIDER 1", "VT") + " 10.0 20.0 30.0 40.0 50.0 60.0210.00210.00");
    // Two from the first report, then four more: judges and runs are logged again for the new
    // report, along with the rounds held and the round in print.
    EXPECT_EQ(clampLines(), 6);
    EXPECT_TRUE(ErrorLogText().contains("SnowboardRounds 0 outside 1..3, 1 used"));
    EXPECT_TRUE(ErrorLogText().contains("Print 7113 SnowboardCurrentRound 5 outside 1..3, 3 used"));

    // Cross rounds: 1..5.
    H().SnowboardRounds = 7;
    // Round 5 is the last one allowed for the cross, so its heat prints only if 7 is cut to 5 and
    // not lower.
    c.BXRound[5].Heat = 1;
    c.BXRound[5].Rank = 1;
    engine.BXHeatsReport(1, 1);
    EXPECT_TRUE(engine.Lines().contains("PREHEAT"));
    EXPECT_TRUE(ErrorLogText().contains("Print 7114 SnowboardRounds 7 outside 1..5, 5 used"));
    // The heats report adds just one, as the judges and runs still out of range in the header play
    // no part in it.
    EXPECT_EQ(clampLines(), 7);
    EXPECT_EQ(ErrorCount(), 7) << ErrorLogText().toStdString();
}

}  // namespace
