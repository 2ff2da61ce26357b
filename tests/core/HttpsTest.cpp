/*
 * Drives HTTPSGet, HTTPSPost, FormEncode and DecodeResponseBody, mostly against loopback servers
 * that answer with prepared replies and record what they receive. The fixture names the loopback
 * server's CA file and a short reply bound before each test; it clears these and the web proxy
 * afterwards, because both are set through free functions and would otherwise reach the next test.
 * FailureOf turns a raised exception into plain strings, so that one comparison covers class and
 * message. The request tests look at both ends: the text given to the caller and the requests the
 * server saw.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <functional>
#include <optional>

#include "core/Https.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

// The failure a call raises: its class ("" when none) and its message.
struct Failure {
    QString Kind;
    QString Message;
};

// Runs the call and catches just the two classes the client raises; an exception of another class
// passes through and fails the test by itself. A Kind that is still empty therefore means the call
// returned normally.
Failure FailureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EHTTPSError& e) {
        return {QStringLiteral("EHTTPSError"), e.Message()};
    } catch (const EHTTPClientError& e) {
        return {QStringLiteral("EHTTPClientError"), e.Message()};
    }
    return {};
}

class HttpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HttpsTestOverrides overrides;
        overrides.CaFile = LoopbackHttpServer::CaFile();
        // One second keeps the silent server test short; the tests with an answering server finish
        // long before it.
        overrides.ReplyBoundSeconds = 1;
        SetHttpsTestOverrides(overrides);
    }
    void TearDown() override
    {
        ClearHttpsTestOverrides();
        SetWebProxy(WebProxySettings());
    }
};

// Copies the answer into the handler, because the handler is kept by the server after the argument
// has gone. The optional is filled on every request; an empty one is how a handler leaves a
// request unanswered.
LoopbackHttpServer::Handler Always(const QByteArray& answer)
{
    return [answer](const LoopbackRequest&) { return std::optional<QByteArray>(answer); };
}

TEST_F(HttpsTest, GetReturnsBodyOfSuccessAndSendsNoBody)
{
    LoopbackHttpServer server(
        LoopbackHttpServer::Mode::Tls,
        Always(LoopbackHttpServer::Reply(200, "Version 27.02 ok", "Content-Type: text/plain\r\n")));
    ASSERT_TRUE(server.Listening());
    // The text starts filled, so a call that forgot to write its result would show "stale" in the
    // comparison.
    QString text = QStringLiteral("stale");
    HTTPSGet(server.Url(QStringLiteral("/check?v=1")), text);
    EXPECT_EQ(text, QStringLiteral("Version 27.02 ok"));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].Method, "GET");
    EXPECT_EQ(requests[0].Target, "/check?v=1");
    EXPECT_TRUE(requests[0].Body.isEmpty());
    // A GET has no body here, so a content type would describe something that was not sent.
    EXPECT_FALSE(requests[0].HasHeader("Content-Type"));
}

TEST_F(HttpsTest, NoContentGivesEmptyTextWithoutError)
{
    // The reply is written out by hand because a 204 has headers and no body; the call must take
    // that as success and still empty the old text.
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls,
                              Always("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n"));
    QString text = QStringLiteral("stale");
    EXPECT_EQ(FailureOf([&] { HTTPSGet(server.Url(QStringLiteral("/")), text); }).Kind, QString());
    EXPECT_EQ(text, QString());
}

// Runs each status against its own server, whose handler would answer 200 at the redirect's
// target. A client that followed the 302 or 301 would thus raise nothing and leave a second
// request, and both are checked.
TEST_F(HttpsTest, StatusOutsideSuccessFailsWithItsNumberAndRedirectIsNotFollowed)
{
    struct Case {
        int Status;
        QByteArray Extra;
        QString Message;
    };
    const Case cases[] = {
        {404, "", QStringLiteral("HTTPS request failed (HTTP 404)")},
        {500, "", QStringLiteral("HTTPS request failed (HTTP 500)")},
        {302, "Location: /elsewhere\r\n", QStringLiteral("HTTPS request failed (HTTP 302)")},
        {301, "Location: /elsewhere\r\n", QStringLiteral("HTTPS request failed (HTTP 301)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Status);
        LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls,
                                  [&](const LoopbackRequest& r) -> std::optional<QByteArray> {
                                      // Reached just by a followed redirect; the answer is a
                                      // success so that following cannot be mistaken for the
                                      // expected failure.
                                      if (r.Target == "/elsewhere")
                                          return LoopbackHttpServer::Reply(200, "moved here");
                                      return LoopbackHttpServer::Reply(c.Status, "error page", c.Extra);
                                  });
        QString text = QStringLiteral("stale");
        const Failure f = FailureOf([&] { HTTPSPost(server.Url(QStringLiteral("/start")), "a=1", text); });
        EXPECT_EQ(f.Kind, QStringLiteral("EHTTPSError"));
        EXPECT_EQ(f.Message, c.Message);
        // A failed call empties the text as well: neither the old "stale" nor the server's "error
        // page" may reach the caller.
        EXPECT_EQ(text, QString());
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].Target, "/start");
    }
}

TEST_F(HttpsTest, OnlyHttpsAddressesAreRequestedWhateverTheirCase)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, Always(LoopbackHttpServer::Reply(200, "yes")));
    QString text;
    // "httpsx" begins with the letters of the accepted scheme, so it catches a check that compares
    // a prefix without the colon. GET and POST are both tried, as each is an entry of its own.
    for (const QString& scheme : {QStringLiteral("http"), QStringLiteral("ftp"), QStringLiteral("httpsx")}) {
        const Failure f = FailureOf([&] { HTTPSGet(server.Url(QStringLiteral("/"), scheme), text); });
        EXPECT_EQ(f.Kind, QStringLiteral("EHTTPSError")) << scheme.toStdString();
        EXPECT_EQ(f.Message, QStringLiteral("HTTPS is required"));
        EXPECT_EQ(FailureOf([&] { HTTPSPost(server.Url(QStringLiteral("/"), scheme), "a=1", text); }).Message,
                  QStringLiteral("HTTPS is required"));
    }
    // The right scheme with nothing after it is refused with the same message as a wrong scheme.
    EXPECT_EQ(FailureOf([&] { HTTPSGet(QStringLiteral("https:"), text); }).Message,
              QStringLiteral("HTTPS is required"));

    // The capitals are accepted; connections are handled in order, so this
    // being the first one shows that none of the refused calls connected.
    HTTPSGet(server.Url(QStringLiteral("/caps"), QStringLiteral("HTTPS")), text);
    EXPECT_EQ(text, QStringLiteral("yes"));
    // Connections are counted apart from requests, so a refused call that connected without
    // sending anything would show here.
    EXPECT_EQ(server.Connections(), 1);
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests()[0].Target, "/caps");
}

TEST_F(HttpsTest, PostSendsEncodedFormAsUtf8WithTheFormContentType)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, Always(LoopbackHttpServer::Reply(200, "OK")));
    // The sample holds the characters that would break a form: "&" becomes %26, "=" %3D and "+"
    // %2B, the blank becomes %20 and not "+", "é" gives the two UTF-8 bytes %C3%A9 and the euro
    // sign the three bytes %E2%82%AC.
    const QString typed = QStringLiteral("a&b=c+d é€");
    const QString body =
        FormEncode({{QStringLiteral("Comment"), typed}, {QStringLiteral("Race Key"), QStringLiteral("7")}});
    EXPECT_EQ(body, QStringLiteral("Comment=a%26b%3Dc%2Bd%20%C3%A9%E2%82%AC&Race%20Key=7"));

    QString text;
    HTTPSPost(server.Url(QStringLiteral("/mail")), body, text);
    EXPECT_EQ(text, QStringLiteral("OK"));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    // An encoded body is plain ASCII, so toLatin1 loses nothing.
    EXPECT_EQ(requests[0].Body, body.toLatin1());
    // The receiver splits on "&" and "=" and decodes each part back to what was typed.
    const QList<QByteArray> fields = requests[0].Body.split('&');
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromPercentEncoding(fields[0].split('=').value(1))), typed);

    // A body given as finished text is sent as its UTF-8 bytes, not encoded again.
    HTTPSPost(server.Url(QStringLiteral("/mail")), QStringLiteral("x=é%41"), text);
    EXPECT_EQ(server.Requests().value(1).Body, QByteArray("x=\xC3\xA9%41"));
}

// The handler returns an empty optional, so the connection and the request succeed and just the
// reply is missing. The failure must then come from the reply bound, and its message must not show
// the requested path.
TEST_F(HttpsTest, ServerThatNeverAnswersFailsAtTheReplyBound)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls,
                              [](const LoopbackRequest&) { return std::optional<QByteArray>(); });
    QString text;
    QElapsedTimer clock;
    clock.start();
    const Failure f = FailureOf([&] { HTTPSGet(server.Url(QStringLiteral("/silent")), text); });
    EXPECT_EQ(f.Kind, QStringLiteral("EHTTPClientError"));
    EXPECT_FALSE(f.Message.isEmpty());
    EXPECT_FALSE(f.Message.contains(QStringLiteral("/silent")));
    // Bound of 1 s here; far below the 25 s of the real limits.
    EXPECT_LT(clock.elapsed(), 8000);
    // The request did arrive, which tells this failure from one of connecting.
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST_F(HttpsTest, CertificateNotTrustedFailsTheRequest)
{
    // Drops the override that names the test CA, so the server's certificate no longer leads to a
    // known authority.
    ClearHttpsTestOverrides();
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Tls, Always(LoopbackHttpServer::Reply(200, "secret")));
    QString text;
    const Failure f = FailureOf([&] { HTTPSGet(server.Url(QStringLiteral("/")), text); });
    EXPECT_EQ(f.Kind, QStringLiteral("EHTTPClientError"));
    EXPECT_EQ(text, QString());
    // The handshake fails before the request is written, so the server has nothing on record.
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(HttpsTest, ConnectionRefusedIsTheClientsFailure)
{
    // The server lives just long enough to be given a port; the inner block ends it, and the
    // request then meets a port where nothing listens.
    quint16 port = 0;
    {
        LoopbackHttpServer gone(LoopbackHttpServer::Mode::Tls, Always(""));
        port = gone.Port();
    }
    QString text;
    const Failure f = FailureOf([&] { HTTPSGet(QStringLiteral("https://127.0.0.1:%1/").arg(port), text); });
    EXPECT_EQ(f.Kind, QStringLiteral("EHTTPClientError"));
}

TEST(HttpsDecodeTest, AnswerTextFollowsDeclaredCharsetElseUtf8ElseWindows1252)
{
    struct Case {
        QByteArray Body;
        QByteArray ContentType;
        QString Text;
    };
    // The byte E9 alone is not valid UTF-8, so without a usable charset it falls through to
    // Windows-1252 and gives "é", while C3 A9 is valid and gives the same letter. Text declared as
    // ISO-8859-1 is read as Windows-1252 too: 80 gives the euro sign and not a control character.
    // An unknown charset counts as none declared.
    const Case cases[] = {
        {"caf\xC3\xA9", "text/plain; charset=utf-8", QStringLiteral("café")},
        {"caf\xC3\xA9", "text/plain; Charset=\"UTF-8\"", QStringLiteral("café")},
        {"caf\xE9 \x80", "text/html; charset=windows-1252", QStringLiteral("café €")},
        {"caf\xE9 \x80", "text/html; charset=ISO-8859-1", QStringLiteral("café €")},
        {"caf\xC3\xA9", "text/plain", QStringLiteral("café")},
        {"caf\xC3\xA9", "", QStringLiteral("café")},
        {"caf\xE9", "text/plain", QStringLiteral("café")},
        {"caf\xE9", "text/plain; charset=no-such-charset", QStringLiteral("café")},
        {"", "text/plain", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeResponseBody(c.Body, c.ContentType), c.Text) << c.ContentType.constData();
}

// Letters, digits and "-._~" stay as they are and the rest is encoded, line ends included: CR LF
// gives %0D%0A. An empty value keeps its "=", and an empty list gives an empty text.
TEST(HttpsFormEncodeTest, EveryNameAndValueIsPercentEncoded)
{
    EXPECT_EQ(FormEncode({}), QString());
    EXPECT_EQ(FormEncode({{QStringLiteral("a"), QString()}}), QStringLiteral("a="));
    EXPECT_EQ(FormEncode({{QStringLiteral("k-._~"), QStringLiteral("?#/%\r\n")}}),
              QStringLiteral("k-._~=%3F%23%2F%25%0D%0A"));
    EXPECT_EQ(FormEncode({{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("2")}}),
              QStringLiteral("a=1&b=2"));
}

}  // namespace

namespace {

// With the options' proxy set, a request goes to the proxy as a tunnel
// request with the proxy login; without it, straight to its address. The
// target is a loopback address other than 127.0.0.1, which libcurl never
// sends through a proxy.
TEST_F(HttpsTest, TheWebProxyIsUsedWhileSet)
{
    // A plain server, because a client asks a proxy for a tunnel before any TLS begins. The 403
    // refuses the tunnel, so the test needs nothing listening at the target.
    LoopbackHttpServer proxy(LoopbackHttpServer::Mode::Plain, Always(LoopbackHttpServer::Reply(403, "")));
    ASSERT_TRUE(proxy.Listening());
    SetWebProxy({QStringLiteral("127.0.0.1"), proxy.Port(), QStringLiteral("pat"), QStringLiteral("s3cret")});
    QString text;
    const Failure failed = FailureOf([&] { HTTPSGet(QStringLiteral("https://127.0.0.2:9/x?y=1"), text); });
    EXPECT_EQ(failed.Kind, QStringLiteral("EHTTPClientError")) << failed.Message.toStdString();
    ASSERT_EQ(proxy.Requests().size(), 1) << failed.Message.toStdString();
    EXPECT_EQ(proxy.Requests()[0].Method, "CONNECT");
    EXPECT_EQ(proxy.Requests()[0].Target, "127.0.0.2:9");
    EXPECT_EQ(proxy.Requests()[0].Header("Proxy-Authorization"), "Basic " + QByteArray("pat:s3cret").toBase64());
    EXPECT_FALSE(failed.Message.contains(QStringLiteral("s3cret")));

    SetWebProxy(WebProxySettings());
    // The result is dropped on purpose: how this call ends does not matter, just that the proxy's
    // count stays at one.
    FailureOf([&] { HTTPSGet(QStringLiteral("https://127.0.0.2:9/x"), text); });
    EXPECT_EQ(proxy.Requests().size(), 1);
}

}  // namespace
