#pragma once
// Datagrams of the board outputs (the custom scoreboard, the Dak board's two
// targets) through one UDP socket. A literal IP address is used at once; a
// host name is looked up once, in the background (a slow name server must
// never hold up the 100 ms tick), and datagrams for it are dropped until the
// answer is in, as a board output drops what does not fit. A failed send or
// look-up is logged once per target.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUdpSocket>
#include <cstdint>

#include "timing/devices/output/DakOutput.h"

class UdpDatagramSender : public QObject, public DatagramSender {
    Q_OBJECT

public:
    explicit UdpDatagramSender(const QString& logUnit, QObject* parent = nullptr);
    ~UdpDatagramSender() override;
    void SendDatagram(const QString& address, uint16_t port, const QByteArray& bytes) override;

private:
    struct Lookup {
        bool pending = false;
        int id = -1;
        QHostAddress host;  // null until found (and when not found)
    };
    void logOnce(const QString& target, const QString& why);

    QUdpSocket socket_;
    QString unit_;
    QHash<QString, Lookup> names_;
    QHash<QString, bool> failedOnce_;
};
