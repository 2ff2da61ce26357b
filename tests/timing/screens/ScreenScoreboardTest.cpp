// The alpine timing screens and the scoreboard output offscreen: the RTNM
// screen selector switching a text board on a pseudo-terminal, and the
// custom scoreboard's leader pages following the three-run screen's run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "platform/SerialPortList.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TimingSetupStartUp.h"
#include "timing/devices/RTNMCustomForm.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/TimerPorts.h"
#include "timing/devices/input/TimingSetup.h"
#include "timing/devices/output/CustomScoreboard.h"
#include "timing/screens/SingleCourseForm.h"
#include "timing/screens/ThreeRunTimingForm.h"
#include "timing/screens/TimingScreenRegistry.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

// A set-up window whose scoreboard, a text output (type 14), is on the
// slave end of a pseudo-terminal, and no timer: the screens open in
// practice mode.
class ScreenScoreboardTest : public HalfTest {
protected:
    explicit ScreenScoreboardTest(int runs = 2) : HalfTest(runs) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        AssignDataPath(tmp.path());
        TimingScreenWindows().Clear();
        SetTimingScreens(&TimingScreenWindows());
        ASSERT_TRUE(pty.OpenAsOnlySerialPort());
        for (int i = 1; i <= 30; ++i)
            Defaults().RTNM[i] = QStringLiteral("Screen %1").arg(i);
        Defaults().TimingData.SBSerialPort = 65;
        Defaults().TimingData.SBIndex = 14;
        Defaults().TimingData.SBBaud = 9600;
        setup = std::make_unique<TTimingTestForm>();
        LoadTimingSetup(*setup);
        setup->Initialize();
        ASSERT_TRUE(setup->Ports.SBSerial.IsOpen());
        for (int i = 1; i <= 3; ++i)
            Add();
    }
    void TearDown() override
    {
        single.reset();
        three.reset();
        custom.reset();
        setup.reset();
        TimingScreenWindows().Clear();
        SetTimingScreens(nullptr);
        HalfTest::TearDown();
    }

    void OpenSingle()
    {
        single = std::make_unique<TSingleCourseForm>();
        single->RunNumber = 1;
        single->show();
        QApplication::processEvents();
    }
    void Choose(int k)
    {
        single->RTNMCombo->setCurrentIndex(k);
        emit single->RTNMCombo->activated(k);
    }
    // Reads the board until it has had `count` copies of `text`; the ms
    // from `since` when the last arrived, -1 when they never did.
    qint64 ReadUntil(const QByteArray& text, int count, const QElapsedTimer& since)
    {
        qint64 at = -1;
        WaitFor([&] {
            received += pty.ReadMaster();
            if (received.count(text) < count)
                return false;
            at = since.elapsed();
            return true;
        });
        return at;
    }

    QTemporaryDir tmp;
    PtyPair pty;
    QByteArray received;
    std::unique_ptr<TTimingTestForm> setup;
    std::unique_ptr<TRTNMCustomForm> custom;
    std::unique_ptr<TSingleCourseForm> single;
    std::unique_ptr<TThreeRunTimingForm> three;
};

// The selector holds the defaults' names as they are at each show, shows
// its caption with nothing chosen, and takes no typed key.
TEST_F(ScreenScoreboardTest, TheSelectorListsTheScreenNamesOfEachShow)
{
    OpenSingle();
    QComboBox* combo = single->RTNMCombo;
    EXPECT_TRUE(combo->isVisible());
    ASSERT_EQ(combo->count(), 30);
    EXPECT_EQ(combo->itemText(0), "Screen 1");
    EXPECT_EQ(combo->itemText(29), "Screen 30");
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->placeholderText(), "RTNM Screen Select...");

    // A typed letter or arrow would choose "Screen 1" and switch the board.
    received += pty.ReadMaster();
    received.clear();
    QTest::keyClicks(combo, QStringLiteral("S"));
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::qWait(150);
    received += pty.ReadMaster();
    EXPECT_FALSE(received.contains("93")) << received.toStdString();
    EXPECT_EQ(combo->currentIndex(), -1);

    single->close();
    Defaults().RTNM[5] = QStringLiteral("Start list");
    EXPECT_EQ(combo->itemText(4), "Screen 5");
    single->show();
    QApplication::processEvents();
    ASSERT_EQ(combo->count(), 30);
    EXPECT_EQ(combo->itemText(4), "Start list");
    EXPECT_EQ(combo->currentIndex(), -1);

    // Without a board port in the saved set-up the selector stays hidden.
    single->close();
    Defaults().TimingData.SBSerialPort = 0;
    single->show();
    QApplication::processEvents();
    EXPECT_FALSE(combo->isVisible());
}

