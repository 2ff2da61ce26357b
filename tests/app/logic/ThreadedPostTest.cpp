/*
 * Exercises a blocking HTTP post that runs its request on a worker thread while the calling thread
 * keeps handling events. Three of the tests swap the request function for a lambda that answers,
 * holds or throws, and the others send real requests to a loopback server. Each post writes its
 * answer into the caller's string and leaves any failure text in HTTPPostLastError. The poster's
 * state is global, so the fixture resets it before and after every test.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "app/logic/ThreadedPost.h"
#include "core/Https.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

class ThreadedPostTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // Clears what an earlier test may have left, such as a replaced request function, before
        // this test installs its own.
        ResetThreadedHTTPPost();
        HttpsTestOverrides overrides;
        overrides.CaFile = LoopbackHttpServer::CaFile();
        overrides.ReplyBoundSeconds = 1;
        SetHttpsTestOverrides(overrides);
    }
    void TearDown() override
    {
        ResetThreadedHTTPPost();
        ClearHttpsTestOverrides();
        GlobalsTest::TearDown();
    }
};

// A request that blocks its worker until the test lets it go, then answers
// or raises. Shared with the worker, which may outlive the post's wait.
struct HeldRequest {
    // Guards released, done and calls, which the test thread and the worker both touch.
    std::mutex lock;
    // Serves two waits, the worker's for released and the test's for done, so both sides use
    // notify_all and recheck their own flag.
    std::condition_variable changed;
    bool released = false;
    bool done = false;
    int calls = 0;

    void Release()
    {
        std::lock_guard<std::mutex> guard(lock);
        released = true;
        changed.notify_all();
    }
    // Returns once the worker has passed its wait, which is slightly before its lambda has
    // returned or thrown. Blocks for good if no worker ever took the request or nobody called
    // Release.
    void WaitUntilDone()
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return done; });
    }
    int Calls()
    {
        std::lock_guard<std::mutex> guard(lock);
        return calls;
    }
};

// Captures the shared pointer by value, so the HeldRequest lives as long as the request function
// or a worker still holds it.
HTTPPostRequestFunction Held(std::shared_ptr<HeldRequest> held, QString answer, bool raise)
{
    return [held, answer, raise](const QString&, const QString&) -> QString {
        {
            std::unique_lock<std::mutex> guard(held->lock);
            ++held->calls;
            // The predicate makes an early Release count: if released is already true when the
            // worker gets here, it goes straight on instead of missing the notification.
            held->changed.wait(guard, [&] { return held->released; });
            held->done = true;
            held->changed.notify_all();
        }
        // Reached after the inner block has dropped the lock, so neither the throw nor the return
        // happens with the mutex held.
        if (raise)
            throw EHTTPSError("HTTPS request failed (HTTP 503)");
        return answer;
    };
}

TEST_F(ThreadedPostTest, SecondPostWhileOneRunsGetsEmptyReplyAndSendsNothing)
{
    auto held = std::make_shared<HeldRequest>();
    SetHTTPPostRequestFunction(Held(held, QStringLiteral("first reply"), false));

    bool busyDuringWait = false;
    // A reply that starts as "stale" proves the post emptied it, which an empty start could not
    // show.
    QString secondReply = QStringLiteral("stale");
    // Runs on the GUI thread while the first post waits: the program stays responsive.
    QTimer::singleShot(0, [&] {
        busyDuringWait = HTTPPostBusy();
        // Has to return at once: waiting for the first post here would keep Release on the next
        // line from ever running.
        ThreadedHTTPPost(QStringLiteral("https://127.0.0.1/second"), QStringLiteral("b=2"), secondReply);
        held->Release();
    });
    QString reply = QStringLiteral("stale");
    ThreadedHTTPPost(QStringLiteral("https://127.0.0.1/first"), QStringLiteral("a=1"), reply);

    EXPECT_TRUE(busyDuringWait);
    EXPECT_EQ(secondReply, QString());
    // Both posts would use the same request function, so a count of 1 shows the second never
    // reached it.
    EXPECT_EQ(held->Calls(), 1);
    EXPECT_EQ(reply, QStringLiteral("first reply"));
    EXPECT_EQ(HTTPPostLastError(), QString());
    EXPECT_FALSE(HTTPPostBusy());
}

TEST_F(ThreadedPostTest, LateWorkerNeverReachesALaterPost)
{
    // The worker is held until Release near the end, so the first post can only end by this limit
    // of 100 ms. Running out of time gives an empty reply and no error text.
    SetHTTPPostWaitLimitMs(100);
    auto late = std::make_shared<HeldRequest>();
    SetHTTPPostRequestFunction(Held(late, QStringLiteral("late reply"), true));
    QString reply = QStringLiteral("stale");
    ThreadedHTTPPost(QStringLiteral("https://127.0.0.1/slow"), QStringLiteral("a=1"), reply);
    EXPECT_EQ(reply, QString());
    EXPECT_EQ(HTTPPostLastError(), QString());
    EXPECT_FALSE(HTTPPostBusy());

    // A quick second post right after: its own text.
    SetHTTPPostRequestFunction([](const QString&, const QString&) { return QStringLiteral("quick reply"); });
    ThreadedHTTPPost(QStringLiteral("https://127.0.0.1/quick"), QStringLiteral("b=2"), reply);
    EXPECT_EQ(reply, QStringLiteral("quick reply"));
    EXPECT_EQ(HTTPPostLastError(), QString());

    // The first worker now ends with an error; nothing of it shows.
    late->Release();
    late->WaitUntilDone();
    // The done flag is set before the worker throws, so this pause gives it time to finish
    // unwinding. The processEvents call then delivers whatever it may have queued for this thread,
    // before the checks that nothing changed.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QCoreApplication::processEvents();
    EXPECT_EQ(HTTPPostLastError(), QString());
    EXPECT_EQ(reply, QStringLiteral("quick reply"));
    EXPECT_FALSE(HTTPPostBusy());
}

TEST_F(ThreadedPostTest, LeadingQuestionMarkIsSentAsAmpersand)
{
    // Only a question mark in first place is replaced. "?a=1" becomes "&a=1", while the later ones
    // in "a=1?&b=?" stay.
    const QPair<QString, QString> cases[] = {
        {QStringLiteral("?a=1"), QStringLiteral("&a=1")},
        {QStringLiteral("?"), QStringLiteral("&")},
        {QString(), QString()},
        {QStringLiteral("a=1?&b=?"), QStringLiteral("a=1?&b=?")},
    };
    for (const auto& c : cases) {
        // "unset" tells a request sent with empty parameters from one that was never sent, which
        // matters for the empty case.
        QString sent = QStringLiteral("unset");
        SetHTTPPostRequestFunction([&sent](const QString&, const QString& params) {
            sent = params;
            return QStringLiteral("ok");
        });
        QString reply;
        ThreadedHTTPPost(QStringLiteral("https://127.0.0.1/"), c.first, reply);
        EXPECT_EQ(sent, c.second) << c.first.toStdString();
        EXPECT_EQ(reply, QStringLiteral("ok"));
    }
}

TEST_F(ThreadedPostTest, HttpsAddressesGoThroughTheHttpsRoutine)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, [](const LoopbackRequest& r) -> std::optional<QByteArray> {
        if (r.Target == "/missing")
            return LoopbackHttpServer::Reply(404, "not here");
        return LoopbackHttpServer::Reply(200, "Mail sent ✓", "Content-Type: text/plain; charset=utf-8\r\n");
    });
    QString reply = QStringLiteral("stale");
    ThreadedHTTPPost(server.Url(QStringLiteral("/missing")), QStringLiteral("a=1"), reply);
    EXPECT_EQ(reply, QString());
    // The text is a fixed prefix plus the message of the exception the request raised.
    EXPECT_EQ(HTTPPostLastError(), QStringLiteral("HTTP Error: HTTPS request failed (HTTP 404)"));

    // Capitals, and the error of the post before is cleared.
    ThreadedHTTPPost(server.Url(QStringLiteral("/mail"), QStringLiteral("HTTPS")), QStringLiteral("?to=x%40y&s=%C3%A9"),
                     reply);
    EXPECT_EQ(reply, QStringLiteral("Mail sent ✓"));
    EXPECT_EQ(HTTPPostLastError(), QString());
    const auto requests = server.Requests();
    // Stops here if a request is missing, because the lines below index the list.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].Method, "POST");
    // The first character is changed but the percent escapes pass through as given, neither
    // decoded nor escaped again.
    EXPECT_EQ(requests[1].Body, "&to=x%40y&s=%C3%A9");
    EXPECT_EQ(requests[1].Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(ThreadedPostTest, OtherAddressesGoThroughThePlainPostInWindows1252)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Plain,
                              [](const LoopbackRequest& r) -> std::optional<QByteArray> {
                                  if (r.Target == "/missing")
                                      return LoopbackHttpServer::Reply(404, "");
                                  // In Windows-1252 the byte E7 is ç and 80 is €. Latin-1 has no €
                                  // at 80, so this reply tells the two encodings apart.
                                  return LoopbackHttpServer::Reply(200, "re\xE7u \x80");
                              });
    QString reply;
    ThreadedHTTPPost(server.Url(QStringLiteral("/post"), QStringLiteral("http")), QStringLiteral("n=Zoë"), reply);
    EXPECT_EQ(reply, QStringLiteral("reçu €"));
    ASSERT_EQ(server.Requests().size(), 1);
    // ë goes out as the single byte EB, where UTF-8 would send C3 AB.
    EXPECT_EQ(server.Requests()[0].Body, "n=Zo\xEB");
    EXPECT_EQ(server.Requests()[0].Header("Content-Type"), "application/x-www-form-urlencoded");

    ThreadedHTTPPost(server.Url(QStringLiteral("/missing"), QStringLiteral("http")), QStringLiteral("n=1"), reply);
    // The reply still held the text of the post before, so an empty value shows that a failure
    // clears it.
    EXPECT_EQ(reply, QString());
    EXPECT_EQ(HTTPPostLastError(), QStringLiteral("HTTP Error: HTTP request failed (HTTP 404)"));
}

TEST_F(ThreadedPostTest, FailedTransferGivesEmptyReplyAndTheClientsMessage)
{
    SetHTTPPostRequestFunction([](const QString&, const QString&) -> QString {
        throw EHTTPClientError("Could not resolve host: mail.invalid");
    });
    QString reply = QStringLiteral("stale");
    ThreadedHTTPPost(QStringLiteral("https://mail.invalid/"), QStringLiteral("a=1"), reply);
    EXPECT_EQ(reply, QString());
    EXPECT_EQ(HTTPPostLastError(), QStringLiteral("HTTP Error: Could not resolve host: mail.invalid"));
    EXPECT_FALSE(HTTPPostBusy());
}

}  // namespace
