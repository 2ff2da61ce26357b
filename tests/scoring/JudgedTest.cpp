/*
 * Pins the way from judge scores to the final order: scores make a run score, the best runs make a
 * round total, totals make ranks, equal totals go to tie-breaks, and rounds are then listed one
 * after another. The fixture prepares one half, and tests adjust its header with Judges and fill
 * it with Add. Much of the code under test reads shared state, namely the current header, the
 * global judge score mode, the rankings-by-heat switch and the sort keys, so the set-up must come
 * before the call. Failures answer zero or an empty text, or leave the order alone, and are seen
 * in the error log.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "core/CoreHooks.h"
#include "core/ErrorLog.h"
#include "core/RaceKinds.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "scoring/Judged.h"
#include "scoring/ScoringState.h"
#include "scoring/Sort.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// Scores in hundredths for judges 1.. (the rest 0).
JudgedRunType Scored(std::initializer_list<int> scores, uint8_t status = 1)
{
    JudgedRunType r;
    // Judges are numbered from 1, so Score[0] is never written here.
    int k = 1;
    for (int s : scores)
        r.Score[k++] = static_cast<uint16_t>(s);
    r.Status = status;
    return r;
}

JudgedRunType Status(uint8_t status) { return Scored({}, status); }

// Starts each test with a halfpipe of one round, three judges averaged, and the better of two runs
// counting. Riders are not added here; each test brings its own.
class JudgedTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        InstallJudgedSortLookups();
        Race().CurrentSex = 1;
        H().Freestyle = true;
        H().RaceType = 1;  // halfpipe
        H().SnowboardCurrentRound = 1;
        H().SnowboardRounds = 1;
        Judges(3, false, true, 2, 1);
    }

    static SexType& Half() { return Race().Sexes[1]; }
    static HeaderDataType& H() { return Half().NonComp.Header; }

    // The last two numbers are runs, not judges: bestOf is how many runs are looked at and numBest
    // how many of them count. Judges(1, false, false, 3, 2) adds up the best 2 of runs 1 to 3 with
    // one judge.
    static void Judges(int n, bool drop, bool average, int bestOf, int numBest)
    {
        H().SnowboardNumJudges = n;
        H().HalfPDropHiLow = drop;
        H().HalfPAverage = average;
        H().SnowboardBestOf = bestOf;
        H().SnowboardNumBest = numBest;
    }

    // Riders take slots in the order they are added, from 1 on. The tie-break tests name riders by
    // these slots, so the order of the Add calls matters.
    static CompetitorType& Add(const QString& bib)
    {
        SexType& half = Half();
        ++half.NumberComps;
        CompetitorType& c = half.Comps[half.NumberComps];
        c.Bib = bib;
        c.StartNumber = bib;
        return c;
    }
    // Runs left out are default runs, which the totals below treat as not ridden. The arguments
    // land in Run[1] to Run[3]; index 0 is left alone.
    static HalfPipeScoresType Round(const JudgedRunType& r1, const JudgedRunType& r2 = {}, const JudgedRunType& r3 = {})
    {
        HalfPipeScoresType round;
        round.Run[1] = r1;
        round.Run[2] = r2;
        round.Run[3] = r3;
        return round;
    }
    // Gives the riders' order as one text, so a whole sort result is checked in a single
    // comparison.
    static QString Bibs()
    {
        QStringList bibs;
        for (int i = 1; i <= Half().NumberComps; ++i)
            bibs << Half().Comps[i].Bib;
        return bibs.join(QLatin1Char(' '));
    }
};

// ---------------------------------------------------------------- run scores

struct RunScoreCase {
    const char* what;
    int judges;
    bool drop;
    bool average;
    // Mode 5 is the normal count, ruled by the drop and average flags. Modes 1 to 4 add up that
    // many of the best scores and pay no heed to the flags or the judge count.
    int mode;
    JudgedRunType run;
    // Wider than a single score, since a sum can outgrow uint16_t: the 5 judges' plain sum of
    // 42150 still fits, but six scores of 65535 make 393210.
    int32_t expected;
};

TEST_F(JudgedTest, RunScoreByCountingRule)
{
    const JudgedRunType five = Scored({8500, 8250, 9000, 8000, 8400});
    const JudgedRunType four = Scored({8500, 8250, 9000, 8000});
    // Judge 6 is the highest, but the best-m modes take judges 1..5 only.
    const JudgedRunType six = Scored({8000, 9000, 8500, 7000, 7500, 9900});
    // Dropping takes one highest and one lowest score and needs at least three judges. Three equal
    // scores of 8000 therefore give 24000 - 8000 - 8000 = 8000, while two judges keep both of
    // theirs. Averages divide by the scores that are left and cut the fraction off.
    const std::vector<RunScoreCase> cases = {
        {"5 dropped and averaged", 5, true, true, 5, five, 8383},  // (42150 - 9000 - 8000) div 3
        {"5 plain sum", 5, false, false, 5, five, 42150},
        {"5 dropped, summed", 5, true, false, 5, five, 25150},
        {"5 averaged", 5, false, true, 5, five, 8430},
        {"4 averaged, fraction dropped", 4, false, true, 5, four, 8437},  // 33750 / 4 = 8437.5
        {"4 dropped and averaged", 4, true, true, 5, four, 8375},         // 16750 div 2
        {"3 dropped and averaged", 3, true, true, 5, Scored({9000, 8500, 8000}), 8500},
        {"3 equal, one of each dropped", 3, true, false, 5, Scored({8000, 8000, 8000}), 8000},
        {"2 judges: nothing dropped, averaged", 2, true, true, 5, Scored({9000, 8000}), 8500},
        {"2 judges: nothing dropped, summed", 2, true, false, 5, Scored({9000, 8000}), 17000},
        {"1 judge: nothing dropped", 1, true, false, 5, Scored({8000}), 8000},
        {"1 judge: nothing dropped, averaged", 1, true, true, 5, Scored({8000}), 8000},
        {"judges past the count are not read", 3, false, false, 5, Scored({1000, 2000, 3000, 9999}), 6000},
        {"six judges", 6, false, false, 5, six, 49900},
        {"best 1 of judges 1..5", 6, false, false, 1, six, 9000},
        {"best 2", 6, false, false, 2, six, 17500},
        {"best 3", 6, false, false, 3, six, 25500},
        {"best 4", 6, false, false, 4, six, 33000},
        {"best m ignores the judge count", 2, false, false, 1, Scored({7000, 7000, 7000, 7000, 9500}), 9500},
        {"DNS", 3, false, false, 5, Scored({9000, 9000, 9000}, 0), 0},
        {"DNF", 3, false, false, 2, Scored({9000, 9000, 9000}, 2), 0},
    };
    for (const RunScoreCase& c : cases) {
        // Best of 1 with 1 counted is only filler here, as a single run's score does not depend on
        // how many runs count.
        Judges(c.judges, c.drop, c.average, 1, 1);
        EXPECT_EQ(JudgedRunScore(c.run, H(), c.mode), c.expected) << c.what;
        // The same case again through the global mode and the current header. Both ways must give
        // the same number.
        SetJudgeScoreMode(c.mode);
        EXPECT_EQ(JudgedRunScore(c.run), c.expected) << c.what << " (global mode)";
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(JudgedTest, RunScoreFailuresAnswerZeroAndAreLogged)
{
    Judges(0, false, true, 1, 1);
    EXPECT_EQ(JudgedRunScore(Scored({8000})), 0);  // averaged over no judges
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 11802 ERangeError")));
    // Summing over no judges is a plain 0 and not a failure; only the average has to divide by the
    // count.
    Judges(0, false, false, 1, 1);
    EXPECT_EQ(JudgedRunScore(Scored({8000})), 0);
    // Scores exist for judges 1 to 6, so a count of 7 would read past them.
    Judges(7, false, false, 1, 1);
    EXPECT_EQ(JudgedRunScore(Scored({8000}), H(), 5), 0);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 11801 ERangeError")));
    Judges(3, false, false, 1, 1);
    EXPECT_EQ(JudgedRunScore(Scored({8000}), H(), 0), 0);  // no such mode
    // Three failures were logged: the average over no judges, seven judges, and mode 0. The plain
    // sum over no judges added none.
    EXPECT_EQ(ErrorCount(), 3);
}

TEST_F(JudgedTest, RunStatusTexts)
{
    Judges(1, false, false, 1, 1);
    const std::vector<std::pair<JudgedRunType, QString>> cases = {
        {Status(0), "DNS"}, {Scored({4250}), "42.50"}, {Scored({0}), "0.00"}, {Status(2), "DNF"}, {Status(4), "DSQ"},
        {Status(6), "NPS"}, {Status(3), ""},           {Status(5), ""},       {Status(7), ""},
    };
    // The status picks the text, not the score: a scored run of 0 reads 0.00, and status 0 reads
    // DNS. Codes 3, 5 and 7 have no text and give an empty one.
    for (const auto& [run, text] : cases)
        EXPECT_EQ(JudgedRunStatusText(run), text) << int{run.Status};
    Judges(5, true, true, 1, 1);
    EXPECT_EQ(JudgedRunStatusText(Scored({8500, 8250, 9000, 8000, 8400})), "83.83");
    Judges(5, false, false, 1, 1);
    EXPECT_EQ(JudgedRunStatusText(Scored({8500, 8250, 9000, 8000, 8400})), "421.50");
    // Under a header of its own (the current one still counts five judges).
    HeaderDataType two = H();
    two.SnowboardNumJudges = 2;
    // Two judges give 8500 + 8250 = 16750. Mode 1 in the next line still finds judge 3's 9000,
    // because the best-m modes do not stop at the judge count.
    EXPECT_EQ(JudgedRunStatusText(Scored({8500, 8250, 9000, 8000, 8400}), two, 5), "167.50");
    EXPECT_EQ(JudgedRunStatusText(Scored({8500, 8250, 9000, 8000, 8400}), two, 1), "90.00");
}

// ---------------------------------------------------------------- round totals

struct TotalCase {
    const char* what;
    int judges;
    int bestOf;
    int numBest;
    int mode;
    HalfPipeScoresType round;
    int32_t total;
    // The status of the round as a whole: one scored run makes it 1 even beside a DNF, and
    // otherwise the DNF or NPS shows through.
    int32_t status;
    QString text;
};

TEST_F(JudgedTest, TotalFromTheBestRuns)
{
    // With a single judge the run score is simply that judge's score, which keeps the totals easy
    // to follow.
    auto one = [](int s, uint8_t status = 1) { return Scored({s}, status); };
    // Equal normal scores (24000), different best judges (9000 and 8000).
    const JudgedRunType spread = Scored({9000, 8000, 7000});
    const JudgedRunType even = Scored({8000, 8000, 8000});
    // Runs are first picked by their normal score and only then counted in the given mode. In the
    // last case 9000 + 7000 + 7000 = 23000 loses to 24000, so the even run is picked and gives
    // 8000, although the other run holds the 9000. When fewer runs are held than should count, the
    // missing ones add nothing.
    const std::vector<TotalCase> cases = {
        {"best 1 of 2", 1, 2, 1, 5, Round(one(8000), one(8500)), 8500, 1, "85.00"},
        {"best 2 of 3", 1, 3, 2, 5, Round(one(7000), one(9000), one(8000)), 17000, 1, "170.00"},
        {"best 3 of 3", 1, 3, 3, 5, Round(one(7000), one(9000), one(8000)), 24000, 1, "240.00"},
        {"run 3 is not among the best of 2", 1, 2, 1, 5, Round(one(7000), one(6000), one(9900)), 7000, 1, "70.00"},
        {"more counted than held", 1, 1, 2, 5, Round(one(7000), one(9000)), 7000, 1, "70.00"},
        {"DNF and nothing else", 1, 2, 1, 5, Round(one(0, 2), Status(0)), 0, 2, "DNF"},
        {"DNF in run 1, run 2 scored", 1, 2, 1, 5, Round(one(0, 2), one(6000)), 6000, 1, "60.00"},
        {"nothing yet", 1, 2, 1, 5, Round(Status(0)), 0, 0, "DNS"},
        {"scored run of zero", 1, 2, 1, 5, Round(one(0)), 0, 1, "0.00"},
        {"NPS", 1, 2, 1, 5, Round(Status(6)), 0, 6, "NPS"},
        // Chosen by the normal score, counted in the mode; of equal normal
        // scores the earlier run.
        {"equal keys: the earlier run", 3, 2, 1, 1, Round(spread, even), 9000, 1, "90.00"},
        {"equal keys, other way round", 3, 2, 1, 1, Round(even, spread), 8000, 1, "80.00"},
        {"chosen by normal score", 3, 2, 1, 1, Round(Scored({9000, 7000, 7000}), even), 8000, 1, "80.00"},
    };
    for (const TotalCase& c : cases) {
        Judges(c.judges, false, false, c.bestOf, c.numBest);
        EXPECT_EQ(JudgedTotal(c.round, H(), c.mode), c.total) << c.what;
        SetJudgeScoreMode(c.mode);
        EXPECT_EQ(JudgedTotal(c.round), c.total) << c.what << " (global mode)";
        EXPECT_EQ(JudgedRoundStatus(c.round), c.status) << c.what;
        EXPECT_EQ(JudgedTotalText(c.round), c.text) << c.what;
        // Back to normal, so that the text below can be right only if the mode passed in is the
        // one used.
        SetJudgeScoreMode(5);
        EXPECT_EQ(JudgedTotalText(c.round, H(), c.mode), c.text) << c.what << " (mode given)";
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(JudgedTest, TotalWithRoundCountsOutOfRangeFails)
{
    const HalfPipeScoresType round = Round(Scored({8000}), Scored({8000}), Scored({8000}));
    // A round has three runs, so looking at 4 runs fails, and so does counting 4. Counting more
    // runs than are looked at is no failure as long as both stay within three.
    Judges(1, false, false, 4, 1);
    EXPECT_EQ(JudgedTotal(round), 0);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 11805 ERangeError")));
    Judges(1, false, false, 3, 4);
    EXPECT_EQ(JudgedTotal(round, H(), 5), 0);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 11804 ERangeError")));
    // The header still asks for 4 counted runs. A failed text is empty, not 0.00, so it cannot be
    // taken for a scored zero.
    EXPECT_EQ(JudgedTotalText(round), QString());
    EXPECT_EQ(JudgedRoundStatus(round), 0);
}

// ---------------------------------------------------------------- ranks

TEST_F(JudgedTest, RankCountsHigherTotalsOfTheRound)
{
    Judges(1, false, false, 1, 1);
    const int32_t totals[] = {8500, 9000, 8500, 0, 7000};
    const char heats[] = {'1', '2', '1', '1', '1'};
    for (int i = 0; i < 5; ++i) {
        CompetitorType& c = Add(QString::number(i + 1));
        c.HalfPRound[2].Run[1] = totals[i] ? Scored({totals[i]}) : Status(0);
        c.HalfPRound[1].Run[1] = Scored({9999});  // another round does not count
        // The heat is read from MastersSex. It plays no part until rankings by heat are switched
        // on.
        c.MastersSex = QLatin1Char(heats[i]);
    }
    // A rank is one more than the number of higher totals. Rider 5 on 70.00 has 90.00, 85.00 and
    // 85.00 above, hence rank 4, and rank 3 once the 90.00 of the other heat is left out.
    auto rank = [](int p) { return JudgedRank(Half().Comps[p].HalfPRound[2], p, 2); };
    EXPECT_EQ(rank(1), 2);
    EXPECT_EQ(rank(2), 1);
    EXPECT_EQ(rank(3), 2);  // equal totals share a rank
    EXPECT_EQ(rank(4), 0);  // no total, no rank
    EXPECT_EQ(rank(5), 4);
    EXPECT_EQ(JudgedTotalWithRankText(Half().Comps[5].HalfPRound[2], 5, 2), "70.00 (4)");
    EXPECT_EQ(JudgedTotalWithRankText(Half().Comps[4].HalfPRound[2], 4, 2), "DNS");

    // A global switch: it changes the ranks without any change to the riders or their totals.
    SetRankingsByHeat(true);
    EXPECT_EQ(rank(1), 1);  // the 90.00 rides in heat 2
    EXPECT_EQ(rank(2), 1);
    EXPECT_EQ(rank(5), 3);
    EXPECT_EQ(JudgedTotalWithRankText(Half().Comps[5].HalfPRound[2], 5, 2), "70.00 (3)");
    EXPECT_EQ(ErrorCount(), 0);

    // Rounds run from 1 to 3, so round 4 answers rank 0 and is logged.
    EXPECT_EQ(JudgedRank(Half().Comps[1].HalfPRound[2], 1, 4), 0);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 11807 ERangeError")));
}

// ---------------------------------------------------------------- tie-breaks

TEST_F(JudgedTest, JudgeScoresTieBreakComparesSortedJudges)
{
    struct Case {
        const char* what;
        JudgedRunType a, b;
        // How many places of the sorted lists are compared, starting with the best.
        int k;
        int32_t expected;
    };
    // Judges 1 to 5 are sorted from best to worst and compared place by place; whoever wins more
    // places wins, with 1 for A, 2 for B and 0 for a draw. In the third case 9000 beats 8800, 8500
    // loses to 8700 and 8100 beats 8000, so A wins by two places to one.
    const std::vector<Case> cases = {
        {"split 1:1 at K 2", Scored({9000, 8500, 8000}), Scored({8800, 8700, 8000}), 2, 0},
        {"equal third at K 3", Scored({9000, 8500, 8000}), Scored({8800, 8700, 8000}), 3, 0},
        {"third decides at K 3", Scored({9000, 8500, 8100}), Scored({8800, 8700, 8000}), 3, 1},
        {"sorted before comparing", Scored({8000, 8800, 8700}), Scored({9000, 8000, 8900}), 2, 2},
        {"B ahead at both", Scored({7000, 7000}), Scored({8000, 8000}), 2, 2},
        {"equal runs", Scored({7000, 8000}), Scored({8000, 7000}), 6, 0},
        // Judge 6 stays sixth: A's 90.00 of judge 6 does not lead its list.
        {"judge 6 stays sixth, K 2", Scored({7000, 0, 0, 0, 0, 9000}), Scored({8000}), 2, 2},
        {"judge 6 stays sixth, K 6", Scored({7000, 0, 0, 0, 0, 9000}), Scored({8000}), 6, 0},
        {"judge 6 decides a tie", Scored({8000, 7000, 0, 0, 0, 100}), Scored({7000, 8000}), 6, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgeScoresTieBreak(c.a, c.b, c.k), c.expected) << c.what;
    EXPECT_EQ(ErrorCount(), 0);
    // There are six places at most, so K 7 fails, and the 0 it answers looks like a draw. Only the
    // log tells the two apart.
    EXPECT_EQ(JudgeScoresTieBreak(Scored({1}), Scored({2}), 7), 0);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 11810 ERangeError")));
}

// Two riders on 85.00 (three judges averaged, best 1 of 2), both counted on
// run 2: 90/85/80 against 88/87/80 splits 1:1 on the best two and draws on
// the third; A's better run 1 then decides.
class JudgedTieTest : public JudgedTest {
protected:
    void SetUp() override
    {
        JudgedTest::SetUp();
        Judges(3, false, true, 2, 1);
        // B goes in first, into slot 1, so the riders start in the wrong order and the tie-break
        // has something to exchange. Both counted runs sum to 25500, which makes 8500 for each.
        CompetitorType& b = Add(QStringLiteral("20"));
        b.HalfPRound[1] = Round(Scored({7000, 7000, 7000}), Scored({8800, 8700, 8000}));
        CompetitorType& a = Add(QStringLiteral("10"));
        a.HalfPRound[1] = Round(Scored({8000, 8000, 8000}), Scored({9000, 8500, 8000}));
    }
    // Asks for slot 2 (bib 10) against slot 1 (bib 20) in round 1, so 1 means bib 10 wins.
    static int32_t Break() { return JudgedTieBreak(Half(), 1, 2, 1); }
};

TEST_F(JudgedTieTest, HalfpipeTieGoesToTheBetterOtherRun)
{
    EXPECT_EQ(JudgedTotal(Half().Comps[1].HalfPRound[1]), 8500);
    EXPECT_EQ(JudgedTotal(Half().Comps[2].HalfPRound[1]), 8500);
    EXPECT_EQ(Break(), 1);
    // The answer names the position in the call, not the slot: with the riders passed the other
    // way round, the same winner gives 2.
    EXPECT_EQ(JudgedTieBreak(Half(), 1, 1, 2), 2);
    ApplyJudgedTieBreaks(1, 1, 2);
    EXPECT_EQ(Bibs(), "10 20");
    // Both share rank 1 all the same.
    EXPECT_EQ(JudgedRank(Half().Comps[1].HalfPRound[1], 1, 1), 1);
    EXPECT_EQ(JudgedRank(Half().Comps[2].HalfPRound[1], 2, 1), 1);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(JudgedTieTest, TiesStandAtFISLevelAndInUSNationalFreestyle)
{
    struct Case {
        const char* what;
        QChar level;
        QString country;
        bool freestyle;
        bool uscsa;
        int32_t expected;
    };
    // In US national freestyle the tie stands only while all conditions hold together. From the
    // third case on, making the event collegiate, switching to snowboard or changing the country
    // each brings the tie-break back. Level N, unlike U, keeps the tie even for a collegiate
    // event.
    const std::vector<Case> cases = {
        {"FIS level", QLatin1Char('F'), "CAN", true, false, 0},
        {"FIS level, collegiate", QLatin1Char('N'), "USA", true, true, 0},
        {"US national freestyle", QLatin1Char('U'), "USA", true, false, 0},
        {"US national freestyle, collegiate", QLatin1Char('U'), "USA", true, true, 1},
        {"US national snowboard", QLatin1Char('U'), "USA", false, false, 1},
        {"national elsewhere", QLatin1Char('U'), "CAN", true, false, 1},
    };
    for (const Case& c : cases) {
        H().RaceLevel = c.level;
        H().Country = c.country;
        H().USCSAEvent = c.uscsa;
        // The halfpipe stays a halfpipe for a snowboard header too.
        H().Freestyle = c.freestyle;
        H().Snowboard = !c.freestyle;
        H().RaceType = 1;
        SetShownEventIndex(SnowboardHalfPipeItem);
        EXPECT_EQ(Break(), c.expected) << c.what;
    }
    // At this level no winner is named, so the riders stay in the order in which they were added.
    H().RaceLevel = QLatin1Char('F');
    ApplyJudgedTieBreaks(1, 1, 2);
    EXPECT_EQ(Bibs(), "20 10");
}

TEST_F(JudgedTieTest, TheHalfOfTheCallDecidesWhetherTiesStand)
{
    // No riders are added to this half. A winner can therefore only come from the current half's
    // riders, while the level is taken from the half that is passed in.
    SexType& other = Race().Sexes[2];
    other.NonComp.Header.RaceLevel = QLatin1Char('F');
    EXPECT_EQ(JudgedTieBreak(other, 1, 2, 1), 0);
    other.NonComp.Header.RaceLevel = QLatin1Char('U');
    H().RaceLevel = QLatin1Char('F');              // the current half's level is not read
    EXPECT_EQ(JudgedTieBreak(other, 1, 2, 1), 1);  // its riders are
}

TEST_F(JudgedTieTest, NoTieBreakWithoutEqualTotals)
{
    // B's counted run becomes (8800 + 8700 + 8300) div 3 = 8600 against A's 8500, so there is no
    // tie left to break.
    Half().Comps[1].HalfPRound[1].Run[2].Score[3] = 8300;  // 85.33
    EXPECT_EQ(Break(), 0);
    // Two totals of 0 are equal as numbers but do not make a tie: riders without a score are not
    // compared.
    Half().Comps[1].HalfPRound[1] = Round(Status(2));
    Half().Comps[2].HalfPRound[1] = Round(Status(2));
    EXPECT_EQ(Break(), 0);  // no totals
}

TEST_F(JudgedTieTest, ModeIsNormalAfterTheTieBreakAlsoAfterAFailure)
{
    // The earlier mode is not put back: whoever had set 3 finds the normal mode 5 after a
    // tie-break and must set it again.
    SetJudgeScoreMode(3);
    JudgedTieBreak(Half(), 1, 2, 1);
    EXPECT_EQ(JudgeScoreMode(), 5);
    SetJudgeScoreMode(2);
    // Round 4 does not exist, so this call fails, yet the mode is still reset on the way out.
    EXPECT_EQ(JudgedTieBreak(Half(), 4, 2, 1), 0);
    EXPECT_EQ(JudgeScoreMode(), 5);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 11811 ERangeError")));
}

TEST_F(JudgedTest, HalfpipeAndSlopestyleBreakTiesInTheirOwnSequence)
{
    // Counted run 1 (24000 each, summed): A leads both best judges; B has
    // the better run 2.
    Judges(3, false, false, 2, 1);
    // A's run 2 sums to 21000 and B's to 22500, both below the 24000 of run 1, so run 1 counts for
    // both riders and run 2 is the other run.
    Add("A").HalfPRound[1] = Round(Scored({9000, 8500, 6500}), Scored({7000, 7000, 7000}));
    Add("B").HalfPRound[1] = Round(Scored({8800, 8200, 7000}), Scored({7500, 7500, 7500}));
    auto tieBreak = [] { return JudgedTieBreak(Half(), 1, 1, 2); };
    H().RaceType = 1;
    // A wins the two best places, 9000 over 8800 and 8500 over 8200, before the other runs are
    // looked at.
    EXPECT_EQ(tieBreak(), 1) << "halfpipe: the counted run's judges first";
    H().RaceType = 3;
    EXPECT_EQ(tieBreak(), 2) << "slopestyle: the other run first";
    H().RaceType = 4;
    EXPECT_EQ(tieBreak(), 2) << "big air: as slopestyle";

    // Other runs equal: slopestyle goes to the best judge, then the best two.
    Half().Comps[2].HalfPRound[1].Run[2] = Scored({7000, 7000, 7000});
    EXPECT_EQ(tieBreak(), 1);  // 90.00 against 88.00
    Half().Comps[1].HalfPRound[1].Run[1] = Scored({9000, 7500, 7500});
    Half().Comps[2].HalfPRound[1].Run[1] = Scored({9000, 8000, 7000});
    EXPECT_EQ(tieBreak(), 2);  // best two 165.00 against 170.00
    Half().Comps[2].HalfPRound[1].Run[1] = Scored({9000, 7500, 7500});
    // Both riders now have the same scores in both runs, so no step of the sequence can part them.
    EXPECT_EQ(tieBreak(), 0);  // everything equal: the tie stands

    // Halfpipe: counted runs draw, other runs score equal, their judges decide.
    H().RaceType = 1;
    // The counted runs are identical by now and the other runs sum to 22000 each. A's 9000 and
    // 8000 beat B's 8500 and 7500 there.
    Half().Comps[1].HalfPRound[1].Run[2] = Scored({9000, 8000, 5000});
    Half().Comps[2].HalfPRound[1].Run[2] = Scored({8500, 7500, 6000});
    EXPECT_EQ(tieBreak(), 1);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(JudgedTest, ApplyTieBreaksMovesOnlyEqualTotalsWithTheirKeys)
{
    Judges(3, false, false, 1, 1);
    // B beats A on judges, C has another total, D and E tie without totals.
    Add("A").HalfPRound[1] = Round(Scored({8000, 8000, 8000}));
    Add("B").HalfPRound[1] = Round(Scored({9000, 8000, 7000}));
    Add("C").HalfPRound[1] = Round(Scored({9900, 8000, 7000}));
    Add("D").HalfPRound[1] = Round(Status(2));
    Add("E").HalfPRound[1] = Round(Status(2));
    // Each key tells the slot its rider started in: 11 for A in slot 1, 22 for B in slot 2.
    for (int p = 1; p <= 5; ++p)
        SortKeys()[p] = p * 11;
    ApplyJudgedTieBreaks(1, 1, 5);
    EXPECT_EQ(Bibs(), "B A C D E");
    // The key travels with its rider. If it stayed behind, a later step that relies on the keys
    // would pair them with the wrong riders.
    EXPECT_EQ(SortKeys()[1], 22);
    EXPECT_EQ(SortKeys()[2], 11);
    // Only neighbours are compared: C between B and A keeps them apart.
    std::swap(Half().Comps[2], Half().Comps[3]);
    // C's total of 26900 differs from the 24000 on both sides, so neither pair of neighbours is a
    // tie and B and A are never compared with each other.
    ApplyJudgedTieBreaks(1, 1, 3);
    EXPECT_EQ(Bibs(), "B C A D E");
    EXPECT_EQ(ErrorCount(), 0);

    // Round 0 here and first slot 0 in the next call are both out of range. Each is logged once
    // and no rider is moved.
    ApplyJudgedTieBreaks(0, 1, 5);
    ApplyJudgedTieBreaks(1, 0, 5);
    EXPECT_EQ(Bibs(), "B C A D E");
    EXPECT_EQ(ErrorCount(), 2);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Sort 11851 ERangeError")));
}

TEST_F(JudgedTest, ApplyTieBreaksFollowsTheExchangePasses)
{
    // Three halfpipe riders on 240.00 (one run, summed). On the judges,
    // P beats R (both best two), R beats Q (1:1, then the third), and P and
    // Q draw: no order of the three agrees with every pair, so the outcome
    // is that of the passes and depends on where the riders started.
    Judges(3, false, false, 1, 1);
    // P against Q goes 9000 over 8500, 8000 under 8500 and 7000 equal: one place each, hence the
    // draw. A change to these scores must keep the three sums at 24000, or there is no tie to work
    // on.
    const HalfPipeScoresType p = Round(Scored({9000, 8000, 7000}));
    const HalfPipeScoresType q = Round(Scored({8500, 8500, 7000}));
    const HalfPipeScoresType r = Round(Scored({8800, 7600, 7600}));
    Add("R").HalfPRound[1] = r;
    Add("P").HalfPRound[1] = p;
    Add("Q").HalfPRound[1] = q;
    // k = 2: P, Q draw; k = 1: P passes R; then R stays ahead of Q.
    ApplyJudgedTieBreaks(1, 1, 3);
    EXPECT_EQ(Bibs(), "P R Q");

    // Setting the count back lets Add fill the slots from 1 again. The riders are the same and
    // only their starting order differs, yet Q ends first this time instead of last.
    Half().NumberComps = 0;
    Add("Q").HalfPRound[1] = q;
    Add("R").HalfPRound[1] = r;
    Add("P").HalfPRound[1] = p;
    // k = 2: P passes R; k = 1: Q, P draw; then P stays ahead of R.
    ApplyJudgedTieBreaks(1, 1, 3);
    EXPECT_EQ(Bibs(), "Q P R");
}

// ---------------------------------------------------------------- the final order

TEST_F(JudgedTest, FinalOrderListsRoundByRound)
{
    Judges(3, false, true, 2, 1);
    H().SnowboardRounds = 3;
    // Deliberately not 1, so that the check after the sort shows whether the current round was
    // left as it was found.
    H().SnowboardCurrentRound = 2;
    // Three equal scores average to the score itself, so avg(9000) is a run of 90.00.
    auto avg = [](int s) { return Scored({s, s, s}); };
    // Finalists: 2 on 90.00; 1 and 4 on 80.00, 1 ahead on the judges; 3 DNF.
    Add("1").HalfPRound[1] = Round(Scored({9000, 8500, 6500}));
    Add("2").HalfPRound[1] = Round(avg(9000));
    Add("3").HalfPRound[1] = Round(Status(2));
    // Riders 1 and 4 both have 24000 div 3 = 8000. Their best scores are equal, and rider 1's
    // second best of 8500 beats 8000.
    Add("4").HalfPRound[1] = Round(Scored({9000, 8000, 7000}));
    // Semi-finalists (no final run): one above every final score, a DSQ.
    Add("11").HalfPRound[2] = Round(avg(9500));
    Add("12").HalfPRound[2] = Round(avg(7000));
    Add("13").HalfPRound[2] = Round(Status(4));
    // Quarter-finalists, and two riders with nothing at all.
    Add("21").HalfPRound[3] = Round(avg(9900));
    Add("22").HalfPRound[3] = Round(avg(5000), avg(6000));
    Add("31");
    Add("32");
    SortJudgedFinalOrder(1, Half().NumberComps);
    // Having a result in a later stage outweighs any score from an earlier one: rider 3 with a DNF
    // in the final stays ahead of rider 11 with 95.00 in the semi-final. Within a stage, scores
    // come before DNF and DSQ. Riders with nothing come last, by bib descending, so 32 is before
    // 31.
    EXPECT_EQ(Bibs(), "2 1 4 3 11 12 13 21 22 32 31");
    EXPECT_EQ(H().SnowboardCurrentRound, 2);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(JudgedTest, FinalOrderWithOneRoundAndWithTwo)
{
    Judges(1, false, false, 1, 1);
    Add("5").HalfPRound[2] = Round(Scored({9000}));
    Add("6").HalfPRound[1] = Round(Scored({5000}));
    Add("7");
    // With one round only HalfPRound[1] is read, so rider 5's 90.00 in round 2 does not help and
    // the bib decides against rider 7.
    H().SnowboardRounds = 1;
    SortJudgedFinalOrder(1, 3);
    EXPECT_EQ(Bibs(), "6 7 5");  // without a final score: bib descending
    H().SnowboardRounds = 2;
    SortJudgedFinalOrder(1, 3);
    // Round 2 counts now and lifts rider 5 above rider 7, but not above rider 6, whose 50.00 was
    // scored in the final.
    EXPECT_EQ(Bibs(), "6 5 7");
    EXPECT_EQ(H().SnowboardCurrentRound, 1);
}

TEST_F(JudgedTest, FinalOrderOnlyMovesItsRange)
{
    Judges(1, false, false, 1, 1);
    H().SnowboardRounds = 2;
    Add("1").HalfPRound[1] = Round(Scored({9000}));
    Add("2").HalfPRound[2] = Round(Scored({9000}));
    Add("3").HalfPRound[1] = Round(Scored({8000}));
    Add("4").HalfPRound[2] = Round(Scored({9500}));
    // Slot 1 is outside the range and stays. In slots 2 to 4 rider 3 leads with a final score,
    // then come the round 2 scores of 95.00 and 90.00.
    SortJudgedFinalOrder(2, 4);
    EXPECT_EQ(Bibs(), "1 3 4 2");
    // Slots start at 1, so a range from 0 fails before any rider is moved.
    SortJudgedFinalOrder(0, 4);
    EXPECT_EQ(Bibs(), "1 3 4 2");
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Sort 11852 ERangeError")));
}

// ---------------------------------------------------------------- scope guards

TEST_F(JudgedTest, ScopeGuardsRestoreOnEveryWayOut)
{
    H().SnowboardCurrentRound = 3;
    try {
        // The guards need names: an unnamed temporary would end at the semicolon, and the old
        // values would be back before the checks.
        const ScopedSnowboardCurrentRound round(H(), 1);
        const ScopedJudgeScoreMode mode(2);
        EXPECT_EQ(H().SnowboardCurrentRound, 1);
        EXPECT_EQ(JudgeScoreMode(), 2);
        // Leaving by an exception destroys both guards before the catch block is entered, so the
        // checks after it see what their destructors left behind.
        throw std::runtime_error("fail");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(H().SnowboardCurrentRound, 3);
    EXPECT_EQ(JudgeScoreMode(), 5);
    {
        // The second argument is the mode left behind at the end of the scope. The mode was 5
        // before this guard and is 4 after it, so the earlier value is not what comes back.
        const ScopedJudgeScoreMode mode(1, 4);
    }
    EXPECT_EQ(JudgeScoreMode(), 4);
}

}  // namespace