// Entry k (from 0) sends 932 + k and CR, and again after the 100 ms pause;
// the selector shows its caption again at once.
TEST_F(ScreenScoreboardTest, AnEntrySendsItsScreenNumberTwiceAPauseApart)
{
    OpenSingle();
    received += pty.ReadMaster();
    received.clear();
    QElapsedTimer since;
    since.start();
    Choose(0);
    EXPECT_EQ(single->RTNMCombo->currentIndex(), -1);
    const qint64 second = ReadUntil("932\r", 2, since);
    ASSERT_GE(second, 0) << received.toStdString();
    EXPECT_GE(second, 100);

    received.clear();
    Choose(29);
    ASSERT_GE(ReadUntil("961\r", 2, since), 0) << received.toStdString();
    EXPECT_FALSE(received.contains("932\r"));
}

// Entry 2 asks for the custom lines first (the window answered here as the
// operator would), then sends 934 and CR and, after the pause, both lines
// padded or cut to 16 and one CR.
TEST_F(ScreenScoreboardTest, TheCustomEntrySendsBothLinesPaddedToSixteen)
{
    custom = std::make_unique<TRTNMCustomForm>();
    OpenSingle();
    received += pty.ReadMaster();
    received.clear();
    bool asked = false;
    QTimer::singleShot(0, [&] {
        asked = custom->isVisible() && custom->isModal();
        custom->Line1Edit->setText(QStringLiteral("WELCOME"));
        custom->Line2Edit->setText(QStringLiteral("TO THE SLALOM RACE"));
        custom->OKButton->click();
    });
    QElapsedTimer since;
    since.start();
    Choose(2);
    EXPECT_TRUE(asked);
    const QByteArray lines = "WELCOME         TO THE SLALOM RA\r";
    ASSERT_GE(ReadUntil(lines, 1, since), 0) << received.toStdString();
    const qsizetype code = received.indexOf("934\r");
    ASSERT_GE(code, 0);
    EXPECT_LT(code, received.indexOf(lines));
    EXPECT_EQ(received.count("934\r"), 1);
    EXPECT_EQ(single->RTNMCombo->currentIndex(), -1);
}

class ThreeRunLeadersTest : public ScreenScoreboardTest {
protected:
    ThreeRunLeadersTest() : ScreenScoreboardTest(3) {}
    QString Page()
    {
        CustomScoreboard& board = setup->CustomSB();
        board.CustomPageStart = 1;
        return board.BuildLeaderPage();
    }
};

// While the three-run screen shows, the leader pages list the cumulative
// times of its run; once it is closed, the competitor list's results again.
TEST_F(ThreeRunLeadersTest, LeaderPagesFollowTheThreeRunScreensRun)
{
    SetRunMs(Comp(1), 1, 30000);
    SetRunMs(Comp(2), 1, 31000);
    SetRunMs(Comp(3), 1, 29000);
    SetRunMs(Comp(1), 2, 32000);
    SetRunMs(Comp(2), 2, 30000);
    TimingDataType& data = setup->TimingData;
    data.CustomSBLStart = QStringLiteral("'<'");
    data.CustomSBLData = QStringLiteral("[BIB,L,3]");
    data.CustomSBLAlt = QStringLiteral("'~'");
    data.CustomSBLEnd = QStringLiteral("'>'");
    data.CustomSBLNum = 3;
    const QString byRun1 = QStringLiteral("<3  1  2  >");
    EXPECT_EQ(Page(), byRun1);

    three = std::make_unique<TThreeRunTimingForm>();
    three->RunNumber = 2;
    three->show();
    QApplication::processEvents();
    ASSERT_TRUE(three->Session.Showing);
    ASSERT_TRUE(setup->CustomSB().ThreeRunTimingRun);
    EXPECT_EQ(setup->CustomSB().ThreeRunTimingRun(), 2);
    EXPECT_EQ(Page(), QStringLiteral("<2  1  ~>"));

    three->close();
    QApplication::processEvents();
    EXPECT_FALSE(setup->CustomSB().ThreeRunTimingRun);
    EXPECT_EQ(Page(), byRun1);
}

}  // namespace
