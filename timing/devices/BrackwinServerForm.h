#pragma once
// The companion server for Brackwin: a TCP server on the user-interface
// thread that answers each request line (a change stamp) with the one record
// whose stamp follows it, the window that shows the connections and the latest
// requests, and the server timer that keeps the current half's header entry up
// to date. It exists from start-up to the end of the program.
//
// The server listens on 127.0.0.1 unless the setting "Brackwin Server
// Address" (program settings) names another address: the companion program
// may run on another computer of the race's network. It serves at most 10
// connections at a time; a further one is closed without an answer. Lines are
// Windows-1252; a request ends with LF or CR LF, an answer with CR LF.

#include <QDialog>
#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QTcpServer;
class QTcpSocket;
class QTimer;

inline constexpr int MaxCompanionConnections = 10;
// Lines the requests memo keeps ("Requests  (50 most recent)") and the
// connections memo keeps (it would otherwise grow for the whole run).
inline constexpr int CompanionRequestLinesKept = 50;
inline constexpr int CompanionConnectionLinesKept = 1000;

// The name of the listening-address setting under ProgramSettingsKey.
inline const QString CompanionAddressSetting = QStringLiteral("Brackwin Server Address");

// The address to listen on for a setting's text: empty is 127.0.0.1, "any"
// every interface, else the address the text names. *valid (when given) is
// false for a text that names no address; 127.0.0.1 is used then.
QHostAddress CompanionListenAddress(const QString& setting, bool* valid = nullptr);

class TBrackwinServerForm : public QDialog {
    Q_OBJECT

public:
    explicit TBrackwinServerForm(QWidget* parent = nullptr);
    ~TBrackwinServerForm() override;

    // Puts a change record into the companion change queue (keyed by
    // description; new data takes a new stamp).
    static void UpdateChangeQueue(const QString& description, const QString& data);
    // The current half's race header in pipe form as the entry
    // ("Header" + sex, "Header" + sex + "|" + text); called every 2 s by
    // ServerTimer and once at start-up.
    void ServerTimerTimer();

    // The server timer (2000 ms), off until start-up starts it.
    QTimer* ServerTimer = nullptr;

    // The TCP server's switch: setting it true starts listening on Port()
    // (a failure is logged), false stops listening and closes every
    // connection. It reads as the state last asked for.
    class ActiveSwitch {
    public:
        explicit ActiveSwitch(TBrackwinServerForm& form) : form_(form) {}
        ActiveSwitch& operator=(bool on);
        operator bool() const { return on_; }

    private:
        TBrackwinServerForm& form_;
        bool on_ = false;
    };
    ActiveSwitch IdTCPServer1Active{*this};

    // The port the defaults file gives (BrackwinPort).
    uint16_t Port() const;
    // Whether the server listens, and the port it listens on (0 when not);
    // with BrackwinPort 0 the system picks a free port.
    bool Listening() const;
    uint16_t ListeningPort() const;
    // Connections being served.
    int ConnectionCount() const;

    // The single-course screen's snapshot ("|<S>…</S>|<C1>…" …), installed by
    // that screen; sent after "|SCourse" while the screen shows.
    std::function<QString()> SingleCourseSnapshot;

    // The memos' lines as shown.
    const QStringList& ConnectionLines() const { return connectionLines_; }
    const QStringList& RequestLines() const { return requestLines_; }

    QPlainTextEdit* ConnectionsMemo = nullptr;
    QPlainTextEdit* RequestsMemo = nullptr;

private:
    struct Connection {
        QByteArray buffer;
        bool discarding = false;  // inside an over-long line, until its end
        QString address;
    };

    void StartServer();
    void StopServer();
    void IdTCPServer1Connect();
    void ReadRequests(QTcpSocket* socket);
    void Exchange(QTcpSocket* socket, const QByteArray& line);
    void ConnectionClosed(QTcpSocket* socket);
    void AddConnectionLine(const QString& line);

    QTcpServer* IdTCPServer1 = nullptr;
    QHash<QTcpSocket*, Connection> connections_;
    QStringList connectionLines_;
    QStringList requestLines_;
};

// The window of the run; nullptr before it is created and after it is gone.
TBrackwinServerForm* BrackwinServerForm();
