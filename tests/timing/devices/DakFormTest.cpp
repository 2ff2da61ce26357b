// The Dak Control window on real outputs: its serial port on a
// pseudo-terminal (frames read back byte for byte, the line settings read
// from the terminal) and its two UDP targets on sockets the test binds on
// 127.0.0.1. The clocks are scripted and the 1000 ms timer is stepped by
// hand. With TINDREL_SCREENSHOT_DIR set, a picture of the window.
#include <gtest/gtest.h>

#include <termios.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <memory>

#include "core/DefaultsFile.h"
#include "platform/SerialPortList.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/ScriptedScoreboardClock.h"
#include "timing/devices/DakForm.h"
#include "timing/devices/PortListItems.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/PortOwnership.h"
#include "timing/devices/input/SerialPorts.h"

namespace {

constexpr int32_t Hour = 3600 * 1000;

// A UDP target: a socket of the test on 127.0.0.1, any free port.
struct Receiver {
    QUdpSocket socket;
    QList<QByteArray> got;
    bool Bind() { return socket.bind(QHostAddress::LocalHost, 0); }
    QString Port() const { return QString::number(socket.localPort()); }
    // Waits for n datagrams in all.
    bool WaitForDatagrams(int n)
    {
        return WaitFor([&] {
            while (socket.hasPendingDatagrams())
                got << socket.receiveDatagram().data();
            return got.size() >= n;
        });
    }
};

QByteArray Frame(char second, int frame, const QByteArray& text, int width)
{
    return "\r" + QByteArray(1, second) + "0" + QByteArray::number(frame) + "    " + text +
           QByteArray(width - text.size(), ' ') + "\r";
}

class DakFormTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(pty.OpenAsOnlySerialPort());  // port 65
        form = std::make_unique<TDakForm>(nullptr, &clock);
        // The test steps the programme itself.
        form->DakTimer->setInterval(24 * Hour);
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        GlobalsTest::TearDown();
    }
    void OpenPort()
    {
        form->DakPortNum = 65;
        form->DakPortBoxChange();
    }
    // Target 1 or 2 set up in the window and checked by the user.
    void CheckTarget(int n, const QString& address, const QString& port)
    {
        (n == 1 ? form->UDPIPEdit1 : form->UDPIPEdit2)->setText(address);
        (n == 1 ? form->UDPPortEdit1 : form->UDPPortEdit2)->setText(port);
        (n == 1 ? form->UDPCheckBox1 : form->UDPCheckBox2)->click();
    }
    // What the port has written so far, waiting for n bytes.
    QByteArray ReadSerial(int n)
    {
        WaitFor([&] {
            serial += pty.ReadMaster();
            return serial.size() >= n;
        });
        return serial;
    }
    QStringList MemoLines() const { return form->Memo->toPlainText().split(u'\n'); }
    void Tick()
    {
        clock.Advance(1000);
        form->DakTimerTimer();
    }
    QAbstractButton* Choice(int id) const { return form->DisplayTypeButtons->button(id); }
    // A user's click on a choice (on its circle: the button is wider than
    // its text).
    void ClickChoice(int id) { QTest::mouseClick(Choice(id), Qt::LeftButton, {}, QPoint(8, Choice(id)->height() / 2)); }

    ScriptedScoreboardClock clock{1000, 10 * Hour + 15 * 60000 + 30000};  // 10:15:30
    PtyPair pty;
    QByteArray serial;
    std::unique_ptr<TDakForm> form;
};

// ------------------------------------------------------------------ outputs

