/*
 * Checks a first-in, first-out ring of live results that are sent one at a time. QueueLiveResult
 * fills the slot at LiveResultQueueCount and moves that counter on; LiveResultQueueOut marks the
 * oldest entry, and equal counters mean an empty ring. A sender asks the oldest slot for its
 * exchange number, checks the reply against it and then confirms the slot, which moves the out
 * counter. Both counters start at 1, so the tests can name exact slots.
 */
#include <gtest/gtest.h>

#include "core/ChangeStamps.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/LiveResultQueue.h"
#include "scoring/ProgramRandom.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class LiveResultQueueTest : public GlobalsTest {
protected:
    // An override replaces the base SetUp, so that one is called by hand. CurrentSex is set before
    // CurrentHalf() is used, because it decides which half that call returns.
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        Race().CurrentSex = 1;
        CurrentHalf().NumberComps = 450;  // forerunners above, from 451
        CurrentHalf().Comps[451].Bib = QStringLiteral("FA");
    }
    static void Message(int n) { QueueLiveResult(QLatin1Char('M'), 0, QString::number(n), QString(), QString()); }
    // The sender takes and delivers the oldest entry.
    static void SendOne()
    {
        const int slot = LiveResultQueueOut();
        const int32_t rtx = LiveResultExchangeNumber(slot);
        ASSERT_TRUE(LiveResultReplyConfirms(QString::number(2 * rtx) + QStringLiteral("*"), rtx));
        ConfirmLiveResult(slot, rtx);
    }
    // Waiting entries run from the out slot up to, but not including, the count slot. Adding 2000
    // keeps the result from going negative after a wrap: count 1 and out 2 give (1 - 2 + 2000) %
    // 2000 = 1999.
    static int Pending() { return (LiveResultQueueCount() - LiveResultQueueOut() + 2000) % 2000; }
};

TEST_F(LiveResultQueueTest, StartsEmptyAndZeroed)
{
    EXPECT_EQ(LiveResultQueueCount(), 1);
    EXPECT_EQ(LiveResultQueueOut(), 1);
    EXPECT_TRUE(LiveResultQueueEmpty());
    for (const RTQueueType& e : LiveResultQueue())
        ASSERT_EQ(e, RTQueueType{});
}

TEST_F(LiveResultQueueTest, CompetitorsQueuedForerunnersRefused)
{
    // Two of these five calls are kept: 450 is the last competitor and 1 the first, while 451 is a
    // forerunner, 500 lies beyond the competitors and 0 is below them. A refused call uses up no
    // slot, so the counter goes from 1 to 3.
    QueueLiveResult(QLatin1Char('C'), 450, QStringLiteral("A1"), QStringLiteral("x"), QStringLiteral("y"));
    QueueLiveResult(QLatin1Char('C'), 451, QStringLiteral("A1"), QString(), QString());
    QueueLiveResult(QLatin1Char('C'), 500, QStringLiteral("A1"), QString(), QString());
    QueueLiveResult(QLatin1Char('C'), 0, QStringLiteral("A1"), QString(), QString());
    QueueLiveResult(QLatin1Char('C'), 1, QStringLiteral("R2"), QString(), QString());
    EXPECT_EQ(LiveResultQueueCount(), 3);
    const RTQueueType& first = LiveResultQueue()[1];
    EXPECT_EQ(first.RTTask, QLatin1Char('C'));
    EXPECT_EQ(first.RTWho, 450);
    EXPECT_EQ(first.RTToSend, QStringLiteral("A1"));
    EXPECT_EQ(first.RTReport, RTReportType{});  // report fields only for 'R'
    EXPECT_EQ(LiveResultQueue()[2].RTWho, 1);

    // A half of more than 450 competitors has real competitors above 450.
    CurrentHalf().Comps[451].Bib.clear();
    CurrentHalf().NumberComps = 460;
    QueueLiveResult(QLatin1Char('C'), 455, QStringLiteral("A1"), QString(), QString());
    EXPECT_EQ(LiveResultQueue()[3].RTWho, 455);
}

TEST_F(LiveResultQueueTest, ReportsAndOtherTasks)
{
    QueueLiveResult(QLatin1Char('R'), 9, QString(), QStringLiteral("Official Results Slalom"),
                    QStringLiteral("line 1^^^*PB*^^^"));
    QueueLiveResult(QLatin1Char('M'), 5, QStringLiteral("Delay"), QString(), QString());
    // A 'D' with number 0 is accepted although 'C' refuses 0: the range check belongs to
    // competitor entries.
    QueueLiveResult(QLatin1Char('D'), 0, QString(), QString(), QString());
    const RTQueueType& report = LiveResultQueue()[1];
    EXPECT_EQ(report.RTReport.RTName, QStringLiteral("Official Results Sla"));  // 20 characters
    EXPECT_EQ(report.RTReport.RTLine, QStringLiteral("line 1^^^*PB*^^^"));
    EXPECT_EQ(LiveResultQueue()[2].RTWho, 5);
    EXPECT_EQ(LiveResultQueue()[3].RTTask, QLatin1Char('D'));
    EXPECT_EQ(LiveResultQueueCount(), 4);
}

