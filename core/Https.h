#pragma once
// The one routine behind every web request that waits for its answer: a
// single HTTPS GET or POST through a new libcurl handle per call, HTTPS only,
// no redirects, 10 s to connect and 15 s without reply data before it gives
// up, certificates always checked against the system's trust store. It keeps
// no state between calls and runs on whichever thread calls it.
//
// URLs and bodies carry race keys and passwords: nothing here logs them.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include "core/Exceptions.h"

// Raised by the routine itself: "HTTPS is required" and
// "HTTPS request failed (HTTP %d)".
class EHTTPSError : public EProgramError {
public:
    using EProgramError::EProgramError;
};

// Raised for a failure of the HTTP client: name resolution, connection, TLS,
// time-out. The message is the client's own.
class EHTTPClientError : public EProgramError {
public:
    using EProgramError::EProgramError;
};

// Initialises libcurl for the run. Called once at start-up before any thread
// starts; the routines below call it too, so a second call does nothing.
void InitHttps();

// One request. URL must begin with "https://" (any case). POST sends Body as
// UTF-8 with "Content-Type: application/x-www-form-urlencoded"; GET sends no
// body. A status 200..299 gives the answer's body as text, decoded by the
// character set the answer declares, else UTF-8 when the bytes are valid
// UTF-8, else Windows-1252. Raises EHTTPSError or EHTTPClientError on every
// failure; catches nothing.
void HTTPSRequest(const QString& URL, const QString& Body, bool IsPost, QString& ResponseText);
void HTTPSGet(const QString& URL, QString& ResponseText);
// Body is the finished form text (see FormEncode); it is not encoded further.
void HTTPSPost(const QString& URL, const QString& Body, QString& ResponseText);

// Form text: each name and value percent-encoded as UTF-8 (everything but
// letters, digits and "-._~"), joined as name=value pairs with "&", so a
// value holding "&", "=" or "+" arrives as typed.
QString FormEncode(const QList<QPair<QString, QString>>& Pairs);

// The answer of one libcurl transfer.
struct HttpTransferResult {
    long Status = 0;
    QByteArray Body;
    QByteArray ContentType;  // the Content-Type header of the answer, empty when none
};

// One transfer through a new libcurl handle restricted to one protocol
// ("https" or "http"), with the time limits and rules of the routine above.
// POST sends Body with the form content type. Raises EHTTPClientError when
// the transfer fails; any status is returned.
// What a transfer may add: an answer limit (a longer answer ends the
// transfer with EHTTPClientError) and the user agent sent.
struct HttpTransferOptions {
    qsizetype MaxBytes = -1;  // no limit
    QByteArray UserAgent;     // none sent when empty
};
HttpTransferResult PerformHttpTransfer(const QString& URL, const char* Protocol, bool IsPost, const QByteArray& Body,
                                       const HttpTransferOptions& Options = {});

// The proxy every transfer above goes through: the options' proxy, handed
// over by ApplyProxySettings. No proxy while the server is empty; the port
// is used when it is 1..65535, the login when a user name is given. HTTPS
// and plain HTTP alike are tunnelled (CONNECT). Nothing here logs it.
struct WebProxySettings {
    QString Server;
    int Port = 0;
    QString UserName;
    QString Password;
    bool operator==(const WebProxySettings&) const = default;
};
void SetWebProxy(const WebProxySettings& proxy);
WebProxySettings WebProxy();

// The body of an answer as text by the rule of HTTPSRequest.
QString DecodeResponseBody(const QByteArray& Body, const QByteArray& ContentType);

// Test use only: an extra certificate authority file to trust (a test's own
// loopback server) and a shorter reply bound in seconds. The program never
// sets these; certificate checks stay on either way.
struct HttpsTestOverrides {
    QString CaFile;
    int ReplyBoundSeconds = 15;
};
void SetHttpsTestOverrides(const HttpsTestOverrides& overrides);
void ClearHttpsTestOverrides();
