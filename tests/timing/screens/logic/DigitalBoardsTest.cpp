/*
 * Plays races to a digital timing board one timer tick at a time and reads back the face it would
 * show. A test puts competitors and their times into the current half, names who is on course or
 * next to start, and queues finishers; Timer1Tick then renders the three time rows, and
 * LeadersTick the pages of leaders. Both work from the source the fixture describes, and a change
 * of its run or sex empties the board. The board has to be marked as showing before a bib is
 * queued. The last test checks instead how the real source is chosen among the timing screens.
 */
#include <gtest/gtest.h>

#include "core/Defaults.h"
#include "core/RaceStore.h"
#include "tests/timing/screens/logic/BoardFixture.h"
#include "timing/screens/logic/DigitalBoards.h"

namespace {

// Joins a row's cells into one string with a mark for each blank one, so an expected value also
// fixes the columns: 59.76 reads ___59.76. Rows count from 1, as in SetBoardRow, while the arrays
// count from 0.
QString Row(const DigitalBoardFace& f, int row)
{
    QString s;
    for (const QString& cell : f.Cells[static_cast<size_t>(row - 1)])
        s += cell.trimmed().isEmpty() ? QStringLiteral("_") : cell;
    return s;
}

class DigitalBoardTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        board.Showing = true;
    }
    // Ticks of Timer1.
    void Ticks(int n)
    {
        // A tick is a tenth of a second of display time, but clock.Ms stays where it is, so
        // running times do not grow during these loops.
        for (int i = 0; i < n; ++i)
            board.Timer1Tick();
    }
    const DigitalBoardFace& F() const { return board.Face(); }

    DigitalTimingBoard board{Describer()};
};

// ---------------------------------------------------------------- rows

struct BoardRowCase {
    int row;
    const char* text;
    int rank;
    const char* cells;  // "_" for a blank cell
    bool digits;
    const char* status;  // shown instead of the digits, or nullptr
    const char* rankText;
};

TEST_F(DigitalBoardTest, SetBoardRowSplitsTimesIntoCellsAndStatusesIntoTheStatusLabel)
{
    // Times are set against the right edge of eight cells. A running time ends in its point and
    // keeps two blank cells for the hundredths, so the point does not jump when the result comes.
    // DNF and DSQ replace the digits in rows 1 and 2, DNS leaves blank digits, and 1:02:03.45 is
    // too long and loses its hundredths.
    const BoardRowCase cases[] = {
        {2, "1:23.45", 3, "_1:23.45", true, nullptr, "(3)"},
        {2, " 1:23.", 0, "_1:23.__", true, nullptr, nullptr},  // running time, whole seconds
        {1, "59.76", 1, "___59.76", true, nullptr, "(1)"},
        {2, "DNS", 0, "________", true, nullptr, nullptr},
        {1, "DNF", 0, nullptr, false, "DNF", nullptr},
        {2, " DSQ ", 0, nullptr, false, "DSQ", nullptr},
        {3, "DNF", 0, "_____DNF", true, nullptr, nullptr},  // row 3 always uses its digits
        {2, "1:02:03.45", 2, "1:02:03.", true, nullptr, "(2)"},
        {2, "", 0, "________", true, nullptr, nullptr},
    };
    for (const BoardRowCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " row " + std::to_string(c.row));
        // Without this a status or rank from the case before could still be visible.
        board.ClearBoard();
        board.SetBoardRow(c.row, QString::fromLatin1(c.text), c.rank);
        const auto i = static_cast<size_t>(c.row - 1);
        EXPECT_EQ(F().DigitsVisible[i], c.digits);
        if (c.cells) {
            EXPECT_EQ(Row(F(), c.row), QString::fromLatin1(c.cells));
        }
        EXPECT_EQ(F().StatusVisible[i], c.status != nullptr);
        if (c.status) {
            EXPECT_EQ(F().Status[i], QString::fromLatin1(c.status));
        }
        EXPECT_EQ(F().RankVisible[i], c.rankText != nullptr);
        if (c.rankText) {
            EXPECT_EQ(F().Rank[i], QString::fromLatin1(c.rankText));
        }
    }
}

// ---------------------------------------------------------------- the queue

