#pragma once
// The project's FIS live-data server: it takes the messages of the FIS Live
// client on two ports (the men's half and the women's), checks each
// envelope's codex and password against the races file, writes each
// accepted message to the journal and only then acknowledges it.

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

#include "services/fislive/FisLiveJournal.h"
#include "services/fislive/FisLiveRaces.h"

class QTcpServer;
class QTcpSocket;
class QTimer;

struct FisLiveServerOptions {
    QHostAddress Address = QHostAddress::LocalHost;
    quint16 MenPort = 1550;  // 0 takes a free port
    quint16 WomenPort = 1551;
    QString RacesPath;
    QString JournalPath;
    int IdleSeconds = 15 * 60;  // a connection without traffic for this long is closed
    int MaxConnections = 64;
    qsizetype MessageLimit = 1048576;  // bytes of one message
};

class FisLiveServer : public QObject {
    Q_OBJECT
public:
    // Every line of the server's own output (no password ever reaches it).
    using Output = std::function<void(const QString& line)>;

    FisLiveServer(const FisLiveServerOptions& options, Output output, QObject* parent = nullptr);
    ~FisLiveServer() override;

    // Reads the races and the journal, opens the journal and listens on both
    // ports. Raises EProgramError (or one derived from it) with the reason.
    void Start();
    // Closes every connection, stops listening and closes the journal.
    void Stop();

    quint16 MenPort() const;
    quint16 WomenPort() const;

private:
    struct Connection {
        QChar Half;
        QByteArray Buffer;
        QTimer* Idle = nullptr;
    };

    void Accept(QTcpServer* server, QChar half);
    void Receive(QTcpSocket* socket);
    // Handles one cut-out message; false when the connection was closed.
    bool Handle(QTcpSocket* socket, const QString& text);
    void Answer(QTcpSocket* socket, const QByteArray& answer);
    void Drop(QTcpSocket* socket);
    void ReloadRacesIfChanged();
    bool PasswordMatches(const FisLiveRace& race, const QString& password);
    static QString EntryKey(const QString& codex, QChar half, int64_t sequence, const QString& timestamp);

    FisLiveServerOptions options_;
    Output output_;
    QTcpServer* men_ = nullptr;
    QTcpServer* women_ = nullptr;
    QHash<QTcpSocket*, Connection> connections_;
    QHash<QString, FisLiveRace> races_;
    QByteArray racesStamp_;  // the races file's identity when last read; empty before
    // A fast digest of the password last accepted for each codex, so that
    // only a new or wrong password pays the slow key derivation.
    QHash<QString, QByteArray> accepted_;
    QSet<QString> journaled_;
    FisLiveJournal journal_;
};
