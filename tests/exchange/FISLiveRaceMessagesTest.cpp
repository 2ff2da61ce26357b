// The FIS Live senders over a race half: what reaches the queue for each
// event, run and resend, and what never does.

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <functional>

#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TimeTexts.h"
#include "exchange/FISLiveMessages.h"
#include "exchange/FISLiveProtocol.h"
#include "exchange/FISLiveQueue.h"
#include "exchange/FISLiveRaceMessages.h"
#include "exchange/FISLiveSender.h"
#include "scoring/SpeedTraps.h"
#include "tests/support/HalfFixture.h"

namespace {

// The race messages hand their bodies to the sender, which puts them in a process-wide queue. No
// connection is opened: the tests read the queue and compare it with bodies from the message
// functions, whose exact text is tested separately.
class FISLiveRaceMessagesTest : public HalfTest {
protected:
    FISLiveRaceMessagesTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        // The queue outlives the test object, so it is emptied before and after each test.
        InitFISLiveQueue();
        FISLiveClock() = [] { return QDateTime(QDate(2026, 1, 15), QTime(9, 30, 5, 123), Qt::UTC); };
        H().RaceDate = QDate(1899, 12, 30).daysTo(QDate(2026, 1, 15));
        state.Sending = true;
        state.FisCode = QStringLiteral("1234");
        state.CurrentSex = 1;
        // The sender asks for the state through this function when it needs it, so a test can
        // change a field of state after SetUp and the change takes effect.
        sender.State = [this] { return state; };
        // A tick that stands still keeps elapsed time out of the tests.
        sender.Tick = [] { return uint64_t(0); };
    }
    void TearDown() override
    {
        InitFISLiveQueue();
        FISLiveClock() = [] { return QDateTime::currentDateTimeUtc(); };
        HalfTest::TearDown();
    }

    // Both values are needed: three runs of another race type do not count as this format. A
    // failed ASSERT here leaves only this helper, not the test that called it.
    static void MakeThreeRunSlalom()
    {
        H().NumRuns = 3;
        H().RaceType = 2;
        ASSERT_TRUE(IsThreeRunSlalom());
    }
    // The bodies queued, in order.
    static QStringList Queued()
    {
        QStringList out;
        // The queue counts from 1, so the last entry is at the count itself. The text read is the
        // bare body, without envelope or sequence.
        for (int i = 1; i <= FISLiveQueueCount(); ++i)
            out << FISLiveQueue()[i].FLToSend;
        return out;
    }
    // Gives the time text without padding, so 111500 becomes 1:51.50.
    static QString Time(int32_t ms) { return FormatMilliseconds(ms, 10).trimmed(); }

    // The order of these members matters: the messages object takes the sender when it is built,
    // so the sender has to come first.
    FISLiveRaceState state;
    FISLiveSender sender;
    FISLiveRaceMessages fis{sender};
};

// Written with an offset and not in UTC, to show that a stamp passed in is sent as it is. It also
// differs from the fixed clock, which an empty stamp would give.
const QString Stamp = QStringLiteral("2026-01-15T10:00:00.000+01:00");

