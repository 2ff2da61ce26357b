// The timing screens' FIS Live calls through the program's senders: the
// impulse's time of day becomes the event stamp on the race date, and a run
// of a three-run slalom is activated before its event.

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

#include "app/FISLiveTimingSink.h"
#include "core/RaceState.h"
#include "exchange/FISLiveMessages.h"
#include "exchange/FISLiveProtocol.h"
#include "exchange/FISLiveQueue.h"
#include "exchange/FISLiveSender.h"
#include "tests/support/HalfFixture.h"

namespace {

// Each test calls the sink and compares the texts left in the global queue with bodies built
// directly by the message functions.
class FISLiveTimingSinkTest : public HalfTest {
protected:
    FISLiveTimingSinkTest() : HalfTest(3) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        InitFISLiveQueue();
        // Holds the clock at 09:30:05.123, away from the impulse times used below, so a stamp
        // taken from the clock instead of the impulse would not match.
        FISLiveClock() = [] { return QDateTime(QDate(2026, 1, 15), QTime(9, 30, 5, 123), Qt::UTC); };
        // The race date is a count of days from 30 December 1899; 15 January 2026 gives 46037.
        H().RaceDate = QDate(1899, 12, 30).daysTo(QDate(2026, 1, 15));
        H().RaceType = 2;
        sender.State = [] {
            FISLiveRaceState s;
            s.Sending = true;
            s.FisCode = QStringLiteral("1234");
            s.CurrentSex = 1;
            s.ThreeRunSlalom = true;
            return s;
        };
        sender.Tick = [] { return uint64_t(0); };
    }
    void TearDown() override
    {
        // The queue and the clock are global, so both are put back for the tests that follow.
        InitFISLiveQueue();
        FISLiveClock() = [] { return QDateTime::currentDateTimeUtc(); };
        HalfTest::TearDown();
    }
    static QStringList Queued()
    {
        QStringList out;
        // Queue entries are numbered from 1 up to and including the count.
        for (int i = 1; i <= FISLiveQueueCount(); ++i)
            out << FISLiveQueue()[i].FLToSend;
        return out;
    }

    // Keep this order: each member is built from the one declared before it.
    FISLiveSender sender;
    FISLiveRaceMessages messages{sender};
    TFISLiveTimingSink sink{messages};
};

TEST_F(FISLiveTimingSinkTest, AFinishImpulseOfRun2QueuesTheActivationThenTheStampedFinish)
{
    ASSERT_TRUE(IsThreeRunSlalom());
    ASSERT_TRUE(sink.Active());
    // Impulse times are in microseconds: 1500000 after ten o'clock is 10:00:01.500.
    const QString stamp = FISTimestampAt(H().RaceDate, TenOClock + 1500000);
    ASSERT_TRUE(stamp.startsWith("2026-01-15T10:00:01.500")) << stamp.toStdString();

    ASSERT_TRUE(sink.PrepareRun(2));
    // The padded bib " 7 " has to arrive as "7".
    sink.Finish(" 7 ", "1:51.50", "", "1", false, TenOClock + 1500000);
    EXPECT_EQ(Queued(),
              (QStringList{FISLiveActivateRunBody(2), FISLiveFinishBody("7", "1:51.50", "", "1", false, stamp)}));
    // The empty difference passed to Finish is sent as 0.00.
    EXPECT_TRUE(Queued().last().contains("<diff>0.00</diff>"));
}

TEST_F(FISLiveTimingSinkTest, EachCallReachesItsSender)
{
    const int64_t at = TenOClock + 250000;
    const QString stamp = FISTimestampAt(H().RaceDate, at);
    sink.Start("7", at);
    sink.NextStart("8");
    sink.Intermediate("7", "30.10", "+0.20", "2", 1, true, at);
    // The padded text " 2 " becomes the number 2 in the speed body.
    sink.Speed("7", " 2 ", "98.12", "1", false, at);
    sink.DNSStart("9", false);
    sink.DNF("10", true);
    sink.ClearTime("7", 3);
    // Comparing the whole list also proves that each call queues exactly one message, in call
    // order.
    EXPECT_EQ(Queued(),
              (QStringList{FISLiveStartBody("7", stamp), FISLiveNextStartBody("8"),
                           FISLiveIntermediateBody("7", "30.10", "+0.20", "2", 1, true, stamp),
                           FISLiveSpeedBody("7", 2, "98.12", "1", false, stamp), FISLiveStatusBody("9", "dns", false),
                           FISLiveStatusBody("10", "dnf", true), FISLiveClearTimeBody("7", 3)}));
}

}  // namespace
