// False starts and finishes, their undo, the undo entries' life and the
// practice impulses, on a session fed by the real queue.

#include <gtest/gtest.h>

#include "core/UndoStacks.h"
#include "scoring/AuditLines.h"
#include "scoring/LiveResultQueue.h"
#include "tests/timing/screens/logic/SessionFixture.h"

namespace {

// Each test begins with run 1 shown and bib 1 typed at the start. A start moves the start bib on
// by one, so later StartAt calls start bibs 2, 3 and so on without further typing.
class CorrectionsTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        ShowRun(1);
        TypeStartBib(QStringLiteral("1"));
    }
    // Starts and finishes by impulses, s seconds after 10:00 and 10:01.
    void StartAt(int s) { StartNow(Tod(10, 0, s)); }
    void FinishAt(int s) { FinishNow(Tod(10, 1, s)); }
    bool Logged(const QString& line) const { return Log().contains(line); }
    bool LoggedStart(const QString& start) const
    {
        for (const QString& l : Log())
            if (l.startsWith(start))
                return true;
        return false;
    }
};

TEST_F(CorrectionsTest, FalseStartSendsTheLatestStarterBackAndUndoRestoresItsImpulse)
{
    Half().NonComp.RTData.RTRaceID = 7;
    StartAt(0);   // bib 1, sequence 1
    StartAt(10);  // bib 2, sequence 2
    const int64_t stampBefore = Comp(2).ChangeStamp;
    const int liveBefore = LiveResultQueueCount();

    session->FalseStartButtonClick();
    EXPECT_EQ(OnCourseText(), "1 - - -");
    // Bib 2 is back at the start, so the next start impulse would be its own; bib 3 has to wait
    // until the undo moves the start bib on again.
    EXPECT_EQ(session->StartBibKeep, QStringLiteral("2"));
    EXPECT_EQ(Run(2).MicroStart, 0);
    EXPECT_EQ(Action(2), QStringLiteral("False Start"));
    EXPECT_TRUE(Logged(QStringLiteral("Bib 2    false start")));
    EXPECT_GT(Comp(2).ChangeStamp, stampBefore);
    ASSERT_EQ(LiveResultQueueCount(), liveBefore + 1);
    EXPECT_EQ(LiveResultQueue()[liveBefore].RTToSend, QStringLiteral("A"));
    EXPECT_EQ(UndoFSStack().Count, 1);

    clock.Ms += 5000;
    // The undo gives back the stored impulse, so the start is 10:00:10 with sequence 2 again,
    // whatever the clock says by now.
    session->UndoFSButtonClick();
    EXPECT_EQ(OnCourseText(), "1 2 - -");
    EXPECT_EQ(Run(2).MicroStart, Tod(10, 0, 10));
    EXPECT_EQ(Run(2).StartSequence, 2);
    EXPECT_EQ(Action(2), QStringLiteral("Start  to 2"));
    EXPECT_TRUE(Logged(QStringLiteral("Undo false start")));
    EXPECT_EQ(UndoFSStack().Count, 0);
    EXPECT_EQ(session->StartBibKeep, QStringLiteral("3"));
}

TEST_F(CorrectionsTest, UndoAppliesOnlyToTheCompetitorTheEntryBelongsTo)
{
    // Restarted by a new impulse: the old start must not overwrite it.
    StartAt(0);
    session->FalseStartButtonClick();
    // Bib 1 now runs on sequence 2 while the undo entry still holds sequence 1, so the undo is
    // refused and the entry stays on the stack.
    StartAt(5);
    session->UndoFSButtonClick();
    EXPECT_TRUE(LoggedStart(QStringLiteral("Undo false start not done: bib 1")));
    EXPECT_EQ(UndoFSStack().Count, 1);
    EXPECT_EQ(Run(1).MicroStart, Tod(10, 0, 5));
    EXPECT_EQ(Action(2), QStringLiteral("Start  to 1"));

    // A false finish whose competitor finished again meanwhile: the next to
    // finish (bib 2) keeps going.
    StartAt(10);  // bib 2
    FinishAt(0);  // bib 1
    session->FalseFinishButtonClick();
    EXPECT_EQ(OnCourseText(), "1 2 - -");
    // The false finish put bib 1 back in front of bib 2, so this impulse is bib 1's second finish,
    // and the old entry may not replace 10:01:03 with 10:01:00.
    FinishAt(3);
    session->UndoFFButtonClick();
    EXPECT_TRUE(LoggedStart(QStringLiteral("Undo false finish not done: bib 1")));
    EXPECT_EQ(UndoFFStack().Count, 1);
    EXPECT_EQ(OnCourseText(), "2 - - -");
    EXPECT_EQ(Run(2).MicroFinish, 0);
    EXPECT_EQ(Run(1).MicroFinish, Tod(10, 1, 3));
}

