// tindrel-fislive-server: the project's FIS live-data server (see --help).

#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <string>

#include "core/Exceptions.h"
#include "services/fislive/FisLiveRaces.h"
#include "services/fislive/FisLiveServer.h"

namespace {

// The add-race command and the server share this name, so both work on the same races file when
// run in one folder without options.
const char* const DefaultRaces = "fislive-races.txt";
const char* const DefaultJournal = "fislive-journal.xml";

// A connected pair made in Serve: the signal handler writes to end 0 and the event loop watches
// end 1. It is global because the handler receives nothing but the signal number.
int signalPipe[2] = {-1, -1};

// Only a write(2) here: the notifier on the other end stops the event loop.
void OnSignal(int)
{
    const char byte = 1;
    // write is among the calls POSIX allows in a signal handler, where Qt's event functions are
    // not. The byte's value carries nothing; its arrival is the message.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

// Flushes after every line, so that a program reading the output through a pipe sees it at once
// instead of when the buffer fills.
void Print(FILE* to, const QString& line)
{
    std::fputs(line.toUtf8().constData(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

// The first line of standard input, without its line end; echo is off while
// it is typed at a terminal.
bool ReadPassword(QString& password)
{
    const bool terminal = ::isatty(STDIN_FILENO);
    termios saved {};
    if (terminal && ::tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        // Only the echo goes off; the terminal still collects a whole line, so erasing typed
        // characters works.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        std::fputs("Password: ", stderr);
        std::fflush(stderr);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    int c = 0;
    // Tells an empty line from no input at all: a lone LF gives true with an empty password, which
    // AddFisLiveRace refuses, while end of input at once gives false.
    bool any = false;
    while ((c = std::getchar()) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line += static_cast<char>(c);
    }
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputc('\n', stderr);
    }
    // Input with CR LF line ends would otherwise give a password ending in CR, and the key would
    // be derived from that.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    password = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    return any;
}

// Runs the add-race command and returns the exit status: 2 for a wrong number of arguments, 1 when
// the password is missing or the race cannot be added, 0 when it is done.
int AddRace(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Adds a race to the races file, or gives a race listed there a new password. The password is "
                       "the first line of standard input."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("add-race"), QStringLiteral("The command."));
    parser.addPositionalArgument(QStringLiteral("CODEX"), QStringLiteral("The race's FIS codex."));
    const QCommandLineOption races(QStringLiteral("races"),
                                   QStringLiteral("The races file (default: %1 in the current folder).")
                                       .arg(QLatin1String(DefaultRaces)),
                                   QStringLiteral("FILE"), QLatin1String(DefaultRaces));
    parser.addOption(races);
    parser.process(arguments);
    // The word add-race is itself the first positional argument, so a correct call has two.
    if (parser.positionalArguments().size() != 2) {
        Print(stderr, QStringLiteral("usage: tindrel-fislive-server add-race CODEX [--races FILE]"));
        return 2;
    }
    const QString codex = parser.positionalArguments().at(1);
    QString password;
    if (!ReadPassword(password)) {
        Print(stderr, QStringLiteral("No password on standard input"));
        return 1;
    }
    try {
        AddFisLiveRace(parser.value(races), codex, password);
    } catch (const EProgramError& e) {
        Print(stderr, e.Message());
        return 1;
    }
    Print(stdout, QStringLiteral("race %1 added to %2").arg(codex, parser.value(races)));
    return 0;
}

bool ReadPort(const QCommandLineParser& parser, const QCommandLineOption& option, quint16& port)
{
    bool ok = false;
    const uint value = parser.value(option).toUInt(&ok);
    // The range has to be tested before the cast: 65536 would become 0, which asks for a free
    // port. A negative number already fails in toUInt. On failure port keeps its value.
    if (!ok || value > 65535) {
        Print(stderr, QStringLiteral("Not a port: %1").arg(parser.value(option)));
        return false;
    }
    port = static_cast<quint16>(value);
    return true;
}

// Reads the options, sets up the signal path, starts the server and runs the event loop until a
// signal ends it. Returns 2 for an unusable option value, 1 when start-up fails, otherwise the
// event loop's own code.
int Serve(QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The FIS live-data server: takes the FIS Live messages of the men's half on one port and of the women's on "
        "the other, checks each envelope's codex and password against the races file, writes each accepted "
        "message to the journal and then acknowledges it. Stops on SIGTERM or SIGINT.\n\n"
        "  tindrel-fislive-server add-race CODEX [--races FILE]\n"
        "adds a race; its password is read from standard input (the first line)."));
    parser.addHelpOption();
    const QCommandLineOption address(QStringLiteral("address"),
                                     QStringLiteral("The address to listen on (default: 127.0.0.1)."),
                                     QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption men(QStringLiteral("men-port"),
                                 QStringLiteral("The men's port (default: 1550; 0 takes a free one)."),
                                 QStringLiteral("PORT"), QStringLiteral("1550"));
    const QCommandLineOption women(QStringLiteral("women-port"),
                                   QStringLiteral("The women's port (default: 1551; 0 takes a free one)."),
                                   QStringLiteral("PORT"), QStringLiteral("1551"));
    const QCommandLineOption races(QStringLiteral("races"),
                                   QStringLiteral("The races file (default: %1 in the current folder).")
                                       .arg(QLatin1String(DefaultRaces)),
                                   QStringLiteral("FILE"), QLatin1String(DefaultRaces));
    const QCommandLineOption journal(QStringLiteral("journal"),
                                     QStringLiteral("The journal of accepted messages, appended to (default: %1 in "
                                                    "the current folder).")
                                         .arg(QLatin1String(DefaultJournal)),
                                     QStringLiteral("FILE"), QLatin1String(DefaultJournal));
    const QCommandLineOption idle(QStringLiteral("idle-seconds"),
                                  QStringLiteral("Closes a connection without traffic for this long (default: 900)."),
                                  QStringLiteral("SECONDS"), QStringLiteral("900"));
    parser.addOptions({address, men, women, races, journal, idle});
    parser.process(app);

    FisLiveServerOptions options;
    if (!options.Address.setAddress(parser.value(address))) {
        Print(stderr, QStringLiteral("Not an address: %1").arg(parser.value(address)));
        return 2;
    }
    if (!ReadPort(parser, men, options.MenPort) || !ReadPort(parser, women, options.WomenPort))
        return 2;
    bool ok = false;
    options.IdleSeconds = parser.value(idle).toInt(&ok);
    // The server multiplies this by 1000 for its timer; the top value of 86400 seconds gives
    // 86400000, well within an int.
    if (!ok || options.IdleSeconds < 1 || options.IdleSeconds > 24 * 3600) {
        Print(stderr, QStringLiteral("Not a number of seconds: %1").arg(parser.value(idle)));
        return 2;
    }
    options.RacesPath = parser.value(races);
    options.JournalPath = parser.value(journal);

    // The pair must exist before the handlers are installed, or a signal would be written to
    // descriptor -1 and lost.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        Print(stderr, QStringLiteral("Cannot set up the signal handling"));
        return 1;
    }
    QSocketNotifier notifier(signalPipe[1], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        // Takes the byte out, or the notifier would fire again for the same one.
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], &byte, 1);
        app.quit();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);

    FisLiveServer server(options, [](const QString& line) { Print(stdout, line); });
    try {
        // A signal that comes during this call is not lost: its byte waits in the socket pair
        // until exec lets the notifier run.
        server.Start();
    } catch (const std::exception& e) {
        Print(stderr, QString::fromUtf8(e.what()));
        return 1;
    }
    // Asks the server for its ports, as the options still hold 0 when a free port was wanted.
    Print(stdout, QStringLiteral("listening %1 men %2 women %3")
                      .arg(options.Address.toString())
                      .arg(server.MenPort())
                      .arg(server.WomenPort()));
    const int code = app.exec();
    // Stops before reporting, so the journal is closed by the time "stopped" appears.
    server.Stop();
    Print(stdout, QStringLiteral("stopped"));
    return code;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tindrel-fislive-server"));
    const QStringList arguments = QCoreApplication::arguments();
    // The command counts only as the very first argument; put after an option it leads to Serve.
    if (arguments.size() > 1 && arguments.at(1) == QLatin1String("add-race"))
        return AddRace(arguments);
    return Serve(app);
}
