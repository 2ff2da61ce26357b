// The CODI Control window: its controls as designed, the reset on a
// pseudo-terminal with its 300 ms gap read back byte for byte, the port box
// (ports present, a held port refused, a port that does not open logged),
// and the fifteen values through a defaults save and load.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "timing/devices/CodiForm.h"
#include "timing/devices/PortListItems.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/PortOwnership.h"
#include "timing/devices/input/SerialPorts.h"

namespace {

QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

class CodiFormTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(pty.OpenAsOnlySerialPort());  // port 65
        form = std::make_unique<TCodiForm>();
    }
    void TearDown() override
    {
        form.reset();
        GlobalsTest::TearDown();
    }
    PtyPair pty;
    std::unique_ptr<TCodiForm> form;
};

TEST_F(CodiFormTest, ControlsStartAsDesignedAndListsIgnoreTyping)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("CODI Control"));
    EXPECT_EQ(CodiForm(), form.get());
    EXPECT_EQ(Items(form->TextColorCombo),
              (QStringList{"1 White", "2 Magenta", "3 Blue", "4 Cyan", "5 Yellow", "6 Green", "7 Red", "8 Black"}));
    EXPECT_EQ(Items(form->FontCombo).join(' '), QStringLiteral("1 2 3 4 5 6 7 8"));
    EXPECT_EQ(Items(form->FreezeTimeCombo).size(), 20);
    EXPECT_EQ(Items(form->SpeedDisplayCombo), (QStringList{"none", "1", "2", "3"}));
    // Port none, colour 1, font 1, the positions, F 5, W 3, no freezes,
    // display time 3.
    const TCodiForm::CodiSettingsType designed{0, 1, 1, 430, 400, 542, 360, 450, 320, 5, 3, 0, 0, 0, 3};
    EXPECT_EQ(form->Settings(), designed);
    EXPECT_EQ(form->NoteLabel->text(),
              QStringLiteral("Changes don't take effect until the 'Reset CODI' button is pressed"));
    EXPECT_EQ(form->ResetButton->text(), QStringLiteral("Reset CODI"));
    EXPECT_EQ(form->StartCountButton->text(), QStringLiteral("Start Codi Count"));
    EXPECT_EQ(form->StopCountButton->text(), QStringLiteral("Stop Count"));

    form->show();
    for (QComboBox* combo : {form->FreezeTimeCombo, form->TextColorCombo, form->CodiPortBox}) {
        const int before = combo->currentIndex();
        QTest::keyClicks(combo, QStringLiteral("18"));
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(combo->currentIndex(), before) << combo->objectName().toStdString();
    }
}

TEST_F(CodiFormTest, ResetOnThePortWaitsThreeHundredMillisecondsBeforeTheDefinitions)
{
    form->CodiPortNum = 65;
    form->CodiPortBoxChange();
    ASSERT_TRUE(form->PortOpen());
    form->TimeXEdit->setText(QStringLiteral("12"));
    form->TextColorCombo->setCurrentIndex(4);  // "5 Yellow"
    form->FontCombo->setCurrentIndex(2);
    QElapsedTimer since;
    since.start();
    form->ResetButton->click();
    form->StopCountButton->click();  // waits behind the gap

    QByteArray got;
    ASSERT_TRUE(WaitFor([&] { return (got += pty.ReadMaster()).size() >= 5; }));
    EXPECT_EQ(got, QByteArray(R"(\SR\\)"));
    // Nothing during the gap.
    QTest::qWait(200);
    got += pty.ReadMaster();
    EXPECT_EQ(got, QByteArray(R"(\SR\\)"));
    const QByteArray rest = R"(\ES\12\400\5\3\MM:SS.TS\0\1\\)"
                            R"(\DT\2\1,542\360\5\3\R\\)"
                            R"(\DT\3\450\320\5\3\L\\)"
                            R"(\ED\0\1\\\EB\0\1\\\TU\2\-3.29\\\ET\00023456\\\TU\3\  (89)\\\ED\1\1\\)";
    ASSERT_TRUE(WaitFor([&] { return (got += pty.ReadMaster()).size() >= 5 + rest.size(); }));
    EXPECT_GE(since.elapsed(), 300);
    EXPECT_EQ(got.mid(5), rest);

    // The test button "Start Codi Count": the clock from 2:03.40.
    got.clear();
    form->StartCountButton->click();
    const QByteArray start = R"(\EE\\\ET\00020340\\\ED\1\1\\\EB\1\1\\)";
    ASSERT_TRUE(WaitFor([&] { return (got += pty.ReadMaster()).size() >= start.size(); }));
    EXPECT_EQ(got, start);
}

