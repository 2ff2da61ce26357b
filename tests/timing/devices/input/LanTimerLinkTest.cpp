// The LAN timer's TCP link against a loopback peer: connecting, the bytes
// received, the lines written, the peer closing, refused and hanging
// connections, and a second "Connect" while connecting.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QList>

#include "core/ErrorLog.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/LoopbackTimerPeer.h"
#include "tests/support/PseudoTerminal.h"
#include "timing/devices/input/LanTimerLink.h"

namespace {

using State = LanTimerLink::State;

// Runs the event loop for ms milliseconds.
void Pause(int ms)
{
    WaitFor([]() { return false; }, ms);
}

class LanTimerLinkTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        QObject::connect(&link, &LanTimerLink::StateChanged, [this](State s) { states << s; });
        QObject::connect(&link, &TimerLink::Lost, [this]() { ++lost; });
        QObject::connect(&link, &TimerLink::DataReady, [this]() {
            ++dataReady;
            if (!reading)
                return;
            uint8_t c = 0;
            while (link.ReadChar(c))
                read.append(static_cast<char>(c));
        });
    }
    bool ConnectTo(quint16 port)
    {
        link.SetTarget(QStringLiteral("127.0.0.1"), port);
        link.Open();
        return WaitFor([&]() { return link.ConnectionState() == State::Connected && peer.HasClient(); });
    }

    LoopbackTimerPeer peer;
    LanTimerLink link;
    QList<State> states;
    int lost = 0;
    int dataReady = 0;
    bool reading = true;
    QByteArray read;
};

TEST_F(LanTimerLinkTest, ConnectsOnceReadsWhatArrivesAndWritesLinesWhileConnected)
{
    ASSERT_TRUE(peer.Listen());
    EXPECT_EQ(link.FreeWriteSpace(), 0);
    link.WriteLine(QStringLiteral("too early"));
    link.SetTarget(QStringLiteral("127.0.0.1"), peer.Port());
    EXPECT_TRUE(link.Open());
    EXPECT_EQ(link.ConnectionState(), State::Connecting);
    EXPECT_FALSE(link.IsOpen());
    // A second "Connect" while connecting starts nothing new.
    EXPECT_TRUE(link.Open());
    EXPECT_EQ(link.AttemptsMade(), 1);
    ASSERT_TRUE(WaitFor([&]() { return link.IsOpen() && peer.HasClient(); }));
    link.Open();
    Pause(50);
    EXPECT_EQ(peer.accepted, 1);
    EXPECT_EQ(states, (QList<State>{State::Connecting, State::Connected}));
    EXPECT_EQ(LanTimerLink::StateText(link.ConnectionState()), QStringLiteral("Connected"));

    // Whatever arrives waits as bytes, in any pieces.
    peer.Send("TN  part");
    ASSERT_TRUE(WaitFor([&]() { return read == "TN  part"; }));
    peer.Send("ial\r\n\xE9");
    ASSERT_TRUE(WaitFor([&]() { return read == "TN  partial\r\n\xE9"; }));
    EXPECT_EQ(link.BytesWaiting(), 0);

    // The printer's lines: single-byte text and CR LF.
    EXPECT_GT(link.FreeWriteSpace(), 1000);
    link.WriteLine(QStringLiteral("#PL Test Message\t"));
    link.WriteLine(QStringLiteral("Zürich"));
    ASSERT_TRUE(WaitFor([&]() { return peer.received.size() >= 27; }));
    EXPECT_EQ(peer.received, QByteArray("#PL Test Message\t\r\nZ\xFCrich\r\n"));

    // Closed by the program: no loss reported, nothing more written.
    link.Close();
    EXPECT_EQ(link.ConnectionState(), State::NotConnected);
    EXPECT_EQ(link.FreeWriteSpace(), 0);
    link.WriteLine(QStringLiteral("after"));
    Pause(50);
    EXPECT_EQ(peer.received, QByteArray("#PL Test Message\t\r\nZ\xFCrich\r\n"));
    EXPECT_EQ(lost, 0);
}