TEST_F(LiveResultQueueTest, DontSendRefusesEverything)
{
    CurrentHalf().NonComp.RTData.RTDontSend = true;
    for (const char task : {'C', 'M', 'R', 'X', 'D', 'Z'})
        QueueLiveResult(QLatin1Char(task), task == 'R' ? 9 : 1, QStringLiteral("A"), QStringLiteral("n"),
                        QStringLiteral("l"));
    EXPECT_TRUE(LiveResultQueueEmpty());
    EXPECT_EQ(LiveResultQueueCount(), 1);
    // The other half's setting does not count.
    Race().CurrentSex = 2;
    // The second half needs a competitor of its own, or number 1 would be refused as out of range
    // and say nothing about the setting.
    CurrentHalf().NumberComps = 1;
    QueueLiveResult(QLatin1Char('C'), 1, QStringLiteral("A"), QString(), QString());
    EXPECT_EQ(LiveResultQueueCount(), 2);
}

TEST_F(LiveResultQueueTest, WrapsFrom2000To1)
{
    // Each message is sent before the next is queued, so the ring holds at most one entry and
    // wraps without overflowing. Message 2000 lands in slot 2000 and message 2001 in slot 1, which
    // leaves the counter at 2.
    for (int n = 1; n <= 2001; ++n) {
        const int slot = LiveResultQueueCount();
        Message(n);
        ASSERT_EQ(LiveResultQueue()[slot].RTToSend, QString::number(n));
        if (n == 2000) {
            EXPECT_EQ(slot, 2000);
        }
        if (n == 2001) {
            EXPECT_EQ(slot, 1);
        }
        SendOne();
        ASSERT_TRUE(LiveResultQueueEmpty());
    }
    EXPECT_EQ(LiveResultQueueCount(), 2);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(LiveResultQueueTest, FullRingDropsOldestAndLogsOnce)
{
    // The ring can hold 1999 entries at most: slots 1 to 1999 are used and the counter stands at
    // 2000. One more would bring the counter back to the out slot, which reads as empty, so the
    // oldest entry is given up instead.
    for (int n = 1; n <= 1999; ++n)
        Message(n);
    EXPECT_EQ(Pending(), 1999);
    EXPECT_EQ(ErrorCount(), 0);

    // These 601 messages push out messages 1 to 601, yet the whole overflow leaves a single log
    // entry.
    for (int n = 2000; n <= 2600; ++n) {
        Message(n);
        ASSERT_FALSE(LiveResultQueueEmpty()) << n;
        ASSERT_EQ(Pending(), 1999);
    }
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("DORODaz 5192")));
    // The oldest kept entry is the 602nd; the newest the 2600th.
    EXPECT_EQ(LiveResultQueue()[LiveResultQueueOut()].RTToSend, QStringLiteral("602"));

    // Drained, then overflowing again, it is logged again.
    while (!LiveResultQueueEmpty())
        SendOne();
    Message(1);
    for (int n = 0; n < 2000; ++n)
        Message(n);
    EXPECT_EQ(ErrorCount(), 2);
}

TEST_F(LiveResultQueueTest, ReusedSlotStartsClean)
{
    QueueLiveResult(QLatin1Char('R'), 9, QString(), QStringLiteral("Results"), QStringLiteral("x^^^"));
    const int32_t rtx = LiveResultExchangeNumber(1);
    EXPECT_GE(rtx, 1);
    EXPECT_LE(rtx, 5000);
    EXPECT_EQ(LiveResultExchangeNumber(1), rtx);  // kept for every retry
    ConfirmLiveResult(1, rtx);
    // Slots 2 to 2000 are filled and sent so that the counter comes round to slot 1, which held a
    // report and an exchange number. The whole entry is compared below, so any remains of them
    // would show.
    for (int n = 2; n <= 2000; ++n) {
        Message(n);
        SendOne();
    }
    EXPECT_EQ(LiveResultQueueCount(), 1);
    QueueLiveResult(QLatin1Char('C'), 7, QStringLiteral("A"), QString(), QString());
    const RTQueueType expected{QLatin1Char('C'), 7, QStringLiteral("A"), RTReportType{}, 0, QString(), 1, 0};
    EXPECT_EQ(LiveResultQueue()[1], expected);
}

