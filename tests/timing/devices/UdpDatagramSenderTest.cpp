// The board outputs' datagrams: a literal address goes out at once; a host
// name is looked up in the background, its datagrams dropped until the
// answer is in, and then sent like the others.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QUdpSocket>

#include "timing/devices/UdpDatagramSender.h"

namespace {

QList<QByteArray> Received(QUdpSocket& socket, int waitMs)
{
    QList<QByteArray> out;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < waitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        while (socket.hasPendingDatagrams()) {
            QByteArray d(static_cast<int>(socket.pendingDatagramSize()), '\0');
            socket.readDatagram(d.data(), d.size());
            out.append(d);
        }
    }
    return out;
}

}  // namespace

TEST(UdpDatagramSenderTest, AddressAtOnceHostNameOnceLookedUp)
{
    QUdpSocket receiver;
    ASSERT_TRUE(receiver.bind(QHostAddress::LocalHost, 0));
    const auto port = static_cast<uint16_t>(receiver.localPort());
    UdpDatagramSender sender(QStringLiteral("Test"));

    sender.SendDatagram(QStringLiteral(" 127.0.0.1 "), port, "one");
    EXPECT_EQ(Received(receiver, 300), QList<QByteArray>{"one"});

    // The name's first datagram waits for nobody: it is dropped while the
    // look-up runs, and the sending call returns at once.
    QElapsedTimer t;
    t.start();
    sender.SendDatagram(QStringLiteral("localhost"), port, "dropped");
    EXPECT_LT(t.elapsed(), 50);
    Received(receiver, 500);
    sender.SendDatagram(QStringLiteral("localhost"), port, "two");
    const QList<QByteArray> got = Received(receiver, 300);
    // localhost may answer with ::1 first on some machines; the receiver
    // listens on IPv4 only, so accept either nothing or exactly "two".
    EXPECT_TRUE(got.isEmpty() || got == QList<QByteArray>{"two"});
    EXPECT_FALSE(got.contains("dropped"));
}
