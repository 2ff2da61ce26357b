/*
 * Performs web requests as blocking libcurl transfers, with a new handle for each call. HTTPSGet
 * and HTTPSPost go through HTTPSRequest, which insists on an https address, runs
 * PerformHttpTransfer, raises on a status outside 200 to 299 and turns the body into text with
 * DecodeResponseBody. PerformHttpTransfer returns whatever status the server gave and leaves
 * judging it to its caller. The proxy and test settings are shared between threads, each behind
 * its own mutex, and a transfer works on copies of them.
 */
#include "core/Https.h"

#include <curl/curl.h>

#include <QStringDecoder>
#include <QUrl>
#include <memory>
#include <mutex>

#include "core/Cp1252.h"

namespace {

constexpr long ConnectTimeoutMs = 10000;
constexpr int ReplyBoundSeconds = 15;

std::mutex overridesLock;
std::mutex proxyLock;

WebProxySettings& Proxy()
{
    static auto* proxy = new WebProxySettings();
    return *proxy;
}

// Never destroyed: a post abandoned by its caller may still read it while
// the program ends.
HttpsTestOverrides& Overrides()
{
    static auto* overrides = new HttpsTestOverrides();
    return *overrides;
}

HttpsTestOverrides CurrentOverrides()
{
    std::lock_guard<std::mutex> guard(overridesLock);
    return Overrides();
}

struct AnswerSink {
    QByteArray* Buffer = nullptr;
    // A negative value means no limit.
    qsizetype MaxBytes = -1;
    bool Over = false;
};

size_t AppendToBuffer(char* data, size_t size, size_t count, void* target)
{
    auto* sink = static_cast<AnswerSink*>(target);
    const auto bytes = static_cast<qsizetype>(size * count);
    // Tested before appending, so the buffer never passes the limit: with a limit of 100 and 80
    // bytes held, a piece of 20 still fits and one of 21 ends the transfer.
    if (sink->MaxBytes >= 0 && sink->Buffer->size() + bytes > sink->MaxBytes) {
        // Returning less than was given ends the transfer.
        sink->Over = true;
        return 0;
    }
    sink->Buffer->append(data, bytes);
    return size * count;
}

struct CurlHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Setting an option only fails for an unknown option or out of memory;
// either makes the request impossible.
template <typename T>
void SetOption(CURL* handle, CURLoption option, T value)
{
    CURLcode code = curl_easy_setopt(handle, option, value);
    if (code != CURLE_OK)
        throw EHTTPClientError(QString::fromUtf8(curl_easy_strerror(code)));
}

// The charset parameter of a Content-Type value, lower case, empty when none.
QByteArray DeclaredCharset(const QByteArray& contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    // Starts at 1 because the part before the first semicolon is the media type. For example,
    // text/html; Charset="UTF-8" gives utf-8.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts[i].trimmed();
        const qsizetype eq = part.indexOf('=');
        if (eq < 0 || part.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = part.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2).trimmed();
        return value.toLower();
    }
    return QByteArray();
}

// text is filled even when the answer is false, with replacement characters for the faulty
// sequences; the caller decides whether to use it.
bool DecodeUtf8Strict(const QByteArray& bytes, QString& text)
{
    // Stateless: a sequence cut off at the end is an error too, not held back.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

}  // namespace

void InitHttps()
{
    // libcurl's global set-up has to come before its other calls. Threads that arrive here
    // together wait until the first has finished it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString DecodeResponseBody(const QByteArray& Body, const QByteArray& ContentType)
{
    const QByteArray charset = DeclaredCharset(ContentType);
    // A declared UTF-8 is kept even when the bytes are faulty, so the result of the check is not
    // used here.
    if (charset == "utf-8" || charset == "utf8") {
        QString text;
        DecodeUtf8Strict(Body, text);
        return text;
    }
    // Servers that say Latin-1 or ASCII send Windows-1252 in practice; it is
    // a superset of both for every byte they define.
    if (charset == "windows-1252" || charset == "cp1252" || charset == "iso-8859-1" || charset == "latin1" ||
        charset == "us-ascii" || charset == "ascii")
        return DecodeCp1252(Body);
    // A charset name Qt does not know is treated like a missing one and falls through to the guess
    // below.
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(Body);
    }
    // UTF-8 is tried first because accented Windows-1252 text rarely happens to be valid UTF-8: a
    // byte E9 followed by a plain letter fails the check, and the whole body is then read as
    // Windows-1252.
    QString text;
    if (DecodeUtf8Strict(Body, text))
        return text;
    return DecodeCp1252(Body);
}