TEST_F(CorrectionsTest, UndoUnderTheStartBlockUsesTheEntryUp)
{
    StartAt(0);
    session->FalseStartButtonClick();
    session->BlockStartButtonClick();
    session->UndoFSButtonClick();
    // The entry is used up although its impulse starts nobody: the block applies to the restored
    // start too, so bib 1 stays off course with no start time.
    EXPECT_EQ(UndoFSStack().Count, 0);
    EXPECT_TRUE(Logged(QStringLiteral("Undo false start")));
    EXPECT_TRUE(LoggedStart(QStringLiteral("Start  ")) && Log().last().endsWith(QStringLiteral("(start blocked)")));
    EXPECT_EQ(OnCourseText(), "- - - -");
    EXPECT_EQ(Run(1).MicroStart, 0);
}

TEST_F(CorrectionsTest, FalseFinishWithThreeOnCourseAndItsUndo)
{
    fis.active = true;
    // Four starters fill the four course places. The finish of bib 1 frees one, and the false
    // finish needs that free place to put bib 1 back in front.
    for (int s : {0, 10, 20, 30})
        StartAt(s);  // bibs 1..4, sequences 1..4
    FinishAt(0);     // bib 1, sequence 5
    ASSERT_EQ(OnCourseText(), "2 3 4 -");
    fis.messages.clear();

    session->FalseFinishButtonClick();
    EXPECT_EQ(OnCourseText(), "1 2 3 4");
    EXPECT_TRUE(session->Finished.isEmpty() || session->Finished.front().isEmpty());
    EXPECT_EQ(Run(1).MicroFinish, 0);
    EXPECT_EQ(Run(1).Status, 0);
    EXPECT_EQ(Action(5), QStringLiteral("False Finish"));
    EXPECT_TRUE(Logged(QStringLiteral("Bib 1    false finish")));
    EXPECT_TRUE(fis.Sent().contains(QStringLiteral("clear 1 0")));

    session->UndoFFButtonClick();
    EXPECT_EQ(OnCourseText(), "2 3 4 -");
    EXPECT_EQ(Run(1).MicroFinish, Tod(10, 1, 0));
    EXPECT_EQ(Run(1).FinishSequence, 5);
    EXPECT_EQ(Run(1).Status, 1);
    EXPECT_EQ(Action(5), QStringLiteral("Finish  to 1"));
    EXPECT_EQ(UndoFFStack().Count, 0);
}

TEST_F(CorrectionsTest, FalseFinishWithFourOnCourseIsRefused)
{
    for (int s : {0, 10, 20, 30})
        StartAt(s);
    FinishAt(0);
    // Bib 5 takes the place bib 1 left, so there is no room to bring bib 1 back: its finish stands
    // and no undo entry is pushed.
    StartAt(40);  // bib 5
    ASSERT_EQ(OnCourseText(), "2 3 4 5");

    session->FalseFinishButtonClick();
    EXPECT_EQ(OnCourseText(), "2 3 4 5");
    EXPECT_EQ(session->Finished.value(0), QStringLiteral("1"));
    EXPECT_EQ(Run(1).Status, 1);
    EXPECT_EQ(Run(1).MicroFinish, Tod(10, 1, 0));
    EXPECT_EQ(UndoFFStack().Count, 0);
    EXPECT_TRUE(LoggedStart(QStringLiteral("Bib 1    false finish refused")));
}

TEST_F(CorrectionsTest, DisqualificationSurvivesAFalseFinishAndItsUndo)
{
    StartAt(0);
    // Set while bib 1 is on course. A finish turns status 0 into 1, but 4 has to survive the
    // finish, the false finish and the undo, while the finish time itself comes and goes.
    Run(1).Status = 4;
    FinishAt(0);
    ASSERT_EQ(Run(1).Status, 4);
    session->FalseFinishButtonClick();
    EXPECT_EQ(Run(1).Status, 4);
    EXPECT_EQ(Run(1).MicroFinish, 0);
    session->UndoFFButtonClick();
    EXPECT_EQ(Run(1).Status, 4);
    EXPECT_EQ(Run(1).MicroFinish, Tod(10, 1, 0));
}

