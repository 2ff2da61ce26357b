/*
 * Accepts companion connections, cuts their bytes into request lines and answers them, driven by
 * Qt signals rather than threads. A new socket goes through IdTCPServer1Connect into connections_,
 * its data through ReadRequests, and each whole line through Exchange. Being in connections_ is
 * what marks a socket as served: the entry holds its unfinished line, and ConnectionClosed removes
 * it. Starting and stopping go through ActiveSwitch, while ServerTimerTimer feeds the change queue
 * independently of the sockets.
 */
#include "timing/devices/BrackwinServerForm.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ChangeQueue.h"
#include "core/CoreHooks.h"
#include "core/Cp1252.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/RaceFileWriter.h"
#include "core/RaceStore.h"
#include "platform/SettingsStore.h"

namespace {

TBrackwinServerForm* instance = nullptr;

const QString Unit = QStringLiteral("ServerMain");

// Bytes read from a connection at a time, and the answers waiting to go out
// above which no further request is read until the client has taken them (a
// client that sends without reading cannot make the server hold ever more).
constexpr qint64 ReadChunk = 4096;
constexpr qint64 MaxPendingAnswerBytes = 1 << 20;

// "127.0.0.1" also for a client that reaches a dual-stack server over IPv4.
QString ClientAddressText(const QHostAddress& address)
{
    // toIPv4Address also succeeds for an IPv4 address wrapped in an IPv6 one, which is how a
    // dual-stack socket reports such a client.
    bool v4 = false;
    const quint32 ip = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip).toString() : address.toString();
}

}  // namespace

// Surrounding blanks are ignored and "any" matches in either case. *valid is set to true first, so
// a caller need not initialise it, and turns false only on the way to the fallback at the end.
QHostAddress CompanionListenAddress(const QString& setting, bool* valid)
{
    if (valid)
        *valid = true;
    try {
        const QString text = setting.trimmed();
        if (text.isEmpty())
            return QHostAddress(QHostAddress::LocalHost);
        if (text.compare(QLatin1String("any"), Qt::CaseInsensitive) == 0)
            return QHostAddress(QHostAddress::Any);
        QHostAddress address;
        if (address.setAddress(text))
            return address;
    }
    LOG_CATCH(Unit, 110)
    if (valid)
        *valid = false;
    return QHostAddress(QHostAddress::LocalHost);
}

// The wish is stored before the server is touched, so the switch reads true even when listening
// failed; Listening() tells the real state. Assigning true again is harmless because StartServer
// returns when it already listens.
TBrackwinServerForm::ActiveSwitch& TBrackwinServerForm::ActiveSwitch::operator=(bool on)
{
    on_ = on;
    if (on)
        form_.StartServer();
    else
        form_.StopServer();
    return *this;
}

TBrackwinServerForm::TBrackwinServerForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BrackwinServerForm"));
    setWindowTitle(QStringLiteral("Brackwin Server"));

    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(
        QStringLiteral("This shows network communication between this software and all instances of "
                       "Harrowmeade's Brackwin that are running.  If this is blank, there's no communication."),
        this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    ConnectionsMemo = new QPlainTextEdit(this);
    ConnectionsMemo->setObjectName(QStringLiteral("ConnectionsMemo"));
    ConnectionsMemo->setReadOnly(true);
    layout->addWidget(ConnectionsMemo);
    layout->addWidget(new QLabel(QStringLiteral("Requests  (50 most recent)"), this));
    RequestsMemo = new QPlainTextEdit(this);
    RequestsMemo->setObjectName(QStringLiteral("RequestsMemo"));
    RequestsMemo->setReadOnly(true);
    layout->addWidget(RequestsMemo);
    resize(560, 480);

    // Only created here; it listens once IdTCPServer1Active is set to true.
    IdTCPServer1 = new QTcpServer(this);
    connect(IdTCPServer1, &QTcpServer::newConnection, this, &TBrackwinServerForm::IdTCPServer1Connect);

    ServerTimer = new QTimer(this);
    ServerTimer->setInterval(2000);
    connect(ServerTimer, &QTimer::timeout, this, &TBrackwinServerForm::ServerTimerTimer);
    instance = this;
}

TBrackwinServerForm::~TBrackwinServerForm()
{
    // The signals are cut before abort(), which emits disconnected at once and would otherwise run
    // ConnectionClosed, changing connections_ and writing to the memo during destruction. The
    // sockets themselves are children of the server and go with it.
    for (QTcpSocket* socket : connections_.keys()) {
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
    }
    connections_.clear();
    if (instance == this)
        instance = nullptr;
}

