/*
 * Drives the keypad scoring logic with log rows like those the judges' keypads leave, then checks
 * the grid, the stored runs and what is sent out. Keypad appends a row to the global log,
 * ProcessKeyPadScores or TimerStep takes it into the line of its bib, and an OK from keypad 1
 * stores a complete line in the rider's current round and run. Outside calls land in sent, the
 * clock is now, and message boxes take answers queued beforehand. Race data, log and seams are
 * shared globals, so each test starts from the fixture's SetUp and the seams are reset afterwards.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>
#include <vector>

#include "core/ChangeStamps.h"
#include "core/DataFolder.h"
#include "core/ErrorLog.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "platform/SettingsStore.h"
#include "scoring/Judged.h"
#include "scoring/KeyPadScoring.h"
#include "scoring/KeyPadSeams.h"
#include "scoring/ScoringState.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/TempConfigHome.h"

namespace {

// 10:15:30 and 14:05:09 as times of day in milliseconds.
constexpr int32_t Morning = (10 * 3600 + 15 * 60 + 30) * 1000;
constexpr int32_t Afternoon = (14 * 3600 + 5 * 60 + 9) * 1000;

// Builds an accepted run to compare with or to plant as an earlier result. Scores are in
// hundredths, so a keypad's 8.5 is 850 here.
JudgedRunType Scored(std::initializer_list<int> scores)
{
    JudgedRunType r;
    // Judges count from 1, so Score[0] keeps its default and the first value given is judge A's.
    int k = 1;
    for (int s : scores)
        r.Score[k++] = static_cast<uint16_t>(s);
    // Status 1 marks a run that counts; the tests read 0 as nothing stored.
    r.Status = 1;
    return r;
}

// What the window sends outside the scoring layer.
struct Sent {
    std::vector<std::pair<int, QString>> dak;
    std::vector<int> choices;
    QStringList series;
    std::vector<int> started;
    // Counted apart from the pages, because a cleared series and one that was never touched both
    // leave an empty list.
    int seriesCleared = 0;
    int logRefreshed = 0;
    std::vector<QStringList> announcerLeaders;
};

// The base event for the tests: a halfpipe with three judges, two runs of which the best one
// counts, scoring round 2, run 2. A test that needs another setup changes the header or kp after
// SetUp.
class KeyPadScoringTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        // The base goes first, since the lines below write into the global race data and the log
        // it prepares.
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        ResetKeyPadFormSeams();
        Race().CurrentSex = 1;
        H().Freestyle = true;
        H().RaceType = 1;  // halfpipe
        H().SnowboardRounds = 2;
        // Scores therefore belong in HalfPRound[2]; a run planted in HalfPRound[1] is from another
        // round and must not show up in leaders or files.
        H().SnowboardCurrentRound = 2;
        H().SnowboardNumJudges = 3;
        H().SnowboardBestOf = 2;
        H().SnowboardNumBest = 1;
        // Run totals are sums and not averages: 8.5, 9.0 and 8.0 give 25.50.
        H().HalfPAverage = false;
        KeyPadFormSeams seams;
        seams.SendToDak = [this](int frame, const QString& text) { sent.dak.emplace_back(frame, text); };
        seams.SetDakDisplayChoice = [this](int choice) { sent.choices.push_back(choice); };
        // Drops the recorded pages as well, so series holds just what was added since the last
        // clear.
        seams.ClearSeries = [this] {
            ++sent.seriesCleared;
            sent.series.clear();
        };
        seams.AddToSeries = [this](const QString& page) { sent.series << page; };
        seams.StartSeries = [this](int frame) { sent.started.push_back(frame); };
        seams.RefreshKeyPadLog = [this] { ++sent.logRefreshed; };
        seams.AnnouncerLeaderRows = [this](const std::vector<QStringList>& rows) { sent.announcerLeaders = rows; };
        SetKeyPadFormSeams(seams);
        // Reads the member at each call, so a test moves time on by changing now.
        kp.TimeOfDay = [this] { return now; };
        // Off by default, so that only the tests with a temporary data folder write the update
        // file.
        kp.ResultsToSkerrow = false;
        // RunIndex counts from 0 while Run[] counts from 1, so accepted scores land in Run[2].
        kp.RunIndex = 1;  // run 2
    }
    void TearDown() override
    {
        // The recorders hold this fixture's address, so they have to go before the fixture is
        // destroyed.
        ResetKeyPadFormSeams();
        GlobalsTest::TearDown();
    }

    static SexType& Half() { return Race().Sexes[1]; }
    static HeaderDataType& H() { return Half().NonComp.Header; }
    // Adds a competitor to the halfpipe's list and returns it for further setup. Tests hold the
    // reference across later calls, which relies on Comps not moving its elements when NumberComps
    // grows.
    static CompetitorType& Add(const QString& bib, const QString& name = QString())
    {
        // Incremented before use, so competitors are numbered from 1: the first one added is
        // Comps[1], the number LeaderIndex reports.
        CompetitorType& c = Half().Comps[++Half().NumberComps];
        c.Bib = bib;
        c.Name = name.isEmpty() ? QStringLiteral("Rider ") + bib : name;
        return c;
    }
    // A keypad message in the log, as the keypad-log timer writes it.
    static void Keypad(int keypad, const QString& bib, const QString& score, const QString& note = QString())
    {
        std::vector<KeyPadLogRow>& rows = KeyPadLog().Rows;
        // Row 0 is the heading, and a log without messages still has one blank row under it. That
        // row is dropped so the first message becomes row 1, which tests count on when they look
        // up a note by index.
        if (rows.size() == 2 && rows[1][KeyPadStampColumn].isEmpty())
            rows.pop_back();
        // Keypad 1 is the head judge, whose row carries no score, and keypad 2 is judge A. A
        // judge's keypad number is therefore also the grid column of the score: keypad 3 fills
        // column 3, judge B.
        rows.push_back({QStringLiteral("46000 10:00:00 am"), QString::number(keypad), QString(), bib, score, note});
    }
    QString Cell(int line, int column) const { return kp.Cell(line, column); }
    QString Bibs() const
    {
        QStringList bibs;
        for (int n = 1; n <= kp.LineCount(); ++n)
            bibs << Cell(n, KeyPadBibCol);
        return bibs.join(QLatin1Char(' '));
    }
    // Runs once while the next box is up, as the window's timer would.
    void WhileAsking(std::function<void()> meanwhile)
    {
        prompt.whileAsking = [meanwhile = std::move(meanwhile), done = false]() mutable {
            if (!done) {
                // Set before the call, because meanwhile may open a box of its own and would
                // otherwise start itself again from there.
                done = true;
                meanwhile();
            }
        };
    }

    KeyPadScoring kp;
    Sent sent;
    int32_t now = Morning;
};

// ---------------------------------------------------------------- keypad sequences

TEST_F(KeyPadScoringTest, ThreeJudgesAndTheHeadJudgesOKStoreTheRunAndStampTheRider)
{
    Add(QStringLiteral("5"));
    CompetitorType& rider = Add(QStringLiteral("12"), QStringLiteral("Ann Dale"));
    rider.HalfPRound[2].Run[1] = Scored({7000, 7000, 7000});
    // Taken after the setup, so a later, greater stamp on the rider can only come from storing the
    // run.
    const int64_t stampBefore = LastChangeStamp();
    Keypad(2, QStringLiteral("12"), QStringLiteral("8.5"));
    Keypad(3, QStringLiteral("12"), QStringLiteral("9.0"));
    Keypad(4, QStringLiteral("12"), QStringLiteral("8.0"));
    // The three scores alone complete the line but store nothing; the run is written only when the
    // head judge confirms.
    kp.ProcessKeyPadScores();

    ASSERT_EQ(kp.LineCount(), 1);
    EXPECT_EQ(Cell(1, KeyPadBibCol), QStringLiteral("12"));
    EXPECT_EQ(Cell(1, KeyPadNameCol), QStringLiteral("Ann Dale"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("  8.5"));
    EXPECT_EQ(Cell(1, 3), QStringLiteral("  9.0"));
    EXPECT_EQ(Cell(1, 4), QStringLiteral("  8.0"));
    EXPECT_EQ(Cell(1, KeyPadMadeCol), QString::number(Morning));
    EXPECT_TRUE(kp.ReadyForOK(1));
    EXPECT_EQ(rider.HalfPRound[2].Run[2].Status, 0) << "nothing stored before the OK";

    // 4500 ms since the line was made shows as 4, so the wait counts whole seconds that have
    // passed.
    now = Morning + 4500;
    kp.UpdateWaitTimes();
    EXPECT_EQ(Cell(1, KeyPadStatusCol), QStringLiteral("       4"));

    Keypad(1, QStringLiteral("12"), QString());
    kp.ProcessKeyPadScores();
    const JudgedRunType& run = rider.HalfPRound[2].Run[2];
    EXPECT_EQ(run.Score[1], 850);
    EXPECT_EQ(run.Score[2], 900);
    EXPECT_EQ(run.Score[3], 800);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(rider.HalfPRound[2].Run[1], Scored({7000, 7000, 7000})) << "run 1 untouched";
    EXPECT_EQ(rider.HalfPRound[1].Run[2].Status, 0) << "the final untouched";
    EXPECT_GT(rider.ChangeStamp, stampBefore);
    EXPECT_EQ(LastChangeStamp(), rider.ChangeStamp);
    // 850 + 900 + 800 = 2550, shown as 25.50.
    EXPECT_EQ(Cell(1, KeyPadScoreCol), QStringLiteral("25.50"));
    EXPECT_EQ(Cell(1, KeyPadStatusCol), QStringLiteral("OK"));
    // The best column takes the better of the two runs, not the one just stored: run 1 has 3 x
    // 7000 = 21000, so 210.00 beats 25.50, and the rank in brackets is 1.
    EXPECT_EQ(Cell(1, KeyPadBestCol), QStringLiteral("210.00 (1)"));
    // Once a line is OK the wait counter must leave its status alone, however much time passes.
    now += 5000;
    kp.UpdateWaitTimes();
    EXPECT_EQ(Cell(1, KeyPadStatusCol), QStringLiteral("OK"));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(KeyPadScoringTest, OKWithAJudgeMissingNotesTheLogRowAndLeavesTheLineOpen)
{
    CompetitorType& rider = Add(QStringLiteral("12"));
    Keypad(2, QStringLiteral("12"), QStringLiteral("8.5"));
    Keypad(4, QStringLiteral("12"), QStringLiteral("8.0"));
    // Judge B, keypad 3, has not scored yet, so this OK comes too early.
    Keypad(1, QStringLiteral("12"), QString());
    kp.ProcessKeyPadScores();

    // The heading is row 0, so the third message is row 3. The note goes on the OK's own row and
    // the judges' rows stay clean.
    EXPECT_EQ(KeyPadLog().Rows[3][KeyPadNotesColumn], KeyPadTexts::OKWithoutAllScores);
    EXPECT_TRUE(KeyPadLog().Rows[1][KeyPadNotesColumn].isEmpty());
    EXPECT_EQ(sent.logRefreshed, 1);
    EXPECT_FALSE(kp.ReadyForOK(1));
    EXPECT_NE(Cell(1, KeyPadStatusCol), QStringLiteral("OK"));
    EXPECT_EQ(rider.HalfPRound[2].Run[2].Status, 0);

    // Judge B's score arrives and the head judge confirms again.
    Keypad(3, QStringLiteral("12"), QStringLiteral("9"));
    // The refused OK is not remembered; a new one is needed after the missing score, and the
    // scores already on the line are still used.
    Keypad(1, QStringLiteral("12"), QString());
    kp.ProcessKeyPadScores();
    EXPECT_EQ(rider.HalfPRound[2].Run[2], Scored({850, 900, 800}));
}

TEST_F(KeyPadScoringTest, CellsKeepTheExactHundredthsAndOnlyCountedJudgesAreStored)
{
    CompetitorType& rider = Add(QStringLiteral("12"));
    rider.HalfPRound[2].Run[2].Score[5] = 4000;  // an old stray score
    Keypad(2, QStringLiteral("12"), QStringLiteral("8.25"));
    Keypad(3, QStringLiteral("12"), QStringLiteral("9.0"));
    Keypad(4, QStringLiteral("12"), QStringLiteral("8.0"));
    Keypad(5, QStringLiteral("12"), QStringLiteral("7.0"));  // no fourth judge in this event
    // A later score from the same keypad replaces the earlier one as long as the line is open:
    // 8.25 gives way to 8.75.
    Keypad(2, QStringLiteral("12"), QStringLiteral("8.75"));  // judge A corrects
    Keypad(1, QStringLiteral("12"), QString());
    kp.ProcessKeyPadScores();

    // The cell cuts to tenths and doesn't round, so 8.75 shows as 8.7, while the run stored below
    // gets the exact 875.
    EXPECT_EQ(Cell(1, 2), QStringLiteral("  8.7"));
    EXPECT_EQ(Cell(1, 5), QStringLiteral("  7.0")) << "shown, as the keypad sent it";
    // Neither the 7.0 from keypad 5 nor the old 4000 in Score[5] is part of the expected run, as
    // the event counts three judges.
    EXPECT_EQ(rider.HalfPRound[2].Run[2], Scored({875, 900, 800}));
}

TEST_F(KeyPadScoringTest, TheSecondSetOfJudgesWritesIntoTheFirstSetsColumns)
{
    Add(QStringLiteral("12"));
    kp.TwoSetsOfJudges = true;
    // With three judges to a set, judge 5 is the second judge of the second set and shares column
    // 3 with judge B.
    Keypad(6, QStringLiteral("12"), QStringLiteral("7.5"));  // judge 5
    kp.ProcessKeyPadScores();
    EXPECT_EQ(Cell(1, 3), QStringLiteral("  7.5"));
    EXPECT_TRUE(Cell(1, 6).isEmpty());

    kp.TwoSetsOfJudges = false;
    // The setting is applied when the row is taken, so the same keypad now goes to its own column
    // 6 and the line already there is kept.
    Keypad(6, QStringLiteral("12"), QStringLiteral("6.5"));
    kp.ProcessKeyPadScores();
    EXPECT_EQ(Cell(1, 6), QStringLiteral("  6.5"));
}

TEST_F(KeyPadScoringTest, ANewBibBecomesLineOneAndPushesTheOthersDown)
{
    for (int b = 1; b <= 6; ++b)
        Add(QString::number(b));
    for (int b = 1; b <= 5; ++b)
        Keypad(2, QString::number(b), QStringLiteral("5"));
    // Rows are taken in log order and each new bib goes on top, so bibs 1 to 5 end up as 5 4 3 2
    // 1.
    kp.ProcessKeyPadScores();
    ASSERT_EQ(kp.LineCount(), 5);
    Keypad(3, QStringLiteral("3"), QStringLiteral("6"));  // a known bib keeps its line
    Keypad(2, QStringLiteral("6"), QStringLiteral("7"));
    kp.ProcessKeyPadScores();

    ASSERT_EQ(kp.LineCount(), 6);
    QStringList bibs;
    for (int n = 1; n <= 6; ++n)
        bibs << Cell(n, KeyPadBibCol);
    EXPECT_EQ(bibs.join(QLatin1Char(' ')), QStringLiteral("6 5 4 3 2 1"));
    EXPECT_EQ(Cell(4, 3), QStringLiteral("  6.0"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("  7.0"));
}

TEST_F(KeyPadScoringTest, ReadyForOKIsFalseWhenItsCheckFails)
{
    CompetitorType& rider = Add(QStringLiteral("12"));
    Keypad(2, QStringLiteral("12"), QStringLiteral("8"));
    Keypad(3, QStringLiteral("12"), QStringLiteral("8"));
    Keypad(4, QStringLiteral("12"), QStringLiteral("8"));
    kp.ProcessKeyPadScores();
    // All three scores are in, so the judge count is the only reason left for the check to fail. A
    // failing check must log an error and answer no, never let the line through.
    H().SnowboardNumJudges = 0;  // a header out of range
    const int errors = ErrorCount();
    EXPECT_FALSE(kp.ReadyForOK(1));
    EXPECT_GT(ErrorCount(), errors);
    Keypad(1, QStringLiteral("12"), QString());
    kp.ProcessKeyPadScores();
    EXPECT_EQ(KeyPadLog().Rows.back()[KeyPadNotesColumn], KeyPadTexts::OKWithoutAllScores)
        << "the head judge's OK is refused as for a missing score";
    EXPECT_EQ(rider.HalfPRound[2].Run[2].Status, 0);
}

// ---------------------------------------------------------------- leaders

TEST_F(KeyPadScoringTest, LeadersByTotalWithEqualTotalsInCompetitorOrder)
{
    Add(QStringLiteral("1")).HalfPRound[2].Run[1] = Scored({800, 800, 800});
    Add(QStringLiteral("2"));  // no score: not a leader
    Add(QStringLiteral("3")).HalfPRound[2].Run[2] = Scored({900, 900, 900});
    Add(QStringLiteral("4")).HalfPRound[2].Run[1] = Scored({900, 900, 900});
    Add(QStringLiteral("5")).HalfPRound[1].Run[1] = Scored({990, 990, 990});  // another round
    kp.BuildLeaderList();
    // Competitors 3 and 4 tie at 2700 although they scored in different runs, so they stay in list
    // order ahead of competitor 1 with 2400. Competitor 2 has no score and competitor 5 scored in
    // round 1, so both are left out.
    EXPECT_EQ(kp.LeaderIndex(), (std::vector<int>{3, 4, 1}));
    EXPECT_EQ(kp.LeaderScore(), (std::vector<int32_t>{2700, 2700, 2400}));

    kp.FillLeaderGrids();
    // LeaderRows counts from 0 and a row holds bib, name, three runs and the best with its rank.
    // Run 1 was not ridden and reads DNS, while run 3 stays blank because the event has two runs.
    EXPECT_EQ(kp.LeaderRows()[0], (QStringList{QStringLiteral("3"), QStringLiteral("Rider 3"), QStringLiteral("DNS"),
                                               QStringLiteral("27.00"), QString(), QStringLiteral("27.00 (1)")}));
    // The grid keeps ten rows, and those past the last leader hold six empty cells.
    EXPECT_EQ(kp.LeaderRows()[3], QStringList(6, QString()));
    EXPECT_EQ(kp.LeaderRows().size(), 10u);
    EXPECT_EQ(sent.announcerLeaders, kp.LeaderRows());
}

TEST_F(KeyPadScoringTest, TheHeatFilterNeedsRankingsByHeatAndExactlyOneCharacter)
{
    // MastersSex holds the heat letter that HeatText is compared with.
    Add(QStringLiteral("1")).MastersSex = QLatin1Char('A');
    Add(QStringLiteral("2")).MastersSex = QLatin1Char('B');
    Add(QStringLiteral("3")).MastersSex = QLatin1Char('A');
    // The totals are 300, 400 and 500, so the unfiltered order is 3, 2, 1.
    for (int i = 1; i <= 3; ++i)
        Half().Comps[i].HalfPRound[2].Run[1] = Scored({100 * i, 100, 100});
    struct Case {
        bool byHeat;
        QString heat;
        std::vector<int> leaders;
    };
    // An empty text or one of two letters doesn't give an empty list: the filter is simply not
    // applied, just as when rankings by heat are off.
    const std::vector<Case> cases = {
        {true, QStringLiteral("A"), {3, 1}},
        {true, QStringLiteral("B"), {2}},
        {true, QString(), {3, 2, 1}},
        {true, QStringLiteral("AB"), {3, 2, 1}},
        {false, QStringLiteral("A"), {3, 2, 1}},
    };
    for (const Case& c : cases) {
        SetRankingsByHeat(c.byHeat);
        kp.HeatText = c.heat;
        kp.BuildLeaderList();
        EXPECT_EQ(kp.LeaderIndex(), c.leaders) << c.byHeat << " " << c.heat.toStdString();
    }
}

// ---------------------------------------------------------------- Dak

TEST_F(KeyPadScoringTest, TheMarkedLineGoesToFrameThreeOnceASecondWithScoresOnceAccepted)
{
    CompetitorType& rider = Add(QStringLiteral("12"), QStringLiteral("Ann (Annie) Dale"));
    rider.Team = QStringLiteral("CAN");
    rider.ClubQuota = QStringLiteral("Whistler");
    rider.CompClass = QStringLiteral("U18");
    Add(QStringLiteral("7"));
    Keypad(2, QStringLiteral("12"), QStringLiteral("8.5"));
    Keypad(3, QStringLiteral("12"), QStringLiteral("9.0"));
    Keypad(4, QStringLiteral("12"), QStringLiteral("8.0"));
    Keypad(2, QStringLiteral("7"), QStringLiteral("6.0"));
    kp.ProcessKeyPadScores();
    kp.ScoresGridClick(2, KeyPadDakCol);  // bib 12
    EXPECT_EQ(Cell(2, KeyPadDakCol), KeyPadTexts::DakMark);

    // Fixed columns: 4 for the bib, 16 for the name, then 10 each for team, club and class, 50 in
    // all. The brackets in the name become spaces, which makes "Ann  Annie  Dale" exactly 16 long.
    const QString head = QStringLiteral("12  Ann  Annie  DaleCAN       Whistler  U18       ");
    ASSERT_EQ(head.size(), 50);
    kp.TimerStep();
    kp.TimerStep();  // the same second: nothing more
    ASSERT_EQ(sent.dak.size(), 1u);
    EXPECT_EQ(sent.dak[0].first, 3);
    // All three scores are in, but the second half of the line stays blank until the head judge
    // accepts them.
    EXPECT_EQ(sent.dak[0].second, head + QString(50, QLatin1Char(' ')));
    EXPECT_EQ(sent.choices, std::vector<int>{3});

    // No ProcessKeyPadScores call follows: TimerStep takes the keypad rows itself, after its
    // once-a-second send.
    Keypad(1, QStringLiteral("12"), QString());
    now += 1000;
    kp.TimerStep();  // the clock's second passes before the keypad row is taken
    now += 1000;
    kp.TimerStep();
    ASSERT_EQ(sent.dak.size(), 3u);
    // The second half is 50 wide as well: six judge columns of 5, of which three are filled and 15
    // characters stay blank, then 10 for the run total and 10 for the best total with its rank.
    const QString expected = head + QStringLiteral("  8.5  9.0  8.0") + QString(15, QLatin1Char(' ')) +
                             QStringLiteral("     25.50") + QStringLiteral(" 25.50  1 ");
    EXPECT_EQ(sent.dak[2].second, expected);
    EXPECT_EQ(sent.dak[2].second.size(), 100);

    // Without automatic sending an accepted run clears the mark.
    kp.AutoToDak = false;
    kp.ScoresGridClick(1, KeyPadDakCol);  // bib 7
    Keypad(3, QStringLiteral("7"), QStringLiteral("6.0"));
    Keypad(4, QStringLiteral("7"), QStringLiteral("6.0"));
    Keypad(1, QStringLiteral("7"), QString());
    kp.ProcessKeyPadScores();
    EXPECT_TRUE(Cell(1, KeyPadDakCol).isEmpty());
    EXPECT_TRUE(Cell(2, KeyPadDakCol).isEmpty());
}

// A character outside the basic plane is one "?" on the board: the line and
// the leader page keep their columns.
TEST_F(KeyPadScoringTest, ANameOutsideTheBasicPlaneKeepsTheDakColumns)
{
    // This character takes two places in a QString, so padding by the string's length before
    // replacing it would shift the columns after the name by one.
    CompetitorType& rider = Add(QStringLiteral("12"), QStringLiteral("Ann 😀 Dale"));
    rider.Team = QStringLiteral("CAN");
    rider.HalfPRound[2].Run[1] = Scored({850, 900, 800});
    Keypad(2, QStringLiteral("12"), QStringLiteral("8.5"));
    kp.ProcessKeyPadScores();
    kp.ScoresGridClick(1, KeyPadDakCol);
    kp.TimerStep();
    ASSERT_EQ(sent.dak.size(), 1u);
    // 4 for the bib, 16 for the name and 3 for the team make 23, so 77 blanks fill the line up to
    // 100.
    EXPECT_EQ(sent.dak[0].second, QStringLiteral("12  Ann ? Dale      CAN") + QString(77, QLatin1Char(' ')));

    kp.LeadersToDakClick();
    ASSERT_EQ(sent.series.size(), 1);
    EXPECT_EQ(sent.series[0].left(40), QStringLiteral("    112   Ann ? Dale               25.50"));
    // A page has five places. A leader takes 40 characters and a free place 30, so one leader
    // gives 40 + 4 x 30 = 160.
    EXPECT_EQ(sent.series[0].size(), 160);
}

TEST_F(KeyPadScoringTest, SevenLeadersMakeTwoDakPagesOfTwoHundredAndOneHundredSeventy)
{
    // The total of bib i is 2000 + 100 x i, from 21.00 up to 27.00, so the leaders run from bib 7
    // down to bib 1.
    for (int i = 1; i <= 7; ++i)
        Add(QString::number(i), QStringLiteral("Rider Number ") + QString::number(i))
            .HalfPRound[2]
            .Run[1] = Scored({1000 + 100 * i, 500, 500});
    Add(QStringLiteral("8"));  // no total
    kp.ScoresGridClick(1, KeyPadDakCol);  // the empty line: nothing
    kp.LeadersToDakClick();

    ASSERT_EQ(sent.series.size(), 2);
    EXPECT_EQ(sent.seriesCleared, 1);
    // The pages go out as one series, started once on frame 4 after both have been added.
    EXPECT_EQ(sent.started, std::vector<int>{4});
    EXPECT_EQ(sent.series[0].size(), 200);
    // Two leaders and three free places: 2 x 40 + 3 x 30 = 170, against 5 x 40 = 200 on the full
    // first page.
    EXPECT_EQ(sent.series[1].size(), 170);
    EXPECT_EQ(sent.series[0].left(40), QStringLiteral("    17    Rider Number 7           27.00"));
    EXPECT_EQ(sent.series[1], QStringLiteral("    62    Rider Number 2           22.00") +
                                  QStringLiteral("    71    Rider Number 1           21.00") + QString(90, QLatin1Char(' ')));
}

TEST_F(KeyPadScoringTest, LeadersToDakWithoutLeadersSendsNothing)
{
    Add(QStringLiteral("1"));
    kp.LeadersToDakClick();
    // Leaders are looked for before the old series is cleared, so an empty list leaves that series
    // as it was.
    EXPECT_EQ(sent.seriesCleared, 0);
    EXPECT_TRUE(sent.started.empty());
}

// ---------------------------------------------------------------- update file

class KeyPadUpdateFileTest : public KeyPadScoringTest {
protected:
    void SetUp() override
    {
        KeyPadScoringTest::SetUp();
        // A failed ASSERT in SetUp skips the test body, so nothing runs with a data path that
        // doesn't exist.
        ASSERT_TRUE(data.isValid() && config.isValid());
        AssignDataPath(data.path());
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        // The marker text tells a file that can't be opened from one that is there but empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir data;
    TempConfigHome config;
};

TEST_F(KeyPadUpdateFileTest, FourJudgesAndTwoLeadersGiveTheThirtyNineLineFile)
{
    H().SnowboardNumJudges = 4;
    H().RaceName = QStringLiteral("Big \"Air\" & <Rail> Jam");
    CompetitorType& leader = Add(QStringLiteral("3"), QStringLiteral("Zo\u00e9 Roy"));
    leader.Team = QStringLiteral("FRA");
    leader.HalfPRound[2].Run[1] = Scored({900, 900, 900, 900});
    Add(QStringLiteral("4")).HalfPRound[1].Run[1] = Scored({100, 100, 100, 100});  // the final: not here
    CompetitorType& rider = Add(QStringLiteral("12"), QStringLiteral("Tom <T> & \"Jo\""));
    rider.Team = QStringLiteral("A&B");
    now = Afternoon;
    kp.ResultsToSkerrow = true;
    Keypad(2, QStringLiteral("12"), QStringLiteral("8.5"));
    Keypad(3, QStringLiteral("12"), QStringLiteral("9.0"));
    Keypad(4, QStringLiteral("12"), QStringLiteral("8.25"));
    // A zero is a score given, not a missing one: the OK is accepted and the total includes it,
    // yet judge_4 is written as an empty element.
    Keypad(5, QStringLiteral("12"), QStringLiteral("0"));
    Keypad(1, QStringLiteral("12"), QString());
    kp.ProcessKeyPadScores();

    // Quotes are escaped in the name attribute but left as they are in element text, while &, <
    // and > are escaped in both. The letter \xe9 is a single byte, so the file is not UTF-8. The
    // total uses exact hundredths, 850 + 900 + 825 + 0 = 25.75, although judge_3 shows 8.2. Rank 2
    // follows from the leader's 4 x 900 = 36.00.
    const QByteArray expected =
        "<eventupdate name=\"Big &quot;Air&quot; &amp; &lt;Rail&gt; Jam\">\r\n"
        "<updatetime>14:05:09</updatetime>\r\n"
        "<lastrider>\r\n"
        "<ridername>Tom &lt;T&gt; &amp; \"Jo\"</ridername>\r\n"
        "<bib>12</bib>\r\n"
        "<rank>2</rank>\r\n"
        "<run>2</run>\r\n"
        "<country>A&amp;B</country>\r\n"
        "<judge_1>8.5</judge_1>\r\n"
        "<judge_2>9.0</judge_2>\r\n"
        "<judge_3>8.2</judge_3>\r\n"
        "<judge_4></judge_4>\r\n"
        "<total>25.75</total>\r\n"
        "</lastrider>\r\n"
        "<standings>\r\n"
        "<result>\r\n"
        "<ridername>Zo\xe9 Roy</ridername>\r\n"
        "<bib>3</bib>\r\n"
        "<rank>1</rank>\r\n"
        "<country>FRA</country>\r\n"
        "<run_1>36.00</run_1>\r\n"
        "<run_2>DNS</run_2>\r\n"
        "<run_3>DNS</run_3>\r\n"
        "<best_run>36.00</best_run>\r\n"
        "<eim_id>0</eim_id>\r\n"
        "</result>\r\n"
        "<result>\r\n"
        "<ridername>Tom &lt;T&gt; &amp; \"Jo\"</ridername>\r\n"
        "<bib>12</bib>\r\n"
        "<rank>2</rank>\r\n"
        "<country>A&amp;B</country>\r\n"
        "<run_1>DNS</run_1>\r\n"
        "<run_2>25.75</run_2>\r\n"
        "<run_3>DNS</run_3>\r\n"
        "<best_run>25.75</best_run>\r\n"
        "<eim_id>0</eim_id>\r\n"
        "</result>\r\n"
        "</standings>\r\n"
        "</eventupdate>\r\n";
    const QByteArray written = Read(data.path() + QStringLiteral("/Skerrow2.xml"));
    EXPECT_EQ(written, expected);
    // 14 lines up to the end of lastrider, one to open the standings, 11 for each of the two
    // results and two closing lines make 39.
    EXPECT_EQ(written.count("\r\n"), 39);
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files), QStringList{QStringLiteral("Skerrow2.xml")})
        << "no temporary file left";
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(KeyPadUpdateFileTest, ThePathIsASettingAndAFailedWriteIsLoggedAndTheWindowGoesOn)
{
    const QString own = data.path() + QStringLiteral("/own.xml");
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, EventUpdateFileSetting, own));
    EXPECT_EQ(EventUpdateFileName(), own);
    CompetitorType& rider = Add(QStringLiteral("12"));
    kp.ResultsToSkerrow = true;
    for (int keypad = 2; keypad <= 4; ++keypad)
        Keypad(keypad, QStringLiteral("12"), QStringLiteral("5"));
    Keypad(1, QStringLiteral("12"), QString());
    kp.ProcessKeyPadScores();
    EXPECT_TRUE(Read(own).startsWith("<eventupdate name=\"\">\r\n"));

    // The same kp is used on, so the path has to be read anew for each file and not kept from the
    // first write.
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, EventUpdateFileSetting,
                                    data.path() + QStringLiteral("/no such folder/x.xml")));
    Add(QStringLiteral("13"));
    for (int keypad = 2; keypad <= 4; ++keypad)
        Keypad(keypad, QStringLiteral("13"), QStringLiteral("6"));
    Keypad(1, QStringLiteral("13"), QString());
    // Counted right before the OK is processed, so the difference belongs to the failed write
    // alone.
    const int errors = ErrorCount();
    kp.ProcessKeyPadScores();
    EXPECT_EQ(ErrorCount(), errors + 1) << "logged once:\n" << ErrorLogText().toStdString();
    // Bib 13 is the second competitor added, so Comps[2]. The update file is an extra: failing to
    // write it must not cost the rider the scores or the OK.
    EXPECT_EQ(Half().Comps[2].HalfPRound[2].Run[2].Status, 1) << "the scores are stored all the same";
    EXPECT_EQ(Cell(1, KeyPadStatusCol), QStringLiteral("OK"));
    EXPECT_EQ(rider.HalfPRound[2].Run[2].Status, 1);
}

// ---------------------------------------------------------------- the operator

TEST_F(KeyPadScoringTest, EditingAJudgeCellKeepsItsHundredthsAndReopensTheLine)
{
    CompetitorType& rider = Add(QStringLiteral("12"));
    Keypad(2, QStringLiteral("12"), QStringLiteral("8.25"));
    for (int keypad = 3; keypad <= 4; ++keypad)
        Keypad(keypad, QStringLiteral("12"), QStringLiteral("5"));
    Keypad(1, QStringLiteral("12"), QString());
    kp.ProcessKeyPadScores();
    ASSERT_EQ(Cell(1, KeyPadStatusCol), QStringLiteral("OK"));

    // The box proposes the shortened text. Confirming it unchanged must not turn 8.25 into 8.20,
    // and the 825 stored further down shows that it doesn't.
    prompt.QueueInput(QStringLiteral("  8.2"));  // OK on the text proposed
    kp.ScoresGridClick(1, 2);
    EXPECT_EQ(prompt.inputDefaults.back(), QStringLiteral("  8.2"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("  8.2"));
    // Any confirmed edit, even one that changes nothing, takes the OK away, so the head judge or
    // the operator has to accept the line again.
    EXPECT_TRUE(Cell(1, KeyPadStatusCol).isEmpty());

    prompt.QueueInput(QStringLiteral("7.35"));
    kp.ScoresGridClick(1, 3);
    EXPECT_EQ(prompt.inputCaptions.back(), QStringLiteral("Score for Bib 12, Judge B"));
    EXPECT_EQ(prompt.Texts().back(), QStringLiteral("Give score or blank it out to clear for Judge B"));
    EXPECT_EQ(prompt.inputDefaults.back(), QStringLiteral("  5.0"));
    // A typed 7.35 is cut to 7.3 in the cell but stored as 735.
    EXPECT_EQ(Cell(1, 3), QStringLiteral("  7.3"));
    EXPECT_TRUE(Cell(1, KeyPadStatusCol).isEmpty());

    kp.ScoresGridClick(1, 5);  // judge D of three
    EXPECT_EQ(prompt.Texts().back(), KeyPadTexts::NotThisManyJudges);

    prompt.QueueAnswer(true);
    kp.ScoresGridClick(1, KeyPadStatusCol);
    EXPECT_EQ(prompt.Texts().back(), QStringLiteral("Set status of Bib 12 to OK ?"));
    EXPECT_EQ(rider.HalfPRound[2].Run[2], Scored({825, 735, 500}));

    prompt.QueueInput(QStringLiteral(""));  // blanked out
    kp.ScoresGridClick(1, 2);
    // With a judge's cell blank the click gives a warning in place of the question, so no answer
    // is queued here.
    kp.ScoresGridClick(1, KeyPadStatusCol);
    EXPECT_EQ(prompt.Texts().back(), KeyPadTexts::NoScoresForAll);
}

TEST_F(KeyPadScoringTest, TheOperatorsAnswerGoesToTheLineOfTheBibAskedAbout)
{
    CompetitorType& rider = Add(QStringLiteral("12"));
    CompetitorType& other = Add(QStringLiteral("15"));
    Add(QStringLiteral("7"));
    Add(QStringLiteral("20"));
    Keypad(2, QStringLiteral("12"), QStringLiteral("8.5"));
    Keypad(3, QStringLiteral("12"), QStringLiteral("9.0"));
    Keypad(4, QStringLiteral("12"), QStringLiteral("8.0"));
    kp.ProcessKeyPadScores();
    // While each box is up a new bib arrives on top and moves bib 12 down.
    const auto newBib = [this](const QString& bib) {
        // The bib is captured by value, because the box opens after newBib has returned and its
        // parameter is gone.
        WhileAsking([this, bib] {
            Keypad(2, bib, QStringLiteral("7.0"));
            kp.ProcessKeyPadScores();
        });
    };

    newBib(QStringLiteral("15"));
    prompt.QueueAnswer(true);
    kp.ScoresGridClick(1, KeyPadStatusCol);
    EXPECT_EQ(prompt.Texts().back(), QStringLiteral("Set status of Bib 12 to OK ?"));
    EXPECT_EQ(Bibs(), QStringLiteral("15 12"));
    EXPECT_EQ(rider.HalfPRound[2].Run[2], Scored({850, 900, 800}));
    EXPECT_EQ(Cell(2, KeyPadStatusCol), QStringLiteral("OK"));
    EXPECT_EQ(other.HalfPRound[2].Run[2].Status, 0);
    EXPECT_NE(Cell(1, KeyPadStatusCol), QStringLiteral("OK"));

    newBib(QStringLiteral("7"));
    prompt.QueueInput(QStringLiteral("7.35"));
    kp.ScoresGridClick(1, 3);  // bib 15's judge B
    EXPECT_EQ(prompt.inputCaptions.back(), QStringLiteral("Score for Bib 15, Judge B"));
    EXPECT_EQ(Bibs(), QStringLiteral("7 15 12"));
    EXPECT_EQ(Cell(2, 3), QStringLiteral("  7.3"));
    EXPECT_TRUE(Cell(1, 3).isEmpty()) << "bib 7 untouched";

    newBib(QStringLiteral("20"));
    prompt.QueueAnswer(true);
    kp.ScoresGridClick(3, KeyPadRemCol);  // bib 12
    EXPECT_EQ(prompt.Texts().back(), QStringLiteral("Remove Bib 12?"));
    EXPECT_EQ(Bibs(), QStringLiteral("20 7 15"));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(KeyPadScoringTest, AYesForALineNoLongerCompleteStoresNothing)
{
    CompetitorType& rider = Add(QStringLiteral("12"));
    for (int keypad = 2; keypad <= 4; ++keypad)
        Keypad(keypad, QStringLiteral("12"), QStringLiteral("8"));
    kp.ProcessKeyPadScores();
    // While the question is up the line is removed and made anew by a keypad.
    WhileAsking([this] {
        kp.ScoresGridClick(1, KeyPadRemCol);
        Keypad(2, QStringLiteral("12"), QStringLiteral("7.0"));
        kp.ProcessKeyPadScores();
    });
    // Answers are used in the order the boxes open, and the removal is asked while the status
    // question is still up.
    prompt.QueueAnswer(true);  // the status question
    prompt.QueueAnswer(true);  // the removal asked meanwhile
    kp.ScoresGridClick(1, KeyPadStatusCol);

    // The three 8s are still in the log but were taken before, so they don't come back to the new
    // line and it stays incomplete.
    EXPECT_EQ(prompt.Texts().back(), KeyPadTexts::NoScoresForAll);
    EXPECT_EQ(rider.HalfPRound[2].Run[2].Status, 0);
    EXPECT_EQ(Cell(1, 2), QStringLiteral("  7.0"));
    EXPECT_NE(Cell(1, KeyPadStatusCol), QStringLiteral("OK"));
}

TEST_F(KeyPadScoringTest, AddCompetitorAndRemoveALine)
{
    CompetitorType& scored = Add(QStringLiteral("7"), QStringLiteral("Seven"));
    scored.HalfPRound[2].Run[2] = Scored({825, 0, 900});
    Add(QStringLiteral("8"));
    struct Case {
        QString typed;
        QString warning;
    };
    // Blanks around the typed bib are ignored.
    prompt.QueueInput(QStringLiteral(" 7 "));
    kp.AddCompetitorClick();
    for (const Case& c : {Case{QStringLiteral("99"), QStringLiteral("Bib 99 doesn't exist!")},
                          Case{QStringLiteral("7"), QStringLiteral("Bib 7 is already in the list!")}}) {
        prompt.QueueInput(c.typed);
        kp.AddCompetitorClick();
        EXPECT_EQ(prompt.Texts().back(), c.warning);
    }
    ASSERT_EQ(kp.LineCount(), 1);
    EXPECT_EQ(Cell(1, KeyPadNameCol), QStringLiteral("Seven"));
    // A line added by hand is filled from the stored run: 825 shows as 8.2, without the leading
    // blanks of a keypad score, the 0 of judge B as an empty cell, and the stored status as OK.
    EXPECT_EQ(Cell(1, 2), QStringLiteral("8.2"));
    EXPECT_EQ(Cell(1, 3), QString());
    EXPECT_EQ(Cell(1, KeyPadStatusCol), QStringLiteral("OK"));
    EXPECT_EQ(Cell(1, KeyPadMadeCol), QString::number(Morning));

    prompt.QueueInput(QStringLiteral("8"));
    kp.AddCompetitorClick();
    ASSERT_EQ(kp.LineCount(), 2);
    EXPECT_TRUE(Cell(1, KeyPadStatusCol).isEmpty());

    kp.ScoresGridClick(2, KeyPadRemCol);  // No
    EXPECT_EQ(prompt.Texts().back(), QStringLiteral("Remove Bib 7?"));
    EXPECT_EQ(kp.LineCount(), 2);
    prompt.QueueAnswer(true);
    kp.ScoresGridClick(1, KeyPadRemCol);
    ASSERT_EQ(kp.LineCount(), 1);
    EXPECT_EQ(Cell(1, KeyPadBibCol), QStringLiteral("7"));
    prompt.QueueAnswer(true);
    kp.ScoresGridClick(1, KeyPadRemCol);
    // The grid never drops below one line: removing the last one leaves an empty line, so
    // LineCount alone doesn't tell whether there is a rider.
    EXPECT_EQ(kp.LineCount(), 1);
    EXPECT_TRUE(kp.Line(1).Empty());
}

TEST_F(KeyPadScoringTest, ClosingWithAnOpenLineAsksFirst)
{
    Add(QStringLiteral("12"));
    EXPECT_TRUE(kp.CloseQuery()) << "an empty grid closes without asking";
    EXPECT_TRUE(prompt.Texts().isEmpty());
    Keypad(2, QStringLiteral("12"), QStringLiteral("5"));
    kp.ProcessKeyPadScores();
    // The line has a score but no OK, so closing needs a yes; without a queued answer the box
    // returns No and the window stays open.
    EXPECT_FALSE(kp.CloseQuery());
    EXPECT_EQ(prompt.Texts().back(), KeyPadTexts::CloseQuery);
    prompt.QueueAnswer(true);
    EXPECT_TRUE(kp.CloseQuery());
}

TEST(KeyPadTexts, ClockTexts)
{
    // The status clock runs on 12 hours without a leading zero and ends in six blanks, whatever
    // the length of the time.
    EXPECT_EQ(KeyPadStatusClockText(Afternoon), QStringLiteral("2:05:09 pm      "));
    EXPECT_EQ(KeyPadStatusClockText(Morning), QStringLiteral("10:15:30 am      "));
    // The hour after midnight and the hour after noon both read 12, not 0, and differ only in am
    // and pm.
    EXPECT_EQ(KeyPadStatusClockText(5000), QStringLiteral("12:00:05 am      "));
    EXPECT_EQ(KeyPadStatusClockText(12 * 3600000), QStringLiteral("12:00:00 pm      "));
    // The update file uses the 24-hour clock, so midnight is hour 0, and the hour is not padded to
    // two digits.
    EXPECT_EQ(KeyPadUpdateTimeText(5000), QStringLiteral("0:00:05"));
}

}  // namespace