TEST_F(FISLiveRaceMessagesTest, EventsAreTrimmedAndBlankOrUnknownInputSendsNothing)
{
    using M = FISLiveRaceMessages;
    // Bib, time, speed, difference, rank and status are trimmed first, and a blank bib, time or
    // speed then drops the whole event. A status must match in lower case, so DNF is dropped where
    // dnf is sent. The empty message is the exception to the blank rule: it is queued, because it
    // clears the text shown.
    const struct {
        const char* what;
        std::function<void(M&)> send;
        QString expected;  // empty: nothing queued
    } cases[] = {
        {"start", [](M& m) { m.FISLiveStart(" 7 ", Stamp); }, FISLiveStartBody("7", Stamp)},
        {"start, blank bib", [](M& m) { m.FISLiveStart("  ", Stamp); }, {}},
        {"next start", [](M& m) { m.FISLiveNextStart("A&B "); }, FISLiveNextStartBody("A&B")},
        {"intermediate", [](M& m) { m.FISLiveIntermediate("7", " 31.20 ", " ", " 1 ", 2, false, Stamp); },
         FISLiveIntermediateBody("7", "31.20", "", "1", 2, false, Stamp)},
        {"intermediate, blank time", [](M& m) { m.FISLiveIntermediate("7", "  ", "+0.1", "2", 1, false, ""); }, {}},
        {"speed", [](M& m) { m.FISLiveSpeed("7", 1, " 98.12 ", "3", true, ""); },
         FISLiveSpeedBody("7", 1, "98.12", "3", true, "")},
        {"speed, blank speed", [](M& m) { m.FISLiveSpeed("7", 1, " ", "3", true, ""); }, {}},
        {"finish", [](M& m) { m.FISLiveFinish("7", "1:01.50", "+0.30", " 2", false, Stamp); },
         FISLiveFinishBody("7", "1:01.50", "+0.30", "2", false, Stamp)},
        {"finish, blank time", [](M& m) { m.FISLiveFinish("7", "", "", "1", false, Stamp); }, {}},
        {"finish, blank bib", [](M& m) { m.FISLiveFinish(" ", "1:01.50", "", "1", false, Stamp); }, {}},
        {"status dq", [](M& m) { m.FISLiveStatus("7", "dq", false); }, FISLiveStatusBody("7", "dq", false)},
        {"status nps trimmed", [](M& m) { m.FISLiveStatus("7", " nps ", true); }, FISLiveStatusBody("7", "nps", true)},
        {"status DSQ", [](M& m) { m.FISLiveStatus("7", "DSQ", false); }, {}},
        {"status DNF upper case", [](M& m) { m.FISLiveStatus("7", "DNF", false); }, {}},
        {"dns start", [](M& m) { m.FISLiveDNSStart("7", true); }, FISLiveStatusBody("7", "dns", true)},
        {"dnf", [](M& m) { m.FISLiveDNF("7", false); }, FISLiveStatusBody("7", "dnf", false)},
        {"clear finish", [](M& m) { m.FISLiveClearTime("7", 0); }, FISLiveClearTimeBody("7", 0)},
        {"clear intermediate 6", [](M& m) { m.FISLiveClearTime("7", 6); }, FISLiveClearTimeBody("7", 6)},
        {"clear intermediate 7", [](M& m) { m.FISLiveClearTime("7", 7); }, {}},
        {"clear -1", [](M& m) { m.FISLiveClearTime("7", -1); }, {}},
        {"message", [](M& m) { m.FISLiveSendMessage(" Hold <5> "); }, FISLiveMessageBody("Hold <5>")},
        {"message, empty clears", [](M& m) { m.FISLiveSendMessage(""); }, FISLiveMessageBody("")},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the count of one below belongs to this event alone.
        InitFISLiveQueue();
        c.send(fis);
        const QStringList q = Queued();
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(q.isEmpty()) << c.what;
        } else {
            ASSERT_EQ(q.size(), 1) << c.what;
            EXPECT_EQ(q[0], c.expected) << c.what;
        }
    }
}

TEST_F(FISLiveRaceMessagesTest, NothingIsQueuedWhenFISLiveIsNotActive)
{
    // The competitor has a finished run, so the resends further down would have something to send
    // if the state allowed it.
    AddRacers(1);
    SetRunMs(Comp(1), 1, 61500);
    // The one switch changed from the fixture, so the empty queue is due to it. The calls below
    // cover single events, run set-up and resends, as each has to respect it.
    state.Sending = false;
    EXPECT_FALSE(fis.Active());
    EXPECT_FALSE(fis.FISLivePrepareRun(1));
    fis.FISLiveStart("1", "");
    fis.FISLiveFinish("1", "1:01.50", "", "1", false, "");
    fis.FISLiveStatus("1", "dnf", false);
    fis.FISLiveSendMessage("x");
    fis.FISLiveActivateRun(1);
    fis.FISLiveSendRaceInformation(1);
    fis.FISLiveSendStartList(1);
    fis.FISLiveSendAllDataCompRun(1, 1, true);
    fis.FISLiveSendResultsForBibs("1", 1);
    EXPECT_TRUE(Queued().isEmpty());
}