TEST_F(DakFormTest, FramesGoToTheSerialPortAndBothTargetsEachCounting)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Dak Control"));
    EXPECT_EQ(DakForm(), form.get());
    Receiver first, second;
    ASSERT_TRUE(first.Bind());
    ASSERT_TRUE(second.Bind());
    // The port: 9600 baud, even parity, 8 data bits, 1 stop bit, no
    // handshake, DTR and RTS off. (A pseudo-terminal keeps 8 bits without
    // parity: the port holds what it was given.)
    {
        const std::unique_ptr<SerialLineOut> line = OpenDakSerialLine(65);
        auto* port = dynamic_cast<TimingSerialPort*>(line.get());
        ASSERT_NE(port, nullptr);
        QSerialPort& device = port->Device();
        EXPECT_EQ(device.baudRate(), 9600);
        EXPECT_EQ(device.parity(), QSerialPort::EvenParity);
        EXPECT_EQ(device.dataBits(), QSerialPort::Data8);
        EXPECT_EQ(device.stopBits(), QSerialPort::OneStop);
        EXPECT_EQ(device.flowControl(), QSerialPort::NoFlowControl);
        EXPECT_FALSE(device.isDataTerminalReady());
        EXPECT_FALSE(device.isRequestToSend());
        termios t{};
        ASSERT_EQ(tcgetattr(pty.slave, &t), 0);
        EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
        EXPECT_EQ(t.c_cflag & (CSTOPB | CRTSCTS), 0u);
    }
    OpenPort();
    EXPECT_EQ(PortListValue(form->DakPortBox), QStringLiteral("65"));

    CheckTarget(1, QStringLiteral("127.0.0.1"), first.Port());
    ASSERT_TRUE(form->UDPCheckBox1->isChecked());
    // Frame 12 is out of range: frame 1. Brackets, CR and LF go out as
    // blanks, so the frame keeps its length.
    form->SendToDak(12, QStringLiteral("Bib (12)\r\nA"));
    const QByteArray text = "10:15:30  Bib  12   A";
    EXPECT_EQ(ReadSerial(229), Frame('0', 1, text, 220));
    ASSERT_TRUE(first.WaitForDatagrams(1));
    EXPECT_EQ(first.got[0], Frame('0', 1, text, 280));
    EXPECT_EQ(first.got[0].size(), 289);
    EXPECT_EQ(MemoLines().mid(2),
              (QStringList{QStringLiteral(">>10:15:30  Bib  12   A"), QStringLiteral("  Sent to RTD frame: 1"),
                           QStringLiteral("  Custom(1)>")}));

    // The second target starts at 0 when it joins; the first goes on to its
    // eleventh datagram, which is counted 0 again.
    form->SendToDak(3, QStringLiteral("x"));
    form->SendToDak(3, QStringLiteral("x"));
    CheckTarget(2, QStringLiteral("127.0.0.1"), second.Port());
    for (int i = 0; i < 8; ++i)
        form->SendToDak(3, QStringLiteral("x"));
    ASSERT_TRUE(first.WaitForDatagrams(11));
    ASSERT_TRUE(second.WaitForDatagrams(8));
    QByteArray counters1, counters2;
    for (const QByteArray& d : first.got)
        counters1 += d[1];
    for (const QByteArray& d : second.got)
        counters2 += d[1];
    EXPECT_EQ(counters1, "01234567890");
    EXPECT_EQ(counters2, "01234567");
    EXPECT_EQ(second.got.back(), Frame('7', 3, "10:15:30  x", 280));
    EXPECT_EQ(ReadSerial(11 * 229).size(), 11 * 229);

    // Both targets unchecked and the port closed: nothing is active.
    form->UDPCheckBox1->click();
    form->UDPCheckBox2->click();
    form->DakPortNum = 0;
    form->DakPortBoxChange();
    form->SendToDak(3, QStringLiteral("x"));
    EXPECT_EQ(MemoLines()[3], QStringLiteral("Serial Port to Dak not Active"));
}

