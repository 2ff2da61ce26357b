/*
 * Takes messages from two listening ports, stores each accepted one in the journal and answers it.
 * Accept registers a socket in connections_, Receive gathers its bytes and cuts out messages, and
 * Handle checks, journals and answers them one at a time. Start loads the races and the journal's
 * keys before it listens, so the first message already meets both. The methods take no locks and
 * rely on running in one event loop. An entry in connections_ is what tells them that a socket may
 * still be used, and Drop ends that.
 */
#include "services/fislive/FisLiveServer.h"

#include <sys/stat.h>
#include <QCryptographicHash>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "core/Exceptions.h"
#include "exchange/FISLiveProtocol.h"
#include "services/fislive/FisLiveMessage.h"

namespace {

bool IsBlankByte(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// The line end the client writes after each envelope.
void DropLeadingBlanks(QByteArray& buffer)
{
    qsizetype n = 0;
    while (n < buffer.size() && IsBlankByte(buffer[n]))
        ++n;
    buffer.remove(0, n);
}

QByteArray FastDigest(const QByteArray& salt, const QString& password)
{
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256);
}

}  // namespace

FisLiveServer::FisLiveServer(const FisLiveServerOptions& options, Output output, QObject* parent)
    : QObject(parent), options_(options), output_(std::move(output))
{
}

FisLiveServer::~FisLiveServer() { Stop(); }

void FisLiveServer::Start()
{
    ReloadRacesIfChanged();
    // Refills the keys of messages accepted before a restart, so a client that repeats one is
    // answered without a second entry.
    for (const FisLiveJournalEntry& e : ReadFisLiveJournal(options_.JournalPath))
        journaled_.insert(EntryKey(e.Codex, e.Half, e.Sequence, e.Timestamp));
    journal_.Open(options_.JournalPath);

    men_ = new QTcpServer(this);
    women_ = new QTcpServer(this);
    const auto listen = [this](QTcpServer* server, quint16 port, QChar half) {
        // The connection limit is the server's own count; the queue of the
        // listening socket only has to hold a burst.
        server->setMaxPendingConnections(options_.MaxConnections + 16);
        if (!server->listen(options_.Address, port))
            throw EProgramError(QStringLiteral("Cannot listen on %1 port %2: %3")
                                    .arg(options_.Address.toString())
                                    .arg(port)
                                    .arg(server->errorString()));
        connect(server, &QTcpServer::newConnection, this, [this, server, half] { Accept(server, half); });
    };
    listen(men_, options_.MenPort, QLatin1Char('M'));
    listen(women_, options_.WomenPort, QLatin1Char('L'));
}

void FisLiveServer::Stop()
{
    // keys() returns a copy, which the loop needs because Drop removes entries from connections_.
    for (QTcpSocket* socket : connections_.keys())
        Drop(socket);
    if (men_)
        men_->close();
    if (women_)
        women_->close();
    journal_.Close();
}

quint16 FisLiveServer::MenPort() const { return men_ ? men_->serverPort() : 0; }
quint16 FisLiveServer::WomenPort() const { return women_ ? women_->serverPort() : 0; }

