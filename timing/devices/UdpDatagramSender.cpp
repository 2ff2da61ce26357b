#include "timing/devices/UdpDatagramSender.h"

#include <QHostAddress>
#include <QHostInfo>

#include "core/ErrorLog.h"

UdpDatagramSender::UdpDatagramSender(const QString& logUnit) : unit_(logUnit) {}

void UdpDatagramSender::SendDatagram(const QString& address, uint16_t port, const QByteArray& bytes)
{
    const QString target = address.trimmed() + u':' + QString::number(port);
    QHostAddress host(address.trimmed());
    if (host.isNull()) {
        const QHostInfo info = QHostInfo::fromName(address.trimmed());
        if (!info.addresses().isEmpty())
            host = info.addresses().constFirst();
    }
    const bool sent = !host.isNull() && port != 0 && socket_.writeDatagram(bytes, host, port) == bytes.size();
    if (sent) {
        failedOnce_.remove(target);
        return;
    }
    if (!failedOnce_.value(target)) {
        failedOnce_.insert(target, true);
        LogError(unit_, 0, QStringLiteral("UDP send to ") + target + QStringLiteral(" failed: ") + socket_.errorString());
    }
}
