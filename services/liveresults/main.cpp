// tindrel-liveresults-service: the project's live results web service (see --help).

#include <httplib.h>
#include <pthread.h>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <csignal>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "services/liveresults/LiveResultsDb.h"
#include "services/liveresults/LiveResultsService.h"
#include "services/liveresults/LiveResultsStore.h"

namespace {

// Flushes after each line because output to a pipe is fully buffered: a parent process waiting for
// the "listening" line would otherwise see nothing until the buffer filled.
void Print(FILE* to, const QString& line)
{
    std::fputs(line.toUtf8().constData(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

// Passes the size along, since a body may hold zero bytes and a string built from the pointer
// alone would end at the first one.
std::string Std(const QByteArray& bytes) { return std::string(bytes.constData(), static_cast<size_t>(bytes.size())); }

void Answer(const LiveResultsReply& reply, httplib::Response& res)
{
    res.status = reply.Status;
    res.set_content(Std(reply.Body), Std(reply.ContentType).c_str());
    // With this policy a browser runs no script, applies no style and loads only images from this
    // same host. A page that gains a stylesheet or script needs the policy widened here too.
    if (reply.ContentType.startsWith("text/html"))
        res.set_header("Content-Security-Policy", "default-src 'none'; img-src 'self'");
    res.set_header("X-Content-Type-Options", "nosniff");
}

// Shared by both refusals in the post handler: the one on the declared length and the one made
// while counting the bytes that arrive.
void TooLarge(httplib::Response& res)
{
    res.status = 413;
    res.set_content("Request body too large\n", "text/plain; charset=utf-8");
    res.set_header("Connection", "close");
}

// The declared body length; -1 when none or unreadable.
long long DeclaredLength(const httplib::Request& req)
{
    if (!req.has_header("Content-Length"))
        return -1;
    const std::string text = req.get_header_value("Content-Length");
    try {
        size_t used = 0;
        const long long value = std::stoll(text, &used);
        // std::stoll stops at the first character that is no digit, so "12abc" gives 12 with used
        // = 2 of 5 characters and counts as unreadable.
        return used == text.size() ? value : -1;
    } catch (const std::exception&) {
        // Reached when the text has no leading number or one too large for long long. The caller
        // then relies on counting the bytes as they come.
        return -1;
    }
}

// Runs the service from the command line to the stop signal and returns the exit code: 2 for a bad
// option value, 1 when the database, certificate or port cannot be used, 0 after a normal stop.
// Options are checked first, so a mistyped one opens no database.
int Serve(QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The live results web service: takes the live results client's form posts (rtregister, rtdelete, rtcomp, "
        "rtack, rtattachedreports, rtlogos, graphicsFileUpload.php) over HTTPS and shows each race on race2.php. "
        "Prints \"listening ADDRESS port N\" once it listens; stops on SIGTERM or SIGINT."));
    parser.addHelpOption();
    const QCommandLineOption address(QStringLiteral("address"),
                                     QStringLiteral("The address to listen on (default: 127.0.0.1)."),
                                     QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("The port (default: 0, a free one)."),
                                  QStringLiteral("PORT"), QStringLiteral("0"));
    const QCommandLineOption cert(QStringLiteral("cert"), QStringLiteral("The certificate (PEM)."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("The certificate's private key (PEM)."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("A SQLite file (default: liveresults.sqlite in the current folder), or "
                       "postgresql:CONNINFO (the password from libpq's own files or environment)."),
        QStringLiteral("DATABASE"), QStringLiteral("liveresults.sqlite"));
    const QCommandLineOption logos(QStringLiteral("logos"),
                                   QStringLiteral("The folder of the logos offered (default: none)."),
                                   QStringLiteral("FOLDER"));
    const QCommandLineOption threads(QStringLiteral("threads"), QStringLiteral("Worker threads (default: 8)."),
                                     QStringLiteral("N"), QStringLiteral("8"));
    parser.addOptions({address, port, cert, key, database, logos, threads});
    // Ends the process by itself on --help or an unknown option, so the code below sees only
    // options that parsed.
    parser.process(app);

    bool ok = false;
    const uint portNumber = parser.value(port).toUInt(&ok);
    // toUInt clears ok for text and negative numbers; the range check catches the rest, such as
    // 65536. Zero passes and means a free port, chosen at the bind below.
    if (!ok || portNumber > 65535) {
        Print(stderr, QStringLiteral("Not a port: %1").arg(parser.value(port)));
        return 2;
    }
    const int workers = parser.value(threads).toInt(&ok);
    if (!ok || workers < 1 || workers > 256) {
        Print(stderr, QStringLiteral("Not a number of threads: %1").arg(parser.value(threads)));
        return 2;
    }
    if (!parser.isSet(cert) || !parser.isSet(key)) {
        Print(stderr, QStringLiteral("--cert and --key are required"));
        return 2;
    }
    const QString logosFolder = parser.value(logos);
    // An empty value means no logos are offered, so only a folder that was given is checked.
    if (!logosFolder.isEmpty() && !QFileInfo(logosFolder).isDir()) {
        Print(stderr, QStringLiteral("Not a folder: %1").arg(logosFolder));
        return 2;
    }

    // SIGTERM and SIGINT are taken by sigwait below; every thread started
    // from here on inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Has to come before anything that may start a thread. A thread with these signals unblocked
    // could be handed SIGTERM, whose default action ends the process at once, without the orderly
    // stop at the end.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The declaration order matters: the store is built on *db, the service on *store, and the
    // server's handlers hold a reference to the service. Locals are destroyed in reverse, so each
    // goes before what it uses.
    std::unique_ptr<LiveResultsDb> db;
    std::unique_ptr<LiveResultsStore> store;
    try {
        db = OpenLiveResultsDb(parser.value(database));
        store = std::make_unique<LiveResultsStore>(*db);
    } catch (const std::exception& e) {
        Print(stderr, QString::fromUtf8(e.what()));
        return 1;
    }
    LiveResultsService service(*store, logosFolder);

    // The encoded file names are temporaries that live to the end of this declaration, which
    // covers the constructor's use of the pointers.
    httplib::SSLServer server(QFile::encodeName(parser.value(cert)).constData(),
                              QFile::encodeName(parser.value(key)).constData());
    if (!server.is_valid()) {
        Print(stderr, QStringLiteral("Cannot use the certificate and key"));
        return 1;
    }
    // Both limits apply to each wait for the socket, not to a whole request: a slow upload that
    // keeps moving goes on, while a silent peer gives its worker thread back after 15 seconds.
    server.set_read_timeout(15, 0);
    server.set_write_timeout(15, 0);
    // One request per connection (the client makes a new one for each): the
    // rest of a body refused unread is never taken for a next request.
    server.set_keep_alive_max_count(1);
    // Above the largest limit the library refuses (413) without keeping a byte.
    server.set_payload_max_length(static_cast<size_t>(LiveResultsUploadBodyLimit));
    // The library calls this when it starts listening and deletes the pool itself. A worker is
    // held for the whole of a connection, so the count is also the number of requests served at
    // once.
    server.new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<size_t>(workers)); };

    // Only the scripts' posts and the pages' reads come in: anything else is
    // answered before its body is read, so no body of a request that has no
    // handler is ever held.
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        // Compiled once, on first use. regex_match needs the whole path to fit: "/rtcomp.php"
        // does, "/a/rtcomp.php" and "/rt1.php" do not. Keep it in step with the pattern given to
        // server.Post.
        static const std::regex script(R"(/[A-Za-z]+\.php)");
        if (req.method == "GET" || req.method == "HEAD")
            return httplib::Server::HandlerResponse::Unhandled;
        if (req.method == "POST" && std::regex_match(req.path, script))
            return httplib::Server::HandlerResponse::Unhandled;
        // A post to some other path gets 404; a method other than GET, HEAD or POST, such as PUT,
        // gets 405.
        res.status = req.method == "POST" ? 404 : 405;
        res.set_content("Not found", "text/plain; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
    });
    // The body is taken through a content reader: the library's own reading
    // of form bodies stops at 8 KiB, far below what reports and PDFs need.
    server.Post(R"(/[A-Za-z]+\.php)",
                [&service](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                    const long long limit = LiveResultsBodyLimitFor(req.path);
                    const long long declared = DeclaredLength(req);
                    if (declared > limit) {
                        // Refused on its declared length: the bytes are only let through
                        // unkept (as the library does above its own limit), so the client
                        // reads the answer instead of a reset connection.
                        reader([](const char*, size_t) { return true; });
                        TooLarge(res);
                        return;
                    }
                    std::string body;
                    // Reserved only after the check against the limit, so a large declared length
                    // cannot claim more memory than the path allows.
                    if (declared > 0)
                        body.reserve(static_cast<size_t>(declared));
                    bool tooLarge = false;
                    reader([&](const char* data, size_t length) {
                        // Tested before the append, so body stays within the limit even when the
                        // length was undeclared or unreadable. A body of exactly limit bytes
                        // passes; returning false ends the reading.
                        if (static_cast<long long>(body.size() + length) > limit) {
                            tooLarge = true;
                            return false;
                        }
                        body.append(data, length);
                        return true;
                    });
                    if (tooLarge) {
                        TooLarge(res);
                        return;
                    }
                    Answer(service.Post(QString::fromStdString(req.path),
                                        QByteArray(body.data(), static_cast<qsizetype>(body.size()))),
                           res);
                });
    // The library sends HEAD requests here as well. The pattern takes every path, so the answer
    // for an unknown page is the service's to give.
    server.Get(R"(/.*)", [&service](const httplib::Request& req, httplib::Response& res) {
        QHash<QString, QString> query;
        // When a name occurs twice in the query, insert replaces the earlier value and the last
        // one counts.
        for (const auto& [name, value] : req.params)
            query.insert(QString::fromStdString(name), QString::fromStdString(value));
        Answer(
            service.Get(QString::fromStdString(req.path), query, QString::fromStdString(req.get_header_value("Host"))),
            res);
    });
    // Catches what a handler throws. The text goes to stderr only and the client gets a fixed
    // message, so no internal detail leaves the server.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr failure) {
        QString what = QStringLiteral("unknown error");
        try {
            // An exception_ptr cannot be read directly; rethrowing it is the way to reach what().
            // Anything not derived from std::exception stays "unknown error".
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            what = QString::fromUtf8(e.what());
        } catch (...) {
        }
        Print(stderr, QStringLiteral("error: %1").arg(what));
        res.status = 500;
        res.set_content("Internal error\n", "text/plain; charset=utf-8");
    });
    // Method, path and status only: bodies and queries carry keys and passwords.
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        if (req.method.empty())
            return;  // not a request (the rest of a refused body)
        Print(stdout, QStringLiteral("%1 %2 %3")
                          .arg(QString::fromStdString(req.method), QString::fromStdString(req.path))
                          .arg(res.status));
    });

    const std::string host = parser.value(address).toStdString();
    int bound = 0;
    // Both branches leave the real port number in bound, or a value below 1 on failure. That is
    // why the "listening" line prints bound: with port 0 the number is known only now.
    if (portNumber == 0) {
        bound = server.bind_to_any_port(host);
    } else {
        bound = server.bind_to_port(host, static_cast<int>(portNumber)) ? static_cast<int>(portNumber) : -1;
    }
    if (bound <= 0) {
        Print(stderr, QStringLiteral("Cannot listen on %1 port %2").arg(parser.value(address)).arg(portNumber));
        return 1;
    }
    Print(stdout, QStringLiteral("listening %1 port %2").arg(parser.value(address)).arg(bound));

    // Listening blocks, so it gets a thread of its own and this one is free to wait in sigwait.
    std::thread listener([&server] { server.listen_after_bind(); });
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    // The join has to come before the return: the thread uses server, and destroying a std::thread
    // that is still joinable terminates the process.
    listener.join();
    Print(stdout, QStringLiteral("stopped"));
    return 0;
}

}  // namespace

// The application object has to exist before the parser's process call. No Qt event loop is run,
// so code added here cannot count on timers or queued signals in this thread.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tindrel-liveresults-service"));
    return Serve(app);
}