TEST_F(CodiFormTest, ThePortOpensAtNineSixHundredNoParityWithoutHandshake)
{
    form->CodiPortNum = 65;
    form->CodiPortBoxChange();
    auto* port = dynamic_cast<TimingSerialPort*>(form->SerialLine());
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->Device().baudRate(), 9600);
    EXPECT_EQ(port->Device().parity(), QSerialPort::NoParity);
    EXPECT_EQ(port->Device().dataBits(), QSerialPort::Data8);
    EXPECT_EQ(port->Device().stopBits(), QSerialPort::OneStop);
    EXPECT_EQ(port->Device().flowControl(), QSerialPort::NoFlowControl);
    EXPECT_TRUE(form->StatusLabel->text().contains(QStringLiteral("65")));
}

TEST_F(CodiFormTest, PortBoxListsPresentPortsRefusesAHeldOneAndLogsOneThatDoesNotOpen)
{
    form.reset();
    TTimingTestForm setup;
    setup.TimerPortItems = {QStringLiteral("none"), QStringLiteral("65")};
    setup.Ports.PortItems = setup.TimerPortItems;
    setup.Ports.Showing = true;
    form = std::make_unique<TCodiForm>();
    EXPECT_EQ(form->CodiPortBox->count(), 2);
    EXPECT_EQ(PortListValue(form->CodiPortBox), QStringLiteral("none"));
    // The presence poll feeds the box.
    setup.Ports.PortManagerTimerTimer({QStringLiteral("COM65"), QStringLiteral("COM101")});
    EXPECT_EQ(FindPortListValue(form->CodiPortBox, QStringLiteral("101")), 2);
    prompt.shown.clear();  // the poll's notice of the new port

    // Held by the 1st timer: refused with the program's message.
    setup.Ports.TimerPort = QStringLiteral("65");
    form->CodiPortBox->setCurrentIndex(1);
    emit form->CodiPortBox->activated(1);
    EXPECT_EQ(prompt.Texts(),
              QStringList{QStringLiteral("Sorry, that serial port is already\rassigned to the 1st Timer")});
    EXPECT_EQ(form->CodiPortNum, 0);
    EXPECT_FALSE(form->PortOpen());
    EXPECT_EQ(PortListValue(form->CodiPortBox), QStringLiteral("none"));

    // Free again: the CODI holds it and the others are refused it.
    setup.Ports.TimerPort = QStringLiteral("none");
    emit form->CodiPortBox->activated(1);
    EXPECT_TRUE(form->PortOpen());
    EXPECT_FALSE(SerialPortOwners().Refusal(65, PortFunction::Dak).isEmpty());

    // Port 101 is listed but its device is gone: logged and shown.
    SetErrorLoggingOn(true);
    form->CodiPortNum = 101;
    form->CodiPortBoxChange();
    EXPECT_FALSE(form->PortOpen());
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("CODI serial port 101 could not be opened")))
        << ErrorLogText().toStdString();
    EXPECT_EQ(form->StatusLabel->text(), QStringLiteral("CODI serial port 101 could not be opened"));
    EXPECT_EQ(prompt.Texts().size(), 1);
}

TEST_F(CodiFormTest, TheFifteenValuesGoThroughADefaultsSaveAndLoad)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    AssignDataPath(tmp.path());
    const TCodiForm::CodiSettingsType chosen{65, 7, 4, 11, 12, 13, 14, 15, 16, 20, 1, 2, 3, 1, 9};
    form->FillSettings(chosen);
    EXPECT_EQ(form->Settings(), chosen);
    // A box emptied or not a number counts 0.
    form->PlaceYEdit->setText(QStringLiteral("abc"));
    TCodiForm::CodiSettingsType expected = chosen;
    expected.CodiPlaceY = 0;
    TCodiForm::StoreSettings(form->Settings(), Defaults());
    ASSERT_TRUE(SaveDefaultsFile());
    ResetDefaults();
    ASSERT_TRUE(LoadDefaultsFile());
    EXPECT_EQ(TCodiForm::SavedSettings(Defaults()), expected);

    // Filled into a new window, a 0 keeps the design value.
    form = std::make_unique<TCodiForm>();
    form->FillSettings(TCodiForm::SavedSettings(Defaults()));
    expected.CodiPlaceY = 320;
    EXPECT_EQ(form->Settings(), expected);
}

}  // namespace
