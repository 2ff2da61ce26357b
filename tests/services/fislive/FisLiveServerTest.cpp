// The live-data server as a separate process on 127.0.0.1 with free ports:
// what it acknowledges, what it journals and what it refuses.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "exchange/FISLiveProtocol.h"
#include "exchange/FISLiveQueue.h"
#include "exchange/FISLiveTransport.h"
#include "platform/SettingsStore.h"
#include "services/fislive/FisLiveJournal.h"
#include "services/fislive/FisLiveRaces.h"
#include "tests/support/FISLiveTicks.h"
#include "tests/support/FisLiveServerProcess.h"
#include "tests/support/TempConfigHome.h"

namespace {

// The one race that WriteRaces lists and the codex that Wire uses by default, so a plain Wire call
// addresses a known race.
const QString Codex = QStringLiteral("5012");
// The ampersand has to be escaped in XML, so the raw and the escaped form differ and TearDown must
// look for both.
const QString Password = QStringLiteral("Pw-Quartz&7");
// Few rounds keep the tests quick; the program's default is far more.
constexpr int TestIterations = 1000;

// A piece of pattern without anchors or a group: Ack puts it inside the attribute to mask the
// server's stamp, and the journal test wraps it in a group to capture the client's.
const QString Stamp = QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}Z");

// The timestamp is fixed, so the same bib gives the same text each time and a journaled body can
// be compared with a fresh call. The lines end in a bare CR.
QString EventBody(int bib)
{
    return QStringLiteral(
               "<raceevent timestamp=\"2026-01-15T09:30:05.123Z\">\r<start bib=\"%1\"/>\r"
               "</raceevent>\r")
        .arg(bib);
}

// The wire bytes of a message as the client writes them.
QByteArray Wire(const QString& body, int64_t sequence, const QString& password = Password, const QString& codex = Codex)
{
    return (FISEnvelope(body, codex, password, sequence) + QStringLiteral("\r\n")).toUtf8();
}

// A blocking client for one connection. The tests run no event loop, so writing, reading and
// noticing a close all happen inside the socket's waitFor calls.
class Client {
public:
    explicit Client(quint16 port)
    {
        socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
        EXPECT_TRUE(socket_.waitForConnected(5000)) << socket_.errorString().toStdString();
    }
    void Send(const QByteArray& bytes)
    {
        socket_.write(bytes);
        // write() only fills the socket's buffer, so the loop pushes the bytes out before
        // returning. A failed wait ends it, which matters when the server closes in the middle of
        // a message that is too long.
        while (socket_.bytesToWrite() > 0)
            if (!socket_.waitForBytesWritten(5000))
                break;
    }
    // The next whole reply; empty when the server closes or says nothing.
    QString Reply(int timeoutMs = 5000)
    {
        QString reply;
        for (;;) {
            // The buffer is tried before the socket, since one read may bring part of a reply or
            // more than one. Bytes left over stay in buffer_ for the next call.
            if (FISExtractReply(buffer_, reply))
                return reply;
            // The timeout applies to each wait, not to the whole reply, so a reply arriving in
            // pieces may take longer in total.
            if (!socket_.waitForReadyRead(timeoutMs))
                return QString();
            buffer_ += socket_.readAll();
        }
    }
    QString Exchange(const QByteArray& bytes)
    {
        Send(bytes);
        return Reply();
    }
    // True when the server closes the connection (whatever it sent first is
    // read and dropped).
    bool ClosedByServer(int timeoutMs = 5000)
    {
        // An earlier wait, as in Reply, may already have seen the close; there is then nothing
        // left to wait for.
        if (socket_.state() == QAbstractSocket::UnconnectedState)
            return true;
        // The wait fails both on a close and on a timeout. The state tells them apart: after a
        // mere timeout the socket is still connected and the answer is false.
        while (socket_.waitForReadyRead(timeoutMs))
            socket_.readAll();
        return socket_.state() != QAbstractSocket::ConnectedState;
    }

private:
    QTcpSocket socket_;
    QByteArray buffer_;
};