TEST_F(DakFormTest, TargetsNeedAnAddressAndAPortAndAreKeptWithTheDefaults)
{
    Receiver target;
    ASSERT_TRUE(target.Bind());
    CheckTarget(1, QString(), target.Port());
    EXPECT_FALSE(form->UDPCheckBox1->isChecked());
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("IP and Port number must be entered first!")});
    EXPECT_EQ(PeripheralSettings().DakUDP[1], (DakUDPOutputType{QString(), target.Port(), false}));

    // Typing goes to the defaults file's settings at once.
    QTest::keyClicks(form->UDPIPEdit2, QStringLiteral("10.0.0.9"));
    EXPECT_EQ(PeripheralSettings().DakUDP[2].IP, QStringLiteral("10.0.0.9"));
    CheckTarget(1, QStringLiteral("127.0.0.1"), target.Port());
    EXPECT_EQ(PeripheralSettings().DakUDP[1], (DakUDPOutputType{QStringLiteral("127.0.0.1"), target.Port(), true}));

    // At start-up the saved targets come back; one saved checked without a
    // port is refused by the check box's rule and stays unchecked.
    form.reset();
    prompt.shown.clear();
    PeripheralSettings().DakUDP[2] = {QStringLiteral("10.0.0.9"), QString(), true};
    form = std::make_unique<TDakForm>(nullptr, &clock);
    form->DakTimer->setInterval(24 * Hour);
    form->RestoreUDPOutputs();
    EXPECT_TRUE(form->UDPCheckBox1->isChecked());
    EXPECT_EQ(form->UDPIPEdit1->text(), QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(form->UDPCheckBox2->isChecked());
    EXPECT_EQ(form->UDPIPEdit2->text(), QStringLiteral("10.0.0.9"));
    EXPECT_FALSE(PeripheralSettings().DakUDP[2].SendViaUDP);
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("IP and Port number must be entered first!")});
    form->SendToDak(2, QStringLiteral("restored"));
    ASSERT_TRUE(target.WaitForDatagrams(1));
    EXPECT_EQ(target.got.back(), Frame('0', 2, "10:15:30  restored", 280));
}

// Datagrams go to the address taken when the box was checked, so an edit of
// a checked target unchecks it: what is saved never names an address other
// than the one in use, and the new one is taken by checking again.
TEST_F(DakFormTest, EditingACheckedTargetUnchecksIt)
{
    Receiver first, second;
    ASSERT_TRUE(first.Bind());
    ASSERT_TRUE(second.Bind());
    CheckTarget(1, QStringLiteral("127.0.0.1"), first.Port());
    CheckTarget(2, QStringLiteral("127.0.0.1"), first.Port());
    ASSERT_TRUE(form->UDPCheckBox1->isChecked());
    ASSERT_TRUE(form->UDPCheckBox2->isChecked());

    form->UDPPortEdit1->selectAll();
    QTest::keyClicks(form->UDPPortEdit1, second.Port());
    QTest::keyClicks(form->UDPIPEdit2, QStringLiteral("9"));
    EXPECT_FALSE(form->UDPCheckBox1->isChecked());
    EXPECT_FALSE(form->UDPCheckBox2->isChecked());
    EXPECT_EQ(PeripheralSettings().DakUDP[1], (DakUDPOutputType{QStringLiteral("127.0.0.1"), second.Port(), false}));
    EXPECT_EQ(PeripheralSettings().DakUDP[2], (DakUDPOutputType{QStringLiteral("127.0.0.19"), first.Port(), false}));
    form->SendToDak(2, QStringLiteral("stopped"));
    EXPECT_EQ(MemoLines()[3], QStringLiteral("Serial Port to Dak not Active"));

    // Checked again, the target takes the address now in its boxes.
    form->UDPCheckBox1->click();
    EXPECT_TRUE(form->UDPCheckBox1->isChecked());
    EXPECT_TRUE(PeripheralSettings().DakUDP[1].SendViaUDP);
    form->SendToDak(2, QStringLiteral("moved"));
    ASSERT_TRUE(second.WaitForDatagrams(1));
    EXPECT_EQ(second.got[0].mid(8, 15), "10:15:30  moved");
    EXPECT_FALSE(first.socket.hasPendingDatagrams());
    EXPECT_TRUE(prompt.Texts().isEmpty());
}

// ------------------------------------------------------------------ port

TEST_F(DakFormTest, PortHeldByTheFirstTimerIsRefused)
{
    // The set-up window's 1st timer is on port 65.
    TTimingTestForm setup;
    setup.Ports.TimerPort = QStringLiteral("65");
    OpenPort();
    EXPECT_EQ(prompt.Texts(),
              QStringList{QStringLiteral("Sorry, that serial port is already\rassigned to the 1st Timer")});
    EXPECT_EQ(form->DakPortNum, 0);
    EXPECT_EQ(PortListValue(form->DakPortBox), QStringLiteral("none"));
    form->SendToDak(1, QStringLiteral("x"));
    EXPECT_EQ(MemoLines()[3], QStringLiteral("Serial Port to Dak not Active"));

    // Held by the Dak board, the port is refused to the others.
    setup.Ports.TimerPort = QStringLiteral("none");
    OpenPort();
    EXPECT_EQ(form->DakPortNum, 65);
    EXPECT_EQ(SerialPortOwners().Refusal(65, PortFunction::Timer2),
              QStringLiteral("Sorry, that serial port is already\rassigned to the Dak Scoreboard"));
}

