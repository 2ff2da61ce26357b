// What the competitor pop-up's and the DNF list's choices do to the lists,
// the runs, the log and the live results, and how the editors they open
// write back.

#include <gtest/gtest.h>

#include "scoring/AuditLines.h"
#include "scoring/LiveResultQueue.h"
#include "tests/timing/screens/logic/FakeEditors.h"
#include "tests/timing/screens/logic/SessionFixture.h"

namespace {

// Bib 1 is typed as the next starter, so successive starts send bibs 1, 2 and 3 on course in turn.
// Starts are given in seconds after 10:00:00 and finishes in seconds after 10:01:00, so StartAt(0)
// with FinishAt(0) is a run of one minute.
class PopUpActionsTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        Half().NonComp.RTData.RTRaceID = 5;
        ShowRun(1);
        TypeStartBib(QStringLiteral("1"));
        SetTimingEditors(&editors);
    }
    void StartAt(int s) { StartNow(Tod(10, 0, s)); }
    void FinishAt(int s) { FinishNow(Tod(10, 1, s)); }
    // Live-results entries queued since the mark, as "slot:text".
    static QStringList LiveSince(int mark)
    {
        QStringList out;
        for (int i = mark; i < LiveResultQueueCount(); ++i)
            out << QStringLiteral("%1:%2").arg(LiveResultQueue()[i].RTWho).arg(LiveResultQueue()[i].RTToSend);
        return out;
    }
    std::string FinishedText() const { return session->Finished.join(QLatin1Char(' ')).toStdString(); }
    FakeEditors editors;
};

// The arguments of the action are the grid (2 on course, 3 finished), the row clicked, the bib and
// the choice. The front of the course is row 7 and the next starter row 5, so choice 3 from row 5
// exchanges with row 7, and choice 4 from row 7 exchanges back.
TEST_F(PopUpActionsTest, PassingExchangesTheTwoRowsOnly)
{
    StartAt(0);
    StartAt(10);
    // Copies taken before the exchange prove that passing changes only the order on course and
    // leaves the times and sequences as they were.
    const TimeType one = Run(1), two = Run(2);
    session->CompetitorPopUpAction(2, 5, QStringLiteral("2"), 3);
    EXPECT_EQ(OnCourseText(), "2 1 - -");
    EXPECT_EQ(Log().last(), QStringLiteral("Bib 2    passed bib 1"));
    session->CompetitorPopUpAction(2, 7, QStringLiteral("2"), 4);
    EXPECT_EQ(OnCourseText(), "1 2 - -");
    EXPECT_EQ(Log().last(), QStringLiteral("Bib 2    was passed by bib 1"));
    EXPECT_EQ(Run(1), one);
    EXPECT_EQ(Run(2), two);
    // The next finish goes to the one now in row 7.
    session->CompetitorPopUpAction(2, 5, QStringLiteral("2"), 3);
    // Finishes go to the front of the course. After the last exchange that is bib 2, although bib
    // 1 started ten seconds earlier.
    FinishAt(0);
    EXPECT_EQ(Run(2).MicroFinish, Tod(10, 1, 0));
    EXPECT_EQ(Run(1).MicroFinish, 0);
}

TEST_F(PopUpActionsTest, DNFOfAFinisher)
{
    outputs.printer = true;
    outputs.video = true;
    fis.active = true;
    StartAt(0);
    FinishAt(0);
    // The start and finish have produced output of their own, so the recorders are emptied and
    // what is checked below comes from the DNF alone.
    outputs.calls.clear();
    fis.messages.clear();
    const int mark = LiveResultQueueCount();
    // Moving the clock on gives the DNF a time stamp that cannot be mistaken for that of the
    // finish.
    clock.Ms += 7000;

    session->CompetitorPopUpAction(3, 0, QStringLiteral("1"), 1);
    EXPECT_EQ(FinishedText(), "");
    ASSERT_EQ(session->DNFList.size(), 1u);
    EXPECT_EQ(session->DNFList[0].Bib, QStringLiteral("1"));
    EXPECT_EQ(Run(1).Status, 2);
    EXPECT_EQ(Run(1).SystemDNF, clock.Ms);
    EXPECT_EQ(Log().last(), QStringLiteral("Bib 1    DNF run 1"));
    EXPECT_EQ(AuditLineResult(Run(1), 1), QStringLiteral("DNF"));
    EXPECT_EQ(AuditLineSource(Run(1), 1).trimmed(), QStringLiteral("Electronic Time (via Single Course Timing)"));
    EXPECT_EQ(LiveSince(mark), QStringList{QStringLiteral("1:R1")});
    EXPECT_EQ(outputs.With(QStringLiteral("print")),
              (QStringList{QStringLiteral("print 1  Name 1             T1"), QStringLiteral("print    1st Run   DNF"),
                           QStringLiteral("print ")}));
    EXPECT_EQ(outputs.With(QStringLiteral("event")), QStringList{QStringLiteral("event 1 1 DNF")});
    EXPECT_EQ(fis.Sent(), QStringList{QStringLiteral("dnf 1")});
}