// Gives each test its own folder with a race list of one race, a journal path and a server process
// that the test starts itself, so it can pass options or damage the files first. TearDown adds the
// password check to every test here.
class FisLiveServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        WriteRaces();
    }

    void WriteRaces()
    {
        // Truncating puts the list back to the single race, which the test with damaged files
        // relies on between its cases. The file is closed when the function returns, so the line
        // is on disk before a server is started.
        QFile file(races_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(FisLiveRaceLine(MakeFisLiveRace(Codex, Password, TestIterations)));
    }

    void TearDown() override
    {
        // The server is stopped before its output and journal are searched, so that nothing is
        // added after the check.
        Stop();
        // The password is in no output and nowhere in the journal.
        const QByteArray secret = Password.toUtf8();
        const QByteArray escaped = FISXmlEscape(Password).toUtf8();
        for (const QByteArray& text : {server_.Out(), server_.Err(), out_, err_}) {
            EXPECT_FALSE(text.contains(secret)) << text.constData();
            EXPECT_FALSE(text.contains(escaped));
        }
        QFile file(journal_);
        // The journal need not exist, for example when a test never started the server; the search
        // is then skipped.
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray journal = file.readAll();
            EXPECT_FALSE(journal.contains(secret) || journal.contains(escaped)) << journal.constData();
        }
    }

    // Starts the server on free ports; false when it did not come up.
    bool Start(const QStringList& extra = {})
    {
        // server_ got its path at construction, but a test may have changed journal_ since, so the
        // current one is handed over at each start.
        server_.SetJournal(journal_);
        const bool up = server_.Start(extra);
        // The ports can differ after each start, so a client made after a restart must take men_
        // and women_ anew.
        men_ = server_.MenPort();
        women_ = server_.WomenPort();
        return up;
    }

    // SIGTERM; the exit code.
    int Stop() { return server_.Stop(); }

    // Reads the file itself, also while the server runs, so it shows what has been written by that
    // moment.
    QList<FisLiveJournalEntry> Journal() const { return ReadFisLiveJournal(journal_); }

    // Empty when the reply is exactly the acknowledgement (a rejection with
    // the error), else the reply with the server's stamp masked.
    static QString Ack(const QString& reply, int64_t sequence, const QString& error = QString(),
                       const QString& codex = Codex)
    {
        // The server's own stamp is the one part not known in advance.
        static const QRegularExpression stamp(QStringLiteral("timestamp=\"") + Stamp + QStringLiteral("\""));
        QString masked = reply;
        // Only a stamp of the exact shape is masked; one without milliseconds or the final Z stays
        // as it is and the comparison fails.
        masked.replace(stamp, QStringLiteral("timestamp=\"*\""));
        // The arg call belongs to the last literal alone, so the codex is joined as plain text and
        // is not searched for place markers.
        const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<livetiming codex=\"") +
                             codex + QStringLiteral("\" sequence=\"%1\" timestamp=\"*\"").arg(sequence);
        const QString expected =
            error.isEmpty() ? head + QStringLiteral("/>")
                            : head + QStringLiteral("><error>") + error + QStringLiteral("</error></livetiming>");
        return masked == expected ? QString() : masked;
    }

    // The order of these members matters: the two paths are built from dir_ and server_ from the
    // paths. Destruction runs the other way, so the server object goes before the folder is
    // deleted.
    QTemporaryDir dir_;
    QString races_ = dir_.filePath(QStringLiteral("races.txt"));
    QString journal_ = dir_.filePath(QStringLiteral("journal.xml"));
    FisLiveServerProcess server_{QStringLiteral(TINDREL_FISLIVE_SERVER), races_, journal_};
    quint16 men_ = 0;
    quint16 women_ = 0;
    // The output and error of the add-race runs.
    QByteArray out_;
    QByteArray err_;
};

