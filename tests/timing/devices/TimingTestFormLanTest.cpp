// The set-up window's LAN timer offscreen against a loopback peer: "Connect",
// the three LAN types' lines reaching the queue's grids (line ends, a split
// line, a burst), the peer closing, a refused connection, the type change,
// "Change IP" and the connection kind. With TINDREL_SCREENSHOT_DIR set, a
// picture of the window with a LAN timer connected and rows arriving.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <optional>

#include "core/Defaults.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/LoopbackTimerPeer.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TimingSetupStartUp.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/LanUsbTimerTypes.h"
#include "timing/devices/input/TimingQueue.h"

namespace {

// "TN", 11 blanks, the input (14-15), a blank, the time of day (17-30).
QByteArray TN(const char* input, const char* time)
{
    // "TN" and 11 blanks fill columns 1 to 13, so a two-character input lands in 14-15 and the
    // time starts in 17. The input must be exactly two characters, padded as in " 2" or "01", or
    // the time shifts. No line end is added; callers append the one they want to test.
    return QByteArray("TN") + QByteArray(11, ' ') + input + ' ' + time;
}
// "RR", 6 blanks, the bib (9-12), 4 blanks, the net time (17-29).
QByteArray RR(const char* bib, const char* time) { return QByteArray("RR      ") + bib + "    " + time; }
// Microgate: the codes, hhmmss, fff, the ten-thousandths, ten zeros.
QByteArray RT(const char* codes, const char* time) { return QByteArray(codes) + time + "0000000000"; }

// The rows are read from the queue itself, not through the form. They count from 1 here, while the
// grid's model counts from 0.
const TimingQueueModel& Times() { return TimingQueue().TimesGrid(); }

// A peer listening on the loopback address plays the timer, and the form connects to it as a
// client. StartUp prepares the form with one LAN type, Connect presses the button and waits,
// peer.Send delivers lines, and WaitForRows waits until they have become rows of the queue.
class TimingTestFormLanTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // The peer must listen before StartUp, which writes the peer's port into the settings.
        ASSERT_TRUE(peer.Listen());
        form = std::make_unique<TTimingTestForm>();
    }
    void TearDown() override
    {
        form.reset();
        GlobalsTest::TearDown();
    }

    // Start-up as the main window does it, with a LAN timer of the type at
    // the peer's address, then the window shown.
    void StartUp(int type)
    {
        // The whole record is filled before LoadTimingSetup and Initialize take it over. Nothing
        // connects here; the status stays "Not Connected" until the button is clicked.
        TimingDataType& d = Defaults().TimingData;
        d.SerialLAN = 1;
        d.LANTimerIndex = type;
        d.TimerMapping = LANTimers[type].DefaultMapping;
        d.LANTimerIP = QStringLiteral("127.0.0.1");
        d.LANTimerPort = peer.Port();
        LoadTimingSetup(*form);
        form->Initialize();
        form->show();
    }
    QString Status() const { return form->LANTimerStatusLabel->text(); }
    bool Connect()
    {
        form->LANConnectButton->click();
        // Both ends are waited for, because the form can report the connection before the peer has
        // accepted it, and a test sends through the peer's client right afterwards.
        return WaitFor([&]() { return Status() == QStringLiteral("Connected") && peer.HasClient(); });
    }
    bool WaitForRows(int n)
    {
        // n is the total since the test began, not the number of new rows. The comparison is
        // exact, so a surplus row makes the wait time out instead of passing unnoticed.
        return WaitFor([n]() { return Times().EventCount() == n; });
    }

    LoopbackTimerPeer peer;
    std::unique_ptr<TTimingTestForm> form;
};

