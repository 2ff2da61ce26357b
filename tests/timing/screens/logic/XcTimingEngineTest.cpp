// The one-lane cross-country engine: pairing of impulses and keyed bibs,
// duplicates, undo, loading, the finish rules, competitors of the other race
// half, net times and the leaders.
#include <gtest/gtest.h>

#include <map>

#include "core/ChangeStamps.h"
#include "scoring/LiveResultQueue.h"
#include "tests/timing/screens/logic/XcTimingFixture.h"

namespace {

// Drives the one-lane engine, mostly by feeding it impulses on channel 1 (start) and 2 (finish)
// and bibs keyed into the matching queue, and checks which competitor record each time lands in.
// Whichever of bib and time comes first waits in its queue until the other arrives; the assignment
// then moves to a done grid, from which undo can take it back. Some tests call the assign
// functions directly to get past the queues. In the records, status 0 goes with no start, 2 with a
// start but no valid finish, 1 with a run time and 4 with a disqualification.
constexpr int32_t T0 = 36'000'000;  // 10:00:00.000

TEST_F(XcTimingTest, ImpulsesAndBibsPairOldestFirstWhicheverComesFirst)
{
    struct Case {
        const char* name;
        std::vector<std::string> steps;  // "s<ms offset>" a start impulse, "b<bib>" a bib keyed at the start
        std::map<int, int32_t> starts;   // slot -> start ms
        const char* header;
        const char* rows;
    };
    // In the third case T0 and T0 + 5000 both wait when bib 2 is keyed: it takes T0, and
    // 10:00:05.000 moves up to place 1.
    const std::vector<Case> cases = {
        {"time then bib", {"s0", "b1"}, {{1, T0}}, "empty", ""},
        {"time waits", {"s0"}, {}, "1 Time", "1:10:00:00.000"},
        {"two times, one bib: the older", {"s0", "s5000", "b2"}, {{2, T0}}, "1 Time", "1:10:00:05.000"},
        {"three bibs wait", {"b1", "b2", "b3"}, {}, "3 Comps", "3:3 2:2 1:1"},
        {"three bibs, one impulse: the first keyed", {"b1", "b2", "b3", "s0"}, {{1, T0}}, "2 Comps", "2:3 1:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 1; i <= 6; ++i)
            Man(i) = TimeType();
        // The same engine is shown again for each case, so Show has to empty the queues. A time
        // left by "time waits" would otherwise be given to the next case's bib.
        Show();
        for (const std::string& step : c.steps) {
            const QString arg = QString::fromStdString(step.substr(1));
            if (step[0] == 's')
                Impulse(1, T0 + arg.toInt());
            else
                engine->BibEntered(Q::StartLane1, arg);
        }
        for (int i = 1; i <= 6; ++i) {
            const auto it = c.starts.find(i);
            // A slot missing from the map must still have no start, so a time given to the wrong
            // bib fails here too.
            EXPECT_EQ(Man(i).MicroStart, it == c.starts.end() ? 0 : int64_t{it->second} * 1000) << i;
            EXPECT_EQ(Man(i).Status, it == c.starts.end() ? 0 : 2) << i;
        }
        EXPECT_EQ(Header0(Q::StartLane1), QString::fromLatin1(c.header));
        EXPECT_EQ(Rows(Q::StartLane1), c.rows);
    }
}

TEST_F(XcTimingTest, HeadersAndLogOfAPairedStartAndFinish)
{
    Show();
    EXPECT_EQ(Log().mid(0, 3), QStringList({QString(), "Starting XC Timing Session, Run 1, MEN", QString()}));
    EXPECT_EQ(engine->QueueGrid(Q::Finish).Headers, QStringList({"empty", "", ""}));
    engine->BibEntered(Q::Finish, "2");
    EXPECT_EQ(engine->QueueGrid(Q::Finish).Headers, QStringList({"1 Comp", "  Bib", "  Name"}));
    Impulse(2, T0 + 1000);
    // Bib 2 already took the first finish, so this one has no partner and the queue now holds a
    // time.
    Impulse(2, T0 + 2000);
    EXPECT_EQ(engine->QueueGrid(Q::Finish).Headers, QStringList({"1 Time", "Finish Time", ""}));

    // This is 60 s before T0, 9:59:00.000. A one-digit hour is padded with a space, hence the
    // wider gap in the expected log lines.
    Impulse(1, T0 - 60000);
    engine->BibEntered(Q::StartLane1, "1");
    const QStringList log = Log().mid(3);
    EXPECT_EQ(log, QStringList({"Finish received  10:00:01.000", "Finish 10:00:01.000 assigned to Bib 2 elapsed of DNS",
                                "Finish received  10:00:02.000", "Start received   9:59:00.000",
                                "Start   9:59:00.000 assigned to Bib 1"}));
    // Bib 2 took the first finish: it has no start.
    EXPECT_EQ(Man(2).MicroFinish, int64_t{T0 + 1000} * 1000);
    EXPECT_EQ(Man(2).Status, 0);
    EXPECT_EQ(engine->StartDoneGrid().Rows[0], QStringList({"1", " 9:59:00.000", "Man 1"}));
    EXPECT_EQ(engine->QueueGrid(Q::StartLane1).Headers[0], "empty");
}

TEST_F(XcTimingTest, DupGivesTheSameTimeAndDupPlusAddsATenthEachPress)
{
    Show();
    // There is no start to copy yet, so the button is off until the first impulse has come.
    EXPECT_FALSE(engine->Buttons(Q::StartLane1).Dup);
    for (const char* bib : {"1", "2", "3", "4"})
        engine->BibEntered(Q::StartLane1, QString::fromLatin1(bib));
    Impulse(1, T0);
    ASSERT_TRUE(engine->Buttons(Q::StartLane1).Dup);
    engine->Duplicate(Q::StartLane1, false);
    engine->Duplicate(Q::StartLane1, true);
    // Each plus press counts on from the time last given, not from the impulse: T0 + 100 for bib
    // 3, then T0 + 200 for bib 4.
    engine->Duplicate(Q::StartLane1, true);
    EXPECT_EQ(Man(1).MicroStart, int64_t{T0} * 1000);
    EXPECT_EQ(Man(2).MicroStart, int64_t{T0} * 1000);
    EXPECT_EQ(Man(3).MicroStart, int64_t{T0 + 100} * 1000);
    EXPECT_EQ(Man(4).MicroStart, int64_t{T0 + 200} * 1000);
    EXPECT_TRUE(Log().contains("Duplicate start 10:00:00.000"));
    EXPECT_TRUE(Log().contains("Duplicate start +0.1  10:00:00.200"));

    // The finish logs both buttons alike.
    engine->BibEntered(Q::Finish, "1");
    engine->BibEntered(Q::Finish, "2");
    Impulse(2, T0 + 60000);
    engine->Duplicate(Q::Finish, true);
    EXPECT_EQ(Man(2).MicroFinish, int64_t{T0 + 60100} * 1000);
    EXPECT_TRUE(Log().contains("Duplicate finish 10:01:00.100"));
}

TEST_F(XcTimingTest, UndoReturnsTheAssignmentToTheHeadOfItsQueue)
{
    Show();
    Impulse(1, T0);
    engine->BibEntered(Q::StartLane1, "1");
    // Taken after the start was assigned, so the comparison below shows that the undo itself marks
    // the competitor as changed.
    const int64_t stamp = Race().Sexes[1].Comps[1].ChangeStamp;
    // Queue empty: the start time waits again, the run is DNS.
    engine->UndoStart(Q::StartLane1);
    EXPECT_EQ(Man(1).MicroStart, 0);
    EXPECT_EQ(Man(1).Status, 0);
    EXPECT_NE(Race().Sexes[1].Comps[1].ChangeStamp, stamp);
    EXPECT_EQ(Rows(Q::StartLane1), "1:10:00:00.000");
    EXPECT_TRUE(Log().contains("Start assignment to bib 1 undone"));
    EXPECT_FALSE(engine->Buttons(Q::StartLane1).Undo);

    // Bibs waiting: the undone bib goes back to the head.
    engine->BibEntered(Q::StartLane1, "2");  // takes the waiting time
    engine->BibEntered(Q::StartLane1, "3");
    // Bib 3 waits here, so the queue holds bibs and cannot take a time back. Bib 2 returns
    // instead, at place 1 and ahead of bib 3.
    engine->UndoStart(Q::StartLane1);
    EXPECT_EQ(Rows(Q::StartLane1), "2:3 1:2");
    EXPECT_EQ(Man(2).Status, 0);

    // A finish goes back as its time; the run is started again.
    Impulse(1, T0 + 1000);  // bib 2
    engine->BibEntered(Q::Finish, "2");
    Impulse(2, T0 + 61234);
    ASSERT_EQ(Man(2).Status, 1);
    engine->UndoFinish();
    EXPECT_EQ(Man(2).MicroFinish, 0);
    EXPECT_EQ(Man(2).Status, 2);
    // Nothing else waited at the finish, so the time itself comes back: T0 + 61234 ms is
    // 10:01:01.234.
    EXPECT_EQ(Rows(Q::Finish), "1:10:01:01.234");
    EXPECT_TRUE(Log().contains("Finsih assignment to bib 2 undone"));
}

TEST_F(XcTimingTest, UndoOfAStartWhoseCompetitorFinishedIsRefused)
{
    Show();
    engine->BibEntered(Q::StartLane1, "1");
    Impulse(1, T0);
    engine->BibEntered(Q::Finish, "1");
    Impulse(2, T0 + 50000);
    Expect();
    // Taking the start away would leave a finished run without one. The engine warns instead and
    // keeps the time, the status and the row in the done grid.
    engine->UndoStart(Q::StartLane1);
    EXPECT_EQ(prompt.shown.back().kind, "warning");
    EXPECT_EQ(Man(1).MicroStart, int64_t{T0} * 1000);
    EXPECT_EQ(Man(1).Status, 1);
    EXPECT_TRUE(engine->QueueOf(Q::StartLane1).Empty());
    EXPECT_EQ(engine->FindLaneStart(Q::StartLane1), 1);
}

// An undone start whose bib was keyed again since leaves it waiting once.
TEST_F(XcTimingTest, UndoOfAStartKeyedAgainLeavesTheBibWaitingOnce)
{
    Show();
    engine->BibEntered(Q::StartLane1, "1");
    Impulse(1, T0);
    // BibEntered queues a bib that already has a start without asking; the question about existing
    // times belongs to KeyBib.
    engine->BibEntered(Q::StartLane1, "1");
    engine->BibEntered(Q::StartLane1, "2");
    engine->UndoStart(Q::StartLane1);
    EXPECT_EQ(Man(1).MicroStart, 0);
    // The undo would put bib 1 back at the head, but it waits already. The count is 2, for bibs 1
    // and 2, and not 3.
    EXPECT_EQ(engine->QueueOf(Q::StartLane1).Count(), 2);
}

TEST_F(XcTimingTest, FinishGivesTimeOnlyAfterTheStartAndKeepsADisqualification)
{
    struct Case {
        const char* name;
        int64_t startMs;  // 0: none
        int status;
        int32_t finishMs;
        int statusAfter;
        const char* logEnd;
    };
    const std::vector<Case> cases = {
        {"after the start", T0, 2, T0 + 65400, 1, " elapsed of 1:05.4 (1)"},
        {"before the start", T0, 2, T0 - 1000, 2, " elapsed of DNF"},
        {"at the start", T0, 2, T0, 2, " elapsed of DNF"},
        {"disqualified", T0, 4, T0 + 65400, 4, " elapsed of DSQ"},
        {"without a start", 0, 0, T0 + 65400, 0, " elapsed of DNS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show();
        // The record is reset after Show and filled by hand, so each case begins from exactly its
        // own start and status.
        Man(1) = TimeType();
        Man(1).MicroStart = c.startMs * 1000;
        Man(1).Status = c.status;
        engine->AssignFinish(c.finishMs, "1");
        // The finish is stored in every case, even when it gives no run time. Only the status and
        // the log tell them apart.
        EXPECT_EQ(Man(1).MicroFinish, int64_t{c.finishMs} * 1000);
        EXPECT_EQ(Man(1).Status, c.statusAfter);
        ASSERT_FALSE(Log().isEmpty());
        EXPECT_TRUE(Log().last().endsWith(QString::fromLatin1(c.logEnd))) << Log().last().toStdString();
        // The extra log line is due only for a started run that is not disqualified. A finish
        // equal to the start counts as not after it, as a run of zero length is no time.
        const bool notAfter = c.startMs != 0 && c.status != 4 && c.finishMs <= c.startMs;
        EXPECT_EQ(Log().filter("is not after its start").size(), notAfter ? 1 : 0);
    }
}

TEST_F(XcTimingTest, FinishOutputsPrinterScoreboardAndLiveResult)
{
    outputs.printer = true;
    Half().NonComp.RTData.RTRaceID = 5;
    Show();
    const int live = LiveResultQueueCount();
    const int64_t stamp = Half().Comps[2].ChangeStamp;
    engine->AssignStart(Q::StartLane1, T0, "2");
    // Start and finish must each change the stamp, so a second value is taken between the two
    // assignments.
    const int64_t started = Half().Comps[2].ChangeStamp;
    EXPECT_NE(started, stamp);
    engine->AssignFinish(T0 + 65430, "2");
    EXPECT_NE(Half().Comps[2].ChangeStamp, started);
    // The order matters as well: bib line, time, then a blank line per assignment, with the
    // scoreboard called before the blank that ends the finish. The run of 65430 ms is cut to
    // tenths, giving 1:05.4 in print and 65400 on the board.
    EXPECT_EQ(outputs.calls,
              QStringList({"print 2  Man 2              M2", "print Assign St 10:00:00.000", "print ",
                           "print 2  Man 2              M2", "print Assign Fin 10:01:05.430",
                           "print Elapsed of 1:05.4 (1)", "board 1 bib 2 place 1 ms 65400 course 0", "print "}));
    ASSERT_EQ(LiveResultQueueCount(), live + 1);
    EXPECT_EQ(LiveResultQueue()[live].RTWho, 2);
    EXPECT_EQ(LiveResultQueue()[live].RTToSend, "R1");
}

TEST_F(XcTimingTest, ACompetitorOfTheOtherHalfIsTimedAndRankedInItsOwnHalf)
{
    Half().NonComp.RTData.RTRaceID = 5;
    Race().Sexes[2].NonComp.RTData.RTRaceID = 6;
    Show();
    // Two men faster than any woman, one woman faster than bib 7.
    for (int i : {1, 2}) {
        // The men run 30.001 s and 30.002 s, the woman 40 s and bib 7 will run 50 s. Ranked among
        // the women bib 7 is second; among everybody it would be fourth.
        Man(i).MicroStart = int64_t{T0} * 1000;
        Man(i).MicroFinish = int64_t{T0 + 30000 + i} * 1000;
        Man(i).Status = 1;
    }
    Woman(2).MicroStart = int64_t{T0} * 1000;
    Woman(2).MicroFinish = int64_t{T0 + 40000} * 1000;
    Woman(2).Status = 1;

    const int live = LiveResultQueueCount();
    engine->BibEntered(Q::StartLane1, "7");
    Impulse(1, T0);
    engine->BibEntered(Q::Finish, "7");
    Impulse(2, T0 + 50000);
    EXPECT_EQ(Woman(1).Status, 1);
    EXPECT_EQ(Woman(1).MicroFinish - Woman(1).MicroStart, 50'000'000);
    EXPECT_TRUE(Log().last().endsWith(" elapsed of 50.0 (2)")) << Log().last().toStdString();
    EXPECT_EQ(outputs.With("board"), QStringList({"board 1 bib 7 place 2 ms 50000 course 0"}));
    EXPECT_EQ(engine->FinishDoneGrid().Rows[0], QStringList({"7", "50.0 (2)", "Woman 7"}));
    // Slot 1 of the current half is a man: no entry for it.
    EXPECT_EQ(LiveResultQueueCount(), live);
    // The leaders are the current half's.
    EXPECT_EQ(engine->LeadersGrid().Rows[0][0], "1");
    EXPECT_EQ(engine->LeadersGrid().Rows[2][0], "");

    // A bib of both halves is the current half's competitor.
    engine->BibEntered(Q::StartLane1, "3");
    Impulse(1, T0 + 5000);
    EXPECT_EQ(Man(3).MicroStart, int64_t{T0 + 5000} * 1000);
    EXPECT_EQ(Woman(3).MicroStart, 0);
}

TEST_F(XcTimingTest, KeyingAStartForARunWithTimesAsksFirst)
{
    Show();
    Man(1).MicroStart = int64_t{T0} * 1000;
    Man(1).MicroFinish = int64_t{T0 + 60000} * 1000;
    Man(1).Status = 1;
    Expect(false);
    // The spaces are trimmed before the lookup, as the prompt begins with the plain bib. Answering
    // no leaves the queue untouched.
    engine->KeyBib(Q::StartLane1, " 1 ");
    EXPECT_EQ(prompt.shown.back().kind, "confirm");
    EXPECT_TRUE(prompt.shown.back().text.startsWith("1\r\r"));
    EXPECT_TRUE(engine->QueueOf(Q::StartLane1).Empty());

    Expect(true);
    engine->KeyBib(Q::StartLane1, "1");
    EXPECT_EQ(Rows(Q::StartLane1), "1:1");
    // Keyed again: only the queue's warning.
    Expect();
    // One box is announced for this call, so the question about existing times must not appear
    // again ahead of the warning.
    engine->KeyBib(Q::StartLane1, "1");
    EXPECT_EQ(prompt.shown.back().text, "1\r\rThis bib is already in the start queue!");
    EXPECT_EQ(Rows(Q::StartLane1), "1:1");
    // At the finish nothing is asked.
    engine->KeyBib(Q::Finish, "1");
    EXPECT_EQ(Rows(Q::Finish), "1:1");
}

TEST_F(XcTimingTest, AnUnknownKeyedBibIsCreatedOnlyOnYes)
{
    Show();
    Expect(false);
    engine->KeyBib(Q::StartLane1, "99");
    EXPECT_EQ(Half().NumberComps, 6);
    EXPECT_TRUE(engine->QueueOf(Q::StartLane1).Empty());
    // Yes appends a competitor to the current half, from 6 to 7, and the same call goes on to
    // queue the new bib.
    Expect(true);
    engine->KeyBib(Q::StartLane1, "99");
    EXPECT_EQ(Half().NumberComps, 7);
    EXPECT_EQ(Rows(Q::StartLane1), "1:99");
}

TEST_F(XcTimingTest, LoadingSkipsWaitingBibsWithOneSummary)
{
    Show();
    Impulse(1, T0);
    // Any start other than zero keeps a bib from being loaded; a single microsecond is enough
    // here.
    Man(6).MicroStart = 1;
    engine->LoadStartQueues(2, 0);
    // The waiting time went to the first bib loaded; bib 6 has a start.
    EXPECT_EQ(Man(1).MicroStart, int64_t{T0} * 1000);
    EXPECT_EQ(Rows(Q::StartLane1), "4:5 3:4 2:3 1:2");
    Expect();
    // Bibs 1 and 6 have starts and are passed over without being counted. Bibs 2 to 5 are the 4 in
    // the message, which comes as one box and not one per bib.
    engine->LoadStartQueues(2, 0);
    ASSERT_EQ(prompt.shown.back().kind, "information");
    EXPECT_EQ(prompt.shown.back().text, "4 bibs were waiting in the start queue already and not loaded again.");
    EXPECT_EQ(Rows(Q::StartLane1), "4:5 3:4 2:3 1:2");

    // The other half first.
    engine = std::make_unique<XcTimingEngine>(1);
    Show();
    Expect();  // bib 3 of the women is the men's bib 3
    // The first argument 1 loads the other half ahead of the current one: 7, 8 and 3, then the
    // men. Men 1 and 6 still have starts and bib 3 waits by then, which leaves 2, 4 and 5 behind
    // them.
    engine->LoadStartQueues(1, 0);
    EXPECT_EQ(Rows(Q::StartLane1), "6:5 5:4 4:2 3:3 2:8 1:7");
}

TEST_F(XcTimingTest, APairedBibThatNoLongerExistsIsLogged)
{
    Show();
    engine->BibEntered(Q::StartLane1, "2");
    // The queue keeps the bib and looks the competitor up only when a time arrives, so renaming
    // the competitor now makes that lookup fail. The impulse is used up all the same.
    Half().Comps[2].Bib = QStringLiteral("22");
    Impulse(1, T0);
    EXPECT_TRUE(engine->QueueOf(Q::StartLane1).Empty());
    EXPECT_EQ(Log().last(), "Start  10:00:00.000 not assigned to Bib 2 (bib not found)");
    EXPECT_EQ(Man(2).MicroStart, 0);
    // A finish-done row whose bib went shows empty cells, logged once.
    Half().Comps[2].Bib = QStringLiteral("2");
    engine->AssignStart(Q::StartLane1, T0, "2");
    engine->AssignFinish(T0 + 1000, "2");
    Half().Comps[2].Bib = QStringLiteral("22");
    // The count is taken after the rename. Two refreshes may add one line between them, or a grid
    // that is redrawn often would flood the log.
    const int lines = Log().size();
    engine->RefreshFinished();
    engine->RefreshFinished();
    EXPECT_EQ(engine->FinishDoneGrid().Rows[0], QStringList({"2", "", ""}));
    EXPECT_EQ(Log().size(), lines + 1);
}

TEST_F(XcTimingTest, NetTimesGiveRunTimesAndDNFs)
{
    Show();
    // Net times arrive under 1000 plus the bib, with the elapsed time in microseconds: 1007 is bib
    // 7 with 62.34 s. Bib 42 exists in neither half.
    TimingQueue().AddTime(1007, 1007, 62'340'000, 1007);
    TimingQueue().AddTime(1002, 1002, -1, 1002);  // the timer's did-not-finish
    TimingQueue().AddTime(1042, 1042, 1'000'000, 1042);
    engine->Poll();
    EXPECT_EQ(Woman(1).Status, 1);
    EXPECT_EQ(Woman(1).MicroFinish - Woman(1).MicroStart, 62'340'000);
    EXPECT_EQ(Man(2).Status, 2);
    EXPECT_EQ(Log().mid(3), QStringList({"Bib 7    elapsed  1:02.34 run 1", "Bib 2    DNF run 1",
                                         "Bib 42 net time not assigned (bib not found)"}));
    // The newest row is on top, so the DNF of bib 2 stands above bib 7. Bib 42 was only logged and
    // got no row.
    EXPECT_EQ(engine->FinishDoneGrid().Rows[0][0], "2");
    EXPECT_EQ(engine->FinishDoneGrid().Rows[1], QStringList({"7", "1:02.3 (1)", "Woman 7"}));

    // Undoing a net time or a DNF gives the finish queue no false time.
    engine->UndoFinish();
    // The first undo took back bib 2's DNF and this one bib 7's net time. Neither came from a
    // finish impulse, so there is no time of day to return to the queue.
    engine->UndoFinish();
    EXPECT_TRUE(engine->QueueOf(Q::Finish).Empty());
    EXPECT_EQ(Woman(1).MicroFinish, 0);
}

TEST_F(XcTimingTest, OtherChannelsAndEarlierImpulsesChangeNothing)
{
    // This event is already in the timing queue when the engine opens. Were it handled, bib 1
    // would start as soon as it is keyed.
    TimingQueue().AddTime(1, 0, int64_t{T0} * 1000, 1);  // before the opening
    Show();
    engine->BibEntered(Q::StartLane1, "1");
    for (int channel : {3, 4, 9, 10, 11, 12})
        Impulse(channel, T0 + channel);
    EXPECT_EQ(Man(1).MicroStart, 0);
    EXPECT_EQ(Rows(Q::StartLane1), "1:1");
    // Bib 1 still waits, so only the closing keeps the next channel 1 impulse from starting it.
    engine->Close();
    Impulse(1, T0 + 50);
    EXPECT_EQ(Man(1).MicroStart, 0);
}

TEST_F(XcTimingTest, LeadersInRunTimeOrderWithoutTouchingSortKeys)
{
    for (int i = 1; i <= 6; ++i) {
        Man(i).MicroStart = int64_t{T0} * 1000;
        // The remainder of i by 3 sets the time: 59 s for 1 and 4, 58 s for 2 and 5, 60 s for 3
        // and 6. Bib 5 has status 2 and must stay out despite its fast time.
        Man(i).MicroFinish = int64_t{T0 + 60000 - 1000 * (i % 3)} * 1000;
        Man(i).Status = i == 5 ? 2 : 1;
        Half().Comps[i].ClassSortKey = 70 + i;
    }
    Show();
    QStringList bibs;
    for (const QStringList& row : engine->LeadersGrid().Rows)
        bibs << row[0];
    // 2 (58 s) ties nothing; 1 and 4 (59 s) keep slot order; 3 and 6 (60 s).
    EXPECT_EQ(bibs, QStringList({"2", "1", "4", "3", "6", "", "", "", ""}));
    // Equal times share a place: bib 4 is in the third row but shows (2), like bib 1.
    EXPECT_EQ(engine->LeadersGrid().Rows[2], QStringList({"4", "59.0 (2)", "Man 4"}));
    // The keys 71 to 76 must survive, since building the leaders is not allowed to disturb an
    // order other code may have stored there.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(Half().Comps[i].ClassSortKey, 70 + i);
}

TEST_F(XcTimingTest, ClosingWithEntriesWaitingAsks)
{
    Show();
    EXPECT_TRUE(engine->CloseQuery());
    engine->BibEntered(Q::StartLane1, "1");
    // A bib waits at the start and a time at the finish; either kind makes its queue count as not
    // empty.
    Impulse(2, T0);
    Expect(false);
    EXPECT_FALSE(engine->CloseQuery());
    EXPECT_EQ(prompt.shown.back().text,
              "Data may be lost!\r\r- The start queue is not empty\r- The finish queue is not "
              "empty\r\r\rAre you sure you want to close?");
    Expect(true);
    EXPECT_TRUE(engine->CloseQuery());
}

TEST_F(XcTimingTest, TheNetTimeTimerGetsItsNotice)
{
    Expect();
    // The timer's name brings up the notice. The fixture's own Show passes an empty name and gets
    // no box.
    engine->Show(QStringLiteral("ALGE TdC4000"));
    EXPECT_TRUE(prompt.shown.back().text.startsWith("ALGE TdC4000\r\rThis simply expects elapsed times"));
}

TEST_F(XcTimingTest, InsBottomPutsTheBibAtTheHead)
{
    Show();
    engine->BibEntered(Q::StartLane1, "1");
    engine->BibEntered(Q::StartLane1, "2");
    Expect();
    prompt.QueueInput(QStringLiteral("5"));
    engine->InsertBottom(Q::StartLane1);
    EXPECT_EQ(prompt.inputCaptions.value(0), "Insert bib at bottom of queue");
    EXPECT_EQ(prompt.shown.back().text, "Give bib that is next to start:");
    // "Bottom" is the end that starts next: bib 5 takes place 1 and the others each move up one
    // number. The impulse then goes to bib 5 although it was entered last.
    EXPECT_EQ(Rows(Q::StartLane1), "3:2 2:1 1:5");
    Impulse(1, T0);
    EXPECT_EQ(Man(5).MicroStart, int64_t{T0} * 1000);
}

}  // namespace