// The leading :: selects the free function; without it this method would call itself without end.
void TBrackwinServerForm::UpdateChangeQueue(const QString& description, const QString& data)
{
    try {
        ::UpdateChangeQueue(description, data);
    }
    LOG_CATCH(Unit, 111)
}

void TBrackwinServerForm::ServerTimerTimer()
{
    try {
        const int sex = Race().CurrentSex;
        // There is a header entry only for 1 and 2; with another value the queue is left as it is.
        if (sex != 1 && sex != 2)
            return;
        // For CurrentSex 2 the key is "Header2" and the data "Header2|" followed by the header
        // text, so the record carries its own key.
        const QString key = QStringLiteral("Header") + QString::number(sex);
        UpdateChangeQueue(key, key + QLatin1Char('|') + PipeHeaderText(CurrentHalf().NonComp.Header));
    }
    LOG_CATCH(Unit, 112)
}

uint16_t TBrackwinServerForm::Port() const { return PeripheralSettings().BrackwinPort; }

bool TBrackwinServerForm::Listening() const { return IdTCPServer1->isListening(); }

uint16_t TBrackwinServerForm::ListeningPort() const
{
    return IdTCPServer1->isListening() ? IdTCPServer1->serverPort() : 0;
}

int TBrackwinServerForm::ConnectionCount() const { return static_cast<int>(connections_.size()); }

void TBrackwinServerForm::StartServer()
{
    try {
        // A running server keeps its address and port; a changed setting counts only after a stop
        // and a new start.
        if (IdTCPServer1->isListening())
            return;
        QString setting;
        SettingsReadString(ProgramSettingsKey, CompanionAddressSetting, setting);
        bool valid = true;
        const QHostAddress address = CompanionListenAddress(setting, &valid);
        // An unusable setting does not prevent the start: it is logged and the loopback address is
        // used.
        if (!valid)
            LogError(Unit, 113, QStringLiteral("'%1' is not an address to listen on; 127.0.0.1 is used").arg(setting));
        if (!IdTCPServer1->listen(address, Port()))
            LogError(Unit, 114,
                     QStringLiteral("Could not listen on %1 port %2: %3")
                         .arg(address.toString())
                         .arg(Port())
                         .arg(IdTCPServer1->errorString()));
    }
    LOG_CATCH(Unit, 115)
}

void TBrackwinServerForm::StopServer()
{
    try {
        // Closing the listener first keeps new clients out; it leaves the accepted sockets open,
        // so they are closed one by one below.
        IdTCPServer1->close();
        // keys() is a copy, which the loop needs because ConnectionClosed erases from
        // connections_.
        for (QTcpSocket* socket : connections_.keys()) {
            // With the signals cut, abort() cannot call back into this object, and the explicit
            // ConnectionClosed below does the clean-up and the memo line.
            disconnect(socket, nullptr, this, nullptr);
            socket->abort();
            ConnectionClosed(socket);
        }
    }
    LOG_CATCH(Unit, 116)
}

void TBrackwinServerForm::IdTCPServer1Connect()
{
    try {
        while (IdTCPServer1->hasPendingConnections()) {
            QTcpSocket* socket = IdTCPServer1->nextPendingConnection();
            if (!socket)
                break;
            // With 10 entries the next socket is dropped before it enters connections_, so it
            // leaves no line in the memo.
            if (connections_.size() >= MaxCompanionConnections) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            // 4 × 4096 = 16384 bytes. Once that much lies unread Qt stops taking data from the
            // network, so a client that is not being read is held back by TCP itself.
            socket->setReadBufferSize(ReadChunk * 4);
            Connection& c = connections_[socket];
            c.address = ClientAddressText(socket->peerAddress());
            AddConnectionLine(CompanionMemoTime(QTime::currentTime()) + QStringLiteral("IP: ") + c.address +
                              QStringLiteral(" connected"));
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ReadRequests(socket); });
            // Reading pauses while too many answer bytes wait. This signal resumes it as they
            // drain; readyRead alone would not come again for bytes already buffered.
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { ReadRequests(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] { ConnectionClosed(socket); });
            // Data that arrived before the signals were connected would otherwise wait until more
            // came.
            if (socket->bytesAvailable() > 0)
                ReadRequests(socket);
        }
    }
    LOG_CATCH(Unit, 117)
}