void FisLiveServer::Accept(QTcpServer* server, QChar half)
{
    while (server->hasPendingConnections()) {
        QTcpSocket* socket = server->nextPendingConnection();
        if (connections_.size() >= options_.MaxConnections) {
            output_(QStringLiteral("%1 connection refused: %2 connections are open")
                        .arg(half)
                        .arg(connections_.size()));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        Connection connection;
        connection.Half = half;
        connection.Idle = new QTimer(socket);
        connection.Idle->setSingleShot(true);
        connection.Idle->setInterval(options_.IdleSeconds * 1000);
        connect(connection.Idle, &QTimer::timeout, this, [this, socket] {
            output_(QStringLiteral("%1 connection idle: closed").arg(connections_.value(socket).Half));
            Drop(socket);
        });
        connection.Idle->start();
        socket->setReadBufferSize(options_.MessageLimit);
        connections_.insert(socket, connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Receive(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Drop(socket); });
        // Bytes may have come with the connection.
        if (socket->bytesAvailable() > 0)
            QTimer::singleShot(0, this, [this, socket] {
                // By the time this runs the socket may have been dropped and deleted; the pointer
                // is only looked up here, not followed.
                if (connections_.contains(socket))
                    Receive(socket);
            });
    }
}

void FisLiveServer::Receive(QTcpSocket* socket)
{
    try {
        auto it = connections_.find(socket);
        if (it == connections_.end())
            return;
        it->Idle->start();
        const qsizetype limit = options_.MessageLimit;
        for (;;) {
            // The buffer never holds more than one message's limit: a message
            // is over it when the buffer is full and more bytes follow.
            QByteArray& buffer = connections_[socket].Buffer;
            // With a limit of 1048576 and 1000000 bytes held, at most 48576 more are read; the
            // rest stays in the socket for the next pass.
            const qsizetype room = limit - buffer.size();
            if (room > 0 && socket->bytesAvailable() > 0)
                buffer += socket->read(room);
            QString text;
            try {
                while (FISExtractReply(buffer, text, limit)) {
                    DropLeadingBlanks(buffer);
                    // After a false the connection is gone and buffer refers to a removed entry,
                    // so the method must leave at once.
                    if (!Handle(socket, text.trimmed()))
                        return;
                    if (!connections_.contains(socket))
                        return;
                }
                DropLeadingBlanks(buffer);
            } catch (const EFISLiveError&) {
                // The stream cannot be followed past a framing fault.
                output_(QStringLiteral("%1 refused: malformed message; connection closed")
                            .arg(connections_.value(socket).Half));
                Answer(socket, FisLiveAnswer(QString(), 0, QStringLiteral("malformed message")));
                socket->flush();
                Drop(socket);
                return;
            }
            if (buffer.size() >= limit && socket->bytesAvailable() > 0) {
                output_(QStringLiteral("%1 refused: a message over %2 bytes; connection closed")
                            .arg(connections_.value(socket).Half)
                            .arg(limit));
                Drop(socket);
                return;
            }
            // Cutting out messages has made room, so bytes left in the socket are read now;
            // readyRead announces new bytes, not ones left unread.
            if (socket->bytesAvailable() <= 0)
                return;
        }
    } catch (const std::exception& e) {
        // Nothing may be thrown into Qt's event loop, so any other failure costs this one
        // connection and the server goes on.
        output_(QStringLiteral("error: %1; connection closed").arg(QString::fromUtf8(e.what())));
        Drop(socket);
    }
}

bool FisLiveServer::Handle(QTcpSocket* socket, const QString& text)
{
    const QChar half = connections_.value(socket).Half;
    const FisLiveEnvelope envelope = ReadFisLiveEnvelope(text);
    // Opens each log line about this message, such as "M 1234 7 journaled" for sequence 7 of codex
    // 1234 on the men's port.
    const QString shown = QStringLiteral("%1 %2 %3").arg(half).arg(FISXmlEscape(envelope.Codex)).arg(envelope.Sequence);
    // A refusal returns true: the connection stays open and Receive goes on with the next message.
    const auto refuse = [&](const QString& why) {
        output_(shown + QStringLiteral(" refused: ") + why);
        Answer(socket, FisLiveAnswer(envelope.Codex, envelope.Sequence, why));
        return true;
    };
    if (!envelope.WellFormed)
        return refuse(QStringLiteral("malformed message"));
    try {
        // Checked for each well-formed message, so a race added while the server runs works
        // without a restart. This must come before the lookup, since a reload replaces races_ and
        // would leave the iterator dangling.
        ReloadRacesIfChanged();
    } catch (const EProgramError& e) {
        // The races held so far stay in force.
        output_(QStringLiteral("error: ") + e.Message());
    }
    const auto race = races_.constFind(envelope.Codex);
    if (race == races_.constEnd())
        return refuse(QStringLiteral("unknown codex"));
    if (!PasswordMatches(*race, envelope.Password))
        return refuse(QStringLiteral("wrong password"));
    if (!IsFisLiveMessageKind(envelope.BodyRoot))
        return refuse(QStringLiteral("unknown message"));

    // The body is not part of the key: a message with the same codex, half, sequence and timestamp
    // counts as a repeat and is acknowledged without being stored again.
    const QString key = EntryKey(envelope.Codex, half, envelope.Sequence, envelope.Timestamp);
    if (journaled_.contains(key)) {
        output_(shown + QStringLiteral(" repeated"));
    } else {
        FisLiveJournalEntry entry;
        entry.Codex = envelope.Codex;
        entry.Half = half;
        entry.Sequence = envelope.Sequence;
        entry.Timestamp = envelope.Timestamp;
        entry.Body = envelope.Body;
        try {
            journal_.Append(entry);
        } catch (const EProgramError& e) {
            // Never acknowledged unless it is on disk: the client sends it again.
            output_(shown + QStringLiteral(" not acknowledged: ") + e.Message() +
                    QStringLiteral("; connection closed"));
            Drop(socket);
            return false;
        }
        // Only after Append has returned; recorded earlier, a failed message would be acknowledged
        // as a repeat when sent again.
        journaled_.insert(key);
        output_(shown + QStringLiteral(" journaled"));
    }
    Answer(socket, FisLiveAnswer(envelope.Codex, envelope.Sequence));
    return true;
}

void FisLiveServer::Answer(QTcpSocket* socket, const QByteArray& answer) { socket->write(answer); }

void FisLiveServer::Drop(QTcpSocket* socket)
{
    // Removing the entry first makes a second call return at once, so several paths may drop the
    // same socket. Cutting the signals next keeps disconnectFromHost from calling back into this
    // object.
    if (!connections_.remove(socket))
        return;
    socket->disconnect(this);
    socket->disconnectFromHost();
    socket->deleteLater();
}

void FisLiveServer::ReloadRacesIfChanged()
{
    // The file is replaced whole when a race is added, so a new inode, time
    // or size tells a change.
    struct stat st {};
    const QByteArray path = QFile::encodeName(options_.RacesPath);
    // An absent file has a stamp of its own, so it is read once as holding no races, and deleting
    // the file withdraws them all.
    QByteArray stamp = "absent";
    if (::stat(path.constData(), &st) == 0)
        stamp = QByteArray::number(static_cast<qulonglong>(st.st_ino)) + ' ' +
                QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_sec)) + ' ' +
                QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_nsec)) + ' ' +
                QByteArray::number(static_cast<qlonglong>(st.st_size));
    if (stamp == racesStamp_)
        return;
    // If this raises, races_ and the stamp stay as they were, so the next message tries the file
    // again.
    races_ = ReadFisLiveRaces(options_.RacesPath);
    racesStamp_ = stamp;
    accepted_.clear();
}

// A digest equal to the last accepted one skips PBKDF2; otherwise the slow check decides. Only a
// success is remembered, so a wrong password does not displace the right one.
bool FisLiveServer::PasswordMatches(const FisLiveRace& race, const QString& password)
{
    const QByteArray digest = FastDigest(race.Salt, password);
    const auto known = accepted_.constFind(race.Codex);
    if (known != accepted_.constEnd() && *known == digest)
        return true;
    if (!FisLivePasswordMatches(race, password))
        return false;
    accepted_.insert(race.Codex, digest);
    return true;
}

QString FisLiveServer::EntryKey(const QString& codex, QChar half, int64_t sequence, const QString& timestamp)
{
    // Line feeds keep the parts apart: without them sequence 1 with timestamp 23 and sequence 12
    // with timestamp 3 would both end in 123.
    return codex + QLatin1Char('\n') + half + QLatin1Char('\n') + QString::number(sequence) + QLatin1Char('\n') +
           timestamp;
}