TEST_F(DigitalBoardTest, QueuedFinishersShowOneAfterAnotherForTheDisplayTimeThenTheCourse)
{
    for (int i = 1; i <= 11; ++i)
        Timed(Competitor(QString::number(i), QStringLiteral("Racer %1").arg(i)), 1, 50000 + i * 10);
    Competitor(QStringLiteral("20"), QStringLiteral("On Course")).Time[1].SystemStart = clock.Ms - 5000;
    OnCourse(QStringLiteral("20"));
    for (int i = 1; i <= 11; ++i)
        board.AddToQueue(QString::number(i));
    ASSERT_EQ(board.NumInQueue(), 10) << "the eleventh is refused";
    EXPECT_EQ(board.Queue().last(), QStringLiteral("10"));

    // Display time 2 s: 20 ticks each.
    Ticks(1);
    EXPECT_EQ(F().Name, QStringLiteral("1  Racer 1"));
    EXPECT_EQ(Row(F(), 2), QStringLiteral("___50.01"));
    EXPECT_EQ(F().Rank[1], QStringLiteral("(1)"));
    Ticks(19);
    // The head leaves the queue on its twentieth tick, 1 + 19, and the twenty-first shows racer 2.
    EXPECT_EQ(board.NumInQueue(), 9);
    Ticks(1);
    EXPECT_EQ(F().Name, QStringLiteral("2  Racer 2"));
    EXPECT_EQ(F().Rank[1], QStringLiteral("(2)"));

    // The head taken back: the next one at the next tick.
    board.RemoveFromQueue(QStringLiteral("2"));
    Ticks(1);
    EXPECT_EQ(F().Name, QStringLiteral("3  Racer 3"));
    // A bib not queued changes nothing.
    board.RemoveFromQueue(QStringLiteral("99"));
    EXPECT_EQ(board.NumInQueue(), 8);
    // A bib further back is taken out without disturbing the head.
    board.RemoveFromQueue(QStringLiteral("5"));
    EXPECT_EQ(board.Queue().mid(0, 2), QStringList({QStringLiteral("3"), QStringLiteral("4")}));

    // Bibs 3, 4 and 6 to 10 remain, seven at 20 ticks each. Racer 3 has had one tick already, so
    // 140 ticks are enough to empty the queue.
    Ticks(7 * 20);
    EXPECT_EQ(board.NumInQueue(), 0);
    Ticks(1);
    EXPECT_EQ(F().Name, QStringLiteral("20  On Course"));
    EXPECT_EQ(Row(F(), 2), QStringLiteral("____5.__"));
}

TEST_F(DigitalBoardTest, ADisplayTimeOfZeroStillShowsEveryFinisherForASecond)
{
    Defaults().TimingData.SBDisplayTime = 0;
    Timed(Competitor(QStringLiteral("1"), QStringLiteral("First")), 1, 40000);
    Timed(Competitor(QStringLiteral("2"), QStringLiteral("Second")), 1, 41000);
    board.AddToQueue(QStringLiteral("1"));
    board.AddToQueue(QStringLiteral("1"));  // given a finish twice: shown twice
    board.AddToQueue(QStringLiteral("2"));
    QStringList shown;
    for (int i = 0; i < 30; ++i) {
        board.Timer1Tick();
        // Ten ticks are the least a finisher gets. Bib 1 is shown twice in a row, which a change
        // of name cannot reveal, so the name is also noted at ticks 0, 10 and 20, the first of
        // each turn.
        if (shown.isEmpty() || shown.last() != F().Name || i % 10 == 0)
            shown << F().Name;
    }
    EXPECT_EQ(shown, QStringList({QStringLiteral("1  First"), QStringLiteral("1  First"), QStringLiteral("2  Second")}));
    EXPECT_EQ(board.NumInQueue(), 0);
}

TEST_F(DigitalBoardTest, NothingIsQueuedWithoutASourceOrWhileHidden)
{
    Competitor(QStringLiteral("1"), QStringLiteral("First"));
    board.Showing = false;
    board.AddToQueue(QStringLiteral("1"));
    EXPECT_EQ(board.NumInQueue(), 0);
    board.Showing = true;
    sourceOn = false;
    board.AddToQueue(QStringLiteral("1"));
    EXPECT_EQ(board.NumInQueue(), 0);
    board.Timer1Tick();
    board.LeadersTick();
    EXPECT_EQ(F().Name, QString());
    EXPECT_EQ(F().PageLabel, QString());
}