TEST_F(FisLiveServerTest, JournalsEachAcceptedMessageBeforeItsExactAcknowledgement)
{
    ASSERT_TRUE(Start());
    // A body with markup characters, non-ASCII text and CR line ends must come
    // back from the journal exactly.
    const QString message = QStringLiteral(
        "<message timestamp=\"2026-01-15T09:30:05.123Z\">\r"
        "<text>Delay &amp; wind: start at 10:15 \u00e9t\u00e9 \U0001F3BF</text>\r"
        "</message>\r");
    const QByteArray menWire = Wire(message, 7);
    const QByteArray womenWire = Wire(EventBody(21), 8);
    Client men(men_);
    const QString menReply = men.Exchange(menWire);
    EXPECT_EQ(Ack(menReply, 7), QString());
    Client women(women_);
    EXPECT_EQ(Ack(women.Exchange(womenWire), 8), QString());

    // Read while the server is still running and right after the replies, so the entries must have
    // been written by the time the acknowledgements went out.
    const QList<FisLiveJournalEntry> journal = Journal();
    ASSERT_EQ(journal.size(), 2);
    // The body has a timestamp of the same shape, but the envelope opens first, so the first match
    // is the envelope's stamp. That is the one the journal must keep, not the time of arrival.
    const QString menStamp = QRegularExpression(QStringLiteral("timestamp=\"(") + Stamp + QStringLiteral(")\""))
                                 .match(QString::fromUtf8(menWire))
                                 .captured(1);
    EXPECT_EQ(journal[0].Codex, Codex);
    EXPECT_EQ(journal[0].Half, QLatin1Char('M'));
    EXPECT_EQ(journal[0].Sequence, 7);
    EXPECT_EQ(journal[0].Timestamp, menStamp);
    EXPECT_EQ(journal[0].Body, message);
    // The envelope names no half; the port a message came in on decides it, M for the men's and L
    // for the women's.
    EXPECT_EQ(journal[1].Half, QLatin1Char('L'));
    EXPECT_EQ(journal[1].Sequence, 8);
    EXPECT_EQ(journal[1].Body, EventBody(21));

    // A clean stop on SIGTERM; the journal reads back the same afterwards.
    EXPECT_EQ(Stop(), 0);
    EXPECT_TRUE(server_.Out().endsWith("stopped\n")) << server_.Out().constData();
    EXPECT_EQ(Journal().size(), 2);
}

TEST_F(FisLiveServerTest, RefusesWithoutJournalingAndKeepsTheConnection)
{
    ASSERT_TRUE(Start());
    // One message with a single defect and the error it must bring. The codex is given only where
    // the reply has to echo another one than the default.
    struct Case {
        const char* name;
        QByteArray wire;
        int64_t sequence;
        QString error;
        QString codex = Codex;
    };
    // The wrong password differs from the real one just in the case of its first letter, so the
    // comparison must be exact. Sequence 0 counts as malformed, so numbering has to start at 1.
    const std::vector<Case> cases = {
        {"unknown codex", Wire(EventBody(1), 3, Password, QStringLiteral("9999")), 3, "unknown codex",
         QStringLiteral("9999")},
        {"wrong password", Wire(EventBody(1), 4, QStringLiteral("pw-quartz&7")), 4, "wrong password"},
        {"empty password", Wire(EventBody(1), 5, QString()), 5, "wrong password"},
        {"unknown root", Wire(QStringLiteral("<results>\r</results>\r"), 6), 6, "unknown message"},
        {"no body", Wire(QString(), 7), 7, "unknown message"},
        {"two roots", Wire(QStringLiteral("<keepalive/>\r<keepalive/>\r"), 8), 8, "unknown message"},
        {"sequence 0", Wire(EventBody(1), 0), 0, "malformed message"},
        {"no password attribute",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<livetiming codex=\"5012\" sequence=\"9\" "
         "timestamp=\"2026-01-15T09:30:05.123Z\">\r\n<keepalive/>\r</livetiming>\r\n",
         9, "malformed message"},
        {"not XML", Wire(QStringLiteral("<keepalive a=1/>\r"), 10), 10, "malformed message"},
        {"undefined entity", Wire(QStringLiteral("<message>\r<text>&lol;</text>\r</message>\r"), 11), 11,
         "malformed message"},
        // Let through by the stream reader, but not XML (nor could it be
        // journaled as sent).
        {"control character", Wire(QStringLiteral("<message>\r<text lang\x18=\"en\">a</text>\r</message>\r"), 12), 12,
         "malformed message"},
    };
    // All cases share this connection: if a refusal closed it, the next case would get no reply.
    Client client(men_);
    for (const Case& c : cases) {
        const QString reply = client.Exchange(c.wire);
        // Even a refused message, unreadable XML included, is answered with its own codex and
        // sequence, so the sender can tell which one failed. The stamp between the two checked
        // parts is not compared.
        QString expected =
            QStringLiteral("<livetiming codex=\"%1\" sequence=\"%2\" timestamp=\"").arg(c.codex).arg(c.sequence);
        EXPECT_TRUE(reply.contains(expected)) << c.name << ": " << reply.toStdString();
        EXPECT_TRUE(reply.endsWith(QStringLiteral("\"><error>") + c.error + QStringLiteral("</error></livetiming>")))
            << c.name << ": " << reply.toStdString();
    }
    // The same connection still takes a good message, and only it is kept.
    EXPECT_EQ(Ack(client.Exchange(Wire(QStringLiteral("<keepalive/>\r"), 13)), 13), QString());
    const QList<FisLiveJournalEntry> journal = Journal();
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal[0].Sequence, 13);
}

