// The "Custom Scoreboard" page offscreen: a template through the custom port
// (a pseudo-terminal) and by UDP (a socket of the test on 127.0.0.1) gives
// the same bytes; the UDP box's rule; a bad template's box after the click
// and its clearing; the leader pages' timer; the instructions.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHostAddress>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QUdpSocket>

#include "core/Defaults.h"
#include "platform/SerialPortList.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "timing/devices/CustomScoreboardInstructionsForm.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/TimingSetup.h"
#include "timing/devices/output/ReportDefinition.h"

namespace {

class TimingTestFormCustomTest : public HalfTest {
protected:
    TimingTestFormCustomTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        // The template error that DefinitionError() reports is not held by the form, so the state
        // is reset here and again in TearDown; otherwise one test's bad template could leak into
        // the next.
        ResetReportDefinitionState();
        ASSERT_TRUE(pty.OpenAsOnlySerialPort());
        // Port 0 lets the system pick a free port; the tests then read the real one from
        // localPort().
        ASSERT_TRUE(receiver.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        // The apostrophe, the comma and the plus sign also have a meaning in the template
        // language. They are here to show that competitor data is sent as it is and not read as
        // template text.
        CompetitorType& c = Append();
        c.Bib = QStringLiteral("7");
        c.Name = QStringLiteral("D'ARCY, Ann");
        c.Team = QStringLiteral("Ski+Board");
        form = std::make_unique<TTimingTestForm>();
    }
    void TearDown() override
    {
        form.reset();
        ResetReportDefinitionState();
        HalfTest::TearDown();
    }

    // Start-up as the main window does it, with the custom scoreboard's
    // record as the test left it; waits for the custom port's set-up.
    void StartUp()
    {
        // The record and the port lists must be in place before Initialize, which starts the
        // port's set-up from them. That set-up ends later, hence the wait. A failed ASSERT here
        // leaves only StartUp; the calling test runs on.
        form->TimingData = Defaults().TimingData;
        const QStringList items = PortItemsOfNames(form->SerialPortNames());
        form->TimerPortItems = items;
        form->CustomSBPortComboItems = items;
        form->Initialize();
        ASSERT_TRUE(WaitFor([&]() { return !form->Ports.CustomPortSetUpPending(); }));
    }
    QByteArray Datagram()
    {
        // On a timeout the result is empty, so the caller's comparison fails instead of the test
        // hanging.
        if (!WaitFor([&]() { return receiver.hasPendingDatagrams(); }))
            return {};
        // The buffer takes the size of the waiting datagram, since readDatagram drops whatever
        // does not fit.
        QByteArray bytes(static_cast<int>(receiver.pendingDatagramSize()), '\0');
        receiver.readDatagram(bytes.data(), bytes.size());
        return bytes;
    }
    QByteArray Serial(int size)
    {
        QByteArray got;
        // A terminal may hand over the bytes in pieces, so they are collected until size is
        // reached. On a timeout the part that came is returned and shows up in the failed
        // comparison.
        WaitFor([&]() {
            got += pty.ReadMaster();
            return got.size() >= size;
        });
        return got;
    }

