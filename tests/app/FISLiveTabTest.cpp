// The FIS Live tab's sending side offscreen: the box's refusal without a FIS
// code, the password edit enabled exactly while sending is off, the log
// box's caption, and messages sent through a scripted server with the labels
// and the recent actions following.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/HeaderSheets.h"
#include "app/MainForm.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "exchange/FISLiveClient.h"
#include "exchange/FISLiveQueue.h"
#include "exchange/FISLiveSender.h"
#include "exchange/FISLiveTransport.h"
#include "platform/SettingsStore.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/ScriptedTcpPeer.h"
#include "tests/support/TempConfigHome.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

class FISLiveTabTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(config.isValid() && dir.isValid());
        AssignDataPath(dir.path());
        const QString file = dir.filePath("Cup.Tindrel");
        ASSERT_TRUE(NewRace(file, true));
        Defaults().CurrentRace = file;
        ASSERT_TRUE(LoadRace());
        Race().CurrentSex = 1;
        InitFISLiveQueue();
        saved = TheFISLiveTimes();
        TheFISLiveTimes() = FISLiveTimes{2000, 20, 2000, 2000};
        form = std::make_unique<TMainForm>();
        // As showing the race's header leaves it: the organiser registered it.
        qobject_cast<TRadioGroup*>(Control("FISLiveRadio"))->SetItemIndex(0);
    }
    void TearDown() override
    {
        form.reset();
        InitFISLiveQueue();
        TheFISLiveTimes() = saved;
        GlobalsTest::TearDown();
    }
    QWidget* Control(const char* name) const { return form->HeaderControl(QLatin1String(name)); }
    void SetCode(const QString& code)
    {
        qobject_cast<QLineEdit*>(Control("FISCodeEdit"))->setText(code);
        CurrentHalf().NonComp.Header.FisRaceCode = code;
    }
    bool WaitFor(const std::function<bool()>& done, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QTest::qWait(20);
        return done();
    }

    TempConfigHome config;
    QTemporaryDir dir;
    FISLiveTimes saved;
    std::unique_ptr<TMainForm> form;
};

TEST_F(FISLiveTabTest, TheBoxNeedsAFisCodeAndLocksThePasswordWhileSending)
{
    SetCode(QString());
    form->FISLiveCheckBox->click();
    EXPECT_EQ(prompt.Texts("warning"),
              QStringList{"FIS Live requires it to be a FIS level race or higher\rand the race must have a FIS code "
                          "(see the Header tab)"});
    EXPECT_FALSE(form->FISLiveCheckBox->isChecked());
    EXPECT_TRUE(Control("FISLivePWEdit")->isEnabled());

    SetCode(QStringLiteral("1234"));
    form->FISLiveCheckBox->click();
    EXPECT_TRUE(form->FISLiveCheckBox->isChecked());
    EXPECT_FALSE(Control("FISLivePWEdit")->isEnabled());
    EXPECT_FALSE(Control("FISLivePWCaption")->isEnabled());
    EXPECT_TRUE(CurrentHalf().NonComp.FISLiveData.FISLiveSending);
    EXPECT_EQ(form->FISLiveTimer->interval(), 500);
    form->FISLiveCheckBox->click();
    EXPECT_TRUE(Control("FISLivePWEdit")->isEnabled());

    CurrentHalf().NonComp.Header.FisRaceCode = QStringLiteral("1234");
    form->FISLiveLogCheckBox->setChecked(true);
    EXPECT_EQ(form->FISLiveLogCheckBox->text(),
              "Log transmissions to/from FIS Live - saved to \"FIS Live Log 1234.txt\"");
    form->FISLiveLogCheckBox->setChecked(false);
    EXPECT_EQ(form->FISLiveLogCheckBox->text(), "Log transmissions to/from FIS Live");
}

