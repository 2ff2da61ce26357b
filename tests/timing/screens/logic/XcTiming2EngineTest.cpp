// The cross-country engine with two start lanes: the second lane on channel
// 3, the shared start-done grid with its lane column, undo per lane, keyboard
// impulses, odd/even loading, one start queue per bib, and no scoreboard or
// live results.
#include <gtest/gtest.h>

#include "scoring/LiveResultQueue.h"
#include "tests/timing/screens/logic/XcTimingFixture.h"

namespace {

// Runs the engine with two start lanes on keyed bibs, channel impulses, keyboard characters and
// direct assignments, and reads the outcome from the time records, queue rows, grids and log. An
// impulse reaches the engine when the fixture polls right after adding it to the timing queue.
// Times are given in milliseconds but stored in microseconds, so they are widened before the
// multiplication: 36,000,000 * 1000 does not fit 32 bits. A box the engine shows must be matched
// by an Expect, or the fixture's teardown fails the test.
constexpr int32_t T0 = 36'000'000;  // 10:00:00.000

TEST_F(XcTiming2Test, ChannelThreeStartsOnlyTheHeadOfLaneTwo)
{
    Show();
    // Opening writes three lines, so what the impulse logs begins at index 3 below. Unlike the
    // one-lane title, this one names no race half.
    EXPECT_EQ(Log().mid(0, 3), QStringList({QString(), "Starting XC Timing Session, Run 1", QString()}));
    engine->BibEntered(Q::StartLane1, "1");
    engine->BibEntered(Q::StartLane2, "2");
    engine->BibEntered(Q::StartLane2, "4");
    Impulse(3, T0);
    EXPECT_EQ(Man(1).MicroStart, 0);
    EXPECT_EQ(Man(2).MicroStart, int64_t{T0} * 1000);
    // Rows lists the highest place first, so its last entry is next to start. With bib 2 gone, bib
    // 4 has moved from place 2 to place 1.
    EXPECT_EQ(Rows(Q::StartLane1), "1:1");
    EXPECT_EQ(Rows(Q::StartLane2), "1:4");
    EXPECT_EQ(Log().mid(3), QStringList({"Start2 received  10:00:00.000", "Start2 10:00:00.000 assigned to Bib 2"}));
    EXPECT_EQ(engine->StartDoneGrid().Headers, QStringList({"Bib", "Start Time", "   Name", "Start"}));
    EXPECT_EQ(engine->StartDoneGrid().Rows[0], QStringList({"2", "10:00:00.000", "Man 2", "  2"}));
}

TEST_F(XcTiming2Test, StartQueueHeadersAndWidthsFollowWhatWaits)
{
    Show();
    XcGrid g = engine->QueueGrid(Q::StartLane2);
    EXPECT_EQ(g.Headers[0], "Start2");
    EXPECT_EQ(g.Widths, std::vector<int>({40, 60, 120}));
    EXPECT_EQ(engine->QueueGrid(Q::StartLane1).Headers[0], "Start");
    EXPECT_EQ(engine->QueueGrid(Q::Finish).Headers[0], "empty");
    engine->BibEntered(Q::StartLane2, "2");
    g = engine->QueueGrid(Q::StartLane2);
    EXPECT_EQ(g.Headers, QStringList({"1 Comp", " Bib", "  Name"}));
    EXPECT_EQ(g.Widths, std::vector<int>({40, 25, 140}));
    Impulse(3, T0);
    // The first impulse takes waiting bib 2. This one finds no bib and waits itself, which turns
    // the queue from bibs into times and changes its headers and widths.
    Impulse(3, T0 + 1);
    g = engine->QueueGrid(Q::StartLane2);
    EXPECT_EQ(g.Headers, QStringList({"1 Time", "Start Time", ""}));
    EXPECT_EQ(g.Widths, std::vector<int>({40, 70, 100}));
    // Ins Bottom of a lane follows its own queue only.
    engine->BibEntered(Q::StartLane1, "5");
    EXPECT_TRUE(engine->Buttons(Q::StartLane1).InsertBottom);
    EXPECT_FALSE(engine->Buttons(Q::StartLane2).InsertBottom);
}

TEST_F(XcTiming2Test, UndoOfALaneTakesItsNewestRowFurtherDown)
{
    Show();
    EXPECT_FALSE(engine->Buttons(Q::StartLane2).Undo);
    engine->AssignStart(Q::StartLane2, T0, "2");
    engine->AssignStart(Q::StartLane1, T0 + 1000, "1");
    engine->AssignStart(Q::StartLane1, T0 + 2000, "3");
    // Rows count from 1 with the newest start on top: bib 3, bib 1, bib 2. Lane 2's newest is
    // therefore row 3, below both of lane 1's.
    EXPECT_EQ(engine->FindLaneStart(Q::StartLane2), 3);
    EXPECT_EQ(engine->FindLaneStart(Q::StartLane1), 1);
    // A waiting bib decides what undo gives back: bib 2 returns as a bib at place 1, ahead of bib
    // 4, rather than its time returning to the queue.
    engine->BibEntered(Q::StartLane2, "4");
    engine->UndoStart(Q::StartLane2);
    EXPECT_EQ(Man(2).MicroStart, 0);
    EXPECT_EQ(Man(2).Status, 0);
    EXPECT_EQ(Rows(Q::StartLane2), "2:4 1:2");
    const XcGrid done = engine->StartDoneGrid();
    EXPECT_EQ(done.Rows[0][0], "3");
    EXPECT_EQ(done.Rows[1][0], "1");
    EXPECT_EQ(done.Rows[2], QStringList({"", "", "", ""}));
    EXPECT_EQ(Man(1).Status, 2);
    EXPECT_FALSE(engine->Buttons(Q::StartLane2).Undo);
    EXPECT_TRUE(engine->Buttons(Q::StartLane1).Undo);
}

TEST_F(XcTiming2Test, KeyboardImpulsesUseTheComputersClockWithoutALogLine)
{
    Show();
    clock.Ms = T0 + 4321;
    // '#' is a start in lane 2, '!' one in lane 1 and '@' a finish. The time is the clock's at the
    // key press, so it pairs without a poll.
    EXPECT_TRUE(engine->KeyboardImpulse(QLatin1Char('#')));
    EXPECT_EQ(Rows(Q::StartLane2), "1:10:00:04.321");
    EXPECT_EQ(engine->QueueGrid(Q::StartLane2).Rows[0][2], "");
    engine->BibEntered(Q::StartLane2, "2");
    EXPECT_EQ(Man(2).MicroStart, int64_t{T0 + 4321} * 1000);

    engine->BibEntered(Q::StartLane1, "1");
    EXPECT_TRUE(engine->KeyboardImpulse(QLatin1Char('!')));
    EXPECT_EQ(Man(1).MicroStart, int64_t{T0 + 4321} * 1000);
    clock.Ms = T0 + 70000;
    engine->BibEntered(Q::Finish, "1");
    EXPECT_TRUE(engine->KeyboardImpulse(QLatin1Char('@')));
    EXPECT_EQ(Man(1).MicroFinish, int64_t{T0 + 70000} * 1000);
    EXPECT_FALSE(engine->KeyboardImpulse(QLatin1Char('1')));
    EXPECT_TRUE(Log().filter("received").isEmpty());
    EXPECT_TRUE(Log().filter("(keyboard)").isEmpty());
}

TEST_F(XcTiming2Test, LoadingSendsOddAndEvenBibsToTheirLanes)
{
    CompetitorType& a1 = Append();
    a1.Bib = QStringLiteral("A1");
    a1.Name = QStringLiteral("Letter");
    Show();
    // The first argument 2 loads the current half only. The second picks the lanes: 0 sends odd
    // bibs to lane 1, 1 sends them to lane 2. A1 goes with the even bibs both times.
    engine->LoadStartQueues(2, 0);
    EXPECT_EQ(Rows(Q::StartLane1), "3:5 2:3 1:1");
    EXPECT_EQ(Rows(Q::StartLane2), "4:A1 3:6 2:4 1:2");

    engine = std::make_unique<XcTimingEngine>(2);
    Show();
    engine->LoadStartQueues(2, 1);
    EXPECT_EQ(Rows(Q::StartLane1), "4:A1 3:6 2:4 1:2");
    EXPECT_EQ(Rows(Q::StartLane2), "3:5 2:3 1:1");
    Expect();
    // The lanes are swapped compared with the load before, yet all 4 + 3 bibs are skipped: a bib
    // counts as waiting whichever lane holds it.
    engine->LoadStartQueues(2, 0);
    EXPECT_EQ(prompt.shown.back().text, "7 bibs were waiting in the start queue already and not loaded again.");
}

TEST_F(XcTiming2Test, ABibWaitsInOneStartLaneOnly)
{
    Show();
    engine->BibEntered(Q::StartLane1, "1");
    Expect();
    engine->BibEntered(Q::StartLane2, "1");
    EXPECT_EQ(prompt.shown.back().text, "1\r\rThis bib is already in the start queue!");
    EXPECT_TRUE(engine->QueueOf(Q::StartLane2).Empty());
    // Ins Bottom of the other lane refuses it as well.
    engine->BibEntered(Q::StartLane2, "2");
    // Two boxes are announced, the input and the refusal. A beep is recorded too but not counted
    // by the fixture, which is why the input is found third from the end.
    Expect();
    Expect();
    prompt.QueueInput(QStringLiteral("1"));
    engine->InsertBottom(Q::StartLane2);
    EXPECT_EQ(prompt.inputCaptions.value(0), "Insert bib at bottom of queue");
    EXPECT_EQ(prompt.shown[prompt.shown.size() - 3].text, "Give bib that is next to start in Start2:");
    EXPECT_EQ(Rows(Q::StartLane2), "1:2");
}

// A time waiting in the other lane does not start a bib that waits already.
TEST_F(XcTiming2Test, ATimeWaitingInTheOtherLaneDoesNotStartAWaitingBib)
{
    Show();
    engine->BibEntered(Q::StartLane2, "1");
    engine->TimeReceived(Q::StartLane1, 1, T0);
    Expect();
    // Without the check across lanes this bib would take lane 1's time at once and still wait in
    // lane 2. The refusal leaves the time waiting.
    engine->BibEntered(Q::StartLane1, "1");
    EXPECT_EQ(prompt.shown.back().text, "1\r\rThis bib is already in the start queue!");
    EXPECT_EQ(Man(1).MicroStart, 0);
    EXPECT_EQ(engine->QueueOf(Q::StartLane1).State(), 1);
}

TEST_F(XcTiming2Test, AFinishGoesToNoScoreboardAndNoLiveResults)
{
    // With this id set the one-lane engine queues a live result for a finish, so the unchanged
    // count below comes from the two lanes and not from missing setup.
    Half().NonComp.RTData.RTRaceID = 5;
    Show();
    const int live = LiveResultQueueCount();
    engine->AssignStart(Q::StartLane2, T0, "2");
    engine->AssignFinish(T0 + 50000, "2");
    EXPECT_EQ(Man(2).Status, 1);
    EXPECT_TRUE(outputs.With("board").isEmpty());
    EXPECT_EQ(LiveResultQueueCount(), live);
    EXPECT_TRUE(Log().last().endsWith(" elapsed of 50.0 (1)"));
}

TEST_F(XcTiming2Test, DuplicatesOfLaneTwo)
{
    Show();
    engine->BibEntered(Q::StartLane2, "2");
    engine->BibEntered(Q::StartLane2, "4");
    engine->BibEntered(Q::StartLane2, "6");
    Impulse(3, T0);
    engine->Duplicate(Q::StartLane2, false);
    // Bib 2 took the impulse and bib 4 its exact copy; the plus button gives bib 6 the last time
    // plus 100 ms.
    engine->Duplicate(Q::StartLane2, true);
    EXPECT_EQ(Man(4).MicroStart, int64_t{T0} * 1000);
    EXPECT_EQ(Man(6).MicroStart, int64_t{T0 + 100} * 1000);
    EXPECT_TRUE(Log().contains("Duplicate start2 10:00:00.000"));
    EXPECT_TRUE(Log().contains("Duplicate start2 +0.1  10:00:00.100"));
    EXPECT_FALSE(engine->Buttons(Q::StartLane1).Dup);
}

}  // namespace
