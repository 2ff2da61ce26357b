// The FIS Live transport against a scripted peer on loopback: the send job's
// outcomes, its diagnostic text, the stop request and the client's
// connection over several sends.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <chrono>
#include <memory>
#include <thread>

#include "exchange/FISLiveClient.h"
#include "exchange/FISLiveProtocol.h"
#include "tests/support/ScriptedTcpPeer.h"

namespace {

// The peer and the client share one machine, so the tests need no network; the port comes from the
// peer, as each test starts its own.
const QString Host = QStringLiteral("127.0.0.1");

// Each test runs real send jobs against a peer thread. The times are one process-wide object, so
// the fixture shortens them before a test and puts the saved values back after it, and a test may
// change a field without affecting the next.
class FISLiveClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The save must come before the overwrite, or TearDown would restore the short times.
        saved_ = TheFISLiveTimes();
        TheFISLiveTimes() = FISLiveTimes{2000, 20, 2000, 400};
    }
    void TearDown() override { TheFISLiveTimes() = saved_; }

    // The sequence is needed twice, here in the text the peer reads and again in the job's
    // constructor. Both must be the same number, since the job completes only on a reply that
    // carries the sequence it was given.
    static QString Message(int64_t sequence, const QString& body = QStringLiteral("<keepalive/>\r"))
    {
        return FISEnvelope(body, QStringLiteral("1234"), QStringLiteral("s3cret"), sequence);
    }

    // Runs a job to its end before returning it, so that the result fields are read when the job's
    // thread no longer writes them. A test that has to act during the wait starts the job itself
    // instead.
    static std::unique_ptr<TFISLiveSendThread> Send(TFISLiveClient& client, const QString& message, int64_t sequence)
    {
        auto send = std::make_unique<TFISLiveSendThread>(client, message, sequence);
        send->Start();
        send->WaitFor();
        EXPECT_TRUE(send->Finished());
        return send;
    }

    // The peer's close reaches the client a moment after the peer saw it.
    static bool SeesClosed(TFISLiveClient& client)
    {
        // Polls 250 times at 20 ms, so it gives up after about 5 seconds. The limit only matters
        // on failure, because the first closed state returns at once.
        for (int i = 0; i < 250; ++i) {
            if (!client.Connected())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The diagnostic suffix as a pattern (any elapsed time).
    static QString Suffix(const QString& stage, const QString& counts, int64_t expected)
    {
        // The square brackets are escaped because they are part of the text, and the final $ lets
        // nothing follow the suffix. The counts go into the pattern as they are, so they must not
        // hold characters special to a regular expression.
        return QStringLiteral(" \\[stage=%1; elapsed=\\d+ms; received=%2; expected=%3\\]$")
            .arg(stage, counts, QString::number(expected));
    }

    FISLiveTimes saved_;
};

TEST_F(FISLiveClientTest, AnAcknowledgedSendKeepsTheConnectionForTheNext)
{
    // The answer is built from the envelope just read, so one script serves both sends with their
    // different sequences.
    ScriptedTcpPeer peer([](const PeerEnvelope& e) { return PeerAnswer::Send(ScriptedTcpPeer::AckOf(e)); });
    TFISLiveClient client(Host, peer.Port());
    EXPECT_FALSE(client.Connected());

    // The ü takes two bytes in UTF-8, so the byte comparison further down also shows that the text
    // is encoded as UTF-8 and not in a one-byte character set.
    const QString first = Message(1, QString::fromUtf8("<message><text>M\u00fcller</text></message>\r"));
    const auto one = Send(client, first, 1);
    EXPECT_TRUE(one->FSuccess);
    EXPECT_TRUE(one->FConnected);
    EXPECT_TRUE(one->FWriteAttempted);
    EXPECT_FALSE(one->FRejected);
    EXPECT_EQ(one->FError, QString());
    EXPECT_EQ(one->FReply, QString::fromUtf8(ScriptedTcpPeer::Ack(1)));
    EXPECT_TRUE(client.Connected());

    const auto two = Send(client, Message(2), 2);
    EXPECT_TRUE(two->FSuccess);

    const auto read = peer.Envelopes();
    ASSERT_EQ(read.size(), 2u);
    // FISEnvelope ends at the closing tag with no line end; the CR LF that follows it on the wire
    // is added by the send.
    EXPECT_EQ(read[0].Bytes, first.toUtf8() + "\r\n");
    // Connections and the envelopes within them count from 1. Connection 1 with index 2 proves
    // that the second send reused the first one's socket.
    EXPECT_EQ(read[1].Connection, 1);
    EXPECT_EQ(read[1].Index, 2);
    EXPECT_EQ(peer.Connections(), 1);

    client.Disconnect();
    EXPECT_FALSE(client.Connected());
    // Awaited and not just checked, because the peer notices the close on its own thread.
    EXPECT_TRUE(peer.AwaitEnded(1));
}

TEST_F(FISLiveClientTest, TheReplyWithTheSameSequenceCompletesTheSend)
{
    const QByteArray right = ScriptedTcpPeer::Ack(7);
    const QByteArray other = ScriptedTcpPeer::Ack(8);
    // A comment with a bracket inside comes before the root, so a search for the first ">" would
    // cut the reply too early. The expected reply keeps the declaration and comment but loses the
    // byte-order mark.
    const QByteArray declared =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- FIS > live -->\r\n"
        "<livetiming codex=\"1234\" sequence=\"7\" timestamp=\"x\"/>";
    // Reply 8 does not end the wait for 7, whether it comes in its own write or joined to the
    // right one. In the joined case the bytes behind the first reply must be kept and searched
    // again, and the trickled case needs partial text kept between reads.
    const struct {
        const char* name;
        PeerAnswer answer;
        QByteArray reply;
    } cases[] = {
        {"another sequence first, then this one", PeerAnswer::SendTwice(other, right), right},
        {"two replies in one write", PeerAnswer::Send(other + right), right},
        {"one byte at a time", PeerAnswer::Trickle(right), right},
        {"byte-order mark and comment first", PeerAnswer::Send("\xEF\xBB\xBF" + declared), declared},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The script refers to the loop's case. This holds because the peer is destroyed at the
        // end of each pass, and the client before it.
        ScriptedTcpPeer peer([&](const PeerEnvelope&) { return c.answer; });
        TFISLiveClient client(Host, peer.Port());
        const auto send = Send(client, Message(7), 7);
        EXPECT_TRUE(send->FSuccess);
        EXPECT_FALSE(send->FRejected);
        EXPECT_TRUE(send->FConnected);
        EXPECT_EQ(send->FError.toStdString(), "");
        EXPECT_EQ(send->FReply.toStdString(), c.reply.toStdString());
    }
}

TEST_F(FISLiveClientTest, AFailedSendSaysWhyAndClosesTheConnection)
{
    const QByteArray other = ScriptedTcpPeer::Ack(99);
    // The counts when not a single byte came back; a last mismatch of 0 stands for none, as valid
    // sequences are positive.
    const QString counts = "0 bytes; complete replies=0; mismatched sequences=0; last mismatch=0";
    // In each case the peer reads the envelope first, so the failure falls in the reply stage. The
    // "15 seconds" in the text is fixed wording: it stays the same although the fixture has
    // shortened the times.
    const struct {
        const char* name;
        std::function<PeerAnswer(const PeerEnvelope&)> script;
        QString error;  // a pattern, the suffix included
        bool rejected;
    } cases[] = {
        {"silence", [](const PeerEnvelope&) { return PeerAnswer::Silence(); },
         "^No matching FIS acknowledgement within 15 seconds" + Suffix("await reply", counts, 7), false},
        {"only another sequence", [&](const PeerEnvelope&) { return PeerAnswer::Send(other); },
         "^No matching FIS acknowledgement within 15 seconds" +
             Suffix(
                 "await reply",
                 QString::number(other.size()) + " bytes; complete replies=1; mismatched sequences=1; last mismatch=99",
                 7),
         false},
        {"closed after reading", [](const PeerEnvelope&) { return PeerAnswer::Hangup(); },
         "^EFISLiveSocketError: The remote host closed the connection" + Suffix("await reply", counts, 7), false},
        {"rejected, echoing the password",
         [](const PeerEnvelope& e) {
             return PeerAnswer::Send(ScriptedTcpPeer::Ack(7, "wrong password " + e.Password));
         },
         "^wrong password s3cret \\[stage=await reply; ", true},
        {"not an acknowledgement", [](const PeerEnvelope&) { return PeerAnswer::Send("<reply sequence=\"7\"/>"); },
         "^EFISLiveError: Invalid FIS acknowledgement \\[stage=await reply; ", false},
        {"an error without a sequence",
         [](const PeerEnvelope&) { return PeerAnswer::Send("<livetiming><error>no codex</error></livetiming>"); },
         "^EFISLiveError: FIS error without a valid sequence: no codex \\[stage=await reply; ", false},
        {"a reply over 64 KB",
         [](const PeerEnvelope&) {
             // The peer sends 28 bytes more than the limit, yet the count is 65537, which is 64 *
             // 1024 + 1. The job stops at the first byte over the limit and does not read on to
             // the end.
             return PeerAnswer::Send("<livetiming sequence=\"7\"><x>" + QByteArray(FISReplyLimit, 'a'));
         },
         "^EFISLiveError: FIS reply exceeds 64 KB \\[stage=await reply; elapsed=\\d+ms; received=65537 bytes; ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedTcpPeer peer(c.script);
        TFISLiveClient client(Host, peer.Port());
        const auto send = Send(client, Message(7), 7);
        EXPECT_FALSE(send->FSuccess);
        EXPECT_TRUE(send->FWriteAttempted);
        EXPECT_FALSE(send->FConnected);
        // Only an error in a reply with the job's own sequence counts as a rejection. The peer's
        // text then opens the message, without the exception name that the other faults put in
        // front.
        EXPECT_EQ(send->FRejected, c.rejected);
        EXPECT_TRUE(QRegularExpression(c.error).match(send->FError).hasMatch()) << send->FError.toStdString();
        // The reply is kept for a rejection alone; in the other cases the field stays empty, even
        // when bytes did arrive.
        EXPECT_EQ(send->FReply.isEmpty(), !c.rejected);
        // The connection ends after a rejection too, so that the next send starts on a new one
        // with no leftover bytes.
        EXPECT_TRUE(peer.AwaitEnded(1));
        EXPECT_FALSE(client.Connected());
    }
}

TEST_F(FISLiveClientTest, AStopEndsTheWaitAtOnce)
{
    // Long enough that only the stop can end the wait; with the fixture's short times a timeout
    // could end it first.
    TheFISLiveTimes().Wait = 30000;
    ScriptedTcpPeer peer([](const PeerEnvelope&) { return PeerAnswer::Silence(); });
    {
        TFISLiveClient client(Host, peer.Port());
        TFISLiveSendThread send(client, Message(3), 3);
        send.Start();
        // Once the peer has the envelope, the write is done and the job is waiting for its reply,
        // which fixes the stage named in the error.
        ASSERT_TRUE(peer.AwaitEnvelopes(1));
        // A second job waits behind the running one; stopped before its
        // turn, it ends without connecting or writing.
        TFISLiveSendThread queued(client, Message(4), 4);
        queued.Start();
        // The stop is only noted here. The job still has to get its turn before it can end, so it
        // is unfinished until the running one gives way.
        queued.RequestStop();
        EXPECT_FALSE(send.Finished());
        EXPECT_FALSE(queued.Finished());
        send.RequestStop();
        send.WaitFor();
        EXPECT_TRUE(send.FError.startsWith(QStringLiteral("Sending stopped [stage=await reply; ")))
            << send.FError.toStdString();
        EXPECT_TRUE(send.FWriteAttempted);
        EXPECT_FALSE(send.FConnected);
        queued.WaitFor();
        EXPECT_TRUE(queued.FError.startsWith(QStringLiteral("Sending stopped [stage=connect; ")))
            << queued.FError.toStdString();
        EXPECT_FALSE(queued.FWriteAttempted);
        // Still one envelope: message 4 never reached the peer.
        EXPECT_EQ(peer.Envelopes().size(), 1u);
    }
    // Destroying the client stops the job it runs.
    auto client = std::make_unique<TFISLiveClient>(Host, peer.Port());
    // This job outlives the client it refers to, so the client's destructor has to end the job
    // before it returns.
    TFISLiveSendThread send(*client, Message(5), 5);
    send.Start();
    // The peer counts over its whole life: message 3 was the first envelope, message 5 is the
    // second.
    ASSERT_TRUE(peer.AwaitEnvelopes(2));
    client.reset();
    // There is no WaitFor before this check, so it proves that the destructor itself waited for
    // the job's end.
    EXPECT_TRUE(send.Finished());
    EXPECT_TRUE(send.FError.startsWith(QStringLiteral("Sending stopped [stage=await reply; ")))
        << send.FError.toStdString();
}

TEST_F(FISLiveClientTest, AConnectOnlySendConnectsAndARefusedOneWritesNothing)
{
    ScriptedTcpPeer peer([](const PeerEnvelope& e) { return PeerAnswer::Send(ScriptedTcpPeer::AckOf(e)); });
    {
        TFISLiveClient client(Host, peer.Port());
        // An empty message makes a job that only connects. It succeeds with no reply, as nothing
        // was written that could be acknowledged.
        const auto connect = Send(client, QString(), 0);
        EXPECT_TRUE(connect->FSuccess);
        EXPECT_TRUE(connect->FConnected);
        EXPECT_FALSE(connect->FWriteAttempted);
        EXPECT_EQ(connect->FReply, QString());
        EXPECT_EQ(connect->FError, QString());
        EXPECT_TRUE(client.Connected());
        // The client can be connected a moment before the peer has counted the connection.
        EXPECT_TRUE(peer.AwaitConnections(1));
    }
    // After the stop nothing listens on the port, so the next connect is refused. The peer object
    // stays alive because its port number and its record are still read.
    peer.Stop();
    EXPECT_TRUE(peer.Envelopes().empty());

    TFISLiveClient client(Host, peer.Port());
    const auto refused = Send(client, Message(5), 5);
    EXPECT_FALSE(refused->FSuccess);
    EXPECT_FALSE(refused->FWriteAttempted);
    EXPECT_FALSE(refused->FConnected);
    const QString pattern =
        "^EFISLiveSocketError: Connection refused" +
        Suffix("connect", "0 bytes; complete replies=0; mismatched sequences=0; last mismatch=0", 5);
    EXPECT_TRUE(QRegularExpression(pattern).match(refused->FError).hasMatch()) << refused->FError.toStdString();
}

TEST_F(FISLiveClientTest, AConnectionThePeerClosedIsReplacedByANewOne)
{
    ScriptedTcpPeer peer([](const PeerEnvelope& e) {
        const QByteArray ack = ScriptedTcpPeer::AckOf(e);
        // Only the first connection is closed after its acknowledgement, so the second send can
        // show that its connection stays open.
        return e.Connection == 1 ? PeerAnswer::SendAndClose(ack) : PeerAnswer::Send(ack);
    });
    TFISLiveClient client(Host, peer.Port());
    EXPECT_TRUE(Send(client, Message(1), 1)->FSuccess);
    // Waits for both ends in turn, the peer's and then the client's. Without this the second send
    // could still go out on the dying connection.
    ASSERT_TRUE(peer.AwaitEnded(1));
    EXPECT_TRUE(SeesClosed(client));

    const auto next = Send(client, Message(2), 2);
    EXPECT_TRUE(next->FSuccess);
    EXPECT_TRUE(next->FConnected);
    const auto read = peer.Envelopes();
    ASSERT_EQ(read.size(), 2u);
    // The second envelope came over a new connection, opened by the send itself without a call to
    // reconnect.
    EXPECT_EQ(read[1].Connection, 2);
    EXPECT_EQ(read[1].Sequence, 2);
}

}  // namespace