// The finish time and its sequence move from bib 1 to bib 2, which leaves the course for the
// finished list, and bib 1 goes back on course. Until it is timed, bib 1 counts as a DNF, in its
// status and in its audit line.
TEST_F(PopUpActionsTest, SwapWithTheFinisherFromTheCourse)
{
    StartAt(0);         // bib 1
    StartAt(10);        // bib 2
    StartAt(20);        // bib 3
    FinishAt(0);        // given to bib 1, but bib 2 crossed the line
    Run(2).Status = 4;  // bib 2 was already disqualified
    Run(2).DSQRule = QStringLiteral("614.2");
    const QString auditOfTwo = Run(2).Audit[1];
    const int mark = LiveResultQueueCount();

    // Row 7 is passed although bib 2 stands in row 5; the outcome shows that this choice works
    // from the bib and not from the row.
    session->CompetitorPopUpAction(2, 7, QStringLiteral("2"), 6);
    EXPECT_EQ(OnCourseText(), "1 3 - -");
    EXPECT_EQ(FinishedText(), "2");
    EXPECT_EQ(Log().last(), QStringLiteral("Finisher, bib 1 swapped with bib 2"));
    EXPECT_EQ(Run(2).MicroFinish, Tod(10, 1, 0));
    // Starts and finishes draw on one sequence: the three starts took 1 to 3, so the finish is 4
    // and keeps that number when it changes hands.
    EXPECT_EQ(Run(2).FinishSequence, 4);
    EXPECT_EQ(Run(2).Status, 4);  // the disqualification stays
    EXPECT_EQ(Run(2).DSQRule, QStringLiteral("614.2"));
    EXPECT_EQ(Run(1).MicroFinish, 0);
    EXPECT_EQ(Run(1).FinishSequence, 0);
    EXPECT_EQ(Run(1).Status, 2);
    EXPECT_EQ(AuditLineResult(Run(1), 1), QStringLiteral("DNF"));
    EXPECT_EQ(Run(2).Audit[2], auditOfTwo);
    // Both runs changed, so both are sent again, the new finisher first.
    EXPECT_EQ(LiveSince(mark), (QStringList{QStringLiteral("2:A"), QStringLiteral("1:A")}));

    // Bib 1 is timed by the next finish like anyone on course.
    FinishAt(5);
    // Bib 1 is back at the front of the course, so this finish is its own, and it turns the status
    // from DNF to finished.
    EXPECT_EQ(Run(1).MicroFinish, Tod(10, 1, 5));
    EXPECT_EQ(Run(1).Status, 1);
}

// After the first start bib 2 is the one waiting at the gate. The swap gives it the start time and
// sequence of bib 1 and puts bib 1 back at the gate, while fields that belong to the competitor
// stay where they are.
TEST_F(PopUpActionsTest, SwapWithTheStartExchangesTimingFieldsOnly)
{
    StartAt(0);  // bib 1 started, but it was bib 2 who went
    // These values are markers: they would turn up in bib 2's run if the whole record were
    // exchanged instead of the timing fields.
    Run(1).DSQRule = QStringLiteral("kept");
    Run(1).AssStart = 36000000;
    const QString auditOfOne = Run(1).Audit[1];
    session->CompetitorPopUpAction(2, 7, QStringLiteral("1"), 5);
    EXPECT_EQ(OnCourseText(), "2 - - -");
    EXPECT_EQ(session->StartBibKeep, QStringLiteral("1"));
    EXPECT_EQ(Log().contains(QStringLiteral("Starter, bib 2 swapped with bib 1")), true);
    EXPECT_EQ(Run(2).MicroStart, Tod(10, 0, 0));
    EXPECT_EQ(Run(2).StartSequence, 1);
    EXPECT_EQ(Run(1).MicroStart, 0);
    EXPECT_EQ(Run(1).DSQRule, QStringLiteral("kept"));
    EXPECT_EQ(Run(1).AssStart, 36000000);
    EXPECT_EQ(Run(1).Audit[1], auditOfOne);
    // Neither had a result, so no audit line.
    EXPECT_EQ(CountAuditLines(Run(2)), 0);
    FinishAt(0);
    EXPECT_EQ(Run(2).Status, 1);
}