TEST_F(DigitalBoardTest, AChangeOfRunOrSexEmptiesTheQueueAndClearsTheBoard)
{
    Timed(Competitor(QStringLiteral("1"), QStringLiteral("First")), 1, 40000);
    for (int change = 0; change < 2; ++change) {
        SCOPED_TRACE(change == 0 ? "run" : "sex");
        run = 1;
        Race().CurrentSex = 1;
        // Lets the board take in the reset run and sex first; in the second pass it still stands
        // on run 2 from the first.
        board.Timer1Tick();
        board.AddToQueue(QStringLiteral("1"));
        board.Timer1Tick();
        board.LeadersTick();
        ASSERT_EQ(F().Name, QStringLiteral("1  First"));
        ASSERT_EQ(board.LeaderPage(), 1);
        if (change == 0)
            run = 2;
        else
            Race().CurrentSex = 2;
        board.AddToQueue(QStringLiteral("1"));  // syncs: the new source empties the queue first
        // The queue takes duplicates, so a single entry proves that the one from the old source is
        // gone.
        EXPECT_EQ(board.Queue(), QStringList({QStringLiteral("1")}));
        EXPECT_EQ(board.LeaderPage(), 0);
        EXPECT_EQ(F().Name, QString());
    }
}

// ---------------------------------------------------------------- what is shown

TEST_F(DigitalBoardTest, SingleCourseShowsRunningTimeAndBothRunsWithTheTotal)
{
    CompetitorType& a = Competitor(QStringLiteral("1"), QStringLiteral("First"));
    a.Team = QStringLiteral("USA");
    a.ClubQuota = QStringLiteral("SVSEF");
    a.CompClass = QStringLiteral("U16");
    Timed(a, 1, 59760);
    CompetitorType& b = Competitor(QStringLiteral("2"), QStringLiteral("Second"));
    Timed(b, 1, 58000);

    // Run 1, 12 s after the start.
    a.Time[2] = TimeType{};
    // Bib 1 already has a run 1 result of 59.76, but while it is on course the board counts from
    // SystemStart to the clock.
    a.Time[1].SystemStart = clock.Ms - 12000;
    OnCourse(QStringLiteral("1"));
    board.Timer1Tick();
    EXPECT_EQ(F().Name, QStringLiteral("1  First"));
    EXPECT_EQ(F().Team, QStringLiteral("USA"));
    EXPECT_EQ(F().Club, QStringLiteral("SVSEF"));
    EXPECT_EQ(F().Class, QStringLiteral("U16"));
    EXPECT_EQ(Row(F(), 2), QStringLiteral("___12.__"));
    EXPECT_FALSE(F().DigitsVisible[0]);
    EXPECT_FALSE(F().DigitsVisible[2]);
    EXPECT_FALSE(F().RankVisible[1]);

    // Started before midnight, seen after it: no running time.
    a.Time[1].SystemStart = 86400 * 1000 - 3000;
    clock.Ms = 2000;
    board.Timer1Tick();
    EXPECT_EQ(Row(F(), 2), QStringLiteral("________"));
    clock.Ms = 36000 * 1000;

    // Run 2 finished: run 1 with its rank, run 2 with its rank, the total.
    run = 2;
    // Bib 1 totals 59.76 + 60.00 = 1:59.76 and bib 2 58.00 + 63.00 = 2:01.00, so bib 1 is second
    // in run 1 but first in run 2 and in the total. Each row must use its own rank.
    Timed(a, 2, 60000);
    Timed(b, 2, 63000);
    board.AddToQueue(QStringLiteral("1"));
    board.Timer1Tick();
    EXPECT_EQ(Row(F(), 1), QStringLiteral("___59.76"));
    EXPECT_EQ(F().Rank[0], QStringLiteral("(2)"));
    EXPECT_EQ(Row(F(), 2), QStringLiteral("_1:00.00"));
    EXPECT_EQ(F().Rank[1], QStringLiteral("(1)"));
    EXPECT_EQ(Row(F(), 3), QStringLiteral("_1:59.76"));
    EXPECT_EQ(F().Rank[2], QStringLiteral("(1)"));
    EXPECT_TRUE(F().DigitsVisible[0]);
    EXPECT_FALSE(F().RunLabelVisible[0] || F().RunLabelVisible[1] || F().RunLabelVisible[2]);
}