TEST_F(FisLiveServerTest, ARetriedEnvelopeIsAcknowledgedAgainButJournaledOnce)
{
    ASSERT_TRUE(Start());
    // The bytes are built once and kept, so each retry is identical down to the envelope's stamp.
    const QByteArray first = Wire(EventBody(5), 5);
    {
        // The block ends the first connection, so the next client is a real reconnect.
        Client client(men_);
        EXPECT_EQ(Ack(client.Exchange(first), 5), QString());
        EXPECT_EQ(Ack(client.Exchange(first), 5), QString());
    }
    // The retry after a reconnect; then the client's next run, which starts
    // its sequence at 1 again. The same sequence on the women's port is
    // another message.
    Client again(men_);
    EXPECT_EQ(Ack(again.Exchange(first), 5), QString());
    Client nextRun(men_);
    EXPECT_EQ(Ack(nextRun.Exchange(Wire(EventBody(6), 1)), 1), QString());
    Client women(women_);
    EXPECT_EQ(Ack(women.Exchange(first), 5), QString());

    const QList<FisLiveJournalEntry> journal = Journal();
    // Five messages were acknowledged but three are kept: 5 and 1 from the men's port and 5 from
    // the women's. Sequence 1 after 5 is accepted, so a lower number alone does not make a message
    // a duplicate.
    ASSERT_EQ(journal.size(), 3);
    EXPECT_EQ(journal[0].Sequence, 5);
    EXPECT_EQ(journal[1].Sequence, 1);
    EXPECT_EQ(journal[2].Half, QLatin1Char('L'));

    // Also across a restart of the server: the journal is read back.
    EXPECT_EQ(Stop(), 0);
    ASSERT_TRUE(Start());
    Client afterRestart(men_);
    EXPECT_EQ(Ack(afterRestart.Exchange(first), 5), QString());
    EXPECT_EQ(Journal().size(), 3);
}

TEST_F(FisLiveServerTest, TwentyClientsAtOnceEachGetTheirOwnAcknowledgement)
{
    ASSERT_TRUE(Start());
    // A QTcpSocket can be neither copied nor moved, so the clients are held by pointer.
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 1; i <= 20; ++i) {
        // Odd numbers go to the men's port and even ones to the women's. Adding 100 keeps the
        // parity, so the sequence alone tells port and bib: 113 is bib 13 on the men's port.
        clients.push_back(std::make_unique<Client>(i % 2 ? men_ : women_));
        clients.back()->Send(Wire(EventBody(i), 100 + i));
    }
    // Replies are read only after all twenty messages have been sent, so the server has them in
    // hand together.
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(Ack(clients[i - 1]->Reply(), 100 + i), QString()) << i;
    const QList<FisLiveJournalEntry> journal = Journal();
    ASSERT_EQ(journal.size(), 20);
    // The order in the journal is left open, as the clients race each other. Twenty entries with
    // twenty different sequences mean that none is doubled or lost.
    QSet<int64_t> sequences;
    for (const FisLiveJournalEntry& e : journal) {
        sequences.insert(e.Sequence);
        EXPECT_EQ(e.Half, e.Sequence % 2 ? QLatin1Char('M') : QLatin1Char('L'));
        EXPECT_EQ(e.Body, EventBody(static_cast<int>(e.Sequence - 100)));
    }
    EXPECT_EQ(sequences.size(), 20);
}

