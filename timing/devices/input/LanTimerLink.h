#pragma once
// The LAN timer's TCP connection (TAG Heuer CP 540/545, Microgate
// RTPro/REIPro) as timer 1's link.
//
// One asynchronous socket on the user-interface thread. Open starts
// connecting to the target: up to Attempts attempts, each given at most
// AttemptTimeoutMs; the state goes "Connecting..." -> "Connected", or back
// to "Not Connected" after the last failed attempt. A second Open while
// connecting is ignored. There is no automatic reconnection: a connection
// the peer closes, or that fails while connected, reads "Not Connected"
// (Lost is emitted) until the operator connects again. An error of a live
// connection is logged (unit "TimingTest"); failed attempts are not.
//
// Received bytes wait for the receive path (DataReady / ReadChar), which
// hands them to the LAN line decoder; a partial line is the decoder's.
// WriteText sends bytes as they are while connected; WriteLine sends a text
// and CR LF (the printer lines).

#include <QByteArray>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <cstdint>

#include "timing/devices/input/TimerLink.h"

class LanTimerLink : public TimerLink {
    Q_OBJECT

public:
    enum class State { NotConnected, Connecting, Connected };
    // "Not Connected", "Connecting...", "Connected".
    static QString StateText(State state);

    explicit LanTimerLink(QObject* parent = nullptr);
    ~LanTimerLink() override;

    TimerLinkKind Kind() const override { return TimerLinkKind::Lan; }
    QString Name() const override { return QStringLiteral("LANTimerClient"); }

    // Where Open connects to (LANTimerIP, LANTimerPort).
    void SetTarget(const QString& host, quint16 port);
    QString Host() const { return host_; }
    quint16 Port() const { return port_; }

    // Attempts of one Open, and the time each attempt may take (tests give
    // a short one).
    int Attempts = 5;
    int AttemptTimeoutMs = 10000;

    bool Open() override;
    // Disconnects (any error of the socket while closing is ignored); the
    // state reads "Not Connected".
    void Close() override;
    bool IsOpen() override { return state_ == State::Connected; }
    State ConnectionState() const { return state_; }
    // Attempts made by the latest Open.
    int AttemptsMade() const { return attemptsMade_; }

    bool ReadChar(uint8_t& c) override;
    qint64 BytesWaiting() override;
    // While connected: a large free space; otherwise 0.
    int FreeWriteSpace() override;
    void WriteText(const QByteArray& text) override;
    // text (single-byte) and CR LF, while connected; otherwise nothing.
    void WriteLine(const QString& text);

signals:
    void StateChanged(LanTimerLink::State state);

private:
    // Moves received bytes from the socket into the link's buffer, up to its
    // limit (all: everything the socket holds).
    bool pull(bool all);
    void startAttempt();
    void attemptFailed(quint64 attempt);
    void socketConnected();
    // The connection ended under the program (the peer closed it, or an
    // error): error is logged when given; Lost once.
    void socketGone(const QString& error);
    void socketReadyRead();
    // Stops the attempts and the connection; the state reads "Not Connected".
    void endConnection();
    void setState(State state);

    QString host_;
    quint16 port_ = 0;
    State state_ = State::NotConnected;
    QTcpSocket* socket_ = nullptr;
    QTimer attemptTimer_;
    int attemptsMade_ = 0;
    // Counts attempts and their ends, so a late error or time-out of an
    // attempt that is over counts for nothing.
    quint64 attempt_ = 0;
    bool lostReported_ = false;
    ReceivedBytes waiting_;
};
