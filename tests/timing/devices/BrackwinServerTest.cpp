/*
 * Drives the companion server window over real loopback TCP connections and checks its answers
 * line by line. The exchange is a poll: a client sends the last stamp it has seen and gets the
 * next newer record as stamp|data, or its own line back when there is none. The fixture fills the
 * shared race store and change queue, and the expected answers are worked out from that same
 * global data. Server and client live in one thread, so a wait for an answer has to run the event
 * loop. The server must be started before a client is made, because the port is known only once it
 * listens.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "core/ChangeQueue.h"
#include "core/ChangeStamps.h"
#include "core/CoreHooks.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/RaceFileWriter.h"
#include "core/RaceStore.h"
#include "platform/SettingsStore.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/TempConfigHome.h"
#include "timing/devices/BrackwinServerForm.h"

namespace {

// Answers questions about the timing screens from one flag, so a test can open or close the single
// course screen without building it. With the flag set, other screens still count as not showing.
class SingleCourseShowing final : public TimingScreenQuery {
public:
    bool showing = false;
    bool Exists(TimingScreen) const override { return true; }
    bool Showing(TimingScreen screen) const override { return showing && screen == TimingScreen::SingleCourse; }
    void BringToFront(TimingScreen) override {}
    int SingleCourseRunNumber() const override { return 1; }
};

// A companion client on 127.0.0.1: one line out, one line back.
class Client {
public:
    // Returns before the connection stands, so connected() has to be awaited before an answer can
    // be expected.
    explicit Client(uint16_t port) { socket.connectToHost(QHostAddress::LocalHost, port); }
    bool connected() { return socket.waitForConnected(5000); }
    void send(const QByteArray& bytes)
    {
        socket.write(bytes);
        // Pushes the bytes out now instead of at the next pass of the event loop, which matters
        // where a test sends part of a line or drops the connection straight afterwards.
        socket.flush();
    }
    // The answer line without its CR LF; "<none>" when nothing came.
    QString ask(const QString& request, const char* end = "\n")
    {
        send(request.toLatin1() + end);
        return answer();
    }
    QString answer()
    {
        // qWaitFor keeps handling events while it waits, up to 5 seconds. A blocking socket wait
        // here would hold up the server in the same thread and the answer could not arrive.
        if (!QTest::qWaitFor([&] { return socket.canReadLine(); }, 5000))
            return QStringLiteral("<none>");
        QByteArray line = socket.readLine();
        // A wrong line end is returned as a text of its own, so the caller's comparison fails with
        // a readable reason.
        if (!line.endsWith("\r\n"))
            return QStringLiteral("<no CR LF>");
        line.chop(2);
        return QString::fromLatin1(line);
    }
    bool closedByServer()
    {
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
    }
    QTcpSocket socket;
};

// Owns the server window and what it reads. Global state is set up before the window is made and
// torn down after it is gone.
class BrackwinServerTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(config.isValid());
        SetErrorLoggingOn(true);
        // The address of a member is handed out here, so the object has to outlive the window that
        // asks it.
        SetTimingScreens(&screens);
        PeripheralSettings().BrackwinPort = 0;  // a free port of the system's choice
        form = std::make_unique<TBrackwinServerForm>();
    }
    void TearDown() override
    {
        // The window goes first, while the globals that its destructor and open connections may
        // still use are intact.
        form.reset();
        GlobalsTest::TearDown();
    }

    // Switches the server on and returns the port it really got, since the setting holds 0. The
    // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    uint16_t start()
    {
        form->IdTCPServer1Active = true;
        EXPECT_TRUE(form->Listening());
        return form->ListeningPort();
    }

    // Men 1..3 and women 1..2 stamped in a mixed order with queue entries
    // between them, as a load and later edits leave them.
    void fillRace()
    {
        // Index 1 is the men and 2 the women. Bibs are sex * 100 + i, giving 101 to 103 and 201 to
        // 202, so a record in a failure message can be told by its bib.
        Race().CurrentSex = 1;
        for (int sex = 1; sex <= 2; ++sex) {
            SexType& half = Race().Sexes[sex];
            half.NumberComps = sex == 1 ? 3 : 2;
            for (int i = 1; i <= half.NumberComps; ++i)
                half.Comps[i].Bib = QString::number(sex * 100 + i);
        }
        // The calls below set the order of the walk: Software, woman 2, man 3, ClearRace,
        // CurrentSex, man 1, woman 1, DeleteComp17, man 2. Neither the race order nor the queue
        // alone would give it, so a server that sends one source after the other fails.
        UpdateChangeQueue(QStringLiteral("Software"), QStringLiteral("Software|<Software>TL</Software>"));
        StampCompetitorChange(Race().Sexes[2].Comps[2]);
        StampCompetitorChange(Race().Sexes[1].Comps[3]);
        UpdateChangeQueue(QStringLiteral("ClearRace"), QStringLiteral("ClearRace"));
        UpdateChangeQueue(QStringLiteral("CurrentSex"), QStringLiteral("CurrentSex|<CurrentSex>1</CurrentSex>"));
        StampCompetitorChange(Race().Sexes[1].Comps[1]);
        StampCompetitorChange(Race().Sexes[2].Comps[1]);
        UpdateChangeQueue(QStringLiteral("DeleteComp17"), QStringLiteral("DeleteComp17"));
        StampCompetitorChange(Race().Sexes[1].Comps[2]);
        // Not stamped: never sent.
        Race().Sexes[1].NumberComps = 4;
    }

    // Every stamped record as the server should send it, in stamp order.
    static std::vector<QString> expectedWalk()
    {
        // Competitors and queue entries are gathered apart, then merged by stamp. It reads the
        // live globals, so call it after the last change that it should include.
        std::vector<std::pair<int64_t, QString>> all;
        for (int sex = 1; sex <= 2; ++sex)
            for (int i = 1; i <= Race().Sexes[sex].NumberComps; ++i) {
                const CompetitorType& c = Race().Sexes[sex].Comps[i];
                // A stamp of 0 marks a competitor that was not changed, which leaves out the
                // fourth man added by fillRace().
                if (c.ChangeStamp != 0)
                    all.push_back({c.ChangeStamp, PipeCompText(c, false, sex)});
            }
        for (const QueueItemType& item : ChangeQueue())
            all.push_back({item.Stamp, item.Data});
        // Pairs compare by their first part, so this puts the records in stamp order.
        std::sort(all.begin(), all.end());
        std::vector<QString> lines;
        for (const auto& [stamp, data] : all)
            lines.push_back(QString::number(stamp) + QLatin1Char('|') + data);
        return lines;
    }

    TempConfigHome config;
    SingleCourseShowing screens;
    std::unique_ptr<TBrackwinServerForm> form;
};

TEST_F(BrackwinServerTest, AClientWalksEveryChangeOnceInStampOrderThenGetsItsStampBack)
{
    fillRace();
    Client client(start());
    ASSERT_TRUE(client.connected());

    const std::vector<QString> expected = expectedWalk();
    ASSERT_EQ(expected.size(), 9u);  // five competitors, four entries
    std::vector<QString> got;
    QString stamp = QStringLiteral("0");
    // Nine records take nine rounds and the tenth request gets its stamp back. The limit of 50
    // ends the test if the server keeps sending.
    for (int guard = 0; guard < 50; ++guard) {
        // Alternate the two accepted line ends.
        const QString answer = client.ask(stamp, guard % 2 ? "\r\n" : "\n");
        if (answer == stamp)
            break;
        got.push_back(answer);
        // The part before the first "|" becomes the next request, just as a client would go on
        // from what it last received.
        stamp = answer.section(QLatin1Char('|'), 0, 0);
    }
    EXPECT_EQ(got, expected);
    // The women's second competitor, stamped right after "Software".
    EXPECT_TRUE(got[1].contains(QStringLiteral("|<CompID>1</CompID>|"))) << got[1].toStdString();
    EXPECT_TRUE(got[1].contains(QStringLiteral("|<Sex>F</Sex>")));
    // The last record received carries the highest stamp given out, so nothing was left behind.
    EXPECT_EQ(stamp, QString::number(LastChangeStamp()));

    // A client ahead of the program, letters, a line with "|", and "00".
    EXPECT_EQ(client.ask(QString::number(LastChangeStamp() + 5)), QString::number(LastChangeStamp() + 5));
    EXPECT_EQ(client.ask(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(client.ask(QStringLiteral("a|b")), QStringLiteral("a|b"));
    EXPECT_EQ(client.ask(QStringLiteral("00")), QStringLiteral("00"));

    // A competitor changed again comes once more after everything seen.
    StampCompetitorChange(Race().Sexes[2].Comps[2]);
    // The variable still holds the stamp from the end of the walk, so the one record above it is
    // the competitor just stamped again.
    EXPECT_EQ(client.ask(stamp), QString::number(Race().Sexes[2].Comps[2].ChangeStamp) + QLatin1Char('|') +
                                     PipeCompText(Race().Sexes[2].Comps[2], false, 2));
}

// The snapshot is added to an echoed line while the single course screen shows. An answer with a
// record goes without it, as do echoes of lines with a "|" and of the 16-letter line.
TEST_F(BrackwinServerTest, TheSnapshotFollowsOnlyAnAnswerThatCarriesNoRecord)
{
    fillRace();
    Client client(start());
    ASSERT_TRUE(client.connected());
    screens.showing = true;
    form->SingleCourseSnapshot = [] { return QStringLiteral("|<S>7</S>|<C1>5,,,</C1>"); };
    const QString snap = QStringLiteral("|SCourse|<S>7</S>|<C1>5,,,</C1>");

    const QString last = QString::number(LastChangeStamp());
    EXPECT_EQ(client.ask(last), last + snap);
    EXPECT_EQ(client.ask(QStringLiteral("abc")), QStringLiteral("abc") + snap);
    EXPECT_EQ(client.ask(QStringLiteral("a|b")), QStringLiteral("a|b"));
    EXPECT_EQ(client.ask(QStringLiteral("0")), expectedWalk().front());
    // A stamp of 18 digits (the counter after a long uptime) is still the
    // stamp of a caught-up client; a 16-letter line is not a stamp.
    EXPECT_EQ(client.ask(QStringLiteral("900000000000000000")), QStringLiteral("900000000000000000") + snap);
    EXPECT_EQ(client.ask(QStringLiteral("abcdefghijklmnop")), QStringLiteral("abcdefghijklmnop"));

    // The snapshot function is still set; the closed screen alone stops the text from being added.
    screens.showing = false;
    EXPECT_EQ(client.ask(last), last);
}

TEST_F(BrackwinServerTest, AHeaderEditReachesTheClientAfterOneTimerStep)
{
    fillRace();
    Client client(start());
    ASSERT_TRUE(client.connected());
    // This step may stamp the header as it stands, so the starting point is read after it.
    form->ServerTimerTimer();
    const QString caughtUp = QString::number(LastChangeStamp());

    form->ServerTimerTimer();  // unchanged header: no new stamp
    EXPECT_EQ(QString::number(LastChangeStamp()), caughtUp);
    EXPECT_EQ(client.ask(caughtUp), caughtUp);

    CurrentHalf().NonComp.Header.RaceName = QStringLiteral("Giant Slalom");
    form->ServerTimerTimer();
    const QString answer = client.ask(caughtUp);
    // The next record after the old stamp also has the newest stamp, so the edit added a single
    // entry.
    EXPECT_TRUE(answer.startsWith(QString::number(LastChangeStamp()) + QStringLiteral("|Header1|")))
        << answer.toStdString();
    EXPECT_TRUE(answer.contains(QStringLiteral("Giant Slalom")));
}

TEST_F(BrackwinServerTest, OverLongLinesAreRefusedAndTheConnectionGoesOn)
{
    Client client(start());
    ASSERT_TRUE(client.connected());
    // The longest stamp text is answered.
    EXPECT_EQ(client.ask(QStringLiteral("-9223372036854775808")), QStringLiteral("-9223372036854775808"));
    // One character more, and a long line arriving in pieces, get nothing.
    client.send("123456789012345678901\n");
    client.send(QByteArray(70000, 'x'));
    // Lets the server read the first piece while no line end has come. Both pieces make one line
    // of 140000 characters, not two.
    QTest::qWait(50);
    client.send(QByteArray(70000, '7') + "\r\n");
    // Lines are answered in order, so a reply to a refused line would be read here in place of
    // "abc".
    EXPECT_EQ(client.ask(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(client.socket.bytesAvailable(), 0);
    // Only the two answered requests are listed; the refused lines leave no entry.
    EXPECT_EQ(form->RequestLines().size(), 2);
}

TEST_F(BrackwinServerTest, TheEleventhConnectionIsClosedWithoutAnAnswer)
{
    const uint16_t port = start();
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < MaxCompanionConnections; ++i) {
        clients.push_back(std::make_unique<Client>(port));
        ASSERT_TRUE(clients.back()->connected());
        // A completed exchange proves that the server has taken the connection, which a finished
        // TCP handshake alone does not.
        EXPECT_EQ(clients.back()->ask(QStringLiteral("x")), QStringLiteral("x"));
    }
    EXPECT_EQ(form->ConnectionCount(), MaxCompanionConnections);

    Client eleventh(port);
    // The result is left unchecked because the system may complete the handshake before the server
    // closes the connection.
    eleventh.connected();
    eleventh.send("abc\n");
    EXPECT_TRUE(eleventh.closedByServer());
    EXPECT_EQ(eleventh.socket.bytesAvailable(), 0);
    EXPECT_EQ(form->ConnectionCount(), MaxCompanionConnections);

    // A freed place is served again.
    clients.front()->socket.disconnectFromHost();
    // The server learns of the disconnect through the event loop, so a new client must wait until
    // the count has dropped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ConnectionCount() < MaxCompanionConnections; }, 5000));
    Client again(port);
    ASSERT_TRUE(again.connected());
    EXPECT_EQ(again.ask(QStringLiteral("y")), QStringLiteral("y"));
}

TEST_F(BrackwinServerTest, AClientThatDropsMidLineLeavesTheServerServing)
{
    const uint16_t port = start();
    {
        Client dropper(port);
        ASSERT_TRUE(dropper.connected());
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->ConnectionCount() == 1; }, 5000));
        dropper.send("1234");
        QTest::qWait(20);
        // Drops the connection at once with an unfinished line on the server's side.
        dropper.socket.abort();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ConnectionCount() == 0; }, 5000));
    Client next(port);
    ASSERT_TRUE(next.connected());
    EXPECT_EQ(next.ask(QStringLiteral("0")), QStringLiteral("0"));
    // The list shows a plain 0 and not "12340", so the unfinished bytes did not run into the next
    // client's request.
    EXPECT_TRUE(form->RequestLines().last().endsWith(QStringLiteral(", request: 0")));
}

TEST_F(BrackwinServerTest, MemoLinesNameTimeAddressAndRequestAndKeepTheLatest)
{
    Client client(start());
    ASSERT_TRUE(client.connected());
    for (int i = 1; i <= 60; ++i)
        ASSERT_EQ(client.ask(QStringLiteral("r%1").arg(i)), QStringLiteral("r%1").arg(i));
    // The time is in 12-hour form without a leading zero on the hour, and two spaces follow the
    // comma.
    const QRegularExpression request(
        QStringLiteral(R"(^(1[0-2]|[1-9]):[0-5]\d:[0-5]\d(am|pm),  IP: 127\.0\.0\.1, request: r60$)"));
    EXPECT_TRUE(request.match(form->RequestLines().last()).hasMatch()) << form->RequestLines().last().toStdString();
    // After 60 requests the oldest line left is r10, so r10 to r60 remain: 51 lines, one more than
    // the constant, which is therefore 50.
    EXPECT_EQ(form->RequestLines().size(), CompanionRequestLinesKept + 1);
    EXPECT_TRUE(form->RequestLines().first().endsWith(QStringLiteral("request: r10")));
    EXPECT_EQ(form->RequestsMemo->toPlainText().split(QLatin1Char('\n')), form->RequestLines());

    client.socket.disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ConnectionLines().size() == 2; }, 5000));
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{1,2}:\d\d:\d\d(am|pm),  IP: 127\.0\.0\.1 connected$)"))
                    .match(form->ConnectionLines()[0])
                    .hasMatch());
    EXPECT_TRUE(form->ConnectionLines()[1].endsWith(QStringLiteral("IP: 127.0.0.1 disconnected")));
}

TEST_F(BrackwinServerTest, ListensOnLoopbackUnlessTheSettingNamesAnAddress)
{
    struct Case {
        const char* setting;
        QHostAddress address;
        bool valid;
    };
    const Case cases[] = {
        {"", QHostAddress(QHostAddress::LocalHost), true},
        {"any", QHostAddress(QHostAddress::Any), true},
        {"0.0.0.0", QHostAddress(QStringLiteral("0.0.0.0")), true},
        {" 192.168.1.20 ", QHostAddress(QStringLiteral("192.168.1.20")), true},
        {"::1", QHostAddress(QHostAddress::LocalHostIPv6), true},
        {"race-pc", QHostAddress(QHostAddress::LocalHost), false},
    };
    for (const Case& c : cases) {
        // Starts with the opposite of the expected result, so the check fails if the function
        // leaves the flag unset.
        bool valid = !c.valid;
        EXPECT_EQ(CompanionListenAddress(QString::fromLatin1(c.setting), &valid), c.address) << c.setting;
        EXPECT_EQ(valid, c.valid) << c.setting;
    }

    // Without the setting: loopback. A setting that names no address is
    // logged and loopback is used.
    start();
    EXPECT_EQ(form->findChild<QTcpServer*>()->serverAddress(), QHostAddress(QHostAddress::LocalHost));
    // The address is read when listening starts, so the server is switched off and on again for
    // the new setting to count.
    form->IdTCPServer1Active = false;
    EXPECT_FALSE(form->Listening());
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, CompanionAddressSetting, QStringLiteral("race-pc")));
    start();
    EXPECT_EQ(form->findChild<QTcpServer*>()->serverAddress(), QHostAddress(QHostAddress::LocalHost));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("race-pc"))) << ErrorLogText().toStdString();
}

TEST_F(BrackwinServerTest, SwitchingOffClosesTheConnectionsAndABusyPortIsLogged)
{
    const uint16_t port = start();
    Client client(port);
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ConnectionCount() == 1; }, 5000));
    form->IdTCPServer1Active = false;
    EXPECT_FALSE(form->IdTCPServer1Active);
    // The connections are gone as soon as the assignment returns, without a turn of the event
    // loop.
    EXPECT_EQ(form->ConnectionCount(), 0);
    EXPECT_TRUE(client.closedByServer());

    QTcpServer other;
    // Holds a port so that the server cannot have it. The switch then still reads true while
    // Listening() is false, and one error is logged.
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    PeripheralSettings().BrackwinPort = other.serverPort();
    const int errors = ErrorCount();
    form->IdTCPServer1Active = true;
    EXPECT_TRUE(form->IdTCPServer1Active);
    EXPECT_FALSE(form->Listening());
    EXPECT_EQ(ErrorCount(), errors + 1);
}

}  // namespace
