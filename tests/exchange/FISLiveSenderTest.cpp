// The FIS Live queue and its sends over a scripted transport and a test
// clock: acknowledgements, connect retries, skips, pauses, held messages of
// the other half, keep-alives and the password kept out of every text.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "exchange/FISLiveProtocol.h"
#include "exchange/FISLiveQueue.h"
#include "exchange/FISLiveSender.h"
#include "tests/support/ScriptedFISLiveTransport.h"

namespace {

// Drives a FISLiveSender without a socket or a real clock: the sender reads the race from state
// and the time from tick, and hands its envelopes to a transport that records them. A test queues
// messages, moves time on with Ticks, then compares the transport's records, the memo, the label
// and the skipped file with what it expects. The queue itself is global, so it is reset both
// before and after each test. Changing state between ticks is how a test turns sending off or
// switches to the other half.
class FISLiveSenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        InitFISLiveQueue();
        state.Sending = true;
        state.FisCode = QStringLiteral(" 1234 ");
        state.CurrentSex = 1;
        state.RaceFile = QStringLiteral("/Races/Cup.Tindrel");
        state.RaceDate = 46000.0;
        // The angle brackets give the password two spellings, raw and XML-escaped, so tests can
        // look for both in the memo and the skipped file.
        state.Password = QStringLiteral("se<cr>et");
        state.DataFolder = dir.path();
        // Returns a copy of the member as it is at the call, so a change made by a test counts
        // from the sender's next look.
        sender.State = [this] { return state; };
        sender.Tick = [this] { return tick; };
        sender.LocalNow = [] { return QDateTime(QDate(2026, 1, 15), QTime(10, 0, 0)); };
        sender.Transport = &transport;
        sender.ShowQueueSize = [this](const QString& text, const QString& hint) {
            label = text;
            this->hint = hint;
        };
    }
    void TearDown() override { InitFISLiveQueue(); }

    // Ticks with the clock moved on by ms before each.
    void Ticks(int count, uint64_t ms = 500)
    {
        // The clock starts at 1000 and moves before the tick, so the first default tick sees 1500
        // and Ticks(4) ends at 3000.
        for (int i = 0; i < count; ++i) {
            tick += ms;
            sender.TimerTick();
        }
    }
    QStringList Memo() const
    {
        QStringList out;
        for (const QString& line : sender.MemoLines())
            out << line.mid(9);  // without "hh:nn:ss "
        return out;
    }
    QString Skipped() const
    {
        QFile f(QDir(dir.path()).filePath(FISLiveSkippedFileName));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    FISLiveRaceState state;
    uint64_t tick = 1000;
    ScriptedFISLiveTransport transport;
    FISLiveSender sender;
    QString label, hint;
};

TEST_F(FISLiveSenderTest, MessagesGoOutInOrderAndLeaveOnTheirAcknowledgement)
{
    sender.AddToQueue(QStringLiteral("<a/>\r"));
    sender.AddToQueue(QStringLiteral("<b/>\r"));
    EXPECT_EQ(label, "Awaiting reply: 2");
    // Context is the lower-cased race file, the sex, the trimmed code and the date as a whole
    // number, joined by tabs. The queue counts from 1, so index 1 is the first entry.
    EXPECT_EQ(FISLiveQueue()[1].Context, "/races/cup.tindrel\t1\t1234\t46000");
    EXPECT_EQ(FISLiveQueue()[1].Codex, "1234");
    Ticks(4);
    EXPECT_EQ(transport.created, QList<int>{1});
    EXPECT_EQ(transport.sequences, (QList<int64_t>{1, 2}));
    EXPECT_TRUE(transport.started[0].contains("sequence=\"1\""));
    EXPECT_TRUE(transport.started[0].endsWith("<a/>\r</livetiming>"));
    EXPECT_EQ(Memo(), (QStringList{"Sending #1 for codex 1234", "<a/>\r", "Reply received for #1",
                                   "Sending #2 for codex 1234", "<b/>\r", "Reply received for #2"}));
    EXPECT_EQ(FISLiveQueueCount(), 0);
    EXPECT_EQ(label, "Awaiting reply: 0");
    for (const QString& line : sender.MemoLines())
        EXPECT_FALSE(line.contains("se<cr>et") || line.contains("se&lt;cr&gt;et"));

    // Nothing is queued while FIS Live is off or without a code.
    state.Sending = false;
    sender.AddToQueue(QStringLiteral("<c/>\r"));
    state.Sending = true;
    state.FisCode = QStringLiteral("  ");
    sender.AddToQueue(QStringLiteral("<c/>\r"));
    EXPECT_EQ(FISLiveQueueCount(), 0);
}

