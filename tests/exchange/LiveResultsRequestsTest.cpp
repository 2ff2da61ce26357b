/*
 * Exercises the requests to the live results service against a TLS server on the loopback address,
 * from escaping a value to delivering a reply. QVPost checks the address and key, sends and
 * returns the reply or throws; QVStartRequest does the same work on another thread and hands reply
 * and error to a callback on the GUI thread. The base address, the pending flag and the race
 * context version are shared by the whole process, so the fixture sets them up and waits for a
 * running request before it lets go. Replies to registering and unregistering are parsed
 * separately, without a server.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QThread>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

#include "core/ErrorLog.h"
#include "core/Https.h"
#include "core/RaceContext.h"
#include "core/DelphiDateTime.h"
#include "exchange/LiveResultsRequests.h"
#include "platform/SettingsStore.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempConfigHome.h"

namespace {

// A valid key is 32 lower-case hex digits. The letters matter, since tests derive a refused key
// from this one with toUpper().
const QString Key = QStringLiteral("0123456789abcdef0123456789abcdef");

// A handler that holds its answer until the test opens it.
class HeldAnswer {
public:
    explicit HeldAnswer(QByteArray answer) : answer_(std::move(answer)) {}
    std::optional<QByteArray> operator()()
    {
        std::unique_lock<std::mutex> guard(lock_);
        // The predicate is tested before sleeping, so an Open() that came first is not missed. The
        // limit of ten seconds keeps a failed test from blocking the server for good.
        changed_.wait_for(guard, std::chrono::seconds(10), [this] { return open_; });
        return answer_;
    }
    void Open()
    {
        // The flag changes under the lock; otherwise the notification could fall between the
        // waiter's test of open_ and its sleep, and be lost.
        std::lock_guard<std::mutex> guard(lock_);
        open_ = true;
        changed_.notify_all();
    }

private:
    QByteArray answer_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool open_ = false;
};

// Runs the event loop until done() or 10 s have passed.
bool WaitFor(const std::function<bool()>& done)
{
    // Callbacks of QVStartRequest arrive on this thread, so the wait has to process events; merely
    // sleeping would hold up the very delivery it waits for.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so that a condition met during the last round of events still counts as
    // success.
    return done();
}

// Gives each test the client settings for the loopback server and a configuration folder of its
// own. A test that needs the network creates its server and then calls UseServer, since the port
// is known only once the server exists.
class LiveResultsRequestsTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
        // The client is given the loopback server's CA file, without which its certificate could
        // not be verified, and a short bound on waiting for a reply.
        HttpsTestOverrides overrides;
        overrides.CaFile = LoopbackHttpServer::CaFile();
        overrides.ReplyBoundSeconds = 2;
        SetHttpsTestOverrides(overrides);
        ResetQVRequests();
    }
    void TearDown() override
    {
        // A request may still be running when a test body ends, as after the last line of
        // BusyFlagIsClearedWhenTheCallbackRaises. Left alone it would reach into the next test,
        // whose own request would be refused as a second one.
        ASSERT_TRUE(WaitFor([] { return !QVRequestPending(); }));
        // The base address outlives the fixture, and AddressesComeFromTheSettings expects to start
        // from the built-in one.
        SetLiveResultsURL(BuiltInLiveResultsAddress);
        GlobalsTest::TearDown();
    }
    // The service's base address is the server's.
    static void UseServer(const LoopbackHttpServer& server) { SetLiveResultsURL(server.Url(QString())); }
    // Turns an exception into text that can be compared. An empty string means the call returned
    // normally, a Quorvane error keeps its message, and a transport error gives only its class
    // name. Exceptions of other types pass through.
    static QString Failure(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const EQuorvaneError& e) {
            return QStringLiteral("EQuorvaneError: ") + e.Message();
        } catch (const EHTTPClientError&) {
            return QStringLiteral("EHTTPClientError");
        }
        return QString();
    }
    TempConfigHome config;
};

// The handler holds its own copy of the answer, so it can be called long after the argument is
// gone.
LoopbackHttpServer::Handler Always(const QByteArray& answer)
{
    return [answer](const LoopbackRequest&) { return std::optional<QByteArray>(answer); };
}

// A character that may not travel as it is becomes its decimal UTF-16 code in braces, such as
// {252} for ü. The emoji U+1F600 is two code units, D83D and DE00, hence {55357}{56832}. A few
// characters are replaced instead: a space by +, an apostrophe by a backtick, & by "and"; # is
// dropped.
TEST_F(LiveResultsRequestsTest, RTFixEscapesEveryUnsafeCharacter)
{
    const std::pair<QString, QString> cases[] = {
        {"Mount Harrow Cup", "Mount+Harrow+Cup"},
        {"O'Brien", "O`Brien"},
        {"Smith & Sons", "Smith+and+Sons"},
        {"#1 race", "1+race"},
        {QString::fromUtf8("Émile Müller"), "{201}mile+M{252}ller"},
        {QString::fromUtf8("é"), "{233}"},
        {QString::fromUtf8("😀"), "{55357}{56832}"},  // one code unit at a time
        {"100%41", "100{37}41"},                     // form decoding would make it "100A"
        {"a+b", "a{43}b"},                           // and this "a b"
        {"{1}", "{123}1{125}"},                      // a typed brace is not read as a code
        {"\"<b>:;?", "{34}{60}b{62}{58}{59}{63}"},
        {"!$()*,-./09=@AZ[\\]^_`az~", "!$()*,-./09=@AZ[\\]^_`az~"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(RTFix(in), out) << in.toStdString();
}

TEST_F(LiveResultsRequestsTest, PostSendsTheBodyInOrderOverHttpsAndReturnsTheReply)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls,
                              Always(LoopbackHttpServer::Reply(200, "42*", "Content-Type: text/plain\r\n")));
    ASSERT_TRUE(server.Listening());
    UseServer(server);
    // The plain-HTTP form of the base address goes out encrypted.
    const QString plain = server.Url(QStringLiteral("/rtcomp.php"), QStringLiteral("http"));
    // The data arrives in the form built for a query, and its leading "?&" is removed. The version
    // and then the key are appended after it, while x{43} goes out as it is because QVPost does
    // not escape again.
    EXPECT_EQ(QVPost(plain, QStringLiteral("?&a=1&b=x{43}"), Key), QStringLiteral("42*"));
    EXPECT_EQ(QVPost(QVEndpoint(QStringLiteral("rtlogos")), QString(), QString()), QStringLiteral("42*"));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Target, "/rtcomp.php");
    EXPECT_EQ(requests[0].Body, "a=1&b=x{43}&v=2&k=" + Key.toLatin1());
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[1].Target, "/rtlogos.php");
    // With no data and no key, the body is the version alone; an empty key adds no k parameter.
    EXPECT_EQ(requests[1].Body, "&v=2");
}

TEST_F(LiveResultsRequestsTest, PostRefusesBeforeSendingAnything)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, Always(LoopbackHttpServer::Reply(200, "ok")));
    UseServer(server);
    const QString port = QString::number(server.Port());
    const QString destination = QStringLiteral("EQuorvaneError: Invalid Quorvane destination");
    // Comparing only the start of the address would let several of these pass. After the port,
    // ".example.org" changes the host and "@example.org" turns everything before it into user
    // information. An address that ends at the port has no page to post to, and a query is refused
    // with a message of its own.
    const std::pair<QString, QString> cases[] = {
        {"https://127.0.0.2:" + port + "/rtcomp.php", destination},
        {"https://127.0.0.1:" + port + ".example.org/rtcomp.php", destination},
        {"https://127.0.0.1:" + port + "@example.org/rtcomp.php", destination},
        {"https://127.0.0.1:" + port, destination},
        {"ftp://127.0.0.1:" + port + "/rtcomp.php", destination},
        {"https://127.0.0.1:" + port + "/rtcomp.php?R=1", "EQuorvaneError: Quorvane parameters must use POST"},
    };
    for (const auto& [url, failure] : cases)
        EXPECT_EQ(Failure([&] { QVPost(url, QStringLiteral("R=1"), Key); }), failure) << url.toStdString();

    const QString badKey = QStringLiteral("EQuorvaneError: Invalid Quorvane race key");
    const QString endpoint = QVEndpoint(QStringLiteral("rtcomp"));
    // The right length but an upper-case A in front; the next check is lower case throughout but
    // one digit short.
    EXPECT_EQ(Failure([&] { QVPost(endpoint, QString(), QStringLiteral("A123456789abcdef0123456789abcdef")); }),
              badKey);
    EXPECT_EQ(Failure([&] { QVPost(endpoint, QString(), Key.left(31)); }), badKey);
    // The server is listening all this time, so a count of 0 shows that the refusals came before
    // any connection was opened.
    EXPECT_EQ(server.Connections(), 0);

    // No base address at all: nothing is a destination.
    SetLiveResultsURL(QString());
    // The endpoint was built while the base address was still set. It is well formed, but there is
    // no longer a base to match it against.
    EXPECT_EQ(Failure([&] { QVPost(endpoint, QString(), QString()); }), destination);
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(LiveResultsRequestsTest, PostRaisesOnRejectionAndTransportFailure)
{
    const auto rejected = [](int status) {
        return QStringLiteral("EQuorvaneError: Quorvane rejected the request (HTTP %1). Check the software version "
                              "and race registration.")
            .arg(status);
    };
    // A redirect is treated like any other status that is not a success. Its Location leads to
    // another port, and following it would end in a different failure than the one expected here.
    for (const int status : {302, 500, 404}) {
        LoopbackHttpServer server(
            LoopbackHttpServer::Mode::Tls,
            Always(LoopbackHttpServer::Reply(status, "moved", "Location: https://127.0.0.1:1/elsewhere\r\n")));
        UseServer(server);
        EXPECT_EQ(Failure([] { QVPost(QVEndpoint(QStringLiteral("rtack")), QStringLiteral("?R=1"), Key); }),
                  rejected(status));
        EXPECT_EQ(server.Connections(), 1);  // the redirect was not followed
    }
    QString closed;
    {
        // The server lives only in this block. Its address is kept, so the request below goes to a
        // port where nobody listens any more and fails in the transport, not with a rejection.
        LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, Always(QByteArray()));
        closed = server.Url(QString());
    }
    SetLiveResultsURL(closed);
    EXPECT_EQ(Failure([] { QVPost(QVEndpoint(QStringLiteral("rtack")), QString(), QString()); }),
              QStringLiteral("EHTTPClientError"));
}

TEST_F(LiveResultsRequestsTest, AddressesComeFromTheSettings)
{
    EXPECT_EQ(LiveResultsURL(), QStringLiteral("https://live.quorvane.com"));
    EXPECT_EQ(QVEndpoint(QStringLiteral("rtregister")), QStringLiteral("https://live.quorvane.com/rtregister.php"));
    EXPECT_EQ(QVRacePage(17), QStringLiteral("https://live.quorvane.com/race2.php?r=17"));
    EXPECT_EQ(LiveResultsWebSite(), QStringLiteral("https://www.quorvane.com"));
    {
        // QSettings writes its values out at the latest when it is destroyed, so the block has to
        // end before LoadLiveResultsSettings reads the file.
        QSettings store(SettingsFilePath(), QSettings::IniFormat);
        store.setValue(ProgramSettingsKey + QStringLiteral("/Live Results Address"),
                       QStringLiteral(" https://results.example.org/qv/ "));
        store.setValue(ProgramSettingsKey + QStringLiteral("/Live Results Web Site"),
                       QStringLiteral("https://site.example.org"));
    }
    LoadLiveResultsSettings();
    // The blanks around the stored address and its final slash are gone, so joining the page name
    // gives a single slash.
    EXPECT_EQ(QVEndpoint(QStringLiteral("rtcomp")), QStringLiteral("https://results.example.org/qv/rtcomp.php"));
    EXPECT_EQ(LiveResultsWebSite(), QStringLiteral("https://site.example.org"));
}

TEST_F(LiveResultsRequestsTest, RegistrationReplies)
{
    // The accepted form is a positive id, a star, the key and a star. White space around the whole
    // is ignored, but anything else after the second star spoils the reply.
    const struct {
        QString reply;
        bool ok;
    } cases[] = {
        {"17*" + Key + "*", true},
        {"  17*" + Key + "*\r\n", true},
        {"0*" + Key + "*", false},
        {"-3*" + Key + "*", false},
        {"x*" + Key + "*", false},
        {"17*" + Key, false},
        {"17*" + Key + "*more", false},
        {"17*" + Key + "**", false},
        {"17*" + Key.toUpper() + "*", false},
        {"Error: no such account", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Starting values that no good reply would give: a refused reply must leave both
        // untouched, so a caller keeps the registration it had.
        int id = -1;
        QString key = QStringLiteral("kept");
        EXPECT_EQ(QVParseRegistrationReply(c.reply, id, key), c.ok) << c.reply.toStdString();
        EXPECT_EQ(id, c.ok ? 17 : -1);
        EXPECT_EQ(key, c.ok ? Key : QStringLiteral("kept"));
    }

    using K = RTUnregisterAction::Kind;
    EXPECT_EQ(RTUnregisterReply(QStringLiteral("deleted*")),
              (RTUnregisterAction{K::Deleted, "Your race is no longer registered"}));
    EXPECT_EQ(RTUnregisterReply(QStringLiteral("Race not found")), (RTUnregisterAction{K::ShowReply, "Race not found"}));
    // The star decides how a reply is read. "deleted*" is the confirmation, a reply without a star
    // is shown to the user as it came, and a starred reply with another word counts as failed.
    EXPECT_EQ(RTUnregisterReply(QStringLiteral("deleted")), (RTUnregisterAction{K::ShowReply, "deleted"}));
    EXPECT_EQ(RTUnregisterReply(QStringLiteral("kept*")),
              (RTUnregisterAction{K::Failed, "Unable to delete the race listing"}));
}

TEST_F(LiveResultsRequestsTest, RegistrationDataEscapesEveryValueAndHidesThePassword)
{
    RTRegistrationValues v;
    v.Country = QStringLiteral("USA");
    v.State = QStringLiteral("VT");
    v.Resort = QStringLiteral("Mount Harrow");
    v.RaceType = QStringLiteral("Slalom");
    v.SexTitle = QStringLiteral("Women");
    v.RaceName = QStringLiteral("O'Neil & Sons Cup");
    // The half day added here must not show up in the request. The date comes from RaceDate and
    // the time from StartTime, whose own day, 45000, is ignored: 10.5 / 24 of a day gives 10:30,
    // sent as 10{58}30.
    v.RaceDate = DateToDelphi(QDate(2025, 1, 15)) + 0.5;
    v.StartTime = 45000 + 10.5 / 24;
    v.Password = QStringLiteral("abc123");
    v.FisRaceCode = QStringLiteral("1234");
    v.HideTimes = 1;
    const QString data = RTRegistrationData(v);
    EXPECT_EQ(data, QStringLiteral("?c=USA&s=VT&r=Mount+Harrow&t1=Slalom&t2=Women&d=O`Neil+and+Sons+Cup"
                                   "&t=2025-01-15+10{58}30&S=U&p=abc123&FC=1234&STExtra=|hHT=1&HTimes=1"));
    const QString shown = QVRedacted(QVEndpoint(QStringLiteral("rtregister")) + data);
    EXPECT_FALSE(shown.contains(QStringLiteral("abc123")));
    EXPECT_TRUE(shown.contains(QStringLiteral("&p=[redacted]&FC=1234")));
    // Only a whole parameter name is matched. The p at the very start is hidden although no &
    // precedes it, while up and ip merely end in p and keep their values.
    EXPECT_EQ(QVRedacted(QStringLiteral("p=secret&k=") + Key + QStringLiteral("&up=1&ip=2")),
              QStringLiteral("p=[redacted]&k=[redacted]&up=1&ip=2"));

    EXPECT_EQ(RTRegistrationRefusal(QStringLiteral("  "), QString()),
              QStringLiteral("Must have a Race Name or Description to register the race!"));
    EXPECT_EQ(RTRegistrationRefusal(QStringLiteral("Cup"), QStringLiteral("ab c")),
              QStringLiteral("Password may only include characters and digits!"));
    // é is a letter, yet it is refused; only unaccented letters and digits may be used.
    EXPECT_EQ(RTRegistrationRefusal(QStringLiteral("Cup"), QString::fromUtf8("abé")),
              QStringLiteral("Password may only include characters and digits!"));
    EXPECT_EQ(RTRegistrationRefusal(QStringLiteral("Cup"), QStringLiteral("Abc09")), QString());
}

TEST_F(LiveResultsRequestsTest, WorkerDeliversOnTheGuiThreadOneRequestAtATime)
{
    // Holding the answer keeps the request pending for as long as the test needs to look at it. It
    // is declared before the server because the server's handler refers to it and must not outlive
    // it.
    HeldAnswer held(LoopbackHttpServer::Reply(200, "84*"));
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, [&held](const LoopbackRequest&) { return held(); });
    UseServer(server);
    const Qt::HANDLE gui = QThread::currentThreadId();
    int calls = 0;
    QString reply, error;
    Qt::HANDLE deliveredOn = nullptr;
    QVStartRequest(QVEndpoint(QStringLiteral("rtcomp")), QStringLiteral("?X=42"), Key,
                   [&](const QString& r, const QString& e) {
                       ++calls;
                       reply = r;
                       error = e;
                       deliveredOn = QThread::currentThreadId();
                   });
    EXPECT_TRUE(QVRequestPending());
    // A second request is refused with an exception at once; it is not queued, and its callback
    // plays no part.
    EXPECT_EQ(Failure([] { QVStartRequest(QVEndpoint(QStringLiteral("rtack")), QString(), Key, nullptr); }),
              QStringLiteral("EQuorvaneError: A Quorvane request is already pending"));
    held.Open();
    // Waits for the flag as well as for the callback, because the next request can only start once
    // the flag is clear.
    ASSERT_TRUE(WaitFor([&] { return calls == 1 && !QVRequestPending(); }));
    EXPECT_EQ(reply, QStringLiteral("84*"));
    EXPECT_EQ(error, QString());
    EXPECT_EQ(deliveredOn, gui);
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests()[0].Body, "X=42&v=2&k=" + Key.toLatin1());

    // The next one starts once the first was delivered; a failure arrives
    // as the error text with an empty reply.
    QVStartRequest(QVEndpoint(QStringLiteral("rtack")), QString(), QStringLiteral("bad"),
                   [&](const QString& r, const QString& e) {
                       ++calls;
                       reply = r;
                       error = e;
                   });
    ASSERT_TRUE(WaitFor([&] { return calls == 2 && !QVRequestPending(); }));
    EXPECT_EQ(reply, QString());
    // QVPost throws for this key. Through QVStartRequest the same refusal comes by way of the
    // callback, as the bare message.
    EXPECT_EQ(error, QStringLiteral("Invalid Quorvane race key"));
}

TEST_F(LiveResultsRequestsTest, ReplyForARaceThatChangedInFlightIsRaceChanged)
{
    HeldAnswer held(LoopbackHttpServer::Reply(200, "84*"));
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, [&held](const LoopbackRequest&) { return held(); });
    UseServer(server);
    bool called = false;
    // Starts with a value that is not empty, so that the check below proves the callback passed an
    // empty reply.
    QString reply = QStringLiteral("stale"), error;
    QVStartRequest(QVEndpoint(QStringLiteral("rtcomp")), QString(), Key, [&](const QString& r, const QString& e) {
        called = true;
        reply = r;
        error = e;
    });
    // The server is still holding its answer, so the version changes for certain between the start
    // and the delivery. The good reply 84* must then be withheld, or it would be applied to the
    // wrong race.
    BumpRaceContextVersion();  // the sex was switched meanwhile
    held.Open();
    ASSERT_TRUE(WaitFor([&] { return called && !QVRequestPending(); }));
    EXPECT_EQ(reply, QString());
    EXPECT_EQ(error, QStringLiteral("Race changed"));
}

TEST_F(LiveResultsRequestsTest, BusyFlagIsClearedWhenTheCallbackRaises)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, Always(LoopbackHttpServer::Reply(200, "2*")));
    UseServer(server);
    bool called = false;
    QVStartRequest(QVEndpoint(QStringLiteral("rtcomp")), QString(), Key, [&](const QString&, const QString&) {
        called = true;
        // The exception ends in the error log and does not leave the event loop. If it also
        // skipped clearing the flag, each later request would be refused as already pending.
        throw ERangeError("index out of range");
    });
    ASSERT_TRUE(WaitFor([&] { return called && !QVRequestPending(); }));
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("8700")));
    // Starting without a callback is allowed; the reply is then simply not delivered to anyone.
    EXPECT_NO_THROW(QVStartRequest(QVEndpoint(QStringLiteral("rtcomp")), QString(), Key, nullptr));
}

}  // namespace