// Cuts the stream at each LF, whatever the chunk borders: after "A\r\nB" the line "A" goes to
// Exchange and "B" waits in the connection's buffer for the rest. The limit on waiting answers is
// tested between chunks, so all whole lines of one chunk are still handled.
void TBrackwinServerForm::ReadRequests(QTcpSocket* socket)
{
    try {
        while (connections_.contains(socket) && socket->bytesAvailable() > 0 &&
               socket->bytesToWrite() < MaxPendingAnswerBytes) {
            const QByteArray data = socket->read(ReadChunk);
            if (data.isEmpty())
                break;
            qsizetype pos = 0;
            while (pos < data.size()) {
                // Looked up anew for each line, and no reference is kept across Exchange, so the
                // work stops as soon as the socket has left connections_.
                auto it = connections_.find(socket);
                if (it == connections_.end())
                    return;
                Connection& c = *it;
                const qsizetype end = data.indexOf('\n', pos);
                if (end < 0) {
                    // The line goes on in later data. Past the longest request
                    // that can be a stamp it is dropped up to its end.
                    if (!c.discarding) {
                        c.buffer += data.mid(pos);
                        // The extra byte leaves room for the CR of a request of exactly the
                        // longest length, whose LF is still to come.
                        if (c.buffer.size() > MaxCompanionRequestLength + 1) {
                            c.buffer.clear();
                            c.discarding = true;
                        }
                    }
                    break;
                }
                QByteArray line = c.buffer + data.mid(pos, end - pos);
                // Remembered before the flag is reset: this LF ends the over-long line, whose tail
                // is dropped, and the next line starts normally.
                const bool refused = c.discarding;
                c.buffer.clear();
                c.discarding = false;
                pos = end + 1;
                if (line.endsWith('\r'))
                    line.chop(1);
                // The length is tested here too, because a line that arrives whole in one chunk
                // never passes the buffer test above.
                if (refused || line.size() > MaxCompanionRequestLength)
                    continue;
                Exchange(socket, line);
            }
        }
    }
    LOG_CATCH(Unit, 118)
}

void TBrackwinServerForm::Exchange(QTcpSocket* socket, const QByteArray& line)
{
    try {
        const QString request = DecodeCp1252(line);
        // Every line that gets here is shown, including one that then receives no answer. value()
        // yields an empty address for an unknown socket instead of inserting an entry.
        AppendMemoLine(requestLines_,
                       CompanionMemoTime(QTime::currentTime()) + QStringLiteral("IP: ") +
                           connections_.value(socket).address + QStringLiteral(", request: ") + request,
                       CompanionRequestLinesKept);
        RequestsMemo->setPlainText(requestLines_.join(QLatin1Char('\n')));
        QString answer;
        // False means there is nothing to send; the client gets no line at all and the connection
        // stays open.
        if (!CompanionAnswer(request, TimingScreens().Showing(TimingScreen::SingleCourse), SingleCourseSnapshot,
                             answer))
            return;
        // write() only queues the bytes; ReadRequests sees them through bytesToWrite() and pauses
        // on them.
        socket->write(EncodeCp1252(answer) + QByteArrayLiteral("\r\n"));
    }
    LOG_CATCH(Unit, 119)
}

void TBrackwinServerForm::ConnectionClosed(QTcpSocket* socket)
{
    try {
        auto it = connections_.find(socket);
        // A socket already removed is ignored, so a second call neither logs nor deletes it again.
        if (it == connections_.end())
            return;
        // Copied because erase() destroys the entry, while the memo line below still needs the
        // address.
        const QString address = it->address;
        connections_.erase(it);
        // This can run inside a signal of the same socket, so it must not be deleted before
        // control is back in the event loop.
        socket->deleteLater();
        AddConnectionLine(CompanionMemoTime(QTime::currentTime()) + QStringLiteral("IP: ") + address +
                          QStringLiteral(" disconnected"));
    }
    LOG_CATCH(Unit, 120)
}

void TBrackwinServerForm::AddConnectionLine(const QString& line)
{
    try {
        // The list is the source and the memo is refilled from it, so lines dropped from the list
        // vanish from the window too.
        AppendMemoLine(connectionLines_, line, CompanionConnectionLinesKept - 1);
        ConnectionsMemo->setPlainText(connectionLines_.join(QLatin1Char('\n')));
    }
    LOG_CATCH(Unit, 121)
}

TBrackwinServerForm* BrackwinServerForm() { return instance; }