TEST_F(FISLiveTabTest, MessagesGoToTheServerAndTheTabFollows)
{
    ScriptedTcpPeer peer([](const PeerEnvelope& e) { return PeerAnswer::Send(ScriptedTcpPeer::AckOf(e)); });
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, FISLiveServerSetting, "127.0.0.1"));
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, FISLiveMenPortSetting, QString::number(peer.Port())));
    qobject_cast<QLineEdit*>(Control("FISLivePWEdit"))->setText(QStringLiteral("pw-9"));
    SetCode(QStringLiteral("1234"));
    form->FISLiveCheckBox->click();
    ASSERT_TRUE(form->FISLive().Active());
    form->FISLive().AddToQueue(QStringLiteral("<message>\r<text>Hi</text>\r</message>\r"));
    EXPECT_EQ(form->FISLiveQueueSizeLabel->text(), "Awaiting reply: 1");
    ASSERT_TRUE(WaitFor([&] { return FISLiveQueueCount() == 0; }));
    EXPECT_EQ(form->FISLiveQueueSizeLabel->text(), "Awaiting reply: 0");
    EXPECT_TRUE(WaitFor([&] { return !form->FISLiveConnectedLabel->isHidden(); }));
    EXPECT_TRUE(form->FISLiveNotConnectedLabel->isHidden());
    const QString memo = form->FISLiveMemo->toPlainText();
    EXPECT_TRUE(memo.contains("Sending #1 for codex 1234"));
    EXPECT_TRUE(memo.contains("Reply received for #1"));
    EXPECT_FALSE(memo.contains("pw-9"));
    ASSERT_EQ(peer.Envelopes().size(), 1u);
    EXPECT_EQ(peer.Envelopes()[0].Password, "pw-9");

    // Closing ends the connection.
    form->FISSocket2DisconnectAndFree();
    EXPECT_FALSE(form->FISLiveNotConnectedLabel->isHidden());
}

TEST_F(FISLiveTabTest, TheTimingScreensReachTheSenderWhileSendingIsOn)
{
    FisLive().Start(QStringLiteral("7"), 36000LL * 1000000);
    EXPECT_EQ(FISLiveQueueCount(), 0);
    SetCode(QStringLiteral("1234"));
    form->FISLiveCheckBox->click();
    ASSERT_TRUE(FisLive().Active());
    FisLive().Start(QStringLiteral("7"), 36000LL * 1000000);
    ASSERT_EQ(FISLiveQueueCount(), 1);
    EXPECT_TRUE(FISLiveQueue()[1].FLToSend.contains("<start bib=\"7\"/>"));
    form.reset();
    // The window gone, the screens reach nothing again.
    EXPECT_FALSE(FisLive().Active());
}

TEST_F(FISLiveTabTest, TheMenuAndTheMessageButtonQueueTheirMessages)
{
    SetCode(QStringLiteral("1234"));
    form->FISLiveCheckBox->click();
    CurrentHalf().NonComp.Header.NumRuns = 1;
    QMenu* menu = form->FISLiveSendMenu;
    const auto action = [menu](const char* name) { return menu->findChild<QAction*>(QLatin1String(name)); };
    QMetaObject::invokeMethod(menu, "aboutToShow");
    EXPECT_TRUE(action("FISLiveStartList1Item")->isEnabled());
    EXPECT_FALSE(action("FISLiveStartList2Item")->isEnabled());

    // No to the start list's warning sends nothing; Yes sends it.
    action("FISLiveStartList1Item")->trigger();
    EXPECT_EQ(prompt.Texts("confirm"),
              QStringList{"Sending this startlist erases all Run 1 results on FIS Live. Continue?"});
    EXPECT_EQ(FISLiveQueueCount(), 0);
    prompt.QueueAnswer(true);
    action("FISLiveStartList1Item")->trigger();
    ASSERT_EQ(FISLiveQueueCount(), 1);
    EXPECT_TRUE(FISLiveQueue()[1].FLToSend.startsWith("<startlist runno=\"1\""));

    prompt.QueueInput(QStringLiteral(" Delay 10 min "));
    form->FISLiveMessageButton->click();
    ASSERT_EQ(FISLiveQueueCount(), 2);
    EXPECT_TRUE(FISLiveQueue()[2].FLToSend.contains("<text>Delay 10 min</text>"));
    EXPECT_EQ(prompt.inputCaptions.last(), "FIS Live Message");

    prompt.QueueAnswer(true);
    action("FISLiveDiscardPendingItem")->trigger();
    EXPECT_EQ(FISLiveQueueCount(), 0);
}

}  // namespace