TEST_F(DigitalBoardTest, ThreeRunSecondRunShowsRunOneTheRunningTimeAndTheRunningSum)
{
    H().NumRuns = 3;
    threeRunSource = true;
    run = 2;
    CompetitorType& a = Competitor(QStringLiteral("7"), QStringLiteral("Seven"));
    Timed(a, 1, 61230);
    // 20.5 s into run 2: the running time is cut to 20, and the sum 61.23 + 20.50 = 81.73 to 1:21.
    a.Time[2].SystemStart = clock.Ms - 20500;
    OnCourse(QStringLiteral("7"));
    board.Timer1Tick();
    EXPECT_EQ(Row(F(), 1), QStringLiteral("_1:01.23"));
    EXPECT_EQ(F().Rank[0], QStringLiteral("(1)"));
    EXPECT_EQ(Row(F(), 2), QStringLiteral("___20.__"));
    EXPECT_EQ(Row(F(), 3), QStringLiteral("_1:21.__"));
    EXPECT_EQ(F().RunLabel[0], QStringLiteral("Run 1"));
    EXPECT_EQ(F().RunLabel[1], QStringLiteral("Run 2"));
    EXPECT_EQ(F().RunLabel[2], QStringLiteral("Runs 1+2"));
    EXPECT_TRUE(F().RunLabelVisible[0] && F().RunLabelVisible[1] && F().RunLabelVisible[2]);

    // Without a run 1 there is no running sum.
    a.Time[1] = TimeType{};
    a.Time[2].SystemStart = clock.Ms - 20500;
    board.Timer1Tick();
    // A sum without run 1 would be just the time of run 2 under the label for both runs.
    EXPECT_EQ(Row(F(), 3), QStringLiteral("________"));
}

TEST_F(DigitalBoardTest, TheNextStarterShowsOnlyWhileTheStartGridNamesThatCompetitor)
{
    Competitor(QStringLiteral("4"), QStringLiteral("Fourth Racer"));
    // The board needs both the bib and the name from the grid to match; the Dak mark after the
    // name is left out of the comparison.
    NextStarter(QStringLiteral("4"), QStringLiteral("Fourth Racer"));
    board.Timer1Tick();
    EXPECT_EQ(F().Name, QStringLiteral("4  Fourth Racer"));
    // Followed by the Dak board, the grid marks the name; still the same one.
    NextStarter(QStringLiteral("4"), QStringLiteral("Fourth Racer<Dak>"));
    board.Timer1Tick();
    EXPECT_EQ(F().Name, QStringLiteral("4  Fourth Racer"));
    NextStarter(QStringLiteral("4"), QStringLiteral("Somebody Else"));
    board.Timer1Tick();
    EXPECT_EQ(F().Name, QString());
    NextStarter(QStringLiteral("44"), QStringLiteral("Fourth Racer"));
    board.Timer1Tick();
    EXPECT_EQ(F().Name, QString()) << "a bib not found clears the board";
}

TEST_F(DigitalBoardTest, AForerunnerShowsItsNameCutTo21AndNoResult)
{
    // Goes straight into slot 500 with a letter bib. The cut counts the name alone, without the
    // bib and its two spaces, and the 45 s run gives neither digits nor a rank.
    CompetitorType& f = Half().Comps[500];
    f.Bib = QStringLiteral("FA");
    f.Name = QStringLiteral("Forerunner With A Long Name");
    Timed(f, 1, 45000);
    board.AddToQueue(QStringLiteral("FA"));
    board.Timer1Tick();
    EXPECT_EQ(F().Name, QStringLiteral("FA  Forerunner With A Lon"));
    EXPECT_EQ(Row(F(), 2), QStringLiteral("________"));
    EXPECT_FALSE(F().RankVisible[1]);
}

// ---------------------------------------------------------------- leaders

