#include "timing/devices/input/LanTimerLink.h"

#include <algorithm>

#include "core/Cp1252.h"
#include "core/ErrorLog.h"

namespace {
const QString unit = QStringLiteral("TimingTest");
// What a write may queue at most; the socket sends it as the peer takes it.
constexpr qint64 writeBufferSize = 1 << 20;
// What waits to be read at most: the link's buffer, then the socket's own;
// beyond that the peer is held back by the connection itself, so a peer that
// sends faster than the lines are decoded, or while another connection kind
// is chosen, cannot fill the memory and loses nothing.
constexpr qint64 waitingLimit = 1 << 20;
constexpr qint64 socketBufferSize = 64 * 1024;
}  // namespace

QString LanTimerLink::StateText(State state)
{
    switch (state) {
    case State::Connecting: return QStringLiteral("Connecting...");
    case State::Connected: return QStringLiteral("Connected");
    case State::NotConnected: break;
    }
    return QStringLiteral("Not Connected");
}

LanTimerLink::LanTimerLink(QObject* parent) : TimerLink(parent), socket_(new QTcpSocket(this))
{
    socket_->setReadBufferSize(socketBufferSize);
    attemptTimer_.setSingleShot(true);
    connect(&attemptTimer_, &QTimer::timeout, this, [this]() { attemptFailed(attempt_); });
    connect(socket_, &QTcpSocket::connected, this, [this]() { socketConnected(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this]() { socketGone(QString()); });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (state_ == State::Connecting)
            attemptFailed(attempt_);
        else if (state_ == State::Connected)
            socketGone(socket_->errorString());
    });
    connect(socket_, &QTcpSocket::readyRead, this, [this]() { socketReadyRead(); });
}

LanTimerLink::~LanTimerLink()
{
    // The socket's own close while it is destroyed reports to nobody.
    QObject::disconnect(socket_, nullptr, this, nullptr);
    delete socket_;
}

void LanTimerLink::SetTarget(const QString& host, quint16 port)
{
    host_ = host;
    port_ = port;
}

bool LanTimerLink::Open()
{
    try {
        // A second "Connect" while connecting (or connected) changes nothing.
        if (state_ != State::NotConnected)
            return true;
        waiting_.Clear();
        attemptsMade_ = 0;
        lostReported_ = false;
        setState(State::Connecting);
        startAttempt();
        return true;
    } catch (const std::exception& e) {
        LogError(unit, 13260, QString::fromLocal8Bit(e.what()), &e);
    }
    return false;
}

void LanTimerLink::startAttempt()
{
    ++attempt_;
    ++attemptsMade_;
    socket_->abort();
    attemptTimer_.start(std::max(0, AttemptTimeoutMs));
    // An address typed as four numbers needs no look-up; a name is looked up
    // in the background like everything else here.
    socket_->connectToHost(host_, port_);
}

void LanTimerLink::attemptFailed(quint64 attempt)
{
    // One failure per attempt: its error and its time-out may both come.
    if (state_ != State::Connecting || attempt != attempt_)
        return;
    attemptTimer_.stop();
    ++attempt_;
    socket_->abort();
    if (attemptsMade_ >= Attempts) {
        setState(State::NotConnected);
        return;
    }
    // The next attempt once the socket's own signal has returned.
    const quint64 next = attempt_;
    QTimer::singleShot(0, this, [this, next]() {
        if (state_ == State::Connecting && attempt_ == next)
            startAttempt();
    });
}

void LanTimerLink::socketConnected()
{
    if (state_ != State::Connecting) {
        socket_->abort();
        return;
    }
    attemptTimer_.stop();
    ++attempt_;
    setState(State::Connected);
}

void LanTimerLink::socketGone(const QString& error)
{
    if (state_ != State::Connected)
        return;
    if (!error.isEmpty())
        LogError(unit, 13261, Name() + QStringLiteral(": ") + error);
    // Bytes that came with the close are still handed on, all of them.
    pull(true);
    if (waiting_.Waiting() > 0)
        emit DataReady();
    endConnection();
    if (!lostReported_) {
        lostReported_ = true;
        emit Lost();
    }
}

bool LanTimerLink::pull(bool all)
{
    if (!socket_->isOpen())
        return false;
    const qint64 room = all ? socket_->bytesAvailable() : waitingLimit - waiting_.Waiting();
    if (room <= 0)
        return false;
    const QByteArray bytes = socket_->read(room);
    if (bytes.isEmpty())
        return false;
    waiting_.Append(bytes);
    return true;
}

void LanTimerLink::socketReadyRead()
{
    if (pull(false))
        emit DataReady();
}

void LanTimerLink::Close()
{
    waiting_.Clear();
    endConnection();
}

void LanTimerLink::endConnection()
{
    attemptTimer_.stop();
    ++attempt_;
    const State before = state_;
    // The state first: the socket's own signals while it closes find the
    // link closed already.
    state_ = State::NotConnected;
    socket_->abort();
    if (before != state_)
        emit StateChanged(state_);
}

void LanTimerLink::setState(State state)
{
    if (state_ == state)
        return;
    state_ = state;
    emit StateChanged(state_);
}

bool LanTimerLink::ReadChar(uint8_t& c) { return waiting_.ReadChar(c) || (pull(false) && waiting_.ReadChar(c)); }

qint64 LanTimerLink::BytesWaiting() { return waiting_.Waiting() + (socket_->isOpen() ? socket_->bytesAvailable() : 0); }

int LanTimerLink::FreeWriteSpace()
{
    if (state_ != State::Connected)
        return 0;
    return static_cast<int>(std::max<qint64>(0, writeBufferSize - socket_->bytesToWrite()));
}

void LanTimerLink::WriteText(const QByteArray& text)
{
    if (state_ != State::Connected || text.isEmpty())
        return;
    if (socket_->write(text) < 0)
        LogError(unit, 13262, Name() + QStringLiteral(": ") + socket_->errorString());
}

void LanTimerLink::WriteLine(const QString& text) { WriteText(EncodeCp1252(text) + QByteArrayLiteral("\r\n")); }
