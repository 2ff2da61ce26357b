#pragma once
// Datagrams of the board outputs (the custom scoreboard, the Dak board's two
// targets) through one UDP socket. A send to an address that is not a
// literal IP is looked up first; a failed send is logged once per target
// and otherwise dropped, as a board output drops what does not fit.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUdpSocket>
#include <cstdint>

#include "timing/devices/output/DakOutput.h"

class UdpDatagramSender : public DatagramSender {
public:
    explicit UdpDatagramSender(const QString& logUnit);
    void SendDatagram(const QString& address, uint16_t port, const QByteArray& bytes) override;

private:
    QUdpSocket socket_;
    QString unit_;
    QHash<QString, bool> failedOnce_;
};