TEST_F(DigitalBoardTest, LeaderPagesLastFifteenSecondsAndTheLastOneASecondLessPerEmptyRow)
{
    struct Case {
        int finishers;
        std::vector<int> pageTicks;  // LeadersTimer ticks each page stays
        const char* firstLabel;
        const char* lastLabel;
    };
    // A page has ten rows and the timer ticks twice a second, so a full page stays 30 ticks. With
    // 25 finishers page 3 has five empty rows: 15 - 5 = 10 s, 20 ticks. At ten pages the label
    // loses its inner spaces.
    const Case cases[] = {
        {0, {}, " Page 1 / 1", " Page 1 / 1"},
        {25, {30, 30, 20}, " Page 1 / 3", " Page 3 / 3"},
        {95, {30, 30, 30, 30, 30, 30, 30, 30, 30, 20}, "Page 1/10", "Page 10/10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finishers);
        Half().NumberComps = 0;
        for (int i = 1; i <= c.finishers; ++i)
            Timed(Competitor(QString::number(i), QStringLiteral("N%1").arg(i)), 1, 40000 + 100 * i);
        // Has no time, so it must add no row; without finishers the page stays empty.
        Competitor(QStringLiteral("999"), QStringLiteral("Not Yet"));
        DigitalTimingBoard leaders(Describer());
        leaders.Showing = true;
        leaders.LeadersTick();
        EXPECT_EQ(leaders.Face().PageLabel, QString::fromLatin1(c.firstLabel));
        if (c.finishers == 0) {
            for (const auto& r : leaders.Face().Leaders)
                EXPECT_EQ(r[1], QString());
            continue;
        }
        EXPECT_EQ(leaders.Face().Leaders[0][1], QStringLiteral("1"));
        // Starts at 1 because the LeadersTick above already counts for page 1.
        std::vector<int> ticks{1};
        int page = leaders.LeaderPage();
        // Runs until the board turns back to page 1, which adds one count more than there are
        // pages. The longest case needs 9 x 30 + 20 = 290 ticks, so 400 just ends a loop whose
        // pages do not turn.
        for (int t = 0; t < 400 && static_cast<int>(ticks.size()) <= static_cast<int>(c.pageTicks.size()); ++t) {
            leaders.LeadersTick();
            if (leaders.LeaderPage() == page) {
                ++ticks.back();
            } else {
                if (leaders.LeaderPage() == static_cast<int>(c.pageTicks.size())) {
                    EXPECT_EQ(leaders.Face().PageLabel, QString::fromLatin1(c.lastLabel));
                }
                page = leaders.LeaderPage();
                ticks.push_back(1);
            }
        }
        ticks.pop_back();  // back on page 1
        EXPECT_EQ(ticks, c.pageTicks);
    }
}

TEST_F(DigitalBoardTest, LeaderRowsShowRankBibNameResultAndFadeFromYellowToWhite)
{
    Timed(Competitor(QStringLiteral("3"), QStringLiteral("Third")), 1, 50000);
    Timed(Competitor(QStringLiteral("1"), QStringLiteral("First")), 1, 48000);
    Timed(Competitor(QStringLiteral("2"), QStringLiteral("Tied")), 1, 50000);
    Competitor(QStringLiteral("4"), QStringLiteral("Out")).Time[1].Status = 2;
    board.LeadersTick();
    const auto& rows = F().Leaders;
    EXPECT_EQ(rows[0], (std::array<QString, 4>{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral(" First"),
                                                QStringLiteral("48.00")}));
    EXPECT_EQ(rows[1][1], QStringLiteral("3"));
    EXPECT_EQ(rows[2][1], QStringLiteral("2"));
    EXPECT_EQ(rows[2][0], QStringLiteral("2")) << "a tie shares the rank";
    EXPECT_EQ(rows[3][1], QString()) << "a DNF is not a leader";
    EXPECT_EQ(F().ResultHeader, QStringLiteral("Result"));

    // The finish of bib 1 was at 10:00:48 by the PC clock.
    struct Fade {
        int secondsAfter;
        uint32_t colour;
    };
    // The blue part grows by 17 a second from the 60th second on: at 70 s 10 x 17 = 170 is AA, at
    // 74 s 14 x 17 = 238 is EE, and 15 x 17 = 255 makes white.
    for (const Fade f : {Fade{59, 0xFFFF00}, Fade{70, 0xFFFFAA}, Fade{74, 0xFFFFEE}, Fade{80, 0xFFFFFF}}) {
        clock.Ms = 36000 * 1000 + 48000 + f.secondsAfter * 1000;
        board.LeadersTick();
        EXPECT_EQ(F().LeaderColour[0], f.colour) << f.secondsAfter << " s";
    }
}

// ---------------------------------------------------------------- the source

// The timing screens as the boards' source sees them.
class BoardScreens : public TimingScreenQuery {
public:
    bool singleShowing = false;
    bool threeRunShowing = false;
    bool Exists(TimingScreen screen) const override { return Showing(screen); }
    bool Showing(TimingScreen screen) const override
    {
        return (screen == TimingScreen::SingleCourse && singleShowing) ||
               (screen == TimingScreen::ThreeRun && threeRunShowing);
    }
    void BringToFront(TimingScreen) override {}
    int SingleCourseRunNumber() const override { return 0; }
};

TEST_F(DigitalBoardTest, TheSourceIsTheThreeRunScreenOnlyOnAThreeRunSlalom)
{
    BoardScreens screens;
    // These three registrations outlive the test unless undone, and screens is a local variable,
    // so the end of the test resets them to null.
    SetTimingScreens(&screens);
    SetActiveTimingSession(ScreenKind::SingleCourse, single.get());
    SetActiveTimingSession(ScreenKind::ThreeRun, threeRun.get());
    struct Case {
        bool singleShows, threeShows, threeRunSlalom;
        int singleRun, threeRunRun;
        bool found;
        bool fromThreeRun;
        int resultCode, previousCode, totalCode;
    };
    // On the single-course screen run 2 takes the total 9999 as its result and run 1 as the
    // previous one; run 3 has no source there. The three-run screen uses 9997, runs 1 and 2
    // together, for run 2 and 9999 for run 3. When both show, a three-run slalom picks the
    // three-run screen.
    const Case cases[] = {
        {false, false, true, 1, 1, false, false, 0, 0, 0},
        {true, false, true, 1, 1, true, false, 1, 1, 9999},
        {true, false, true, 2, 1, true, false, 9999, 1, 9999},
        {true, false, true, 3, 1, false, false, 0, 0, 0},
        {false, true, true, 1, 1, true, true, 1, 0, 9997},
        {true, true, true, 1, 2, true, true, 9997, 1, 9997},
        {false, true, true, 1, 3, true, true, 9999, 9997, 9999},
        // The three-run screen on a half that is no three-run slalom: the
        // single-course screen, when it shows, is the source.
        {true, true, false, 2, 3, true, false, 9999, 1, 9999},
        {false, true, false, 1, 3, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.singleShows << c.threeShows << c.threeRunSlalom << " runs "
                                          << c.singleRun << "/" << c.threeRunRun);
        screens.singleShowing = c.singleShows;
        screens.threeRunShowing = c.threeShows;
        // The race type stays 2 in all cases, so the number of runs alone decides whether the half
        // counts as a three-run slalom.
        H().NumRuns = c.threeRunSlalom ? 3 : 2;
        H().RaceType = 2;
        single->RunNumber = c.singleRun;
        threeRun->RunNumber = c.threeRunRun;
        TimingSourceType s;
        const bool found = DescribeActiveTimingScreen(s);
        EXPECT_EQ(found, c.found);
        if (!found) {
            EXPECT_EQ(s.Form, nullptr);
            continue;
        }
        EXPECT_EQ(s.Form, c.fromThreeRun ? threeRun.get() : single.get());
        EXPECT_EQ(s.ThreeRun, c.fromThreeRun);
        EXPECT_EQ(s.ResultCode, c.resultCode);
        EXPECT_EQ(s.PreviousCode, c.previousCode);
        EXPECT_EQ(s.TotalCode, c.totalCode);
    }
    // No sex is chosen, so there is no source even with a screen showing.
    Race().CurrentSex = 0;
    screens.singleShowing = true;
    TimingSourceType s;
    EXPECT_FALSE(DescribeActiveTimingScreen(s));
    SetActiveTimingSession(ScreenKind::SingleCourse, nullptr);
    SetActiveTimingSession(ScreenKind::ThreeRun, nullptr);
    SetTimingScreens(nullptr);
}

}  // namespace
