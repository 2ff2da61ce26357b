/*
 * Plays a timing session from show to close by queueing impulses, ticking and reading what was
 * assigned. Tests change the half and the settings first where the show has to read them, call
 * ShowRun(), and type a start bib to replace the forerunner waiting at the start. Impulses are
 * then checked through the action text of the queue row, the log lines since the show, the
 * on-course list and the stored run. The fixture counts the prompts, so a question that no test
 * announced fails that test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/CompetitorLists.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "core/UndoStacks.h"
#include "scoring/Sort.h"
#include "tests/timing/screens/logic/SessionFixture.h"
#include "timing/devices/input/TimingQueue.h"

namespace {

class SessionCoreTest : public SessionTest {};

TEST_F(SessionCoreTest, OnlyImpulsesQueuedAfterTheShowAreAssigned)
{
    // These take sequences 1 to 3 before the session is shown, and their action texts must stay
    // empty.
    for (int i = 0; i < 3; ++i)
        Queue(1, Tod(9, 59, 50 + i));
    ShowRun(1);
    TypeStartBib(QStringLiteral("1"));
    Queue(1, Tod(10, 0, 0));
    Queue(1, Tod(10, 0, 30));
    // One tick handles both waiting impulses, and the start bib moves from 1 to 2 between them.
    session->Tick();

    for (int seq = 1; seq <= 3; ++seq)
        EXPECT_EQ(Action(seq), QString()) << seq;
    EXPECT_EQ(Action(4), QStringLiteral("Start  to 1"));
    EXPECT_EQ(Action(5), QStringLiteral("Start  to 2"));
    EXPECT_EQ(OnCourseText(), "1 2 - -");
    EXPECT_EQ(Run(1).MicroStart, Tod(10, 0, 0));
    // The log opens with its header.
    EXPECT_EQ(Log().mid(0, 3),
              (QStringList{QString(), QStringLiteral("Starting timing session, run 1, MEN"), QString()}));
}

TEST_F(SessionCoreTest, OnCourseHoldsFourPackedTowardTheFinish)
{
    ShowRun(1);
    TypeStartBib(QStringLiteral("1"));
    for (int i = 0; i < 4; ++i)
        StartNow(Tod(10, 0, 10 * i));
    EXPECT_EQ(OnCourseText(), "1 2 3 4");
    EXPECT_EQ(session->StartBibKeep, QStringLiteral("5"));

    // A fifth start finds the four places taken. It is logged and dropped: bib 5 stays at the
    // start with no start time, ready for a later impulse.
    StartNow(Tod(10, 0, 40));
    EXPECT_EQ(Log().last(), QStringLiteral("Start 10:00:40.000000 not assigned (too many on course)"));
    EXPECT_EQ(Action(5), QString());
    EXPECT_EQ(session->StartBibKeep, QStringLiteral("5"));
    EXPECT_EQ(Run(5).MicroStart, 0);

    // The finish goes to the first bib in the list, the one that started earliest, and the others
    // move up one place.
    FinishNow(Tod(10, 1, 0));
    EXPECT_EQ(OnCourseText(), "2 3 4 -");
    EXPECT_EQ(session->Finished, QStringList{QStringLiteral("1")});

    session->RemoveFromCourse(QStringLiteral("3"));
    EXPECT_EQ(OnCourseText(), "2 4 - -");
    // A bib that is not on course leaves the list as it is.
    session->RemoveFromCourse(QStringLiteral("9"));
    EXPECT_EQ(OnCourseText(), "2 4 - -");
}

// One row of the table: the bib that has just started, an optional change to the data, and the bib
// expected next. An empty expected bib means that none is found.
struct NextBibCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold letters,
    // digits or underscores only.
    const char* name;
    int run;
    const char* after;
    std::function<void(SexType&, TimingSession&)> prepare;
    const char* next;
};

class NextStartBibTest : public SessionTest, public ::testing::WithParamInterface<NextBibCase> {};

TEST_P(NextStartBibTest, GivesTheNextCompetitorToStart)
{
    const NextBibCase& c = GetParam();
    ShowRun(c.run);
    // Runs after the show, so it changes the store and the on-course list under a session that is
    // already open.
    if (c.prepare)
        c.prepare(Half(), *session);
    EXPECT_EQ(session->NextStartBib(QString::fromLatin1(c.after)), QString::fromLatin1(c.next));
}

// The status alone makes the run count as taken; these cases need no times.
void Timed(SexType& half, int slot, int run) { half.Comps[slot].Time[run].Status = 1; }

// The field is bibs 1 to 6 with slot 3 marked SnowSeed by the fixture. That is why the run 1 cases
// that start from 3 can go backwards, while those that start from other bibs go down the list.
INSTANTIATE_TEST_SUITE_P(
    Table, NextStartBibTest,
    ::testing::Values(
        NextBibCase{"ForerunnerToNextCode", 1, "FA", nullptr, "FB"},
        NextBibCase{"AfterTheLastCodeFromTheTop", 1, "FY", nullptr, "1"},
        NextBibCase{"AfterTheLastCodeNobodyLeft", 2, "FY",
                    [](SexType& h, TimingSession&) {
                        // With a status on all six in run 2 the search from the top finds nobody,
                        // and the codes begin again at FA.
                        for (int i = 1; i <= 6; ++i)
                            Timed(h, i, 2);
                    },
                    "FA"},
        NextBibCase{"AfterTheLastCompetitor", 1, "6", nullptr, "FA"},
        NextBibCase{"SkipsOneWithAStatus", 1, "1", [](SexType& h, TimingSession&) { Timed(h, 2, 1); }, "3"},
        NextBibCase{"SkipsOneOnCourse", 2, "1", [](SexType&, TimingSession& s) { s.OnCourse[0] = QStringLiteral("2"); },
                    "3"},
        NextBibCase{"UnknownBib", 1, "99", nullptr, ""},
        NextBibCase{"SnowSeedWalksBack", 1, "3", [](SexType& h, TimingSession&) { h.Comps[1].SnowSeed = true; }, "1"},
        NextBibCase{"SnowSeedWalkPassesTimedSeeds", 1, "3",
                    [](SexType& h, TimingSession&) {
                        // From 3 the walk goes back to 2, passes it because it has a status, and
                        // stops at 1.
                        h.Comps[1].SnowSeed = h.Comps[2].SnowSeed = true;
                        Timed(h, 2, 1);
                    },
                    "1"},
        NextBibCase{"SnowSeedWithoutEarlierSeedsFromTheTop", 1, "3", [](SexType& h, TimingSession&) { Timed(h, 1, 1); },
                    "2"},
        NextBibCase{"SnowSeedIgnored", 1, "3",
                    [](SexType& h, TimingSession& s) {
                        // The same marks as in the walk-back case, but with the flag set the next
                        // bib follows the list: 4 instead of 1.
                        h.Comps[1].SnowSeed = true;
                        s.IgnoreSnowSeed = true;
                    },
                    "4"},
        NextBibCase{"SnowSeedOnlyInRunOne", 2, "3", [](SexType& h, TimingSession&) { h.Comps[1].SnowSeed = true; },
                    "4"}),
    [](const ::testing::TestParamInfo<NextBibCase>& info) { return std::string(info.param.name); });

TEST_F(SessionCoreTest, CloseWithSomeoneOnCourseAsksAndNoKeepsTiming)
{
    ShowRun(1);
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(10, 0, 0));
    ExpectPrompt(false);
    EXPECT_FALSE(session->Close());
    EXPECT_TRUE(session->Showing);
    // This finish still reaches bib 1, so the refused close has left the session assigning
    // impulses.
    FinishNow(Tod(10, 1, 0));
    EXPECT_EQ(Run(1).Status, 1);

    StartNow(Tod(10, 2, 0));
    ExpectPrompt(true);
    EXPECT_TRUE(session->Close());
    EXPECT_FALSE(session->Showing);
    EXPECT_EQ(Log().last(), QStringLiteral("Operator closed timing screen with competitors still on course"));
    EXPECT_TRUE(prompt.Texts().first().startsWith(QStringLiteral("CAUTION\r\rThere are still competitors on course")));
}

TEST_F(SessionCoreTest, CloseCopiesForerunnersAToJBackAndClearsTheirSlots)
{
    ShowRun(2);  // FA waits at the start: stored as FM in run 2
    // In run 2 the stored code lies twelve letters further on: FA is kept as FM and FB as FN. FK,
    // typed by hand below, is stored as typed.
    StartNow(Tod(10, 0, 0));
    FinishNow(Tod(10, 0, 50));
    TypeStartBib(QStringLiteral("FK"));
    StartNow(Tod(10, 1, 0));
    FinishNow(Tod(10, 1, 45));
    // Forerunner slots are handed out from 500 downwards in the order the codes come to the start.
    EXPECT_EQ(Half().Comps[500].Bib, QStringLiteral("FM"));
    EXPECT_EQ(Half().Comps[499].Bib, QStringLiteral("FN"));  // FB waited after FA
    EXPECT_EQ(Half().Comps[498].Bib, QStringLiteral("FK"));
    // A copy taken before the close, which empties the slot it comes from.
    const TimeType faRun = Half().Comps[500].Time[2];

    EXPECT_TRUE(session->Close());
    const RunDataType& rd = Half().NonComp.RunData[2];
    // The close fills in the times and leaves the forerunner's own data from the fixture in place.
    EXPECT_EQ(rd.Forunner[1].USSANum, QStringLiteral("FA2"));
    EXPECT_EQ(rd.ForunnerTimes[1], faRun);
    EXPECT_EQ(rd.ForunnerTimes[1].MicroFinish, Tod(10, 0, 50));
    // FB came to the start but never started, so its time stays empty. FK has a time, but K lies
    // beyond J and is not copied to any of these places.
    for (int k = 2; k <= 10; ++k)
        EXPECT_EQ(rd.ForunnerTimes[k].MicroStart, 0) << k;
    for (int s = 480; s <= 500; ++s)
        EXPECT_TRUE(Half().Comps[s].Bib.isEmpty()) << s;
}

TEST_F(SessionCoreTest, CloseOfAFieldOf460KeepsEveryRegularSlot)
{
    SexType& half = Half();
    for (int i = 7; i <= 460; ++i)
        half.Comps[i].Bib = QString::number(i);
    half.Comps[460].Bib = QStringLiteral("FB");  // a regular competitor with a code for a bib
    half.NumberComps = 460;
    // Puts codes in the slots beyond the field, which the close has to clear.
    for (int s = 461; s <= 500; ++s)
        half.Comps[s].Bib = QStringLiteral("FC");
    ShowRun(1);
    EXPECT_TRUE(session->Close());
    for (int s = 451; s <= 460; ++s)
        EXPECT_FALSE(half.Comps[s].Bib.isEmpty()) << s;
    // Slot 460 keeps its code because it lies within NumberComps. What the close clears depends on
    // the slot's position, not on whether its bib looks like a forerunner code.
    EXPECT_EQ(half.Comps[460].Bib, QStringLiteral("FB"));
    for (int s = 461; s <= 500; ++s)
        EXPECT_TRUE(half.Comps[s].Bib.isEmpty()) << s;
    EXPECT_EQ(half.NumberComps, 460);
}

// A prompt that lets the poll tick while its question is open, as the
// program's modal loop does.
class TickingPrompt : public ScriptedPrompt {
public:
    // Called inside the question, before the scripted answer is given. If left empty, the prompt
    // acts as a plain ScriptedPrompt.
    std::function<void()> whileAsking;
    bool Confirm(const QString& text) override
    {
        if (whileAsking)
            whileAsking();
        return ScriptedPrompt::Confirm(text);
    }
};

TEST_F(SessionCoreTest, TicksDuringAQuestionDispatchNothingAndTheEventsComeOnceInOrderAfter)
{
    ShowRun(1);
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(10, 0, 0));   // seq 1
    Queue(2, Tod(10, 0, 50));  // seq 2: the finish of 1
    Queue(1, Tod(10, 1, 0));   // seq 3: the start of 2

    TickingPrompt asking;
    // The answer is queued on this prompt and not through ExpectPrompt(), because the fixture
    // counts only what its own prompt has shown.
    asking.QueueAnswer(false);
    // Both impulses are already waiting when the question opens. Handling them here would change
    // the course and the start bib in the middle of the edit that asked.
    asking.whileAsking = [&] {
        session->Tick();
        session->Tick();
        EXPECT_EQ(Action(2), QString());
        EXPECT_EQ(Action(3), QString());
        EXPECT_EQ(OnCourseText(), "1 - - -");
    };
    SetPrompt(&asking);
    TypeStartBib(QStringLiteral("77"));
    // Puts the fixture's prompt back before the local one goes out of scope.
    SetPrompt(&prompt);
    EXPECT_EQ(asking.Texts(), (QStringList{QString(), QStringLiteral("77\r\rBib not found, create ?")}));
    // Answering no throws away 77 and brings back 2, the bib that was waiting before the edit.
    EXPECT_EQ(session->StartBibCell, QStringLiteral("2"));

    const int before = static_cast<int>(Log().size());
    session->Tick();
    // The second tick must add nothing: three log lines in all show that neither event was handled
    // twice.
    session->Tick();
    EXPECT_EQ(Action(2), QStringLiteral("Finish  to 1"));
    EXPECT_EQ(Action(3), QStringLiteral("Start  to 2"));
    const QStringList handled = Log().mid(before);
    ASSERT_EQ(handled.size(), 3);
    EXPECT_TRUE(handled[0].startsWith(QStringLiteral("Bib 1    finish assigned")));
    EXPECT_TRUE(handled[2].startsWith(QStringLiteral("Bib 2    start assigned")));
    EXPECT_EQ(OnCourseText(), "2 - - -");
}

TEST_F(SessionCoreTest, FAWaitingInAFullFieldTakesNoStart)
{
    SexType& half = Half();
    // Together with the fixture's six this fills all 500 slots, so no slot is left for a
    // forerunner.
    for (int i = 7; i <= 500; ++i)
        half.Comps[i].Bib = QString::number(i);
    half.NumberComps = 500;
    ShowRun(1);
    EXPECT_EQ(session->StartBibKeep, QStringLiteral("FA"));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("No available Forerunner slot found.")));

    // FA is displayed at the start but has no slot behind it. The start must be refused, and must
    // not overwrite the competitor in slot 500.
    StartNow(Tod(10, 0, 0));
    EXPECT_EQ(Log().last(), QStringLiteral("Start 10:00:00.000000 not assigned (no competitor at start)"));
    EXPECT_EQ(Action(1), QString());
    EXPECT_EQ(OnCourseText(), "- - - -");
    EXPECT_EQ(half.Comps[500].Bib, QStringLiteral("500"));

    // Typing the bib of a real competitor is enough to make starts count again.
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(10, 0, 30));
    EXPECT_EQ(Action(2), QStringLiteral("Start  to 1"));
}

TEST_F(SessionCoreTest, ACompetitorDeletedOnCourseAsksNothingAndItsFinishIsNotAssigned)
{
    ShowRun(1);
    TypeStartBib(QStringLiteral("2"));
    StartNow(Tod(10, 0, 0));
    StartNow(Tod(10, 0, 30));  // 3
    // The competitor goes from the store while bib 2 still stands first on course.
    RemoveCompetitorSlot(Half(), 2);
    // Fifty ticks of 100 ms make five seconds, enough for the work done once a second to run as
    // well. No prompt is expected, so a question asked here would fail the test in TearDown().
    for (int i = 0; i < 50; ++i) {
        clock.Ms += 100;
        session->Tick();
    }
    // This finish belongs to the deleted bib 2 and is used up on it. Its place is then freed, so
    // the next finish goes to 3 and not one competitor too late.
    FinishNow(Tod(10, 1, 0));
    EXPECT_EQ(Log().last(), QStringLiteral("Finish 10:01:00.000000 not assigned (bib not found)"));
    EXPECT_EQ(Action(3), QString());
    EXPECT_EQ(OnCourseText(), "3 - - -");
    FinishNow(Tod(10, 1, 20));
    EXPECT_EQ(Action(4), QStringLiteral("Finish  to 3"));
}

TEST_F(SessionCoreTest, AnotherRaceOpenedMidRunGetsNoneOfItsImpulses)
{
    ShowRun(1);
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(10, 0, 0));
    StartNow(Tod(10, 0, 30));
    // Another race with the same bibs takes the store's place.
    ClearSex(Half());
    H().NumRuns = 2;
    for (int i = 1; i <= 3; ++i)
        Append().Bib = QString::number(i);
    // The course still lists 1 and 2, and both bibs exist in the new race. Matching on the bib
    // alone would give these finishes to competitors who never started; instead both places are
    // emptied.
    FinishNow(Tod(10, 1, 0));
    FinishNow(Tod(10, 1, 10));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Run(i).MicroFinish, 0) << i;
        EXPECT_EQ(Run(i).Status, 0) << i;
    }
    EXPECT_EQ(Action(3), QString());
    EXPECT_EQ(Action(4), QString());
    EXPECT_EQ(OnCourseText(), "- - - -");
}

TEST_F(SessionCoreTest, StatusTextsCountTheRunOnceASecond)
{
    Run(1).Status = 1;
    Run(3).Status = 4;
    ShowRun(1);
    // Six competitors: one with a time, one with status 4 counted as DSQ, and the four without a
    // status counted as DNS.
    EXPECT_EQ(session->StatusCountsText, QStringLiteral("Number with a time=1  DNS=4  DNF=0  DSQ=1"));
    Run(2).Status = 2;
    // Less than a second has passed, so the new DNF is not counted yet.
    clock.Ms += 900;
    session->Tick();
    EXPECT_EQ(session->StatusCountsText, QStringLiteral("Number with a time=1  DNS=4  DNF=0  DSQ=1"));
    clock.Ms = (13 * 3600 + 5 * 60 + 9) * 1000;
    session->Tick();
    EXPECT_EQ(session->StatusCountsText, QStringLiteral("Number with a time=1  DNS=3  DNF=1  DSQ=1"));
    EXPECT_EQ(session->ClockText, QStringLiteral("1:05:09 pm      "));
    EXPECT_EQ(session->SexTitleText, QStringLiteral("MEN"));
    Run(4).Status = 5;
    // A direct call does not wait for the second to pass. The DNQ part is left out while it is
    // zero, unlike the other counts.
    session->UpdateStatusTexts();
    EXPECT_EQ(session->StatusCountsText, QStringLiteral("Number with a time=1  DNS=2  DNF=1  DSQ=1  DNQ=1"));
}

TEST_F(SessionCoreTest, ShowRefillsTheDNFListWithoutStamping)
{
    SetRunMs(Comp(1), 1, 50000);
    Run(2, 2).Status = 2;
    Run(5, 2).Status = 2;
    ShowRun(2);
    // The list is rebuilt from the runs with status 2, later slots first. Showing a run must not
    // look like a change to the data, so neither a stamp nor the DNF time is set.
    ASSERT_EQ(session->DNFList.size(), 2u);
    EXPECT_EQ(session->DNFList[0].Bib, QStringLiteral("5"));
    EXPECT_EQ(session->DNFList[1].Bib, QStringLiteral("2"));
    EXPECT_EQ(Comp(2).ChangeStamp, 0);
    EXPECT_EQ(Comp(5).ChangeStamp, 0);
    EXPECT_EQ(session->DNFTime, 0);

    // Adding by hand goes to the front and, unlike the refill, writes status 2, stamps the
    // competitor and notes the time. The earlier text is the run 1 time with its rank.
    session->AddToDNFList(QStringLiteral("1"));
    EXPECT_EQ(session->DNFList[0].Bib, QStringLiteral("1"));
    EXPECT_EQ(session->DNFList[0].Earlier.trimmed(), QStringLiteral("50.00 (1)"));
    EXPECT_EQ(Run(1, 2).Status, 2);
    EXPECT_NE(Comp(1).ChangeStamp, 0);
    EXPECT_EQ(session->DNFTime, clock.Ms);
    session->RemoveFromDNFList(QStringLiteral("2"));
    EXPECT_EQ(session->DNFList.size(), 2u);
}

TEST_F(SessionCoreTest, LeadersAreSortedWithTheirOwnKeys)
{
    SetRunMs(Comp(1), 1, 52000);
    SetRunMs(Comp(2), 1, 49000);
    SetRunMs(Comp(3), 1, 52000);
    Run(4).Status = 2;
    // A marker value in the shared keys: if the refresh sorted with them, the 7 checked at the end
    // would be gone.
    SortKeys().Fill(7);
    ShowRun(1);
    session->RefreshLeaders();
    // 1 and 3 tie at 52.00, keep their slot order and share rank 2. Bib 4 has status 2 and the
    // last two have no time, so they are not listed.
    EXPECT_EQ(session->Leaders, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(session->LeaderRanks, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(SortKeys()[1], 7);
}

TEST_F(SessionCoreTest, FinishedListKeepsTwentyNewestFirst)
{
    ShowRun(1);
    for (int i = 1; i <= 22; ++i)
        session->AddToFinished(QString::number(i), 0);
    // Of 22 added at the front, the two oldest, 1 and 2, have dropped off the end.
    EXPECT_EQ(session->Finished.size(), 20);
    EXPECT_EQ(session->Finished.first(), QStringLiteral("22"));
    EXPECT_EQ(session->Finished.last(), QStringLiteral("3"));
    // The second argument is the position, and 21 lies beyond the twenty places kept.
    session->AddToFinished(QStringLiteral("x"), 21);
    EXPECT_FALSE(session->Finished.contains(QStringLiteral("x")));
    // Forgets the calls made while adding, so that just the removals are compared. A bib no longer
    // in the list sends nothing.
    outputs.calls.clear();
    session->RemoveFromFinished(QStringLiteral("10"));
    session->RemoveFromFinished(QStringLiteral("1"));  // dropped off already
    EXPECT_EQ(outputs.calls, QStringList{QStringLiteral("ds remove 10")});
}

TEST_F(SessionCoreTest, SpeedTrapImpulsesWaitWhileThePollIsStopped)
{
    ShowRun(1);
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(10, 0, 0));
    session->StopPoll();
    session->SpeedTrapStartReceived(1, Tod(10, 0, 5));
    session->SpeedTrapEndReceived(1, Tod(10, 0, 6));
    EXPECT_EQ(Run(1).MicroStartOfSpeed[1], 0);
    // Delivers the waiting impulses itself; no tick comes between this call and the checks.
    session->RestartPoll();
    // In the order they came: the end finds the start it needs.
    EXPECT_EQ(Run(1).MicroStartOfSpeed[1], Tod(10, 0, 5));
    EXPECT_EQ(Run(1).MicroEndOfSpeed[1], Tod(10, 0, 6));
}

struct NetPanelCase {
    int serialLAN;
    int timerIndex;
    int lanTimerIndex;
    bool shown;
};

class NetTimesPanelTest : public SessionTest, public ::testing::WithParamInterface<NetPanelCase> {};

TEST_P(NetTimesPanelTest, ShowsForTimersThatDeliverNetTimes)
{
    const NetPanelCase& c = GetParam();
    // The settings go in before the show and no tick follows, so it is the show that decides about
    // the panel.
    Defaults().TimingData.SerialLAN = c.serialLAN;
    Defaults().TimingData.TimerIndex = static_cast<int8_t>(c.timerIndex);
    Defaults().TimingData.LANTimerIndex = c.lanTimerIndex;
    ShowRun(1);
    EXPECT_EQ(session->NetTimesOnly, c.shown);
    EXPECT_EQ(session->NetTimerName.isEmpty(), !c.shown);
}

// With serialLAN 0 a LAN index of 2 does not bring up the panel, as the row 0, 1, 2 shows. The
// indexes 12 and 2 show it under serialLAN 1 but not under 2.
INSTANTIATE_TEST_SUITE_P(Table, NetTimesPanelTest,
                         ::testing::Values(NetPanelCase{0, 12, 0, true}, NetPanelCase{0, 20, 0, true},
                                           NetPanelCase{0, 21, 0, true}, NetPanelCase{0, 24, 0, true},
                                           NetPanelCase{0, 1, 2, false}, NetPanelCase{1, 12, 2, true},
                                           NetPanelCase{1, 0, 1, false}, NetPanelCase{2, 12, 2, false}));

}  // namespace