    PtyPair pty;
    QUdpSocket receiver;
    std::unique_ptr<TTimingTestForm> form;
};

TEST_F(TimingTestFormCustomTest, TemplatesGoToThePortAndByUDPAsTheSameBytes)
{
    // This is a reference into the defaults, so these lines change what StartUp will load; changed
    // after StartUp they would not reach the form's copy.
    TimingDataType& saved = Defaults().TimingData;
    saved.CustomSBPort = 65;
    saved.CustomSBBaud = 4800;
    saved.CustomSBParity = QStringLiteral("Even");
    saved.CustomSBBits = 7;
    saved.CustomSBStopBits = 2;
    saved.CustomSBTime = QStringLiteral("'#13.' + [BIB,L,3] + [TIME,R,16]");
    saved.CustomSBUDPIP = QStringLiteral("127.0.0.1");
    saved.CustomSBUDPPort = QString::number(receiver.localPort());
    saved.CustomSBUDPChecked = true;
    StartUp();
    EXPECT_TRUE(form->PageControl->isTabEnabled(form->PageControl->indexOf(form->CustomScoreboardPage)));
    ASSERT_TRUE(form->Ports.CustomSBSerial.IsOpen());
    QSerialPort& device = form->Ports.CustomSBSerial.Device();
    EXPECT_EQ(device.baudRate(), 4800);
    EXPECT_EQ(device.parity(), QSerialPort::EvenParity);
    EXPECT_EQ(device.dataBits(), QSerialPort::Data7);
    EXPECT_EQ(device.stopBits(), QSerialPort::TwoStop);
    EXPECT_EQ(form->CustomSBBaudCombo->currentText(), QStringLiteral("4800"));
    EXPECT_EQ(form->CustomSBParityCombo->currentText(), QStringLiteral("Even"));
    EXPECT_EQ(form->CustomSBTimeEdit->text(), saved.CustomSBTime);
    EXPECT_TRUE(form->UDPCheckBox1->isChecked());
    // The page and the scoreboard output must share one feed object; the finish sent through
    // Scoreboard() below relies on it.
    EXPECT_EQ(form->Scoreboard().CustomFeed, &form->CustomSB());

    // The test button: competitor 1 at 1:23:45.678.
    // CR, the bib in 3, the time right-aligned in 16.
    const QByteArray test = QByteArray("\r7        1:23:45.67");
    // The bib gives "7" and two blanks, the ten characters of 1:23:45.67 get six blanks in front,
    // which makes the eight blanks between them. The thousandths are cut: 45.678 becomes 45.67,
    // not 45.68.
    form->TestCustomSBTimeButton->click();
    EXPECT_EQ(Serial(test.size()), test);
    EXPECT_EQ(Datagram(), test);

    // A finish through the scoreboard output, a data-only template.
    form->CustomSBTimeEdit->setText(QStringLiteral("FULLNAME + '|' + TEAM + '|' + TIME + '$0D.'"));
    // 77090 ms are 60000 + 17090, so 1:17.09. TIME without brackets comes ten characters wide,
    // here with three blanks in front. The new template is used although no editingFinished has
    // stored it.
    form->Scoreboard().ResultToScoreboard(1, QStringLiteral("7"), 1, 77090, 1);
    const QByteArray finish = QByteArray("D'ARCY, Ann|Ski+Board|   1:17.09\r");
    EXPECT_EQ(Serial(finish.size()), finish);
    EXPECT_EQ(Datagram(), finish);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(TimingTestFormCustomTest, SendViaUDPNeedsTheAddressAndThePortFirst)
{
    StartUp();
    form->show();
    form->UDPCheckBox1->click();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("IP and Port number must be entered first!"));
    EXPECT_FALSE(form->UDPCheckBox1->isChecked());
    EXPECT_FALSE(form->TimingData.CustomSBUDPChecked);

    form->UDPIPEdit1->setText(QStringLiteral("127.0.0.1"));
    // Port 0 counts as not entered, so the click is refused like the one with empty fields.
    form->UDPPortEdit1->setText(QStringLiteral("0"));
    form->UDPCheckBox1->click();
    EXPECT_EQ(prompt.shown.size(), 2u);
    EXPECT_FALSE(form->UDPCheckBox1->isChecked());

    form->UDPPortEdit1->setText(QString::number(receiver.localPort()));
    form->UDPCheckBox1->click();
    EXPECT_EQ(prompt.shown.size(), 2u);
    EXPECT_TRUE(form->UDPCheckBox1->isChecked());
    EXPECT_EQ(form->TimingData.CustomSBUDPIP, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(form->TimingData.CustomSBUDPChecked);
    EXPECT_TRUE(form->CustomSB().Active());
    form->CustomSBClearEdit->setText(QStringLiteral("'clear'"));
    form->TestCustomSBClearButton->click();
    // No competitor shown yet (index 0): nobody to clear for.
    EXPECT_FALSE(WaitFor([&]() { return receiver.hasPendingDatagrams(); }, 200));
    // Showing a competitor gives the clear button somebody to clear for. The time template is
    // empty, so this click sends no datagram; if it did, Datagram() would read that one first and
    // the comparison with "clear" would fail.
    form->TestCustomSBTimeButton->click();
    form->TestCustomSBClearButton->click();
    EXPECT_EQ(Datagram(), QByteArray("clear"));
}

// The box of a bad template comes after the click, once; the template stays
// blank until a template field changes. Leaving a field stores it.
TEST_F(TimingTestFormCustomTest, BadTemplateBoxAfterTheClickAndFixingTheFieldSendsAgain)
{
    Defaults().TimingData.CustomSBUDPIP = QStringLiteral("127.0.0.1");
    Defaults().TimingData.CustomSBUDPPort = QString::number(receiver.localPort());
    Defaults().TimingData.CustomSBUDPChecked = true;
    StartUp();
    form->show();
    form->CustomSBTimeEdit->setText(QStringLiteral("[BIB,L]"));
    form->TestCustomSBTimeButton->click();
    EXPECT_TRUE(prompt.shown.empty());
    // The box waits for the event loop, so it is not there when click() returns and needs this
    // pass to appear.
    QApplication::processEvents();
    ASSERT_EQ(prompt.shown.size(), 1u);
    // The message shows the template after the data went in: BIB has become 7, and the part after
    // "L" is empty because no length was given.
    EXPECT_EQ(prompt.shown[0].text,
              QStringLiteral("Length of Text outside of range of 1 to 200\r\r7,L,\r\rFrom  Line 0"));
    // The error is still set, so this click brings neither a second box nor a datagram.
    form->TestCustomSBTimeButton->click();
    QApplication::processEvents();
    EXPECT_EQ(prompt.shown.size(), 1u);
    EXPECT_FALSE(WaitFor([&]() { return receiver.hasPendingDatagrams(); }, 200));

    form->CustomSBTimeEdit->setText(QStringLiteral("[BIB,L,2]"));
    // The change of the text alone clears the error, before any click and before the field is
    // stored.
    EXPECT_FALSE(DefinitionError());
    form->TestCustomSBTimeButton->click();
    EXPECT_EQ(Datagram(), QByteArray("7 "));
    EXPECT_TRUE(form->TimingData.CustomSBTime.isEmpty());
    // setText does not emit editingFinished, so the test emits it to stand for leaving the field.
    // Until then the button works from the field while the record stays empty.
    emit form->CustomSBTimeEdit->editingFinished();
    EXPECT_EQ(form->TimingData.CustomSBTime, QStringLiteral("[BIB,L,2]"));
}

TEST_F(TimingTestFormCustomTest, LeaderBoardChoiceRunsThePageTimer)
{
    StartUp();
    form->show();
    EXPECT_EQ(form->CustomSBLNumEdit->value(), 5);
    EXPECT_EQ(form->CustomSBLFreezeEdit->value(), 10);
    form->CustomSBLNumEdit->setValue(3);
    EXPECT_EQ(form->TimingData.CustomSBLNum, 3);
    // Any page other than 1 would do; it lets the check below see that choosing the leaders goes
    // back to the first place.
    form->CustomSB().CustomPageStart = 9;
    form->CustomSBLeadersRadio->click();
    EXPECT_TRUE(form->CustomSBTimer->isActive());
    EXPECT_EQ(form->CustomSBTimer->interval(), 1000);
    EXPECT_EQ(form->CustomSB().CustomPageStart, 1);
    EXPECT_FALSE(form->CustomSB().DisplayCompetitor());
    form->CustomSBCompetitorRadio->click();
    EXPECT_FALSE(form->CustomSBTimer->isActive());
    EXPECT_TRUE(form->CustomSB().DisplayCompetitor());
}

// The leader pages evaluate the stored templates: keys typed into a leader
// field do not clear the error of the stored one (its box would come again
// at every page); storing a changed template does.
TEST_F(TimingTestFormCustomTest, LeaderTemplateErrorClearsWhenTheChangedFieldIsStored)
{
    Defaults().TimingData.CustomSBUDPIP = QStringLiteral("127.0.0.1");
    Defaults().TimingData.CustomSBUDPPort = QString::number(receiver.localPort());
    Defaults().TimingData.CustomSBUDPChecked = true;
    Defaults().TimingData.CustomSBLData = QStringLiteral("[BIB");
    Defaults().TimingData.CustomSBLFreeze = 3;
    StartUp();
    form->show();
    form->CustomSBLeadersRadio->click();
    // The timer's handler is called directly, so the test need not wait a second for each page.
    form->CustomSBTimerTimer();
    QApplication::processEvents();
    ASSERT_EQ(prompt.shown.size(), 1u);
    // This text and the next are still broken and differ from the stored one. If typing cleared
    // the error, the following page would raise the box again and the count would reach 2.
    form->CustomSBLDataEdit->setText(QStringLiteral("[BIB,"));
    form->CustomSBTimerTimer();
    form->CustomSBLDataEdit->setText(QStringLiteral("[BIB,L"));
    form->CustomSBTimerTimer();
    QApplication::processEvents();
    EXPECT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(DefinitionError());
    form->CustomSBLDataEdit->setText(QStringLiteral("[BIB,L,3]"));
    emit form->CustomSBLDataEdit->editingFinished();
    EXPECT_FALSE(DefinitionError());
}

TEST_F(TimingTestFormCustomTest, InstructionsExplainTheTemplateLanguage)
{
    StartUp();
    QString shownText;
    // The click below opens a modal window and returns only once it is closed. The reader is
    // therefore queued first and runs inside that window's own event loop, takes the text and
    // closes it.
    QTimer::singleShot(0, [&shownText]() {
        if (auto* w = qobject_cast<TCustomScoreboardInstructionsForm*>(QApplication::activeModalWidget())) {
            shownText = w->Memo1->toPlainText();
            w->accept();
        }
    });
    form->CustomSBInstructionsButton->click();
    for (const char* part : {"'Bib '", "a ++ b", "[stuff,align,length,start]", "#dd.", "$hh.", "RANKTEXT1"})
        EXPECT_TRUE(shownText.contains(QLatin1String(part))) << part;
}

}  // namespace
