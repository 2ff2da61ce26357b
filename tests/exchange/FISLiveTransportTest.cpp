// The sender over the real TCP transport: its settings, messages through a
// scripted peer in order, a server that goes away and comes back.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include "exchange/FISLiveQueue.h"
#include "exchange/FISLiveTransport.h"
#include "platform/SettingsStore.h"
#include "tests/support/FISLiveTicks.h"
#include "tests/support/ScriptedTcpPeer.h"
#include "tests/support/TempConfigHome.h"

namespace {

// Runs the sender over a real socket against a peer that the test itself starts on 127.0.0.1. The
// peer's port goes into the settings, from which the transport takes its address; ticks then run
// in real time until the queue is sent or a limit passes. The connection times are global, so they
// are replaced for the test and put back in TearDown, where the queue is reset as well.
class FISLiveTransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid() && data.isValid());
        saved = TheFISLiveTimes();
        TheFISLiveTimes() = FISLiveTimes{2000, 20, 2000, 1000};
        InitFISLiveQueue();
        state.Sending = true;
        state.FisCode = QStringLiteral("1234");
        state.CurrentSex = 1;
        state.Password = QStringLiteral("pw");
        state.DataFolder = data.path();
        sender.State = [this] { return state; };
        // With 100 and 300 ms between attempts, the 600 ms window of the away test has room for
        // the two retry lines it asks for.
        sender.RetryMs = 100;
        sender.LongRetryMs = 300;
        sender.Transport = &transport;
    }
    void TearDown() override
    {
        transport.Free();
        InitFISLiveQueue();
        TheFISLiveTimes() = saved;
    }
    void UseServer(quint16 port)
    {
        // A failed ASSERT here leaves just this helper, not the calling test. The men's port is
        // the one set, which fits CurrentSex 1.
        ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, FISLiveServerSetting, "127.0.0.1"));
        ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, FISLiveMenPortSetting, QString::number(port)));
    }
    // The leading :: picks the free function; without it the name would find this member itself.
    bool TickUntilSent(int ms = 5000) { return ::TickUntilSent(sender, transport, ms); }

    TempConfigHome config;
    QTemporaryDir data;
    FISLiveTimes saved;
    FISLiveRaceState state;
    FISLiveTcpTransport transport;
    FISLiveSender sender;
};

TEST_F(FISLiveTransportTest, SettingsNameTheServerAndThePortsOfBothHalves)
{
    EXPECT_TRUE(FISLiveServerHost().isEmpty());
    EXPECT_EQ(FISLivePort(1), 1550);
    EXPECT_EQ(FISLivePort(2), 1551);
    // Blanks around a port are ignored; 99999 is above 65535, the highest port, so the default
    // 1551 returns.
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, FISLiveWomenPortSetting, " 4711 "));
    EXPECT_EQ(FISLivePort(2), 4711);
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, FISLiveWomenPortSetting, "99999"));
    EXPECT_EQ(FISLivePort(2), 1551);
    EXPECT_TRUE(FISLiveMakerPassword().isEmpty());
}

TEST_F(FISLiveTransportTest, MessagesReachThePeerInOrderOnOneConnection)
{
    ScriptedTcpPeer peer([](const PeerEnvelope& e) { return PeerAnswer::Send(ScriptedTcpPeer::AckOf(e)); });
    UseServer(peer.Port());
    for (int i = 1; i <= 3; ++i)
        sender.AddToQueue(QStringLiteral("<message>\r<text>%1</text>\r</message>\r").arg(i));
    ASSERT_TRUE(TickUntilSent());
    const std::vector<PeerEnvelope> got = peer.Envelopes();
    ASSERT_EQ(got.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].Sequence, i + 1);
        EXPECT_EQ(got[i].Connection, 1);
        EXPECT_TRUE(got[i].Bytes.contains(QByteArray("<text>") + QByteArray::number(i + 1)));
    }
    EXPECT_EQ(sender.SkippedCount(), 0);
}

TEST_F(FISLiveTransportTest, AServerThatIsAwayGetsTheMessagesWhenItIsBack)
{
    quint16 port = 0;
    {
        // Made just to get a port number: the peer is gone at the end of the block, so connecting
        // to that port fails.
        ScriptedTcpPeer first([](const PeerEnvelope& e) { return PeerAnswer::Send(ScriptedTcpPeer::AckOf(e)); });
        port = first.Port();
    }
    UseServer(port);
    sender.AddToQueue(QStringLiteral("<a/>\r"));
    sender.AddToQueue(QStringLiteral("<b/>\r"));
    EXPECT_FALSE(TickUntilSent(600));
    EXPECT_EQ(FISLiveQueueCount(), 2);
    QStringList retries;
    for (const QString& line : sender.MemoLines())
        if (line.contains("FIS connection unavailable; #1 attempt"))
            retries << line;
    EXPECT_GE(retries.size(), 2);

    ScriptedTcpPeer back([](const PeerEnvelope& e) { return PeerAnswer::Send(ScriptedTcpPeer::AckOf(e)); });
    UseServer(back.Port());
    // A new client for the new address: the next context check drops the old.
    sender.SocketCreate();
    ASSERT_TRUE(TickUntilSent());
    const std::vector<PeerEnvelope> got = back.Envelopes();
    ASSERT_EQ(got.size(), 2u);
    // The failed attempts used up no numbers: the messages still arrive as 1 and 2.
    EXPECT_EQ(got[0].Sequence, 1);
    EXPECT_EQ(got[1].Sequence, 2);
    EXPECT_EQ(sender.SkippedCount(), 0);
}

}  // namespace