TEST_F(FISLiveRaceMessagesTest, RunsAllowedByTheRaceFormat)
{
    const struct {
        const char* format;
        int numRuns;
        bool threeRunSlalom;
        // Run r is at index r - 1; index 4 is not a run 5 but the extra check without a current
        // half.
        bool allowed[5];  // runs 1..4 and, last, run 1 with no current half
    } cases[] = {
        {"one run", 1, false, {true, false, false, false, false}},
        {"two runs", 2, false, {true, true, false, false, false}},
        {"three-run slalom", 3, true, {true, true, true, false, false}},
        {"three runs, giant slalom", 3, false, {true, true, false, false, false}},
    };
    for (const auto& c : cases) {
        H().NumRuns = c.numRuns;
        // Type 2 is the slalom and 3 the giant slalom. With the same three runs only the slalom
        // allows run 3.
        H().RaceType = c.threeRunSlalom ? 2 : 3;
        ASSERT_EQ(IsThreeRunSlalom(), c.threeRunSlalom) << c.format;
        for (int run = 1; run <= 4; ++run)
            EXPECT_EQ(fis.FISLiveRunAllowed(run), c.allowed[run - 1]) << c.format << " run " << run;
        // The value is changed in the race itself and not in the sender's state, since the run
        // check reads the race.
        Race().CurrentSex = 0;
        EXPECT_EQ(fis.FISLiveRunAllowed(1), c.allowed[4]) << c.format << " sex 0";
        // Put back before the next case, whose run checks need a current half.
        Race().CurrentSex = 1;
    }
}

TEST_F(FISLiveRaceMessagesTest, RunSetUpMessagesComeInOrderAndOnlyForRunsTheRaceHas)
{
    AddRacers(2);
    // One call queues two bodies, the race information and then the schedule for the same run.
    fis.FISLiveSendRaceInformation(1);
    fis.FISLiveSendStartList(2);
    fis.FISLiveActivateRun(2);
    // The three calls for run 3 are dropped without an error, so only the missing queue entries
    // show it; preparing the run also returns false.
    fis.FISLiveSendRaceInformation(3);
    fis.FISLiveSendStartList(3);
    fis.FISLiveActivateRun(3);
    EXPECT_FALSE(fis.FISLivePrepareRun(3));
    // Outside a three-run slalom preparing a run queues nothing.
    EXPECT_TRUE(fis.FISLivePrepareRun(2));
    // Four bodies from six calls, in the order of the calls. The receiver works through them one
    // by one, so the order is part of the result.
    const QStringList expected = {FISLiveRaceInformationBody(Half(), 1, 1), FISLiveScheduleBody(Half(), 1),
                                  FISLiveStartListBody(Half(), 2), FISLiveActivateRunBody(2)};
    EXPECT_EQ(Queued(), expected);
}

TEST_F(FISLiveRaceMessagesTest, ThreeRunSlalomFinishInRun2IsTheCumulativeTimeAfterTheActivation)
{
    MakeThreeRunSlalom();
    AddRacers(2);
    // The totals are 60000 + 50000 = 110000 and 61000 + 50500 = 111500. The second racer is
    // therefore 1500 ms behind, shown as +1.50 with rank 2, while run 2 alone would give only
    // +0.50.
    SetRunMs(Comp(1), 1, 60000);
    SetRunMs(Comp(1), 2, 50000);
    SetRunMs(Comp(2), 1, 61000);
    SetRunMs(Comp(2), 2, 50500);

    fis.FISLiveSendAllDataCompRun(2, 2, false);
    const QStringList q = Queued();
    // Two entries for one finish: in this format the run is activated before its result goes out.
    ASSERT_EQ(q.size(), 2);
    EXPECT_EQ(q[0], FISLiveActivateRunBody(2));
    EXPECT_EQ(q[1], FISLiveFinishBody("2", Time(111500), "+1.50", "2", true,
                                      FISLiveRaceMessages::StampAt(Comp(2).Time[2].MicroFinish)));
    // Checked against a literal as well, because the expected body above is built with the same
    // formatting helper and would share a mistake in it.
    EXPECT_TRUE(q[1].contains("<time>1:51.50</time>")) << q[1].toStdString();
}