TEST_F(FISLiveSenderTest, AnUnreachableServerKeepsTheMessageAndRetriesAfter3_3_15Seconds)
{
    // Once the scripted outcomes are used up the transport acknowledges, so the fifth attempt
    // succeeds. The waits add up to 3 + 3 + 15 + 15 = 36 seconds, which fits in the 50 seconds
    // that 100 ticks of 500 ms cover.
    for (int i = 0; i < 4; ++i)
        transport.outcomes.push_back(ScriptedFISLiveTransport::Unreachable);
    sender.AddToQueue(QStringLiteral("<a/>\r"));
    // Each attempt is collected on the next tick; a retry waits its delay.
    Ticks(100, 500);
    // section keeps fields 1 and 2 between the semicolons; the leading text and the delay after
    // them are left out, and the delay is checked on its own below.
    QStringList retries;
    for (const QString& line : Memo())
        if (line.startsWith("FIS connection unavailable"))
            retries << line.section(';', 1, 2);
    EXPECT_EQ(retries,
              (QStringList{" #1 attempt 1; unsent message retained", " #1 attempt 2; unsent message retained",
                           " #1 attempt 3; unsent message retained", " #1 attempt 4; unsent message retained"}));
    const QStringList memo = Memo();
    EXPECT_TRUE(memo.filter("attempt 1;")[0].contains("retry in 3 seconds."));
    EXPECT_TRUE(memo.filter("attempt 2;")[0].contains("retry in 3 seconds."));
    EXPECT_TRUE(memo.filter("attempt 3;")[0].contains("retry in 15 seconds."));
    EXPECT_TRUE(memo.filter("attempt 4;")[0].contains("retry in 15 seconds."));
    // The fifth attempt got through: the same envelope, acknowledged.
    ASSERT_GE(transport.started.size(), 5);
    // Equal text means an equal sequence number too: a retry does not renumber the message.
    EXPECT_EQ(transport.started[4], transport.started[0]);
    EXPECT_EQ(FISLiveQueueCount(), 0);
    EXPECT_EQ(sender.SkippedCount(), 0);
}

TEST_F(FISLiveSenderTest, AWrittenButUnansweredMessageIsSkippedOnceAndTheNextGoes)
{
    // Built on the stock unanswered result, so the message counts as written; only the error text
    // is extended.
    transport.outcomes.push_back([](const QString&, int64_t sequence) {
        FISLiveSendResult r = ScriptedFISLiveTransport::Unanswered(QString(), sequence);
        // A server that echoes the password, plain and escaped.
        r.Error += QStringLiteral(" passwd=se<cr>et / se&lt;cr&gt;et");
        return r;
    });
    sender.AddToQueue(QStringLiteral("<raceevent>\r<finish bib=\"7\"/>\r</raceevent>\r"));
    sender.AddToQueue(QStringLiteral("<b/>\r"));
    Ticks(4);
    // Number 1 appears once: a message that may have arrived is not sent a second time by itself.
    EXPECT_EQ(transport.sequences, (QList<int64_t>{1, 2}));
    EXPECT_EQ(FISLiveQueueCount(), 0);
    EXPECT_EQ(label, "Awaiting reply: 0 - Skipped this session: 1");
    const QString skipped = Skipped();
    EXPECT_TRUE(skipped.startsWith("2026-01-15 10:00:00 SKIPPED #1 codex 1234: No matching FIS acknowledgement"));
    EXPECT_TRUE(skipped.contains("\r\nRace context: /races/cup.tindrel\t1\t1234\t46000\r\n<raceevent>\r<finish"));
    EXPECT_FALSE(skipped.contains("se<cr>et") || skipped.contains("se&lt;cr&gt;et"));
    EXPECT_TRUE(skipped.contains("passwd=[redacted] / [redacted]"));
    EXPECT_EQ(Memo().filter("SKIPPED #1").size(), 1);
    EXPECT_TRUE(Memo().filter("SKIPPED #1")[0].endsWith(". Continuing automatically."));
}

