/*
 * Runs each FTP operation as a blocking libcurl request on one handle, kept between calls so that
 * the logged-in connection can be used again. ChangeFolder stores a folder path once a request
 * without a transfer has proved it, and List, Retrieve and Store put that path into their own
 * address. They all go through Impl::Perform, which opens the handle when needed, points the
 * callbacks at a TransferSink on the caller's stack and turns a failure into an exception. Handle,
 * folders and error buffer have no lock, so one client must not be used by two threads at once.
 */
#include "core/Ftp.h"

#include <curl/curl.h>

#include <QUrl>
#include <exception>
#include <mutex>

#include "core/Https.h"

namespace {

constexpr int ConnectSeconds = 15;
constexpr int StallSeconds = 30;

std::mutex overridesLock;
FtpTestOverrides& Overrides()
{
    // Allocated once and not destroyed, so it can still be read while the program ends.
    static auto* overrides = new FtpTestOverrides();
    return *overrides;
}
FtpTestOverrides CurrentOverrides()
{
    std::lock_guard<std::mutex> guard(overridesLock);
    return Overrides();
}

// curl_easy_setopt takes variable arguments and cannot convert them, so T must be exactly the type
// the option expects; that is why callers write 1L and cast to long or curl_off_t.
template <typename T>
void SetOption(CURL* handle, CURLoption option, T value)
{
    const CURLcode code = curl_easy_setopt(handle, option, value);
    if (code != CURLE_OK)
        throw EFTPError(QString::fromUtf8(curl_easy_strerror(code)));
}

// What a transfer's callbacks write to and report through.
struct TransferSink {
    // Received bytes go to Buffer when it is set, else to Device, else they are dropped.
    QByteArray* Buffer = nullptr;
    QIODevice* Device = nullptr;
    QIODevice* Source = nullptr;  // a store's bytes
    const std::function<void(qint64)>* Progress = nullptr;
    // Below any real count, so the first report is passed on even when it is 0 bytes.
    qint64 Reported = -1;
    QString WriteFailure;
    std::exception_ptr Raised;
};

// A return value other than the number of bytes given makes libcurl end the transfer with
// CURLE_WRITE_ERROR. The device's own error text is kept for Perform to put into the message.
size_t WriteData(char* data, size_t size, size_t count, void* target)
{
    auto* sink = static_cast<TransferSink*>(target);
    const size_t bytes = size * count;
    if (sink->Buffer) {
        sink->Buffer->append(data, static_cast<qsizetype>(bytes));
        return bytes;
    }
    if (sink->Device) {
        if (sink->Device->write(data, static_cast<qint64>(bytes)) != static_cast<qint64>(bytes)) {
            sink->WriteFailure = sink->Device->errorString();
            return 0;
        }
        return bytes;
    }
    return bytes;
}

// Returning 0 tells libcurl that the upload is complete, which is also what the device gives at
// its end. A negative result is a read error and must abort, or a shortened file would count as
// complete.
size_t ReadData(char* data, size_t size, size_t count, void* target)
{
    auto* sink = static_cast<TransferSink*>(target);
    if (!sink->Source)
        return 0;
    const qint64 read = sink->Source->read(data, static_cast<qint64>(size * count));
    if (read < 0) {
        sink->WriteFailure = sink->Source->errorString();
        return CURL_READFUNC_ABORT;
    }
    return static_cast<size_t>(read);
}

// libcurl calls this repeatedly, also when nothing new has arrived, so an unchanged count is
// passed over. Retrieve hands in the address of a function that may be empty, hence the two tests
// on Progress.
int ReportProgress(void* target, curl_off_t, curl_off_t received, curl_off_t, curl_off_t)
{
    auto* sink = static_cast<TransferSink*>(target);
    if (!sink->Progress || !*sink->Progress || received == sink->Reported)
        return 0;
    sink->Reported = received;
    try {
        (*sink->Progress)(static_cast<qint64>(received));
    } catch (...) {
        // Nothing may unwind through libcurl: the transfer is stopped and
        // the exception raised again once it has returned.
        sink->Raised = std::current_exception();
        return 1;
    }
    return 0;
}

// Encodes each folder by itself and ends it with a slash: "Results" and "Cup 1" give
// "Results/Cup%201/". No folders give an empty path, which means the start folder.
QString PathPart(const QStringList& folders)
{
    QString path;
    for (const QString& folder : folders)
        path += QString::fromLatin1(QUrl::toPercentEncoding(folder)) + QLatin1Char('/');
    return path;
}

}  // namespace

struct FtpClient::Impl {
    FtpAccount Account;
    CURL* Handle = nullptr;
    QStringList Folders;
    // libcurl keeps a pointer to this buffer, not a copy, so it has to exist as long as the handle
    // does.
    char ErrorText[CURL_ERROR_SIZE] = {};
    QByteArray UserBytes, PasswordBytes, ProxyBytes;

    ~Impl() { Close(); }