TEST_F(FISLiveRaceMessagesTest, ResendOfATimedRunSendsIntermediatesSpeedAndFinishAsCorrections)
{
    // Two intermediates and one speed trap are set up, so the resend has to decide for each of
    // them whether there is anything to send.
    H().NumIntervals = 2;
    H().STData.STNumSTs = 1;
    H().STData.STLength[1] = 2000;
    H().STData.STDistanceUnits = 1;
    H().STData.STSpeedUnits = 1;
    AddRacers(2);
    SetRunMs(Comp(1), 1, 60000);
    SetRunMs(Comp(2), 1, 61500);
    TimeType& r = Run(2, 1);
    // Times in a run are absolute microseconds, so each is set as an offset from the start:
    // 30000000 is an intermediate time of 30.00. The second intermediate stays unset and must give
    // no message.
    r.MicroInterval[1] = r.MicroStart + 30000000;  // intermediate 2 not passed
    // Both ends of the trap are needed for a speed; here they are half a second apart.
    r.MicroStartOfSpeed[1] = r.MicroStart + 40000000;
    r.MicroEndOfSpeed[1] = r.MicroStart + 40500000;
    // Gives the other racer 29.00 at the same point, which makes the expected difference +1.00 and
    // the rank 2. He gets no trap times, so the speed ranks first.
    Run(1, 1).MicroInterval[1] = Run(1, 1).MicroStart + 29000000;
    const QString speed = SpeedTrapSpeedText(r, 1);
    // An empty speed would be left out of the queue, and the comparison below would then fail for
    // a reason that is hard to see.
    ASSERT_FALSE(speed.isEmpty());

    fis.FISLiveSendAllDataCompRun(2, 1, false);
    // The messages follow the course: intermediate, speed, finish. Each carries the stamp of its
    // own crossing and not the current time, and all are marked as corrections because they may
    // replace values sent before.
    const QStringList expected = {
        FISLiveIntermediateBody("2", Time(30000), "+1.00", "2", 1, true,
                                FISLiveRaceMessages::StampAt(r.MicroInterval[1])),
        FISLiveSpeedBody("2", 1, speed, "1", true, FISLiveRaceMessages::StampAt(r.MicroEndOfSpeed[1])),
        FISLiveFinishBody("2", Time(61500), "+1.50", "2", true, FISLiveRaceMessages::StampAt(r.MicroFinish)),
    };
    EXPECT_EQ(Queued(), expected);
}

TEST_F(FISLiveRaceMessagesTest, StatusResendAndDNSOnlyWhenAskedFor)
{
    AddRacers(4);
    // The four codes used here are 0 for no run, 2 for dnf, 4 for dq and 6 for nps.
    Run(1, 1).Status = 0;
    Run(2, 1).Status = 2;
    Run(3, 1).Status = 4;
    Run(4, 1).Status = 6;

    // "Send All": no dns for the competitor without a run.
    for (int i = 1; i <= 4; ++i)
        fis.FISLiveSendAllDataCompRun(i, 1, false);
    EXPECT_EQ(Queued(), (QStringList{FISLiveStatusBody("2", "dnf", true), FISLiveStatusBody("3", "dq", true),
                                     FISLiveStatusBody("4", "nps", true)}));

    // The single competitor's resend and the result alone do send it.
    InitFISLiveQueue();
    // The last argument decides about racers without a run: true sends the dns that the loop above
    // left out with false. Sending the result alone has no such argument and includes it.
    fis.FISLiveSendAllDataCompRun(1, 1, true);
    fis.FISLiveSendCompResultOnly(1, 1);
    EXPECT_EQ(Queued(), (QStringList{FISLiveStatusBody("1", "dns", true), FISLiveStatusBody("1", "dns", true)}));

    // Slots outside the list and runs the race lacks send nothing.
    InitFISLiveQueue();
    // With one run in the race, run 2 is refused even for racer 2, who has a status to send in run
    // 1.
    H().NumRuns = 1;
    fis.FISLiveSendAllDataCompRun(2, 2, true);
    // Slots count from 1 and four racers were added, so 0 and 5 lie just outside either end.
    fis.FISLiveSendAllDataCompRun(0, 1, true);
    fis.FISLiveSendAllDataCompRun(5, 1, true);
    fis.FISLiveSendCompResultOnly(5, 1);
    EXPECT_TRUE(Queued().isEmpty());
}

TEST_F(FISLiveRaceMessagesTest, SpecificBibsAreSplitTrimmedAndUnknownOnesSkipped)
{
    // Each racer gets a status, so a known bib queues exactly one body and a wrongly chosen racer
    // would show up in the queue.
    AddRacers(5);
    for (int i = 1; i <= 5; ++i)
        Run(i, 1).Status = 2;
    // The list is split at the commas and each part is trimmed. The unknown x is skipped without
    // ending the loop, so 5 still follows 3.
    fis.FISLiveSendResultsForBibs("3, x ,5", 1);
    EXPECT_EQ(Queued(), (QStringList{FISLiveStatusBody("3", "dnf", true), FISLiveStatusBody("5", "dnf", true)}));

    InitFISLiveQueue();
    // Parts that are blank after trimming match nobody, so the list is treated as if it were
    // empty.
    fis.FISLiveSendResultsForBibs(" , ", 1);
    EXPECT_TRUE(Queued().isEmpty());
}

}  // namespace
