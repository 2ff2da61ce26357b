#pragma once
// A form post on a worker thread while the calling window stays responsive:
// the diagnostics upload, the error report at exit and the e-mails through
// the maker's mail endpoint. One post runs at a time in the whole program.

#include <QByteArray>
#include <QString>
#include <functional>

// The request and its reply. URL and Params are set before the worker
// starts; Result and Error are written by the worker only, before it marks
// the request finished, and read by the caller only after that mark.
struct MyHTTPPostDataType {
    QString URL;
    QString Params;  // the form body, name=value pairs joined with "&"
    QString Result;  // the reply text; empty when the post failed
    QString Error;   // "HTTP Error: " + message when the post failed
};

// Posts Params to URL on a worker thread and waits, processing the window
// messages, until the worker has finished or 20000 ms have passed. Reply is
// the reply text of this post, empty when the worker failed or had not
// finished, and empty at once while another post runs (nothing is sent).
// A leading "?" of Params becomes "&". Never raises.
void ThreadedHTTPPost(const QString& URL, const QString& Params, QString& Reply);

// True from the start of a post until its caller stops waiting.
bool HTTPPostBusy();
// "HTTP Error: " + the message of the last failed post collected by its
// caller, or empty. Cleared at the start of every post.
QString HTTPPostLastError();

// Form post to an address that is not HTTPS, through libcurl: the body goes
// out as Windows-1252 text with the form content type, with the time limits
// and the no-redirect rule of the HTTPS routine. True when the answer has a
// status 200..299; Stream then holds its body. Any other status raises
// EHTTPClientError "HTTP request failed (HTTP %d)", a failed transfer the
// same class with the client's message, so the worker reports the error.
bool PlainHTTPPost(const QString& URL, const QString& Params, QByteArray& Stream);

// The bytes of an answer as Windows-1252 text.
QString MemoryStreamToString(const QByteArray& Stream);

// Test seams: the request the worker performs (returns the reply text,
// raises on failure; empty restores the real HTTPS or plain post) and the
// caller's wait limit in milliseconds (0 or less restores 20000).
using HTTPPostRequestFunction = std::function<QString(const QString& URL, const QString& Params)>;
void SetHTTPPostRequestFunction(HTTPPostRequestFunction request);
void SetHTTPPostWaitLimitMs(int milliseconds);

// Idle, no error, the real request and the 20000 ms limit. A worker that is
// still running is not affected and its result is dropped.
void ResetThreadedHTTPPost();