TEST_F(FisLiveServerTest, AMessageOverOneMebibyteClosesTheConnectionUnjournaled)
{
    ASSERT_TRUE(Start());
    // An envelope of exactly the limit, and one byte more.
    const auto sized = [](qsizetype bytes, int64_t sequence) {
        // The same envelope with an empty text gives the size of everything but the padding; each
        // x then adds one byte. Trimming removes the final CR LF, which does not count towards the
        // limit: the largest accepted wire is 1048576 + 2 bytes.
        const QByteArray frame = Wire(QStringLiteral("<message>\r<text></text>\r</message>\r"), sequence).trimmed();
        QByteArray wire = Wire(QStringLiteral("<message>\r<text>") + QString(bytes - frame.size(), QLatin1Char('x')) +
                                   QStringLiteral("</text>\r</message>\r"),
                               sequence);
        EXPECT_EQ(wire.trimmed().size(), bytes);
        return wire;
    };
    Client atLimit(men_);
    EXPECT_EQ(Ack(atLimit.Exchange(sized(1048576, 1)), 1), QString());
    Client over(men_);
    over.Send(sized(1048577, 2));
    // Unlike a malformed message, one that is too long costs the client its connection.
    EXPECT_TRUE(over.ClosedByServer());
    const QList<FisLiveJournalEntry> journal = Journal();
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal[0].Sequence, 1);
}

TEST_F(FisLiveServerTest, ADocumentTypeDeclarationIsRefused)
{
    ASSERT_TRUE(Start());
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    const std::vector<QByteArray> cases = {
        declaration + "<!DOCTYPE livetiming>\r\n",
        declaration + "<!DOCTYPE livetiming [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>\r\n",
    };
    for (const QByteArray& doctype : cases) {
        QByteArray wire = Wire(QStringLiteral("<message>\r<text>&b;</text>\r</message>\r"), 3);
        // The text replaced must match the start of the envelope byte for byte, or the message
        // would go out without a document type.
        wire.replace(declaration, doctype);
        Client client(men_);
        const QString reply = client.Exchange(wire);
        EXPECT_TRUE(reply.endsWith(QStringLiteral("<error>malformed message</error></livetiming>")))
            << reply.toStdString();
        // The close sets this apart from an ordinary malformed message, such as an undefined
        // entity, after which the connection stays open. The second case does declare the entity
        // b, which would expand to 4 x 10 = 40 letters, and is refused all the same.
        EXPECT_TRUE(client.ClosedByServer());
    }
    EXPECT_TRUE(Journal().isEmpty());
}

TEST_F(FisLiveServerTest, AJournalThatCannotBeWrittenIsNeverAcknowledged)
{
    // On Linux this device can be opened, but each write to it fails as if the disk were full.
    journal_ = QStringLiteral("/dev/full");
    ASSERT_TRUE(Start());
    Client client(men_);
    client.Send(Wire(EventBody(1), 1));
    EXPECT_EQ(client.Reply(), QString());
    EXPECT_TRUE(client.ClosedByServer());
    // The failed write costs the connection but not the server, which still runs and stops
    // normally.
    EXPECT_EQ(Stop(), 0);
    EXPECT_TRUE(server_.Out().contains("not acknowledged")) << server_.Out().constData();
    // TearDown reads the whole journal, and the device supplies zero bytes without end, so the
    // path must be put back first.
    journal_ = dir_.filePath(QStringLiteral("journal.xml"));
}

TEST_F(FisLiveServerTest, ConnectionsBeyondSixtyFourAreClosed)
{
    ASSERT_TRUE(Start());
    std::vector<std::unique_ptr<Client>> open;
    // The connections are split evenly over both ports, so the limit of 64 is shared by the two
    // and not counted per port.
    for (int i = 0; i < 64; ++i)
        open.push_back(std::make_unique<Client>(i % 2 ? men_ : women_));
    // A finished connect does not yet mean that the server has taken the connection; a reply does.
    // After this loop all 64 places are surely in use. The sequence is i + 1 because 0 would be
    // refused.
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(Ack(open[i]->Exchange(Wire(QStringLiteral("<keepalive/>\r"), i + 1)), i + 1), QString()) << i;
    Client extra(men_);
    EXPECT_TRUE(extra.ClosedByServer());
    // A place that comes free is taken again.
    open.pop_back();
    std::unique_ptr<Client> next;
    // The server may notice the freed place a little later, so a client that is turned away is
    // dropped and another one tries. If all 50 fail, next ends up null and the last check reports
    // it.
    for (int attempt = 0; attempt < 50; ++attempt) {
        next = std::make_unique<Client>(men_);
        const QString reply = next->Exchange(Wire(QStringLiteral("<keepalive/>\r"), 99));
        if (!reply.isEmpty()) {
            EXPECT_EQ(Ack(reply, 99), QString());
            break;
        }
        next.reset();
    }
    EXPECT_NE(next, nullptr);
}