TEST_F(FISLiveSenderTest, AThreeRunActivationPausesItsRaceUntilARetry)
{
    // With this set, an unanswered run activation blocks the queue instead of being skipped like
    // the finish message in the test above.
    state.ThreeRunSlalom = true;
    transport.outcomes.push_back(ScriptedFISLiveTransport::Unanswered);
    sender.AddToQueue(QStringLiteral("<command>\r<activerun no=\"2\"/>\r</command>\r"));
    sender.AddToQueue(QStringLiteral("<b/>\r"));
    Ticks(6);
    EXPECT_EQ(transport.started.size(), 1);
    EXPECT_TRUE(sender.QueuePaused());
    EXPECT_EQ(label, "Awaiting reply: 2 - PAUSED (Other Options to retry)");
    EXPECT_TRUE(hint.startsWith("Paused #1: No matching FIS acknowledgement"));
    EXPECT_TRUE(
        Memo().contains("Run activation was not confirmed for codex 1234. Sending paused. Check the FIS "
                        "display and use Other Options to retry or discard pending messages."));
    EXPECT_TRUE(Skipped().isEmpty());

    sender.RetryPaused([](const QString&) { return false; });
    Ticks(2);
    EXPECT_EQ(transport.started.size(), 1);
    QString asked;
    sender.RetryPaused([&asked](const QString& warning) {
        asked = warning;
        return true;
    });
    EXPECT_TRUE(asked.startsWith("FIS may already have received this message."));
    Ticks(4);
    ASSERT_EQ(transport.started.size(), 3);
    EXPECT_EQ(transport.started[1], transport.started[0]);  // the identical envelope
    EXPECT_EQ(FISLiveQueueCount(), 0);
}

TEST_F(FISLiveSenderTest, TheOtherHalfsMessagesAreHeldUntilItIsBack)
{
    // Queued under sex 1, the messages carry that half's context and wait when the state turns to
    // 2.
    for (int i = 0; i < 3; ++i)
        sender.AddToQueue(QStringLiteral("<m%1/>\r").arg(i));
    state.CurrentSex = 2;
    Ticks(4);
    EXPECT_EQ(label, "Awaiting reply: 0 (3 held)");
    EXPECT_TRUE(transport.started.filter("<m").isEmpty());
    EXPECT_EQ(transport.created, QList<int>{2});

    state.CurrentSex = 1;
    Ticks(8);
    EXPECT_EQ(transport.created, (QList<int>{2, 1}));
    EXPECT_EQ(transport.started.filter("<m").size(), 3);
    EXPECT_EQ(label, "Awaiting reply: 0");
}

TEST_F(FISLiveSenderTest, AnIdleConnectionGetsOneKeepAlive)
{
    // Ten ticks add 5 seconds, below the limit of 10, so nothing new goes out; twelve more bring
    // it to 11 seconds, enough for one keep-alive but not for a second.
    sender.KeepAliveMs = 10000;
    Ticks(2);  // connect only
    // The connect envelope has number 0, leaving 1 for the first queued message.
    ASSERT_EQ(transport.sequences, QList<int64_t>{0});
    Ticks(10, 500);
    EXPECT_EQ(transport.sequences.size(), 1);
    Ticks(12, 500);
    EXPECT_EQ(transport.started.filter("<keepalive/>\r</livetiming>").size(), 1);
}

TEST_F(FISLiveSenderTest, DiscardRemovesOnlyThisRacesMessages)
{
    sender.AddToQueue(QStringLiteral("<men/>\r"));
    state.CurrentSex = 2;
    sender.AddToQueue(QStringLiteral("<women/>\r"));
    sender.AddToQueue(QStringLiteral("<women2/>\r"));
    // The sex is 2 by now, so the two women entries match the current race and go; the men entry
    // belongs to another context and stays.
    sender.DiscardPending([](const QString&) { return true; });
    ASSERT_EQ(FISLiveQueueCount(), 1);
    EXPECT_EQ(FISLiveQueue()[1].FLToSend, "<men/>\r");
    EXPECT_EQ(label, "Awaiting reply: 0 (1 held)");
}

TEST_F(FISLiveSenderTest, RepliesForOtherSequencesAndRejectionsInTheReply)
{
    sender.AddToQueue(QStringLiteral("<a/>\r"));
    sender.AddToQueue(QStringLiteral("<b/>\r"));
    // A well-formed reply with an unknown number changes nothing and writes no memo line; the text
    // that is no livetiming reply gives the one line expected below.
    sender.ProcessReply(QStringLiteral("<livetiming sequence=\"9\"/>"));
    sender.ProcessReply(QStringLiteral("<nonsense/>"));
    EXPECT_EQ(FISLiveQueueCount(), 2);
    EXPECT_EQ(Memo(), QStringList{"Invalid FIS reply; no pending message was removed."});
    // Number 2 is matched by its sequence although number 1 is still ahead of it, and a rejection
    // moves it to the skipped file.
    sender.ProcessReply(QStringLiteral("<livetiming sequence=\"2\"><error>bad se&lt;cr&gt;et</error></livetiming>"));
    ASSERT_EQ(FISLiveQueueCount(), 1);
    EXPECT_EQ(FISLiveQueue()[1].FLSequence, 1);
    EXPECT_TRUE(Skipped().contains("SKIPPED #2 codex 1234: FIS rejected message: bad [redacted]"));
}

}  // namespace