TEST_F(LiveResultQueueTest, RepliesConfirmOnlyTwiceTheNumberBeforeAStar)
{
    struct Case {
        const char* reply;
        int32_t rtx;
        bool confirms;
    };
    // The number before the star must be exactly twice rtx. Blanks around it and text after the
    // star do not matter, but the undoubled 123, a leading star or a missing star fail. Number 0
    // does not confirm even with a fitting reply; it is what a slot outside the ring reports.
    const Case cases[] = {
        {"246*", 123, true},   {"246*OK more text", 123, true},
        {" 246 *", 123, true}, {"246", 123, false},
        {"247*", 123, false},  {"123*", 123, false},
        {"*246", 123, false},  {"", 123, false},
        {"0*", 0, false},      {"10000*", 5000, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiveResultReplyConfirms(QString::fromLatin1(c.reply), c.rtx), c.confirms) << c.reply;
}

TEST_F(LiveResultQueueTest, ConfirmMovesOnlyPastTheEntrySent)
{
    Message(1);
    Message(2);
    const int32_t rtx = LiveResultExchangeNumber(1);
    ConfirmLiveResult(2, LiveResultExchangeNumber(2));  // not the oldest
    ConfirmLiveResult(1, rtx + 1);                      // another exchange
    EXPECT_EQ(LiveResultQueueOut(), 1);
    ConfirmLiveResult(1, rtx);
    EXPECT_EQ(LiveResultQueueOut(), 2);

    // An entry dropped by a full ring while its request was out is not
    // confirmed over the entry after it.
    ClearLiveResultQueue();
    for (int n = 1; n <= 1999; ++n)
        Message(n);
    const int32_t sent = LiveResultExchangeNumber(1);
    Message(2000);  // drops entry 1
    EXPECT_EQ(LiveResultQueueOut(), 2);
    // The number is the one slot 1 was given, but the out counter already stands at 2; accepting
    // it would skip message 2 unsent.
    ConfirmLiveResult(1, sent);
    EXPECT_EQ(LiveResultQueueOut(), 2);
    EXPECT_EQ(LiveResultExchangeNumber(999999), 0);
}

TEST_F(LiveResultQueueTest, EntriesKeepTheirRaceAndOnlyTheOneBeingSentIsDropped)
{
    Defaults().CurrentRace = QStringLiteral("/races/Cup.Tindrel");
    CurrentHalf().NonComp.RTData.RTRaceID = 17;
    Message(1);
    // An entry takes its race file, half and race number when it is queued, so this switch must
    // leave the first entry as it was.
    Race().CurrentSex = 2;
    CurrentHalf().NumberComps = 3;
    CurrentHalf().NonComp.RTData.RTRaceID = 18;
    QueueLiveResult(QLatin1Char('C'), 3, QStringLiteral("A"), QString(), QString());
    const RTQueueType& men = LiveResultQueue()[1];
    const RTQueueType& women = LiveResultQueue()[2];
    EXPECT_EQ(men.RTRaceFile, QStringLiteral("/races/Cup.Tindrel"));
    EXPECT_EQ(men.RTSex, 1);
    EXPECT_EQ(men.RTRaceID, 17);
    EXPECT_EQ(women.RTSex, 2);
    EXPECT_EQ(women.RTRaceID, 18);
    EXPECT_TRUE(LiveResultOfRace(men, QStringLiteral("/races/Cup.Tindrel"), 1, 17));
    EXPECT_FALSE(LiveResultOfRace(men, QStringLiteral("/races/Cup.Tindrel"), 2, 17));
    EXPECT_FALSE(LiveResultOfRace(men, QStringLiteral("/races/Cup.Tindrel"), 1, 18));
    EXPECT_FALSE(LiveResultOfRace(men, QStringLiteral("/races/Other.Tindrel"), 1, 17));

    DropLiveResult(2);  // not the one being sent
    EXPECT_EQ(LiveResultQueueOut(), 1);
    DropLiveResult(1);
    EXPECT_EQ(LiveResultQueueOut(), 2);
    DropLiveResult(2);
    // Slot 3 is where the out counter stands, but it equals the count. Moving it would pass the
    // count and make an empty ring look full.
    DropLiveResult(3);  // empty ring: nothing moves
    EXPECT_EQ(LiveResultQueueOut(), 3);
    EXPECT_TRUE(LiveResultQueueEmpty());
}

TEST_F(LiveResultQueueTest, ClearEmptiesTheRing)
{
    Message(1);
    LiveResultExchangeNumber(1);
    ClearLiveResultQueue();
    EXPECT_EQ(LiveResultQueueCount(), 1);
    EXPECT_EQ(LiveResultQueueOut(), 1);
    EXPECT_EQ(LiveResultQueue()[1], RTQueueType{});
}

TEST_F(LiveResultQueueTest, ExchangeNumbersComeFromTheProgramGenerator)
{
    SeedProgramRandom(42);
    Message(1);
    Message(2);
    const int32_t a = LiveResultExchangeNumber(1);
    const int32_t b = LiveResultExchangeNumber(2);
    // Clearing puts the next two messages back in slots 1 and 2 without numbers. The same seed
    // then gives the same draws, provided the slots are asked in the same order.
    ClearLiveResultQueue();
    SeedProgramRandom(42);
    Message(1);
    Message(2);
    EXPECT_EQ(LiveResultExchangeNumber(1), a);
    EXPECT_EQ(LiveResultExchangeNumber(2), b);
    for (int i = 0; i < 1000; ++i) {
        const int32_t v = RandomBetween(1, 5000);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 5000);
    }
}

}  // namespace