// The place on course follows from the start time: bib 2 left at 10:00:10, between bib 1 at
// 10:00:00 and bib 3 at 10:00:20, so it returns to the middle and not to the end.
TEST_F(PopUpActionsTest, UndoDNFPutsTheCompetitorBackInStartOrder)
{
    StartAt(0);
    StartAt(10);
    StartAt(20);
    session->CompetitorPopUpAction(2, 5, QStringLiteral("2"), 1);
    ASSERT_EQ(OnCourseText(), "1 3 - -");
    const int mark = LiveResultQueueCount();
    session->DNFPopUpAction(QStringLiteral("2"), 1);
    EXPECT_EQ(OnCourseText(), "1 2 3 -");
    EXPECT_EQ(Run(2).Status, 0);
    EXPECT_TRUE(session->DNFList.empty());
    EXPECT_EQ(Log().last(), QStringLiteral("Bib 2    undo DNF"));
    EXPECT_EQ(LiveSince(mark), QStringList{QStringLiteral("2:A1")});

    // A run without a start stays where it is.
    Run(5).Status = 2;
    // Slot 5 has no start time, so it has no place in the start order and the undo does nothing.
    session->AddToDNFList(QStringLiteral("5"));
    session->DNFPopUpAction(QStringLiteral("5"), 1);
    EXPECT_EQ(Run(5).Status, 2);
    EXPECT_EQ(OnCourseText(), "1 2 3 -");
}

// Bib 1 still has its finish time, so the undo returns it to the finished list with status 1. Put
// back on course it would stand in front of bib 2 and take the finish meant for bib 2.
TEST_F(PopUpActionsTest, UndoDNFOfAFormerFinisherLeavesTheNextFinishToTheOneOnCourse)
{
    StartAt(0);
    StartAt(10);
    FinishAt(0);  // bib 1
    session->CompetitorPopUpAction(3, 0, QStringLiteral("1"), 1);
    session->DNFPopUpAction(QStringLiteral("1"), 1);
    EXPECT_EQ(Run(1).Status, 1);
    EXPECT_EQ(FinishedText(), "1");
    EXPECT_EQ(OnCourseText(), "2 - - -");
    FinishAt(8);
    EXPECT_EQ(Run(2).MicroFinish, Tod(10, 1, 8));
    EXPECT_EQ(Run(1).MicroFinish, Tod(10, 1, 0));
}

// The editor opened by Edit (2), TOD Edit (9) or TOD Fix (10), with or
// without a finish arriving while it is open.
class EditorRaceTest : public PopUpActionsTest, public testing::WithParamInterface<std::tuple<int, bool>> {};