TEST_F(TimingTestFormLanTest, ConnectShowsConnectedAndTimesOfDayBecomeRows)
{
    StartUp(1);
    EXPECT_TRUE(form->TimerLANRadio->isEnabled());
    EXPECT_TRUE(form->TimerLANRadio->isChecked());
    EXPECT_TRUE(form->TimerLANPanel->isVisible());
    EXPECT_FALSE(form->TimerSerialPanel->isVisible());
    EXPECT_EQ(form->LANTimerType->currentText(), QStringLiteral("TAG Heuer CP 540/545"));
    EXPECT_EQ(form->LANTimerIPLabel->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Status(), QStringLiteral("Not Connected"));
    EXPECT_TRUE(form->LANInfoButton->isVisible());
    EXPECT_TRUE(form->MappingButton->isEnabled());
    EXPECT_TRUE(form->LANUSBTimer->isActive());
    EXPECT_EQ(form->LANUSBTimer->interval(), 250);
    EXPECT_EQ(form->TimerDataForErrorLog(), QStringLiteral("Timer: LAN, TAG Heuer CP 540/545\r"));

    form->LANConnectButton->click();
    // Connecting goes on in the background, so this state can be seen as soon as the click
    // returns.
    EXPECT_EQ(Status(), QStringLiteral("Connecting..."));
    form->LANConnectButton->click();  // ignored while connecting
    ASSERT_TRUE(WaitFor([&]() { return Status() == QStringLiteral("Connected") && peer.HasClient(); }));
    // One accepted connection proves that the second click did not open another.
    EXPECT_EQ(peer.accepted, 1);

    // Each line end, a line led by LF, and a line split over two writes.
    peer.Send(TN(" 2", "10:20:30.45678") + "\r\n");
    // Waiting after each line keeps the next one out of the same read, so each kind of line end is
    // tried by itself.
    ASSERT_TRUE(WaitForRows(1));
    peer.Send(TN("01", "10:21:00.00012") + "\n");
    ASSERT_TRUE(WaitForRows(2));
    peer.Send("\n" + TN(" 2", "10:21:31.25003") + "\r\n");
    ASSERT_TRUE(WaitForRows(3));
    peer.Send(TN(" 2", "10:22:05.9"));
    // The part gets time to arrive; without the pause the count could be 3 just because nothing
    // had been read yet.
    QTest::qWait(100);
    EXPECT_EQ(Times().EventCount(), 3);  // half a line waits for its end
    // "10:22:05.9" and "0417" must join to 10:22:05.90417, which row 4 shows with six decimals.
    peer.Send("0417\r\n");
    ASSERT_TRUE(WaitForRows(4));

    EXPECT_EQ(Times().Row(1).Input(), QStringLiteral("Finish         2"));
    EXPECT_EQ(Times().Row(1).FromTimer(), QStringLiteral("10:20:30.456780"));
    // 10:20:30 is 36000 + 1200 + 30 = 37230 seconds; with .456780 that makes 37,230,456,780
    // microseconds.
    EXPECT_EQ(Times().Row(1).MicroTime, 37'230'456'780);
    EXPECT_EQ(Times().Row(2).Input(), QStringLiteral("Start          1"));
    EXPECT_EQ(Times().Row(2).FromTimer(), QStringLiteral("10:21:00.000120"));
    EXPECT_EQ(Times().Row(3).FromTimer(), QStringLiteral("10:21:31.250030"));
    EXPECT_EQ(Times().Row(4).FromTimer(), QStringLiteral("10:22:05.904170"));
    // Model row 3 is Row(4), the line that came in two parts.
    EXPECT_EQ(form->TimesGrid->model()->index(3, 2).data().toString(), QStringLiteral("10:22:05.904170"));
    // The raw data has every line, the one led by LF with it.
    EXPECT_TRUE(form->Ports.RawDataText.Text().contains(QStringLiteral("\n") + TN(" 2", "10:21:31.25003") + "\r\n"));
    EXPECT_TRUE(form->RawData->toPlainText().contains(QString::fromLatin1(TN(" 2", "10:22:05.90417"))));
    // No handshake, nothing sent.
    EXPECT_TRUE(peer.received.isEmpty());
}

TEST_F(TimingTestFormLanTest, NetTimesAndMicrogateLinesAndTheTypeChange)
{
    StartUp(2);
    EXPECT_FALSE(form->MappingButton->isEnabled());  // net times only
    EXPECT_TRUE(form->LANInfoButton->isVisible());
    EXPECT_TRUE(form->TimerPrinterCheckBox->isVisible());  // a CP 540 prints
    ASSERT_TRUE(Connect());
    // Three lines in one write, with bib 0 in the middle: the row for bib 14 shows that reading
    // goes on after a line that gives no row. Bibs are padded to four characters to keep the net
    // time in its columns.
    peer.Send(RR("  12", "00:01:02.3456") + "\r\n" + RR("   0", "00:01:09.0000") + "\r\n" +
              RR("  14", "00:01:05.0001") + "\r\n");
    ASSERT_TRUE(WaitForRows(2));
    EXPECT_EQ(Times().Row(1).Input(), QStringLiteral("E12"));
    // 1:02.3456 is 62.3456 seconds, so 62,345,600 microseconds.
    EXPECT_EQ(Times().Row(1).MicroTime, 62'345'600);
    EXPECT_EQ(Times().Row(2).Input(), QStringLiteral("E14"));
    // Bib 0: raw data only.
    EXPECT_TRUE(form->Ports.RawDataText.Text().contains(QString::fromLatin1(RR("   0", "00:01:09.0000")) + "\r\n"));

    // Choosing another type disconnects and gives the type's defaults.
    form->TimingData.TimerMapping[1][1] = 5;
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the next line emits it.
    form->LANTimerType->setCurrentIndex(3);
    emit form->LANTimerType->activated(3);
    EXPECT_EQ(Status(), QStringLiteral("Not Connected"));
    EXPECT_EQ(form->TimingData.LANTimerIndex, 3);
    EXPECT_EQ(form->TimingData.LANTimerIP, QStringLiteral("192.168.1.50"));
    EXPECT_EQ(form->TimingData.LANTimerPort, 21968);
    // The entry set to 5 above must be gone: a new type brings its own mapping and keeps nothing
    // of the old one.
    EXPECT_EQ(form->TimingData.TimerMapping, LANTimers[3].DefaultMapping);
    EXPECT_EQ(form->LANTimerIPLabel->text(), QStringLiteral("192.168.1.50"));
    EXPECT_FALSE(form->LANInfoButton->isVisible());
    EXPECT_TRUE(form->MappingButton->isEnabled());
    EXPECT_FALSE(form->TimerPrinterCheckBox->isVisible());
    // The form reports the end at once, but the peer learns of it only when its socket sees the
    // close.
    ASSERT_TRUE(WaitFor([&]() { return !peer.HasClient(); }));

    // The Microgate: code A before code B.
    form->TimingData.LANTimerIP = QStringLiteral("127.0.0.1");
    // The type change has just put in the type's default address and port, so the peer's must be
    // set again after it, not before.
    form->TimingData.LANTimerPort = peer.Port();
    ASSERT_TRUE(Connect());
    // Code A is the last four of the seven characters and code B the first four, sharing the
    // fourth: "1532550" holds A "2550" and B "1532". In "1115xxx" A would be "5xxx", which is no
    // code, so B decides. "9999999" matches neither and gives no row, which leaves 2 + 3 = 5.
    peer.Send(RT("0000000", "1020304567") + "\r\n" + RT("1115xxx", "1020401234") + "\r\n" +
              RT("1532550", "1020505678") + "\r\n" + RT("9999999", "1020600000") + "\r\n");
    ASSERT_TRUE(WaitForRows(5));
    // A row made from the last line would come after the fifth, so a little more time is given
    // before counting again.
    QTest::qWait(50);
    EXPECT_EQ(Times().EventCount(), 5);
    EXPECT_EQ(Times().Row(3).Input(), QStringLiteral("Start          1"));
    // 10:20:30.4567 has four decimals, so the microseconds end in 700.
    EXPECT_EQ(Times().Row(3).MicroTime, 37'230'456'700);
    EXPECT_EQ(Times().Row(4).Input(), QStringLiteral("Finish         2"));  // code B "1115"
    EXPECT_EQ(Times().Row(4).FromTimer(), QStringLiteral("10:20:40.123400"));
    EXPECT_EQ(Times().Row(5).Input(), QStringLiteral("Finish         2"));  // A "2550", not B "1532"
}

TEST_F(TimingTestFormLanTest, BurstThenThePeerClosing)
{
    StartUp(1);
    ASSERT_TRUE(Connect());
    // A small cap, so the burst is read over several events.
    form->Ports.ReceiveCap = 2000;
    QByteArray burst;
    // Each line is 30 characters plus CR LF, so 600 lines make 19200 bytes, far above the cap of
    // 2000. As 2000 is no multiple of 32, reads also end in the middle of lines.
    const int n = 600;
    for (int i = 0; i < n; ++i) {
        const QByteArray input = i % 2 ? " 2" : " 1";
        // The lines are one second apart: i = 0 gives 11:10:00 and i = 599 gives 10 + 9 = 19
        // minutes and 59 seconds, so 11:19:59. A lost or swapped line would show in the last row
        // or in the count.
        const QByteArray time = "11:" + QByteArray::number(10 + i / 60) + ":" +
                                QByteArray::number(i % 60).rightJustified(2, '0') + ".12345";
        burst += TN(input.constData(), time.constData()) + "\r\n";
    }
    peer.Send(burst + TN(" 2", "12:00:00.0"));  // and half a line
    ASSERT_TRUE(WaitFor([]() { return Times().EventCount() == n; }, 15000));
    EXPECT_EQ(Times().Row(1).FromTimer(), QStringLiteral("11:10:00.123450"));
    EXPECT_EQ(Times().Row(n).FromTimer(), QStringLiteral("11:19:59.123450"));
    EXPECT_EQ(Times().Row(n).Input(), QStringLiteral("Finish         2"));

    peer.CloseClient();
    ASSERT_TRUE(WaitFor([&]() { return Status() == QStringLiteral("Not Connected"); }));
    // A late row or a new connection would need a moment to appear, so the two checks below wait
    // for it.
    QTest::qWait(100);
    EXPECT_EQ(Times().EventCount(), n);  // the unfinished line is not queued
    EXPECT_EQ(peer.accepted, 1);         // and nothing reconnects

    // Connecting again starts without the unfinished line.
    ASSERT_TRUE(Connect());
    // "0000" would complete the old "12:00:00.0" to a valid time. If the remainder outlived the
    // disconnect, row 601 would show 12:00:00 instead of 12:30:00.
    peer.Send("0000\r\n" + TN(" 1", "12:30:00.00000") + "\r\n");
    ASSERT_TRUE(WaitForRows(n + 1));
    EXPECT_EQ(Times().Row(n + 1).FromTimer(), QStringLiteral("12:30:00.000000"));
}

TEST_F(TimingTestFormLanTest, RefusedConnectionEndsNotConnectedAfterFiveAttempts)
{
    StartUp(1);
    // The port is changed in the form's own record after StartUp, and the next click uses it.
    form->TimingData.LANTimerPort = RefusingLoopbackPort();
    form->LANConnectButton->click();
    EXPECT_EQ(Status(), QStringLiteral("Connecting..."));
    ASSERT_TRUE(WaitFor([&]() { return Status() == QStringLiteral("Not Connected"); }, 2000));
    EXPECT_EQ(form->Ports.LanLink.AttemptsMade(), 5);
}

TEST_F(TimingTestFormLanTest, ChangeIPLeavesTheConnectionAloneUnlessTheAddressChanges)
{
    StartUp(1);
    ASSERT_TRUE(Connect());
    struct Answer {
        const char* name;
        std::optional<QString> typed;  // no value: Cancel
        QString error;                 // shown, or empty
    };
    // The second answer equals the current address once the blanks are dropped and 000 is read as
    // 0, so it counts as no change. The last one passes the check of characters, being all
    // periods, and fails only on the format.
    const Answer kept[] = {
        {"cancelled", std::nullopt, QString()},
        {"the same address", QStringLiteral(" 127.000.0.1 "), QString()},
        {"a letter", QStringLiteral("127.0.0.x"),
         QStringLiteral("127.0.0.x\r\rInvalid characters in IP!\r\rMay only contain digits and periods")},
        {"three periods only", QStringLiteral("..."),
         QStringLiteral("...\r\rInvalid format for IP!\r\rmust be nnn.nnn.nnn.nnn")},
    };
    for (const Answer& a : kept) {
        SCOPED_TRACE(a.name);
        // The lists grow with each box, so they are emptied to make entry 0 this answer's input
        // box and entry 1 its error.
        prompt.shown.clear();
        prompt.inputCaptions.clear();
        prompt.inputDefaults.clear();
        // The answer must be queued before the click, since the box takes it while the click is
        // still running.
        prompt.QueueInput(a.typed);
        form->ChangeIPButton->click();
        ASSERT_GE(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("input"));
        EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Enter IP Address of Timer"));
        EXPECT_EQ(prompt.inputCaptions, QStringList{QStringLiteral("LAN Timer")});
        EXPECT_EQ(prompt.inputDefaults, QStringList{QStringLiteral("127.0.0.1")});
        if (a.error.isEmpty()) {
            EXPECT_EQ(prompt.shown.size(), 1);
        } else {
            ASSERT_EQ(prompt.shown.size(), 2);
            EXPECT_EQ(prompt.shown[1].kind, QStringLiteral("error"));
            EXPECT_EQ(prompt.shown[1].text, a.error);
        }
        EXPECT_EQ(Status(), QStringLiteral("Connected"));
        EXPECT_EQ(form->TimingData.LANTimerIP, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(form->LANTimerIPLabel->text(), QStringLiteral("127.0.0.1"));
    }
    // A line that still becomes a row proves the connection itself survived, not only the text of
    // the label.
    peer.Send(TN(" 1", "09:00:00.00000") + "\r\n");
    ASSERT_TRUE(WaitForRows(1));

    // A new address disconnects and becomes the address (leading zeros
    // read as decimal).
    prompt.QueueInput(QStringLiteral("010.0.0.012"));
    form->ChangeIPButton->click();
    EXPECT_EQ(Status(), QStringLiteral("Not Connected"));
    EXPECT_EQ(form->TimingData.LANTimerIP, QStringLiteral("10.0.0.12"));
    EXPECT_EQ(form->LANTimerIPLabel->text(), QStringLiteral("10.0.0.12"));
}

TEST_F(TimingTestFormLanTest, SerialDisconnectsUsbDoesNot)
{
    StartUp(1);
    ASSERT_TRUE(Connect());
    // setChecked does not emit clicked, so the handler is called by hand in the next line.
    form->TimerUSBRadio->setChecked(true);
    form->TimerSerialRadioClick();
    EXPECT_EQ(form->TimingData.SerialLAN, 2);
    EXPECT_EQ(Status(), QStringLiteral("Connected"));
    // With USB chosen the LAN timer's lines wait, half a line among them;
    // choosing LAN again reads them, nothing lost and nothing spliced.
    peer.Send(TN(" 1", "09:00:00.00000") + "\r\n" + TN(" 2", "09:00:00.50000").left(12));
    // No row may appear during this wait, although one complete line has been sent.
    QTest::qWait(150);
    EXPECT_EQ(Times().EventCount(), 0);
    form->TimerLANRadio->click();
    EXPECT_EQ(form->TimingData.SerialLAN, 1);
    EXPECT_EQ(Status(), QStringLiteral("Connected"));
    ASSERT_TRUE(WaitForRows(1));
    // The hour is shown without its leading zero: 09 becomes 9.
    EXPECT_EQ(Times().Row(1).FromTimer(), QStringLiteral("9:00:00.000000"));
    // left(12) cut the line within its blanks, and mid(12) sends exactly the rest, so a lost or
    // doubled byte would shift the columns and spoil row 2.
    peer.Send(TN(" 2", "09:00:00.50000").mid(12) + "\r\n" + TN(" 1", "09:00:01.00000") + "\r\n");
    ASSERT_TRUE(WaitForRows(3));
    EXPECT_EQ(Times().Row(2).FromTimer(), QStringLiteral("9:00:00.500000"));
    EXPECT_EQ(Times().Row(3).FromTimer(), QStringLiteral("9:00:01.000000"));
    // Unlike USB, the serial choice drops the connection and also stops the timer that serves the
    // LAN and USB inputs.
    form->TimerSerialRadio->click();
    EXPECT_EQ(form->TimingData.SerialLAN, 0);
    EXPECT_EQ(Status(), QStringLiteral("Not Connected"));
    EXPECT_FALSE(form->LANUSBTimer->isActive());
    ASSERT_TRUE(WaitFor([&]() { return !peer.HasClient(); }));
}

TEST_F(TimingTestFormLanTest, InfoButtonShowsTheCP540Note)
{
    StartUp(1);
    form->LANInfoButton->click();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("information"));
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("TAG Heuer CP 540\r\rThe data from the 540")));
    EXPECT_TRUE(prompt.shown[0].text.endsWith(QStringLiteral("  settings for the router.")));
}

TEST_F(TimingTestFormLanTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    // Without the variable the test is skipped, so an ordinary run writes no picture.
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    StartUp(1);
    ASSERT_TRUE(Connect());
    const char* lines[][2] = {
        {" 1", "09:15:00.01250"}, {" 2", "09:15:48.33012"}, {" 1", "09:16:00.00420"}, {" 2", "09:16:47.90177"},
        {" 1", "09:17:00.02000"}, {" 2", "09:17:49.11863"}, {" 1", "09:18:00.00900"},
    };
    int n = 0;
    for (const auto& l : lines) {
        peer.Send(TN(l[0], l[1]) + "\r\n");
        // n grows with each line because WaitForRows expects the total, and the rows appear one
        // after the other as from a real timer.
        ASSERT_TRUE(WaitForRows(++n));
        QTest::qWait(50);
    }
    QTest::qWait(200);
    // save returns false when the file cannot be written, for instance if the folder does not
    // exist; the test does not create it.
    ASSERT_TRUE(form->grab().save(folder + QStringLiteral("/timing-setup-lan.png")));
}

}  // namespace