TEST_F(DakFormTest, PortListFollowsThePresencePollAndIgnoresKeys)
{
    // The set-up window exists before the Dak window, as at start-up; its
    // list from start-up is the box's until the poll finds a change.
    form.reset();
    TTimingTestForm setup;
    setup.TimerPortItems = {QStringLiteral("none"), QStringLiteral("65")};
    setup.Ports.PortItems = setup.TimerPortItems;
    setup.Ports.Showing = true;
    form = std::make_unique<TDakForm>(nullptr, &clock);
    form->show();
    EXPECT_EQ(form->DakPortBox->count(), 2);
    QTest::keyClick(form->DakPortBox, Qt::Key_Down);
    EXPECT_EQ(PortListValue(form->DakPortBox), QStringLiteral("none"));

    // The user's choice opens the port.
    form->DakPortBox->setCurrentIndex(1);
    emit form->DakPortBox->activated(1);
    EXPECT_EQ(form->DakPortNum, 65);
    form->SendToDak(4, QStringLiteral("x"));
    EXPECT_EQ(ReadSerial(229).size(), 229);

    // A port added shows; a port gone leaves the list, except the one chosen.
    setup.Ports.PortManagerTimerTimer({QStringLiteral("COM65"), QStringLiteral("COM101")});
    EXPECT_EQ(FindPortListValue(form->DakPortBox, QStringLiteral("101")), 2);
    setup.Ports.PortManagerTimerTimer({QStringLiteral("COM101")});
    EXPECT_EQ(FindPortListValue(form->DakPortBox, QStringLiteral("101")), 1);
    EXPECT_EQ(PortListValue(form->DakPortBox), QStringLiteral("65"));
    form->DakPortNum = 0;
    form->DakPortBoxChange();
    EXPECT_EQ(FindPortListValue(form->DakPortBox, QStringLiteral("65")), -1);
    EXPECT_EQ(form->DakPortBox->count(), 2);
}

// ------------------------------------------------------------------ programme

TEST_F(DakFormTest, UserChoicesCustomTextAndTheTestMessage)
{
    Receiver target;
    ASSERT_TRUE(target.Bind());
    CheckTarget(1, QStringLiteral("127.0.0.1"), target.Port());
    EXPECT_TRUE(Choice(DakDisplayTime)->isChecked());
    EXPECT_TRUE(form->FastData());

    // Single Page and Series are the program's: a user click stays on Time.
    for (int id : {DakDisplaySeries, DakDisplaySinglePage}) {
        ClickChoice(id);
        EXPECT_TRUE(Choice(DakDisplayTime)->isChecked()) << id;
        EXPECT_EQ(form->DisplayChoice(), DakDisplayTime);
    }
    form->SetDisplayChoice(DakDisplaySinglePage);
    EXPECT_TRUE(Choice(DakDisplaySinglePage)->isChecked());

    // Custom frame and text through the input boxes.
    prompt.QueueInput(QStringLiteral("7"));
    form->SetCustomFrameButton->click();
    prompt.QueueInput(QStringLiteral("Welcome"));
    form->SetCustomTextButton->click();
    EXPECT_EQ(MemoLines()[4], QStringLiteral("  Custom(7)>Welcome"));
    ClickChoice(DakDisplayCustom);
    Tick();
    ASSERT_TRUE(target.WaitForDatagrams(1));
    EXPECT_EQ(target.got.back(), Frame('0', 7, "10:15:31  Welcome", 280));

    // Test goes out once and stops the timer; the next click starts it.
    ClickChoice(DakDisplayTest);
    EXPECT_TRUE(form->DakTimer->isActive());
    Tick();
    ASSERT_TRUE(target.WaitForDatagrams(2));
    EXPECT_EQ(target.got.back(), Frame('1', 2, "10:15:32", 280));
    EXPECT_FALSE(form->DakTimer->isActive());
    ClickChoice(DakDisplayBlank);
    EXPECT_TRUE(form->DakTimer->isActive());
    Tick();
    ASSERT_TRUE(target.WaitForDatagrams(3));
    EXPECT_EQ(target.got.back(), Frame('2', 1, "", 280));  // Blank: no time

    form->FastDataRadio->click();
    EXPECT_FALSE(form->FastData());
}