// The editor changes a copy, which is written back only if the run has not changed in the
// meantime. With a finish in between, the whole edit is dropped, the name included, and the user
// is told to open the editor again.
TEST_P(EditorRaceTest, AnEditorOpenWhileAFinishArrivesKeepsTheFinish)
{
    const auto [action, finishArrives] = GetParam();
    editors.competitor = editors.timeOfDay = editors.impulseFix = true;
    StartAt(0);
    // The edit touches both a name and a start time, so the test can tell a full refusal from a
    // partial write.
    editors.edit = [](CompetitorType& copy) {
        copy.Name = QStringLiteral("Edited");
        copy.Time[1].MicroStart = Tod(10, 0, 1);
    };
    // The value is captured under its own name because a structured binding cannot be captured
    // directly in a lambda before C++20.
    editors.whileOpen = [this, finishArrives = finishArrives] {
        if (finishArrives)
            FinishAt(0);
    };
    if (finishArrives)
        ExpectWarning();
    // The pop-up stops the poll when it opens and restarts it when it closes, before its choice is
    // carried out; this pair plays that order.
    session->StopPoll();
    session->RestartPoll();
    session->CompetitorPopUpAction(2, 7, QStringLiteral("1"), action);
    const QString opened = action == 2   ? QStringLiteral("competitor 1")
                           : action == 9 ? QStringLiteral("tod 1")
                                         : QStringLiteral("fix 1 run 1");
    EXPECT_EQ(editors.opened, QStringList{opened});
    if (finishArrives) {
        EXPECT_EQ(Run(1).MicroFinish, Tod(10, 1, 0));
        EXPECT_EQ(Run(1).MicroStart, Tod(10, 0, 0));
        EXPECT_EQ(Comp(1).Name, QStringLiteral("Name 1"));
        ASSERT_FALSE(prompt.shown.empty());
        EXPECT_EQ(prompt.shown.back().kind, QStringLiteral("information"));
        EXPECT_EQ(prompt.shown.back().text,
                  QStringLiteral("New timing data arrived for this competitor while the editor was open.\r\r"
                                 "The new timing data has been kept. Please reopen the editor to make your "
                                 "changes."));
    } else {
        EXPECT_EQ(Comp(1).Name, QStringLiteral("Edited"));
        EXPECT_EQ(Run(1).MicroStart, Tod(10, 0, 1));
    }
}

// Three editors, each with and without a finish, make six cases.
INSTANTIATE_TEST_SUITE_P(Editors, EditorRaceTest, testing::Combine(testing::Values(2, 9, 10), testing::Bool()));

TEST_F(PopUpActionsTest, TheThirdRunsImpulseFixIsTheTimeOfDayEditor)
{
    session->Close();
    ShowRun(3);
    editors.timeOfDay = true;
    ExpectWarning();
    // Only the time-of-day editor is made available here. In run 3 the message comes first and
    // then that editor opens in place of the impulse fix.
    session->OpenTODFix(QStringLiteral("2"));
    EXPECT_EQ(prompt.shown.back().text,
              QStringLiteral("The automatic TOD correction form needs a Run 3 option.\r\rThe time-of-day editor will "
                             "open so you can edit the third-run times directly."));
    EXPECT_EQ(editors.opened, QStringList{QStringLiteral("tod 2")});
}

// Two ticks with the poll stopped take nothing. Two more after the restart take the queued finish
// once, so the log has a single line for it.
TEST_F(PopUpActionsTest, ImpulsesWaitWhileAPopUpIsOpenAndAreTakenOnceAfter)
{
    StartAt(0);
    session->StopPoll();
    Queue(2, Tod(10, 1, 0));
    session->Tick();
    session->Tick();
    EXPECT_EQ(OnCourseText(), "1 - - -");
    session->RestartPoll();
    session->CompetitorPopUpAction(2, 7, QStringLiteral("1"), 0);  // Cancel
    session->Tick();
    session->Tick();
    EXPECT_EQ(Run(1).MicroFinish, Tod(10, 1, 0));
    EXPECT_EQ(Action(2), QStringLiteral("Finish  to 1"));
    EXPECT_EQ(Log().filter(QStringLiteral("finish assigned")).size(), 1);
}

TEST_F(PopUpActionsTest, DNFListEditsLeaveForerunnersInTheList)
{
    editors.competitor = true;
    // The edit sets the status to 1, which is no longer a DNF. The same edit serves both halves of
    // the test, so the different outcome comes from the kind of competitor.
    editors.edit = [](CompetitorType& copy) { copy.Time[1].Status = 1; };
    // A regular competitor whose run is no longer DNF leaves the list.
    session->AddToDNFList(QStringLiteral("6"));
    session->DNFPopUpAction(QStringLiteral("6"), 2);
    EXPECT_TRUE(session->DNFList.empty());

    // A forerunner stays, whatever its status became.
    TypeStartBib(QStringLiteral("FA"));
    StartAt(0);
    session->CompetitorPopUpAction(2, 7, QStringLiteral("FA"), 1);
    ASSERT_EQ(session->DNFList.size(), 1u);
    session->DNFPopUpAction(QStringLiteral("FA"), 2);
    EXPECT_EQ(session->DNFList.size(), 1u);
}

}  // namespace
