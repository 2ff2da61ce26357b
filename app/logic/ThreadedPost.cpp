#include "app/logic/ThreadedPost.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/Https.h"

namespace {

const QString Unit = QStringLiteral("MyHTTPPostThreaded");
constexpr int DefaultWaitLimitMs = 20000;

// Busy flag, last error, request seam and limit belong to the GUI thread.
bool postBusy = false;
QString lastError;
HTTPPostRequestFunction requestOverride;
int waitLimitMs = DefaultWaitLimitMs;

// A post shared by its caller and its worker. The worker holds its own
// reference, so a worker that ends after its caller gave up writes into a
// record that is still alive and that nobody reads any more.
struct PostRecord {
    MyHTTPPostDataType Data;
    std::atomic<bool> Finished{false};
    std::mutex WaiterLock;
    QEventLoop* Waiter = nullptr;  // the caller's wait, empty once it stopped waiting
};

QString RealPostRequest(const QString& url, const QString& params)
{
    QString reply;
    if (url.left(8).compare(QStringLiteral("https://"), Qt::CaseInsensitive) == 0) {
        HTTPSPost(url, params, reply);
        return reply;
    }
    QByteArray stream;
    if (PlainHTTPPost(url, params, stream))
        reply = MemoryStreamToString(stream);
    return reply;
}

void RunPostWorker(std::shared_ptr<PostRecord> record, HTTPPostRequestFunction request)
{
    QString result;
    QString error;
    try {
        result = request(record->Data.URL, record->Data.Params);
    } catch (const std::exception& e) {
        result.clear();
        error = QStringLiteral("HTTP Error: ") + ExceptionMessage(e);
    } catch (...) {
        result.clear();
        error = QStringLiteral("HTTP Error: Exception");
    }
    record->Data.Result = result;
    record->Data.Error = error;
    record->Finished.store(true, std::memory_order_release);
    std::lock_guard<std::mutex> guard(record->WaiterLock);
    if (record->Waiter)
        QMetaObject::invokeMethod(record->Waiter, &QEventLoop::quit, Qt::QueuedConnection);
}

// Detaches the caller's wait from the record on every way out, before the
// wait itself is destroyed; a quit already queued for it is discarded with it.
class WaiterDetach {
public:
    explicit WaiterDetach(PostRecord& record) : record_(record) {}
    ~WaiterDetach()
    {
        std::lock_guard<std::mutex> guard(record_.WaiterLock);
        record_.Waiter = nullptr;
    }
    WaiterDetach(const WaiterDetach&) = delete;
    WaiterDetach& operator=(const WaiterDetach&) = delete;

private:
    PostRecord& record_;
};

}  // namespace

void ThreadedHTTPPost(const QString& URL, const QString& Params, QString& Reply)
{
    Reply.clear();
    if (postBusy)
        return;
    postBusy = true;
    try {
        lastError.clear();
        auto record = std::make_shared<PostRecord>();
        record->Data.URL = URL;
        record->Data.Params = Params;
        if (!Params.isEmpty() && Params.at(0) == QLatin1Char('?'))
            record->Data.Params[0] = QLatin1Char('&');
        HTTPPostRequestFunction request = requestOverride ? requestOverride : HTTPPostRequestFunction(RealPostRequest);

        QEventLoop wait;
        QTimer limit;
        limit.setSingleShot(true);
        limit.setTimerType(Qt::PreciseTimer);
        QObject::connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
        {
            std::lock_guard<std::mutex> guard(record->WaiterLock);
            record->Waiter = &wait;
        }
        WaiterDetach detach(*record);

        std::thread(RunPostWorker, record, std::move(request)).detach();
        limit.start(waitLimitMs);
        if (!record->Finished.load(std::memory_order_acquire))
            wait.exec();

        if (record->Finished.load(std::memory_order_acquire)) {
            Reply = record->Data.Result;
            lastError = record->Data.Error;
        }
    }
    LOG_CATCH(Unit, 113)
    postBusy = false;
}

bool HTTPPostBusy() { return postBusy; }

QString HTTPPostLastError() { return lastError; }

bool PlainHTTPPost(const QString& URL, const QString& Params, QByteArray& Stream)
{
    const HttpTransferResult answer = PerformHttpTransfer(URL, "http", true, EncodeCp1252(Params));
    if (answer.Status < 200 || answer.Status >= 300)
        throw EHTTPClientError(QStringLiteral("HTTP request failed (HTTP %1)").arg(answer.Status));
    Stream = answer.Body;
    return true;
}

QString MemoryStreamToString(const QByteArray& Stream) { return DecodeCp1252(Stream); }

void SetHTTPPostRequestFunction(HTTPPostRequestFunction request) { requestOverride = std::move(request); }

void SetHTTPPostWaitLimitMs(int milliseconds) { waitLimitMs = milliseconds > 0 ? milliseconds : DefaultWaitLimitMs; }

void ResetThreadedHTTPPost()
{
    postBusy = false;
    lastError.clear();
    requestOverride = nullptr;
    waitLimitMs = DefaultWaitLimitMs;
}
