// The timer's printer: which protocol each timer gets, the exact bytes on
// timer 1's line (a pseudo-terminal plays the timer) and on the LAN timer's
// connection (a loopback peer), the CP 540 checksum, and lines that do not
// fit the write buffer being dropped.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/Defaults.h"
#include "platform/PtbBoxLibrary.h"
#include "platform/SerialPortList.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/LoopbackTimerPeer.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TimerPortFixture.h"
#include "timing/devices/input/TimerPorts.h"
#include "timing/devices/input/TimerPrinter.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

TEST(CP540ChecksumTest, SumOfTheBytesAsFourUpperCaseHexDigits)
{
    struct Case {
        QByteArray bytes;
        const char* sum;
    };
    const Case cases[] = {
        {"PL abc", "01E2"},
        {"", "0000"},
        {"\x0a", "000A"},
        // Windows-1252 bytes count as the unsigned values sent.
        {"PL M\xfcller", "03B4"},
        {"\xff\xff", "01FE"},
        // 257 x 255 = 65535; one more wraps to 0.
        {QByteArray(257, '\xff'), "FFFF"},
        {QByteArray(257, '\xff') + '\x01', "0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CP540Checksum(c.bytes), QString::fromLatin1(c.sum)) << c.bytes.toHex().constData();
}

class TimerPrinterTest : public TimerPortTest {
protected:
    // Timer 1 of the type on the pseudo-terminal (port 65), set up as at
    // start-up the first time.
    void StartTimer1(int type)
    {
        ChooseTimer1(type);
        // Once open, the port stays: the printer reads only the set-up.
        if (!ports->TimerSerial.IsOpen())
            ports->Initialize();
        ASSERT_TRUE(ports->TimerSerial.IsOpen());
    }

    // What reached the timer while send ran: a marker written after it
    // shows when everything before it has arrived, so "nothing" is exact.
    QByteArray SentDuring(const std::function<void()>& send)
    {
        send();
        const QByteArray marker("<end>");
        ports->TimerSerial.WriteText(marker);
        ports->TimerSerial.Device().waitForBytesWritten(1000);
        QByteArray got;
        WaitFor(
            [&]() {
                got += pty.ReadMaster();
                return got.endsWith(marker);
            },
            2000);
        EXPECT_TRUE(got.endsWith(marker)) << got.constData();
        got.chop(marker.size());
        return got;
    }
    QByteArray Printed(const QString& s)
    {
        return SentDuring([&]() { ports->SendToPrinter(s); });
    }
};

TEST_F(TimerPrinterTest, ThePrinterControlsShowForTimersThatPrint)
{
    struct Case {
        const char* name;
        int serialLAN, type, lanType, usbType;
        bool visible;
    };
    const Case cases[] = {
        {"CP 540", 0, 23, 0, 0, true},
        {"CP 545", 0, 24, 0, 0, true},
        {"Timy", 0, 14, 0, 0, true},
        {"REI2", 0, 16, 0, 0, true},
        {"CP 520", 0, 1, 0, 0, false},
        {"CP 540 on LAN", 1, 0, 1, 0, true},
        {"CP 540 net times", 1, 0, 2, 0, true},
        {"Microgate on LAN", 1, 0, 3, 0, false},
        {"Timy on USB", 2, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data().SerialLAN = c.serialLAN;
        Data().TimerSerialPort = 65;
        Data().TimerIndex = static_cast<int8_t>(c.type);
        Data().LANTimerIndex = c.lanType;
        Data().USBTimerIndex = c.usbType;
        ports->UpdateTimerPrinterControls();
        EXPECT_EQ(ports->TimerPrinterVisible, c.visible);
    }
    // The open box prints whatever the set-up says.
    SimulatedPtbBoxLibrary box;
    SetPtbBoxLibrary(&box);
    ports->PtbLink.SetPort(65);
    ASSERT_TRUE(ports->PtbLink.Open());
    ports->UpdateTimerPrinterControls();
    EXPECT_TRUE(ports->TimerPrinterVisible);
    ports->PtbLink.Close();
    // The test button only while printing is on.
    for (const bool on : {false, true}) {
        ports->TimerPrinterChecked = on;
        ports->UpdateTimerPrinterControls();
        EXPECT_EQ(ports->TimerPrinterButtonEnabled, on);
    }
}

TEST_F(TimerPrinterTest, EachSerialTimerGetsItsOwnPrinterCommand)
{
    const QString long120 = QString(60, u'a') + QString(60, u'b');
    struct Case {
        const char* name;
        int type;
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"Timy", 14, "abc", "DTPabc\r"},
        {"Timy, 120 characters cut to 99", 14, long120,
         "DTP" + QString(60, u'a').toLatin1() + QByteArray(39, 'b') + "\r"},
        {"Timy, Windows-1252", 14, QStringLiteral("Müller"), "DTPM\xfcller\r"},
        {"REI2", 16, "abc", QByteArray(1, 25) + "abc\r\n"},
        {"REI2, empty line", 16, "", ""},
        {"CP 540", 23, "abc", "#PL abc\t01E2\r\n"},
        {"CP 545, checksum of the bytes sent", 24, QStringLiteral("Müller"), "#PL M\xfcller\t03B4\r\n"},
        {"CP 540, empty line", 23, "", "#PL \t00BC\r\n"},
        // A timer of none of the four kinds gets nothing, not "#PL" commands.
        {"CP 520", 1, "abc", ""},
        {"ALGE TdC8000", 5, "abc", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartTimer1(c.type);
        EXPECT_EQ(Printed(c.text), c.bytes);
    }
}

TEST_F(TimerPrinterTest, NothingIsSentWhileTimerPrintingIsOff)
{
    for (const int type : {14, 16, 23, 24}) {
        SCOPED_TRACE(type);
        StartTimer1(type);
        ports->TimerPrinterChecked = false;
        EXPECT_EQ(Printed(QStringLiteral("abc")), QByteArray());
        ports->TimerPrinterChecked = true;
        EXPECT_FALSE(Printed(QStringLiteral("abc")).isEmpty());
    }
}

TEST_F(TimerPrinterTest, TheOpenBoxPrintsBeforeAnyOtherPrinter)
{
    // The set-up still names a CP 540 on the line: the open box wins.
    StartTimer1(23);
    SimulatedPtbBoxLibrary box;
    SetPtbBoxLibrary(&box);
    ports->PtbLink.SetPort(65);
    ASSERT_TRUE(ports->PtbLink.Open());
    EXPECT_EQ(Printed(QStringLiteral("abc")), QByteArray());
    ports->TimerPrinterChecked = false;
    EXPECT_EQ(Printed(QStringLiteral("off")), QByteArray());
    const QByteArray zero(1, '\0');
    EXPECT_EQ(box.PrinterLines(), QList<QByteArray>{QByteArray("abc").leftJustified(24, ' ') + zero});
    ports->PtbLink.Close();
}

TEST_F(TimerPrinterTest, ATimyOnUsbPrintsNothing)
{
    // The serial port stays open from a Timy on serial; with USB chosen the
    // Timy's lines still go nowhere, and no other protocol takes over.
    StartTimer1(14);
    Data().SerialLAN = 2;
    Data().USBTimerIndex = 1;
    ASSERT_TRUE(ports->TIMY());
    EXPECT_EQ(Printed(QStringLiteral("abc")), QByteArray());
}

TEST_F(TimerPrinterTest, ALineThatDoesNotFitTheWriteBufferIsDropped)
{
    // The port's write buffer is filled until exactly `free` bytes are left
    // (nothing leaves it until the event loop runs); a line goes out only
    // when its whole command is shorter than that.
    constexpr int free = 20;
    struct Case {
        int type;
        int fits;  // the longest text that goes out
        QByteArray sent;
    };
    const Case cases[] = {
        {14, free - 5, "DTP" + QByteArray(free - 5, 'x') + "\r"},
        {16, free - 4, "\x19" + QByteArray(free - 4, 'x') + "\r\n"},
        {23, free - 12,
         "#PL " + QByteArray(free - 12, 'x') + "\t" + CP540Checksum("PL " + QByteArray(free - 12, 'x')).toLatin1() +
             "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        StartTimer1(c.type);
        const QByteArray filler(TimingSerialPort::WriteBufferSize - free, '.');
        const QByteArray got = SentDuring([&]() {
            ports->TimerSerial.WriteText(filler);
            ASSERT_EQ(ports->TimerSerial.FreeWriteSpace(), free);
            ports->SendToPrinter(QString(c.fits + 1, u'x'));
            ASSERT_EQ(ports->TimerSerial.FreeWriteSpace(), free);
            ports->SendToPrinter(QString(c.fits, u'x'));
        });
        EXPECT_EQ(got, filler + c.sent);
    }
}

TEST_F(TimerPrinterTest, ACP540OnTheNetworkGetsTheCommandWithoutItsChecksum)
{
    LoopbackTimerPeer peer;
    ASSERT_TRUE(peer.Listen());
    Data().SerialLAN = 1;
    Data().LANTimerIndex = 1;
    // Not connected yet: the line is dropped.
    ports->SendToPrinter(QStringLiteral("early"));
    ports->LanLink.SetTarget(QStringLiteral("127.0.0.1"), peer.Port());
    ASSERT_TRUE(ports->LanLink.Open());
    ASSERT_TRUE(WaitFor([&]() { return ports->LanLink.IsOpen() && peer.HasClient(); }));

    // What the peer got since the last call, up to a marker written after
    // send (so a line held back while unconnected would show in the first).
    const auto received = [&](const std::function<void()>& send) {
        send();
        ports->LanLink.WriteText("<end>");
        WaitFor([&]() { return peer.received.endsWith("<end>"); }, 2000);
        EXPECT_TRUE(peer.received.endsWith("<end>"));
        const QByteArray got = peer.received.chopped(5);
        peer.received.clear();
        return got;
    };
    const auto print = [&](const QString& s) { return received([&]() { ports->SendToPrinter(s); }); };
    EXPECT_EQ(print(QStringLiteral("Test Message")), QByteArray("#PL Test Message\t\r\n"));
    Data().LANTimerIndex = 2;
    EXPECT_EQ(print(QStringLiteral("M\u00fcller")), QByteArray("#PL M\xfcller\t\r\n"));
    ports->TimerPrinterChecked = false;
    EXPECT_EQ(print(QStringLiteral("off")), QByteArray());
    ports->TimerPrinterChecked = true;
    // The Microgate on the network has no printer command.
    Data().LANTimerIndex = 3;
    EXPECT_EQ(print(QStringLiteral("abc")), QByteArray());
    ports->LanLink.Close();
}

}  // namespace