    // Clearing the pointer makes a second call do nothing and lets Open build a new handle.
    void Close()
    {
        if (Handle) {
            curl_easy_cleanup(Handle);
            Handle = nullptr;
        }
    }

    QString BaseUrl() const
    {
        QString host = Account.Host.trimmed();
        if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
            host = QLatin1Char('[') + host + QLatin1Char(']');
        return QStringLiteral("ftp://%1:%2/").arg(host).arg(Account.Port);
    }

    // A message with every trace of the login removed.
    QString Clean(QString message) const
    {
        // The password goes first because it may contain the user name: with user "anna" and
        // password "anna77", the other order would leave "***77". Empty values are passed over,
        // since an empty search text matches everywhere.
        for (const QString& secret : {Account.Password, Account.User}) {
            if (!secret.isEmpty())
                message.replace(secret, QStringLiteral("***"), Qt::CaseInsensitive);
        }
        return message;
    }

    // Sets what stays the same for the life of the handle; what differs between requests is set in
    // Perform. An existing handle is left as it is.
    void Open()
    {
        if (Handle)
            return;
        InitHttps();
        if (Account.Host.trimmed().isEmpty())
            throw EFTPError("No FTP server is set");
        Handle = curl_easy_init();
        if (!Handle)
            throw EFTPError("Unable to create the FTP client");
        const FtpTestOverrides limits = CurrentOverrides();
        const long connectSeconds = limits.ConnectSeconds > 0 ? limits.ConnectSeconds : ConnectSeconds;
        const long stallSeconds = limits.StallSeconds > 0 ? limits.StallSeconds : StallSeconds;

        UserBytes = Account.User.toUtf8();
        PasswordBytes = Account.Password.toUtf8();
        SetOption(Handle, CURLOPT_ERRORBUFFER, ErrorText);
        SetOption(Handle, CURLOPT_PROTOCOLS_STR, "ftp");
        // Keeps libcurl from using signals for its time-outs, which a program with several threads
        // cannot have.
        SetOption(Handle, CURLOPT_NOSIGNAL, 1L);
        SetOption(Handle, CURLOPT_USERNAME, UserBytes.constData());
        SetOption(Handle, CURLOPT_PASSWORD, PasswordBytes.constData());
        SetOption(Handle, CURLOPT_FTP_USE_EPSV, 0L);
        // Sends one CWD per path part; a refused one comes back as CURLE_REMOTE_ACCESS_DENIED,
        // which Perform raises as EFTPFolderError.
        SetOption(Handle, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
        SetOption(Handle, CURLOPT_USE_SSL, static_cast<long>(Account.TryTls ? CURLUSESSL_TRY : CURLUSESSL_NONE));
        SetOption(Handle, CURLOPT_CONNECTTIMEOUT, connectSeconds);
        // The stall time is used twice: here for the wait for a server's reply to a command, below
        // for a transfer slower than one byte per second.
        SetOption(Handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, stallSeconds);
        SetOption(Handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
        SetOption(Handle, CURLOPT_LOW_SPEED_TIME, stallSeconds);
        // An empty proxy also keeps libcurl from taking one from the
        // environment: without a proxy setting the connection is direct.
        ProxyBytes = Account.ProxyHost.trimmed().toUtf8();
        SetOption(Handle, CURLOPT_PROXY, ProxyBytes.constData());
        if (!ProxyBytes.isEmpty()) {
            SetOption(Handle, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
            SetOption(Handle, CURLOPT_HTTPPROXYTUNNEL, 1L);
            if (Account.ProxyPort > 0 && Account.ProxyPort <= 65535)
                SetOption(Handle, CURLOPT_PROXYPORT, static_cast<long>(Account.ProxyPort));
        }
        SetOption(Handle, CURLOPT_WRITEFUNCTION, &WriteData);
        SetOption(Handle, CURLOPT_READFUNCTION, &ReadData);
        SetOption(Handle, CURLOPT_XFERINFOFUNCTION, &ReportProgress);
        // Without this libcurl never calls the progress function.
        SetOption(Handle, CURLOPT_NOPROGRESS, 0L);
    }

    // One request on the open connection. NoBody: connect, log in and change
    // folders only.
    void Perform(const QString& url, bool noBody, TransferSink& sink)
    {
        Open();
        // The buffer outlives a request, so text from an earlier failure must not be taken for
        // this one's.
        ErrorText[0] = '\0';
        const QByteArray urlBytes = url.toUtf8();
        SetOption(Handle, CURLOPT_URL, urlBytes.constData());
        // The handle remembers its options, so this and the upload switch are set for each
        // request; otherwise a List after ChangeFolder would transfer nothing.
        SetOption(Handle, CURLOPT_NOBODY, noBody ? 1L : 0L);
        SetOption(Handle, CURLOPT_UPLOAD, sink.Source ? 1L : 0L);
        // A sequential device cannot tell its length, so -1 announces it as unknown. Otherwise the
        // count runs from the current position: a 1000-byte file already read up to 200 announces
        // 800.
        if (sink.Source)
            SetOption(Handle, CURLOPT_INFILESIZE_LARGE,
                      static_cast<curl_off_t>(sink.Source->isSequential() ? -1 : sink.Source->bytesAvailable()));
        SetOption(Handle, CURLOPT_WRITEDATA, static_cast<void*>(&sink));
        SetOption(Handle, CURLOPT_READDATA, static_cast<void*>(&sink));
        SetOption(Handle, CURLOPT_XFERINFODATA, static_cast<void*>(&sink));
        const CURLcode code = curl_easy_perform(Handle);
        // The sink goes out of scope with the caller while the handle lives on, so the handle must
        // not keep pointers to it.
        SetOption(Handle, CURLOPT_WRITEDATA, static_cast<void*>(nullptr));
        SetOption(Handle, CURLOPT_READDATA, static_cast<void*>(nullptr));
        SetOption(Handle, CURLOPT_XFERINFODATA, static_cast<void*>(nullptr));
        SetOption(Handle, CURLOPT_UPLOAD, 0L);
        // Comes before the result code: a stop by the progress callback also ends as
        // CURLE_ABORTED_BY_CALLBACK, and the caller should get its own exception back.
        if (sink.Raised)
            std::rethrow_exception(sink.Raised);
        if (code == CURLE_OK)
            return;
        QString message = QString::fromUtf8(ErrorText).trimmed();
        if (message.isEmpty())
            message = QString::fromUtf8(curl_easy_strerror(code));
        if (code == CURLE_WRITE_ERROR && !sink.WriteFailure.isEmpty())
            message = QStringLiteral("Cannot write the file: ") + sink.WriteFailure;
        if (code == CURLE_ABORTED_BY_CALLBACK && sink.Source && !sink.WriteFailure.isEmpty())
            message = QStringLiteral("Cannot read the file: ") + sink.WriteFailure;
        if (code == CURLE_REMOTE_ACCESS_DENIED)
            throw EFTPFolderError(Clean(message));
        throw EFTPError(Clean(message));
    }
};

FtpClient::FtpClient(const FtpAccount& account) : impl_(std::make_unique<Impl>()) { impl_->Account = account; }

FtpClient::~FtpClient() = default;

void FtpClient::Connect()
{
    impl_->Close();
    // The stored path belonged to the former session; empty, it stands for the start folder of the
    // new login.
    impl_->Folders.clear();
    TransferSink sink;
    try {
        impl_->Perform(impl_->BaseUrl(), true, sink);
    } catch (...) {
        // IsConnected looks only at the handle and Open skips an existing one, so a failed attempt
        // must not leave one behind.
        impl_->Close();
        throw;
    }
}

void FtpClient::ChangeFolder(const QStringList& folders)
{
    TransferSink sink;
    impl_->Perform(impl_->BaseUrl() + PathPart(folders), true, sink);
    // Reached only when the request succeeded, so a refused folder leaves the former one current.
    // The new path replaces the old one and is not added to it.
    impl_->Folders = folders;
}

// The address ends in a slash, which makes libcurl ask for a listing. Each line is decoded by
// itself, so one that is not valid UTF-8 does not change how the others are read.
QStringList FtpClient::List()
{
    QByteArray listing;
    TransferSink sink;
    sink.Buffer = &listing;
    impl_->Perform(impl_->BaseUrl() + PathPart(impl_->Folders), false, sink);
    QStringList lines;
    for (QByteArray line : listing.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines << DecodeResponseBody(line, QByteArray());
    }
    return lines;
}

// Without a slash at its end the address names a file, which libcurl fetches. target and progress
// are only borrowed, which is enough because the call blocks until the transfer ends.
void FtpClient::Retrieve(const QString& name, QIODevice& target, const std::function<void(qint64)>& progress)
{
    TransferSink sink;
    sink.Device = &target;
    sink.Progress = &progress;
    impl_->Perform(impl_->BaseUrl() + PathPart(impl_->Folders) + QString::fromLatin1(QUrl::toPercentEncoding(name)),
                   false, sink);
}

// The set Source is what makes Perform upload. Reading starts at the device's current position;
// nothing is rewound.
void FtpClient::Store(const QString& name, QIODevice& source)
{
    TransferSink sink;
    sink.Source = &source;
    impl_->Perform(impl_->BaseUrl() + PathPart(impl_->Folders) + QString::fromLatin1(QUrl::toPercentEncoding(name)),
                   false, sink);
}

void FtpClient::Close() { impl_->Close(); }

bool FtpClient::IsConnected() const { return impl_->Handle != nullptr; }

// The values are read when a handle is opened, so one already open keeps its bounds. Zero or a
// negative number selects the built-in bound.
void SetFtpTestOverrides(const FtpTestOverrides& overrides)
{
    std::lock_guard<std::mutex> guard(overridesLock);
    Overrides() = overrides;
}

void ClearFtpTestOverrides() { SetFtpTestOverrides(FtpTestOverrides()); }
