/*
 * Sends a datagram at once when the address is a literal IP or the name's address is already
 * cached; otherwise it makes sure a background look-up is running and drops the datagram. The
 * look-up's callback fills the cache entry that later sends read. Send failures are remembered per
 * name and port, and a successful send clears that mark, so the next failure is logged again.
 */
#include "timing/devices/UdpDatagramSender.h"

#include <QHostInfo>

#include "core/ErrorLog.h"

UdpDatagramSender::UdpDatagramSender(const QString& logUnit, QObject* parent) : QObject(parent), unit_(logUnit) {}

UdpDatagramSender::~UdpDatagramSender()
{
    for (const Lookup& l : std::as_const(names_))
        if (l.pending)
            QHostInfo::abortHostLookup(l.id);
}

void UdpDatagramSender::logOnce(const QString& target, const QString& why)
{
    if (failedOnce_.value(target))
        return;
    failedOnce_.insert(target, true);
    LogError(unit_, 0, QStringLiteral("UDP send to ") + target + QStringLiteral(" failed: ") + why);
}

void UdpDatagramSender::SendDatagram(const QString& address, uint16_t port, const QByteArray& bytes)
{
    const QString name = address.trimmed();
    const QString target = name + u':' + QString::number(port);
    QHostAddress host(name);
    if (host.isNull()) {
        Lookup& l = names_[name];
        if (l.host.isNull()) {
            // The id stays at 0 or above while a look-up runs, so further datagrams for the name
            // start no second one.
            if (!l.pending && l.id < 0) {
                l.pending = true;
                l.id = QHostInfo::lookupHost(name, this, [this, name](const QHostInfo& info) {
                    // Fetched by name again, because names added since the look-up began may have
                    // moved the hash's entries.
                    Lookup& found = names_[name];
                    found.pending = false;
                    if (!info.addresses().isEmpty())
                        found.host = info.addresses().constFirst();
                    else {
                        found.id = -1;  // asked again with a later datagram
                        logOnce(name, QStringLiteral("the host name was not found"));
                    }
                });
            }
            return;  // dropped until the name is known
        }
        host = l.host;
    }
    if (port != 0 && socket_.writeDatagram(bytes, host, port) == bytes.size()) {
        failedOnce_.remove(target);
        return;
    }
    logOnce(target, socket_.errorString());
}