TEST_F(FisLiveServerTest, AnIdleConnectionIsClosed)
{
    // The client sends nothing at all, and the wait of 10 s leaves ample room over the limit of 1
    // s.
    ASSERT_TRUE(Start({QStringLiteral("--idle-seconds"), QStringLiteral("1")}));
    Client client(men_);
    EXPECT_TRUE(client.ClosedByServer(10000));
}

TEST_F(FisLiveServerTest, AddRaceReadsThePasswordFromStandardInput)
{
    const QString codex = QStringLiteral("7788");
    // Runs the add-race command to its end and returns its exit code. The output is collected over
    // all runs so that TearDown can search it for the password.
    const auto addRace = [this](const QString& codex, const QByteArray& input) {
        QProcess p;
        p.start(QStringLiteral(TINDREL_FISLIVE_SERVER),
                {QStringLiteral("add-race"), codex, QStringLiteral("--races"), races_});
        p.write(input);
        // Ends the program's input; with empty input this is how it learns that no password will
        // come.
        p.closeWriteChannel();
        p.waitForFinished(30000);
        out_ += p.readAllStandardOutput();
        err_ += p.readAllStandardError();
        return p.exitCode();
    };
    // Only the first line is the password (a Windows line end is not part
    // of it); no password at all is refused and changes nothing.
    EXPECT_EQ(addRace(codex, Password.toUtf8() + "\r\nsecond line\n"), 0);
    QFile racesFile(races_);
    ASSERT_TRUE(racesFile.open(QIODevice::ReadOnly));
    const QByteArray races = racesFile.readAll();
    racesFile.close();
    // One line for the race from SetUp and one for the new race.
    EXPECT_EQ(races.count('\n'), 2);
    // Neither the group nor others may read the list, since it holds data derived from the
    // passwords.
    EXPECT_EQ(QFile::permissions(races_) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    EXPECT_NE(addRace(codex, QByteArray()), 0);
    EXPECT_NE(addRace(QString(), Password.toUtf8() + "\n"), 0);
    // Both refused calls, one without a password and one without a codex, must leave the file the
    // same byte for byte.
    ASSERT_TRUE(racesFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(racesFile.readAll(), races);
    racesFile.close();

    ASSERT_TRUE(Start());
    Client client(women_);
    EXPECT_EQ(Ack(client.Exchange(Wire(EventBody(3), 1, Password, codex)), 1, QString(), codex), QString());
    // Together with the message before it this shows where the password ends: the first line
    // without its CR is accepted, and the second line is no password.
    EXPECT_EQ(Ack(client.Exchange(Wire(EventBody(3), 2, QStringLiteral("second line"), codex)), 2,
                  QStringLiteral("wrong password"), codex),
              QString());

    // A new password for a listed race replaces the old one, also while the
    // server runs.
    EXPECT_EQ(addRace(codex, "Another-Pw\n"), 0);
    EXPECT_EQ(Ack(client.Exchange(Wire(EventBody(3), 3, Password, codex)), 3, QStringLiteral("wrong password"), codex),
              QString());
    EXPECT_EQ(Ack(client.Exchange(Wire(EventBody(3), 4, QStringLiteral("Another-Pw"), codex)), 4, QString(), codex),
              QString());
    // Of the four messages the two with a valid password, sequences 1 and 4, are kept.
    ASSERT_EQ(Journal().size(), 2);
}

TEST_F(FisLiveServerTest, DamagedFilesStopTheStartWithAReason)
{
    struct Case {
        const char* name;
        QString file;
        QByteArray content;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"races", races_, "5012\tpbkdf2-sha256\t1000\tzz\n", "line 1: not a race"},
        {"journal", journal_, "<entry codex=\"5012\" half=\"M\" sequence=\"1\" timestamp=\"t\">",
         "line 1: not a journal entry"},
    };
    for (const Case& c : cases) {
        QFile file(c.file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        EXPECT_FALSE(Start()) << c.name;
        EXPECT_NE(Stop(), 0) << c.name;
        EXPECT_TRUE(server_.Err().contains(c.reason)) << c.name << ": " << server_.Err().constData();
        // The damaged file must keep its size: the server does not cut or overwrite it, so its
        // content can still be examined.
        EXPECT_EQ(QFile(c.file).size(), c.content.size()) << c.name;
        // Without this the next case could find its reason in the output of the one before. The
        // files are then reset so that each case has a single damaged file.
        server_.ClearErr();
        QFile::remove(journal_);
        WriteRaces();
    }
}

// The program's own sender through the server: messages queued while the
// server is down (killed, not stopped) arrive once each and in order when it
// is back on the same port.
TEST_F(FisLiveServerTest, TheSendersMessagesArriveOnceEachAcrossAServerCrash)
{
    TempConfigHome config;
    // The times are shared by the whole test program, so they are saved here and put back at the
    // end. The queue is likewise initialised before and after.
    const FISLiveTimes savedTimes = TheFISLiveTimes();
    TheFISLiveTimes() = FISLiveTimes{2000, 20, 2000, 3000};
    InitFISLiveQueue();
    ASSERT_TRUE(Start());
    // Kept because the sender's settings name this port; the restarted server must be told to use
    // it again.
    const quint16 port = men_;
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, FISLiveServerSetting, QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, FISLiveMenPortSetting, QString::number(port)));

    FISLiveRaceState state;
    state.Sending = true;
    state.FisCode = Codex;
    state.CurrentSex = 1;
    state.Password = Password;
    state.DataFolder = dir_.path();
    // Declared before the sender, which holds a pointer to it, so the transport is destroyed after
    // it.
    FISLiveTcpTransport transport;
    FISLiveSender sender;
    // The state is captured by reference, so the sender sees the current values at each call.
    sender.State = [&state] { return state; };
    sender.RetryMs = 100;
    sender.LongRetryMs = 300;
    sender.Transport = &transport;
    const auto tickFor = [&](int ms) { return TickUntilSent(sender, transport, ms); };

    sender.AddToQueue(EventBody(1));
    ASSERT_TRUE(tickFor(5000));
    // Message 1 is acknowledged by now, so its journal entry has to survive a process that gets no
    // chance to finish its work.
    server_.Kill();
    for (int bib = 2; bib <= 4; ++bib)
        sender.AddToQueue(EventBody(bib));
    // False means that messages are still waiting. With retries set to 100 and 300 ms, 800 ms is
    // time for several attempts.
    EXPECT_FALSE(tickFor(800));
    EXPECT_EQ(FISLiveQueueCount(), 3);
    // The first waiting message is tried again and again, counted 1, 2, 3
    // in order, and kept.
    QStringList attempts;
    for (const QString& line : sender.MemoLines())
        if (line.contains("FIS connection unavailable; #"))
            attempts << line.section(QLatin1Char(';'), 1, 2).trimmed();
    // How many attempts fit in depends on timing, so at least three are required and just the
    // first three are compared. All name #2: messages 3 and 4 wait behind it.
    ASSERT_GE(attempts.size(), 3) << attempts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(attempts.mid(0, 3), (QStringList{"#2 attempt 1; unsent message retained",
                                               "#2 attempt 2; unsent message retained",
                                               "#2 attempt 3; unsent message retained"}));

    ASSERT_TRUE(Start({QStringLiteral("--men-port"), QString::number(port)}));
    ASSERT_TRUE(tickFor(5000));
    // The same journal now spans both server runs: message 1 from before the crash, then 2 to 4,
    // with no gap and no repeat.
    const QList<FisLiveJournalEntry> journal = Journal();
    ASSERT_EQ(journal.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(journal[i].Sequence, i + 1);
        EXPECT_EQ(journal[i].Body, EventBody(i + 1));
    }
    EXPECT_EQ(sender.SkippedCount(), 0);
    for (const QString& line : sender.MemoLines())
        EXPECT_FALSE(line.contains(Password) || line.contains(FISXmlEscape(Password)));
    transport.Free();
    InitFISLiveQueue();
    TheFISLiveTimes() = savedTimes;
}

}  // namespace