TEST_F(CorrectionsTest, ASequenceOfAnEarlierProgramRunMarksNoRow)
{
    StartAt(0);                 // row 1: bib 1's start
    Impulse(3, Tod(10, 0, 2));  // row 2: an intermediate nobody can take yet
    const QString other = Action(2);
    Run(1).StartSequence = 2;  // as if stored before the queue began again
    // Sequence 2 now points at the intermediate's row, which is not this bib's start. The false
    // start must leave that row alone, and row 1 too, since the run no longer refers to it.
    session->FalseStartButtonClick();
    EXPECT_EQ(Action(2), other);
    EXPECT_EQ(Action(1), QStringLiteral("Start  to 1"));
}

TEST_F(CorrectionsTest, SwapWithTheFinisherThenFalseFinishTakesBackTheSwappedFinish)
{
    StartAt(0);   // bib 1
    StartAt(10);  // bib 2
    FinishAt(0);  // sequence 3, given to bib 1, but it was bib 2's
    // Gives bib 1's finish to bib 2 and sends bib 1 back on course, so sequence 3 belongs to bib 2
    // from here on.
    session->CompetitorPopUpAction(2, 7, QStringLiteral("2"), 6);
    ASSERT_EQ(OnCourseText(), "1 - - -");
    ASSERT_EQ(session->Finished.value(0), QStringLiteral("2"));

    session->FalseFinishButtonClick();
    // Bib 2 goes in ahead of bib 1 although it started later: a finish taken back returns to the
    // front place.
    EXPECT_EQ(OnCourseText(), "2 1 - -");
    EXPECT_EQ(Run(2).MicroFinish, 0);
    EXPECT_EQ(Action(3), QStringLiteral("False Finish"));
    EXPECT_EQ(UndoFFStack().UndoBib[1], QStringLiteral("2"));
    EXPECT_EQ(UndoFFStack().UndoSequence[1], 3);
    session->UndoFFButtonClick();
    EXPECT_EQ(Run(2).MicroFinish, Tod(10, 1, 0));
    EXPECT_EQ(Run(1).FinishSequence, 0);
    EXPECT_EQ(Action(3), QStringLiteral("Finish  to 2"));
}

TEST_F(CorrectionsTest, UndoEntriesAgeOncePerSecondOfTheClock)
{
    // Each entry lives 30 seconds from its own push.
    StartAt(0);
    session->FalseStartButtonClick();
    std::vector<int> counts;
    for (int s = 1; s <= 41; ++s) {
        clock.Ms += 1000;
        session->Tick();
        session->Tick();  // a second tick within the same second ages nothing
        if (s == 10) {
            StartAt(10);
            session->FalseStartButtonClick();
        }
        // counts[k] is the number of entries at second k + 1. The second push comes after the
        // ticks of second 10, so its thirtieth ageing falls in second 40.
        counts.push_back(UndoFSStack().Count);
    }
    EXPECT_EQ(counts[9], 2);   // t=10
    EXPECT_EQ(counts[28], 2);  // t=29
    EXPECT_EQ(counts[29], 1);  // t=30: the first push has lived 30 s
    EXPECT_EQ(counts[38], 1);
    EXPECT_EQ(counts[39], 0);  // t=40
}

TEST_F(CorrectionsTest, PracticeImpulsesAreWholeSecondsOfTheClock)
{
    session->Close();
    ShowRun(1, false);
    TypeStartBib(QStringLiteral("1"));
    clock.Ms = ((10 * 60 + 15) * 60 + 42) * 1000 + 730;
    session->PracticeStartButtonClick();
    EXPECT_EQ(Run(1).MicroStart, Tod(10, 15, 42));
    EXPECT_EQ(Run(1).StartSequence, 0);
    // 10:15:42.730 plus 47.999 s is 10:16:30.729, which is cut to 10:16:30; rounding would give
    // 31. The run is thus 48 whole seconds.
    clock.Ms += 47999;
    session->PracticeFinishButtonClick();
    EXPECT_EQ(Run(1).MicroFinish, Tod(10, 16, 30));
    EXPECT_EQ(AuditLineSource(Run(1), 1).trimmed(), QStringLiteral("Practice Time (via Single Course Timing)"));
}

}  // namespace