TEST_F(LanTimerLinkTest, UnreadBytesStayBoundedAndNoneIsLost)
{
    // A peer sending far more than is read (or while another connection kind
    // is chosen): the link holds a bounded amount, the rest waits in the
    // connection, and everything arrives once it is read.
    ASSERT_TRUE(peer.Listen());
    ASSERT_TRUE(ConnectTo(peer.Port()));
    reading = false;
    QByteArray sent;
    for (int i = 0; sent.size() < 3 * 1024 * 1024; ++i)
        sent += "TN line " + QByteArray::number(i) + "\r\n";
    peer.Send(sent);
    Pause(300);
    EXPECT_GT(link.BytesWaiting(), 0);
    EXPECT_LE(link.BytesWaiting(), 1024 * 1024 + 64 * 1024);
    ASSERT_TRUE(WaitFor(
        [&]() {
            uint8_t c = 0;
            while (link.ReadChar(c))
                read.append(static_cast<char>(c));
            return read.size() >= sent.size();
        },
        10000));
    EXPECT_TRUE(read == sent);
}

TEST_F(LanTimerLinkTest, PeerClosingEndsTheConnectionOnceWithoutReconnecting)
{
    SetErrorLoggingOn(true);
    ASSERT_TRUE(peer.Listen());
    ASSERT_TRUE(ConnectTo(peer.Port()));
    peer.Send("TN last line\r\n");
    peer.CloseClient();
    ASSERT_TRUE(WaitFor([&]() { return link.ConnectionState() == State::NotConnected; }));
    // What came before the close is handed on.
    EXPECT_EQ(read, QByteArray("TN last line\r\n"));
    Pause(100);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(states, (QList<State>{State::Connecting, State::Connected, State::NotConnected}));
    // The close is logged; no new attempt is made by itself.
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("LANTimerClient")));
    EXPECT_EQ(peer.accepted, 1);
    EXPECT_EQ(link.AttemptsMade(), 1);

    // "Connect" again: a new connection, a new loss report for it.
    ASSERT_TRUE(ConnectTo(peer.Port()));
    EXPECT_EQ(peer.accepted, 2);
    peer.CloseClient();
    ASSERT_TRUE(WaitFor([&]() { return lost == 2; }));
}

TEST_F(LanTimerLinkTest, RefusedConnectionFailsFiveTimesQuickly)
{
    const quint16 port = RefusingLoopbackPort();
    ASSERT_NE(port, 0);
    link.SetTarget(QStringLiteral("127.0.0.1"), port);
    QElapsedTimer clock;
    clock.start();
    link.Open();
    ASSERT_TRUE(WaitFor([&]() { return link.ConnectionState() == State::NotConnected; }));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(link.AttemptsMade(), 5);
    EXPECT_EQ(states, (QList<State>{State::Connecting, State::NotConnected}));
    EXPECT_EQ(lost, 0);
    // Nothing further happens by itself.
    Pause(100);
    EXPECT_EQ(link.AttemptsMade(), 5);
    EXPECT_EQ(link.ConnectionState(), State::NotConnected);
}

TEST_F(LanTimerLinkTest, AttemptThatHangsEndsAtItsTimeOut)
{
    FullBacklogListener hanging;
    ASSERT_NE(hanging.Port(), 0);
    link.Attempts = 3;
    link.AttemptTimeoutMs = 150;
    link.SetTarget(QStringLiteral("127.0.0.1"), hanging.Port());
    QElapsedTimer clock;
    clock.start();
    link.Open();
    Pause(220);
    EXPECT_EQ(link.ConnectionState(), State::Connecting);
    EXPECT_EQ(link.AttemptsMade(), 2);
    ASSERT_TRUE(WaitFor([&]() { return link.ConnectionState() == State::NotConnected; }));
    EXPECT_GE(clock.elapsed(), 3 * 150 - 50);  // coarse timers may end a little early
    EXPECT_EQ(link.AttemptsMade(), 3);
    EXPECT_EQ(states, (QList<State>{State::Connecting, State::NotConnected}));
}

TEST_F(LanTimerLinkTest, CloseWhileConnectingStopsTheAttempts)
{
    FullBacklogListener hanging;
    link.AttemptTimeoutMs = 50;
    link.SetTarget(QStringLiteral("127.0.0.1"), hanging.Port());
    link.Open();
    link.Close();
    EXPECT_EQ(link.ConnectionState(), State::NotConnected);
    Pause(200);
    EXPECT_EQ(link.AttemptsMade(), 1);
    EXPECT_EQ(states, (QList<State>{State::Connecting, State::NotConnected}));
}

}  // namespace