HttpTransferResult PerformHttpTransfer(const QString& URL, const char* Protocol, bool IsPost, const QByteArray& Body,
                                       const HttpTransferOptions& Options)
{
    InitHttps();
    const HttpsTestOverrides limits = CurrentOverrides();
    const int replyBound = limits.ReplyBoundSeconds > 0 ? limits.ReplyBoundSeconds : ReplyBoundSeconds;

    // The owning pointer frees the handle on each way out, including the exceptions SetOption may
    // throw.
    std::unique_ptr<CURL, CurlHandleDeleter> handle(curl_easy_init());
    if (!handle)
        throw EHTTPClientError("Unable to create the HTTP client");
    CURL* h = handle.get();

    HttpTransferResult result;
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray url = URL.toUtf8();

    SetOption(h, CURLOPT_ERRORBUFFER, errorText);
    SetOption(h, CURLOPT_URL, url.constData());
    SetOption(h, CURLOPT_PROTOCOLS_STR, Protocol);
    SetOption(h, CURLOPT_REDIR_PROTOCOLS_STR, Protocol);
    // A redirect is returned as it is, so a 301 reaches HTTPSRequest as a status outside 200 to
    // 299 and raises there.
    SetOption(h, CURLOPT_FOLLOWLOCATION, 0L);
    SetOption(h, CURLOPT_NOSIGNAL, 1L);
    SetOption(h, CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
    // libcurl has no separate reply time-out: a transfer that receives less
    // than one byte per second for the reply bound is ended, and the whole
    // call never lasts longer than connecting plus the reply bound.
    SetOption(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    SetOption(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(replyBound));
    // With the built-in reply bound this is 10000 + 1000 * 15 = 25000 ms for the whole call.
    SetOption(h, CURLOPT_TIMEOUT_MS, ConnectTimeoutMs + 1000L * replyBound);
    // The certificate must lead to a known authority, and the value 2 below also requires it to
    // match the host name.
    SetOption(h, CURLOPT_SSL_VERIFYPEER, 1L);
    SetOption(h, CURLOPT_SSL_VERIFYHOST, 2L);
    QByteArray caFile;
    if (!limits.CaFile.isEmpty()) {
        caFile = limits.CaFile.toLocal8Bit();
        SetOption(h, CURLOPT_CAINFO, caFile.constData());
    }
    const WebProxySettings proxy = WebProxy();
    QByteArray proxyHost, proxyUser, proxyPassword;
    // With no server set the proxy option stays untouched, and libcurl then follows the proxy
    // variables of the environment; the FTP client differs by setting an empty proxy.
    if (!proxy.Server.trimmed().isEmpty()) {
        proxyHost = proxy.Server.trimmed().toUtf8();
        SetOption(h, CURLOPT_PROXY, proxyHost.constData());
        SetOption(h, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
        // The proxy is asked for a tunnel (CONNECT), so TLS runs between this program and the
        // server itself.
        SetOption(h, CURLOPT_HTTPPROXYTUNNEL, 1L);
        if (proxy.Port > 0 && proxy.Port <= 65535)
            SetOption(h, CURLOPT_PROXYPORT, static_cast<long>(proxy.Port));
        if (!proxy.UserName.isEmpty()) {
            proxyUser = proxy.UserName.toUtf8();
            proxyPassword = proxy.Password.toUtf8();
            SetOption(h, CURLOPT_PROXYUSERNAME, proxyUser.constData());
            SetOption(h, CURLOPT_PROXYPASSWORD, proxyPassword.constData());
        }
    }
    AnswerSink sink{&result.Body, Options.MaxBytes};
    SetOption(h, CURLOPT_WRITEFUNCTION, &AppendToBuffer);
    SetOption(h, CURLOPT_WRITEDATA, static_cast<void*>(&sink));
    if (!Options.UserAgent.isEmpty())
        SetOption(h, CURLOPT_USERAGENT, Options.UserAgent.constData());

    std::unique_ptr<curl_slist, CurlListDeleter> headers;
    if (IsPost) {
        curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        // No "Expect: 100-continue" round trip before a larger body.
        curl_slist* more = list ? curl_slist_append(list, "Expect:") : nullptr;
        // A failed append returns null and leaves the existing list as it was, so that list is
        // freed by hand here; headers takes ownership only once both lines are in.
        if (!more) {
            curl_slist_free_all(list);
            throw EHTTPClientError("Unable to create the request headers");
        }
        headers.reset(more);
        SetOption(h, CURLOPT_POST, 1L);
        // The explicit size lets the body hold zero bytes. libcurl does not copy the data given
        // through CURLOPT_POSTFIELDS, so Body must stay unchanged until the transfer has ended.
        SetOption(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Body.size()));
        SetOption(h, CURLOPT_POSTFIELDS, Body.constData());
        SetOption(h, CURLOPT_HTTPHEADER, headers.get());
    } else {
        SetOption(h, CURLOPT_HTTPGET, 1L);
    }

    const CURLcode code = curl_easy_perform(h);
    // Comes before the result code, because the stopped transfer also reports a write error, whose
    // text would not name the limit.
    if (sink.Over)
        throw EHTTPClientError(QStringLiteral("The answer is longer than %1 bytes").arg(Options.MaxBytes));
    if (code != CURLE_OK) {
        QString message = QString::fromUtf8(errorText).trimmed();
        if (message.isEmpty())
            message = QString::fromUtf8(curl_easy_strerror(code));
        throw EHTTPClientError(message);
    }
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.Status);
    // The string belongs to the handle and goes with it, so it is copied into the result before
    // returning.
    char* contentType = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        result.ContentType = QByteArray(contentType);
    return result;
}

void HTTPSRequest(const QString& URL, const QString& Body, bool IsPost, QString& ResponseText)
{
    // Emptied first, so after an exception the caller finds no text from an earlier request.
    ResponseText.clear();
    if (URL.left(8).compare(QStringLiteral("https://"), Qt::CaseInsensitive) != 0)
        throw EHTTPSError("HTTPS is required");
    const HttpTransferResult answer = PerformHttpTransfer(URL, "https", IsPost, IsPost ? Body.toUtf8() : QByteArray());
    // A 204 passes and gives an empty text, while a 304 or 404 raises and its body is discarded.
    if (answer.Status < 200 || answer.Status >= 300)
        throw EHTTPSError(QStringLiteral("HTTPS request failed (HTTP %1)").arg(answer.Status));
    ResponseText = DecodeResponseBody(answer.Body, answer.ContentType);
}

void HTTPSGet(const QString& URL, QString& ResponseText) { HTTPSRequest(URL, QString(), false, ResponseText); }

void HTTPSPost(const QString& URL, const QString& Body, QString& ResponseText)
{
    HTTPSRequest(URL, Body, true, ResponseText);
}

// Names and values are encoded separately, so a bare & or = is only ever a separator: ("a b",
// "1&2") and ("c", "") give a%20b=1%262&c=. A space becomes %20, not a plus sign.
QString FormEncode(const QList<QPair<QString, QString>>& Pairs)
{
    QByteArray text;
    for (const auto& pair : Pairs) {
        if (!text.isEmpty())
            text += '&';
        text += QUrl::toPercentEncoding(pair.first);
        text += '=';
        text += QUrl::toPercentEncoding(pair.second);
    }
    return QString::fromLatin1(text);
}

// Replaces all values at once; a transfer already running keeps the copy it took at its start.
void SetHttpsTestOverrides(const HttpsTestOverrides& value)
{
    std::lock_guard<std::mutex> guard(overridesLock);
    Overrides() = value;
}

void ClearHttpsTestOverrides() { SetHttpsTestOverrides(HttpsTestOverrides()); }

// Takes effect from the next transfer on. An empty server name means that no proxy is set here.
void SetWebProxy(const WebProxySettings& proxy)
{
    std::lock_guard<std::mutex> guard(proxyLock);
    Proxy() = proxy;
}

WebProxySettings WebProxy()
{
    std::lock_guard<std::mutex> guard(proxyLock);
    return Proxy();
}