TEST_F(DakFormTest, SeriesOfFourPagesInTheListAndOnTheBoard)
{
    Receiver target;
    ASSERT_TRUE(target.Bind());
    CheckTarget(1, QStringLiteral("127.0.0.1"), target.Port());
    form->StartSeries(6);  // no pages: nothing
    EXPECT_EQ(form->DisplayChoice(), DakDisplayTime);
    EXPECT_EQ(form->SeriesGrid->rowCount(), 1);

    form->ClearSeries();
    for (int p = 1; p <= 4; ++p)
        form->AddToSeries(QStringLiteral("Page%1").arg(p));
    ASSERT_EQ(form->SeriesGrid->rowCount(), 4);
    EXPECT_EQ(form->SeriesGrid->item(3, 0)->text(), QStringLiteral("  4"));
    EXPECT_EQ(form->SeriesGrid->item(3, 1)->text(), QStringLiteral("Page4"));
    EXPECT_EQ(form->SeriesGrid->horizontalHeaderItem(1)->text(), QStringLiteral("      Page Text"));

    // Started 20 s before midnight: the pages keep their pace.
    clock.timeOfDay = 24 * Hour - 20000;
    form->StartSeries(6);
    EXPECT_TRUE(Choice(DakDisplaySeries)->isChecked());
    for (int i = 0; i < 40; ++i)
        Tick();
    ASSERT_TRUE(target.WaitForDatagrams(41));
    QByteArray pages;
    for (const QByteArray& d : target.got) {
        EXPECT_EQ(d.mid(2, 2), "06");
        pages += d[8 + 10 + 4];  // the page's digit after "hh:nn:ss  Page"
    }
    EXPECT_EQ(pages, QByteArray(10, '1') + QByteArray(10, '2') + QByteArray(10, '3') + QByteArray(10, '4') + "1");
    EXPECT_EQ(target.got.back(), Frame(QByteArray::number(40 % 10)[0], 6, "00:00:20  Page1", 280));
    EXPECT_EQ(form->SeriesFrameLabel->text(), QStringLiteral("Page 1 of 4 to frame 6"));
    EXPECT_EQ(form->SeriesGrid->currentRow(), 0);

    // A click on row 3 shows that page at once.
    QTest::mouseClick(form->SeriesGrid->viewport(), Qt::LeftButton, {},
                      form->SeriesGrid->visualItemRect(form->SeriesGrid->item(2, 1)).topLeft() + QPoint(5, 5));
    ASSERT_TRUE(target.WaitForDatagrams(42));
    EXPECT_EQ(target.got.back().mid(8, 15), "00:00:20  Page3");
    EXPECT_EQ(form->SeriesFrameLabel->text(), QStringLiteral("Page 3 of 4 to frame 6"));
}

TEST_F(DakFormTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    Receiver target;
    ASSERT_TRUE(target.Bind());
    form->SetPortItems({QStringLiteral("none"), QStringLiteral("65")});
    OpenPort();
    CheckTarget(1, QStringLiteral("127.0.0.1"), target.Port());
    const char* leaders[] = {"    1   12 Maren Solberg        1:52.43", "    2    7 Ilse Varga           1:52.90",
                             "    3   31 Tove Lindqvist       1:53.18"};
    for (const char* page : leaders)
        form->AddToSeries(QString::fromLatin1(page));
    form->StartSeries(4);
    QTest::qWait(200);
    ASSERT_TRUE(form->grab().save(QDir(folder).filePath(QStringLiteral("dak-control.png"))));
}

}  // namespace
