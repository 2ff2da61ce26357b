// The FIS Live tab's sending side offscreen: the box's refusal without a FIS
// code, the password edit enabled exactly while sending is off, the log
// box's caption, and messages sent through a scripted server with the labels
// and the recent actions following.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/CompetitorGrid.h"
#include "app/HeaderSheets.h"
#include "app/MainForm.h"
#include "core/CompetitorLists.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "exchange/FISLiveClient.h"
#include "exchange/FISLiveQueue.h"
#include "exchange/FISLiveSender.h"
#include "exchange/FISLiveTransport.h"
#include "exchange/windows/FISLiveSendResultsForm.h"
#include "exchange/windows/FISLiveSetRunForm.h"
#include "platform/SettingsStore.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/ScriptedTcpPeer.h"
#include "tests/support/TempConfigHome.h"
#include "tests/support/WhileModal.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

// The sender's queue and its times are program-wide while the sender belongs to the main window,
// so the fixture resets the first two around each test and makes a new window every time.
class FISLiveTabTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(config.isValid() && dir.isValid());
        AssignDataPath(dir.path());
        const QString file = dir.filePath("Cup.Tindrel");
        // The race file is created, named as the current race and then loaded, in that order,
        // because LoadRace() takes no path.
        ASSERT_TRUE(NewRace(file, true));
        Defaults().CurrentRace = file;
        ASSERT_TRUE(LoadRace());
        Race().CurrentSex = 1;
        InitFISLiveQueue();
        // The times are kept and then replaced for the test; TearDown() puts them back for
        // whatever runs next in the same process.
        saved = TheFISLiveTimes();
        TheFISLiveTimes() = FISLiveTimes{2000, 20, 2000, 2000};
        form = std::make_unique<TMainForm>();
        // As the program's start-up does.
        form->AddFISLiveThreeRunItems();
        // As showing the race's header leaves it: the organiser registered it.
        qobject_cast<TRadioGroup*>(Control("FISLiveRadio"))->SetItemIndex(0);
    }
    // The window goes first, since it holds the sender that works on the queue. After that the
    // queue can be emptied and the times restored with nothing using them.
    void TearDown() override
    {
        form.reset();
        InitFISLiveQueue();
        TheFISLiveTimes() = saved;
        GlobalsTest::TearDown();
    }
    // Looks in the send menu and then in the grid's pop-up menu. A missing name fails the test but
    // still returns a dummy action, so callers can chain calls without a null check.
    QAction* Item(const char* name) const
    {
        for (QMenu* menu : {form->FISLiveSendMenu, form->CompPopUpMenu})
            if (auto* a = menu->findChild<QAction*>(QLatin1String(name)))
                return a;
        ADD_FAILURE() << name;
        static QAction none;
        return &none;
    }
    // The object names of a menu's items in their order ("-" a separator),
    // hidden ones left out.
    static QStringList Shown(QMenu* menu)
    {
        // Visible items alone are listed, so a comparison covers the order and the hiding of items
        // at the same time.
        QStringList names;
        for (QAction* a : menu->actions())
            if (a->isVisible())
                names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        return names;
    }
    // Two competitors in the grid, the second selected.
    void TwoCompetitors()
    {
        // Comps is filled from index 1. The bibs are i + 10, so the competitors have bibs 11 and
        // 12 with start numbers 1 and 2, and selecting row 2 picks bib 12.
        SexType& half = CurrentHalf();
        for (int i = 1; i <= 2; ++i) {
            half.Comps[i].Bib = QString::number(i + 10);
            half.Comps[i].StartNumber = static_cast<int16_t>(i);
        }
        // The count is set before the refresh so that both rows are in the grid when row 2 is
        // selected.
        half.NumberComps = 2;
        RefreshCompetitorGrid(half);
        form->SelectCompetitorRow(2);
    }
    // The code is set before the click because the box refuses to switch on without one.
    void Activate()
    {
        SetCode(QStringLiteral("1234"));
        form->FISLiveCheckBox->click();
        ASSERT_TRUE(form->FISLive().Active());
    }
    QWidget* Control(const char* name) const { return form->HeaderControl(QLatin1String(name)); }
    // Writes the code to the edit and to the race data, so that the two agree whichever of them a
    // check reads.
    void SetCode(const QString& code)
    {
        qobject_cast<QLineEdit*>(Control("FISCodeEdit"))->setText(code);
        CurrentHalf().NonComp.Header.FisRaceCode = code;
    }
    // qWait() keeps events running between looks, which the sender's timer and socket need. The
    // condition is tested once more at the end, so one that came true in the last 20 ms slice
    // still counts.
    bool WaitFor(const std::function<bool()>& done, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QTest::qWait(20);
        return done();
    }

    // The temporary folders are declared before the window and so outlast it.
    TempConfigHome config;
    QTemporaryDir dir;
    FISLiveTimes saved;
    std::unique_ptr<TMainForm> form;
};

// The password edit and its caption are the inverse of the box: unlocked while sending is off,
// locked while it is on.
TEST_F(FISLiveTabTest, TheBoxNeedsAFisCodeAndLocksThePasswordWhileSending)
{
    SetCode(QString());
    form->FISLiveCheckBox->click();
    EXPECT_EQ(prompt.Texts("warning"),
              QStringList{"FIS Live requires it to be a FIS level race or higher\rand the race must have a FIS code "
                          "(see the Header tab)"});
    // The refused click has to take the tick back, or the box would claim that sending is on.
    EXPECT_FALSE(form->FISLiveCheckBox->isChecked());
    EXPECT_TRUE(Control("FISLivePWEdit")->isEnabled());

    SetCode(QStringLiteral("1234"));
    form->FISLiveCheckBox->click();
    EXPECT_TRUE(form->FISLiveCheckBox->isChecked());
    EXPECT_FALSE(Control("FISLivePWEdit")->isEnabled());
    EXPECT_FALSE(Control("FISLivePWCaption")->isEnabled());
    // The choice is stored with the race and not just in the box.
    EXPECT_TRUE(CurrentHalf().NonComp.FISLiveData.FISLiveSending);
    EXPECT_EQ(form->FISLiveTimer->interval(), 500);
    form->FISLiveCheckBox->click();
    EXPECT_TRUE(Control("FISLivePWEdit")->isEnabled());

    CurrentHalf().NonComp.Header.FisRaceCode = QStringLiteral("1234");
    form->FISLiveLogCheckBox->setChecked(true);
    // While logging is on, the caption names the file, which is built from the race's FIS code;
    // switching it off brings back the plain text.
    EXPECT_EQ(form->FISLiveLogCheckBox->text(),
              "Log transmissions to/from FIS Live - saved to \"FIS Live Log 1234.txt\"");
    form->FISLiveLogCheckBox->setChecked(false);
    EXPECT_EQ(form->FISLiveLogCheckBox->text(), "Log transmissions to/from FIS Live");
}

TEST_F(FISLiveTabTest, MessagesGoToTheServerAndTheTabFollows)
{
    // The peer acknowledges every envelope it receives, so a queued message can go all the way to
    // being removed.
    ScriptedTcpPeer peer([](const PeerEnvelope& e) { return PeerAnswer::Send(ScriptedTcpPeer::AckOf(e)); });
    // Server and port are written to the settings before the box is clicked, so the connection
    // goes to the scripted peer.
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, FISLiveServerSetting, "127.0.0.1"));
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, FISLiveMenPortSetting, QString::number(peer.Port())));
    qobject_cast<QLineEdit*>(Control("FISLivePWEdit"))->setText(QStringLiteral("pw-9"));
    SetCode(QStringLiteral("1234"));
    form->FISLiveCheckBox->click();
    ASSERT_TRUE(form->FISLive().Active());
    form->FISLive().AddToQueue(QStringLiteral("<message>\r<text>Hi</text>\r</message>\r"));
    // The label is brought up to date as soon as the message is queued, before any event has run.
    EXPECT_EQ(form->FISLiveQueueSizeLabel->text(), "Awaiting reply: 1");
    // A message leaves the queue on its acknowledgement and not on being sent, so an empty queue
    // means the reply came back.
    ASSERT_TRUE(WaitFor([&] { return FISLiveQueueCount() == 0; }));
    EXPECT_EQ(form->FISLiveQueueSizeLabel->text(), "Awaiting reply: 0");
    EXPECT_TRUE(WaitFor([&] { return !form->FISLiveConnectedLabel->isHidden(); }));
    EXPECT_TRUE(form->FISLiveNotConnectedLabel->isHidden());
    const QString memo = form->FISLiveMemo->toPlainText();
    EXPECT_TRUE(memo.contains("Sending #1 for codex 1234"));
    EXPECT_TRUE(memo.contains("Reply received for #1"));
    // The password travels in the envelope, as the last check on the peer shows, but must not
    // appear in the memo on screen.
    EXPECT_FALSE(memo.contains("pw-9"));
    ASSERT_EQ(peer.Envelopes().size(), 1u);
    EXPECT_EQ(peer.Envelopes()[0].Password, "pw-9");

    // Closing ends the connection.
    form->FISSocket2DisconnectAndFree();
    EXPECT_FALSE(form->FISLiveNotConnectedLabel->isHidden());
}

// FisLive() is the access the timing screens use. It can be called at any time: with sending off
// the call is dropped, with sending on it queues a message, and after the main window is gone it
// is inactive again.
TEST_F(FISLiveTabTest, TheTimingScreensReachTheSenderWhileSendingIsOn)
{
    // The time is in microseconds of the day: 36000 seconds times 1000000 is 10:00:00. The LL
    // keeps the product out of 32-bit range.
    FisLive().Start(QStringLiteral("7"), 36000LL * 1000000);
    EXPECT_EQ(FISLiveQueueCount(), 0);
    SetCode(QStringLiteral("1234"));
    form->FISLiveCheckBox->click();
    ASSERT_TRUE(FisLive().Active());
    FisLive().Start(QStringLiteral("7"), 36000LL * 1000000);
    ASSERT_EQ(FISLiveQueueCount(), 1);
    // The queue is read from index 1, so the first message is [1].
    EXPECT_TRUE(FISLiveQueue()[1].FLToSend.contains("<start bib=\"7\"/>"));
    form.reset();
    // The window gone, the screens reach nothing again.
    EXPECT_FALSE(FisLive().Active());
}

TEST_F(FISLiveTabTest, TheMenuAndTheMessageButtonQueueTheirMessages)
{
    SetCode(QStringLiteral("1234"));
    form->FISLiveCheckBox->click();
    // With a single run, the run 2 start list must be disabled when the menu opens.
    CurrentHalf().NonComp.Header.NumRuns = 1;
    QMenu* menu = form->FISLiveSendMenu;
    const auto action = [menu](const char* name) { return menu->findChild<QAction*>(QLatin1String(name)); };
    // Raises the menu's signal without popping it up, so the handler that enables the items runs.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    EXPECT_TRUE(action("FISLiveStartList1Item")->isEnabled());
    EXPECT_FALSE(action("FISLiveStartList2Item")->isEnabled());

    // No to the start list's warning sends nothing; Yes sends it.
    action("FISLiveStartList1Item")->trigger();
    // No answer was queued, and the scripted prompt then answers No.
    EXPECT_EQ(prompt.Texts("confirm"),
              QStringList{"Sending this startlist erases all Run 1 results on FIS Live. Continue?"});
    EXPECT_EQ(FISLiveQueueCount(), 0);
    prompt.QueueAnswer(true);
    action("FISLiveStartList1Item")->trigger();
    ASSERT_EQ(FISLiveQueueCount(), 1);
    // The same item now sends because the queued answer says Yes.
    EXPECT_TRUE(FISLiveQueue()[1].FLToSend.startsWith("<startlist runno=\"1\""));

    prompt.QueueInput(QStringLiteral(" Delay 10 min "));
    form->FISLiveMessageButton->click();
    ASSERT_EQ(FISLiveQueueCount(), 2);
    // The blanks around the typed text are trimmed before it is sent.
    EXPECT_TRUE(FISLiveQueue()[2].FLToSend.contains("<text>Delay 10 min</text>"));
    EXPECT_EQ(prompt.inputCaptions.last(), "FIS Live Message");

    // The race information reads the header as typed, stored first.
    qobject_cast<QLineEdit*>(Control("Edit3"))->setText(QStringLiteral("Cup & Slalom"));
    action("FISLiveRaceInfo1Item")->trigger();
    // The race information adds two messages, so the count goes from 2 to 4 and the event name is
    // in the first of the pair.
    ASSERT_EQ(FISLiveQueueCount(), 4);
    // The ampersand is escaped for XML; left bare, it would make the message malformed.
    EXPECT_TRUE(FISLiveQueue()[3].FLToSend.contains("<event>Cup &amp; Slalom</event>"));

    prompt.QueueAnswer(true);
    // Discarding asks first as well, which is what the queued Yes is for.
    action("FISLiveDiscardPendingItem")->trigger();
    EXPECT_EQ(FISLiveQueueCount(), 0);
}

// Steps one race through one, two and three runs. The run 2 items are enabled from two runs on,
// while the run 3 items appear only at three.
TEST_F(FISLiveTabTest, RunItemsFollowTheRacesRuns)
{
    HeaderDataType& header = CurrentHalf().NonComp.Header;
    header.RaceType = 2;
    struct Case {
        int runs;
        bool run2;
        bool run3;
    };
    for (const Case& c : {Case{1, false, false}, Case{2, true, false}, Case{3, true, true}}) {
        SCOPED_TRACE(c.runs);
        header.NumRuns = static_cast<int16_t>(c.runs);
        // A change to the header does not reach the items by itself, so the update is called after
        // each change of NumRuns.
        form->UpdateFISLiveRunItems();
        for (const char* name : {"FISLiveSetRun2Item", "FISLiveStartList2Item", "FISLiveSpecificBibs2Item",
                                 "FISLiveAllResults2Item", "N2ndRuntoFISLive1", "N2ndRuntoScoreboard1"})
            EXPECT_EQ(Item(name)->isEnabled(), c.run2) << name;
        EXPECT_EQ(form->FISLiveSetRun2Button->isEnabled(), c.run2);
        // The window is never shown, so isVisible() would be false for any widget in it.
        // isVisibleTo() asks whether the button would show if its tab did.
        EXPECT_EQ(form->FFISLiveSetRun3Button->isVisibleTo(form->TabSheetFISLive), c.run3);
        EXPECT_EQ(form->ThirdRunToScoreboard1->isVisible(), c.run3);
        for (QAction* a : form->FFISThreeRunItems)
            EXPECT_EQ(a->isVisible() && a->isEnabled(), c.run3) << a->objectName().toStdString();
    }
    // A three-run slalom: the run-3 items in their places; "3rd Run to FIS
    // Live" needs a competitor selected.
    EXPECT_EQ(Shown(form->FISLiveSendMenu), (QStringList{"FISLiveSetRun1Item",       "FISLiveRaceInfo1Item",
                                                         "FISLiveStartList1Item",    "-",
                                                         "FISLiveSetRun2Item",       "FISLiveRaceInfo2Item",
                                                         "FISLiveStartList2Item",    "-",
                                                         "FISLiveSetRun3Item",       "FISLiveRaceInfo3Item",
                                                         "FISLiveStartList3Item",    "-",
                                                         "FISLiveSpecificBibs1Item", "FISLiveSpecificBibs2Item",
                                                         "FISLiveSpecificBibs3Item", "-",
                                                         "FISLiveAllResults1Item",   "FISLiveAllResults2Item",
                                                         "FISLiveAllResults3Item",   "-",
                                                         "FISLiveClearAllData1",     "-",
                                                         "FISLiveRetryPausedItem",   "FISLiveDiscardPendingItem",
                                                         "FISLiveEndRunItem"}));
    const QStringList popUp = Shown(form->CompPopUpMenu);
    // An index one higher means directly below: each run 3 item follows its run 2 counterpart.
    EXPECT_EQ(popUp.indexOf("ThirdRunToScoreboard1"), popUp.indexOf("N2ndRuntoScoreboard1") + 1);
    EXPECT_EQ(popUp.indexOf("N3rdRuntoFISLive1"), popUp.indexOf("N2ndRuntoFISLive1") + 1);
    // Three runs alone are not enough here, as no competitor is selected yet.
    EXPECT_FALSE(Item("N3rdRuntoFISLive1")->isEnabled());
    TwoCompetitors();
    form->UpdateFISLiveRunItems();
    EXPECT_TRUE(Item("N3rdRuntoFISLive1")->isEnabled());
    // The action carries its run number as data.
    EXPECT_EQ(Item("FISLiveStartList3Item")->data().toInt(), 3);
    // The run-3 button took the message button's place; that one sits beside
    // "Other Options".
    auto* grid = qobject_cast<QGridLayout*>(form->FISLiveSetRun2Button->parentWidget()->layout());
    // Gives a widget's cell as (column, row) and leaves its spans out, so adding QPoint(1, 0)
    // means the next column of the same row.
    const auto at = [grid](QWidget* w) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(w), &row, &column, &rows, &columns);
        return QPoint(column, row);
    };
    EXPECT_EQ(at(form->FFISLiveSetRun3Button), at(form->FISLiveSetRun2Button) + QPoint(1, 0));
    EXPECT_EQ(at(form->FISLiveMessageButton), at(form->FISLiveOtherOptionsButton) + QPoint(1, 0));
    EXPECT_EQ(form->FFISLiveSetRun3Button->toolTip(), "Set up Run 3 (available for three-run Alpine races).");
}

// Up to two questions come before the window: a warning when the run already has results, then the
// list of things to have ready. A No to either ends the command.
TEST_F(FISLiveTabTest, SettingARunUpAsksFirstAndShowsTheWindowForTheRun)
{
    // The window is built beforehand, as the command shows this instance; WhileModal() returns
    // false if it never comes up.
    TFISLiveSetRunForm setRun;
    TwoCompetitors();
    // Two runs are needed for the run 2 button to be enabled.
    CurrentHalf().NonComp.Header.NumRuns = 2;
    form->UpdateFISLiveRunItems();
    const QString confirm1 =
        "The following should be set/correct before performing this:\r\r- Competitors correct\r- Bibs and Start "
        "numbers assigned\r- The number of intermediates and speeds (if any)\r- Number of Gates if possible\r\rThis "
        "replaces the startlist and erases results for this run on FIS Live.\r\rContinue?";
    // No to the confirmation: no window.
    EXPECT_FALSE(WhileModal<TFISLiveSetRunForm>([&] { form->FISLiveSetRun1Button->click(); },
                                                [](TFISLiveSetRunForm& w) { w.reject(); }));
    EXPECT_EQ(prompt.Texts("confirm"), QStringList{confirm1});

    // With results the warning comes first; Yes to both shows the window.
    prompt.shown.clear();
    // A status for competitor 1 in run 1 is enough to count as a result and bring up the warning.
    CurrentHalf().Comps[1].Time[1].Status = 1;
    // Two answers for two questions, used up in the order asked: the warning first, then the
    // confirmation.
    prompt.QueueAnswer(true);
    prompt.QueueAnswer(true);
    int run = 0;
    EXPECT_TRUE(WhileModal<TFISLiveSetRunForm>([&] { form->FISLiveSetRun1Button->click(); },
                                               [&](TFISLiveSetRunForm& w) {
                                                   run = w.RunNum;
                                                   // The window has to work with the main window's own
                                                   // sender, so that both share one connection.
                                                   EXPECT_EQ(w.Sender, &form->FISLive());
                                                   w.accept();
                                               }));
    EXPECT_EQ(run, 1);
    EXPECT_EQ(prompt.Texts("confirm"),
              (QStringList{"WARNING!   Already results for this run\r\rThis process will clear all results on FIS "
                           "Live\r\rContinue?",
                           confirm1}));

    // Run 2 asks about second-run results only.
    prompt.shown.clear();
    // A single answer suffices: the result entered above belongs to run 1 and raises no warning
    // for run 2.
    prompt.QueueAnswer(true);
    EXPECT_TRUE(WhileModal<TFISLiveSetRunForm>([&] { form->FISLiveSetRun2Button->click(); },
                                               [&](TFISLiveSetRunForm& w) {
                                                   run = w.RunNum;
                                                   w.accept();
                                               }));
    EXPECT_EQ(run, 2);
    ASSERT_EQ(prompt.Texts("confirm").size(), 1);
    EXPECT_TRUE(prompt.Texts("confirm")[0].contains("- Competitors in the 2nd run start order"));
}

TEST_F(FISLiveTabTest, GridItemsResendTheSelectedCompetitor)
{
    // Not active, then no competitors: the warnings, nothing queued.
    Item("N1stRuntoFISLive1")->trigger();
    Activate();
    Item("N1stRuntoFISLive1")->trigger();
    // Both refusals are headed with the item's caption. The connection is checked before the
    // competitors, which is why the first trigger complains of the connection although the race is
    // empty too.
    EXPECT_EQ(prompt.Texts("warning"), (QStringList{"1st Run to FIS Live\r\rFIS Live Connection is not active!",
                                                    "1st Run to FIS Live\r\rNo competitors in race yet!"}));
    EXPECT_EQ(FISLiveQueueCount(), 0);

    // The selected competitor without a run status goes out as "dns".
    TwoCompetitors();
    Item("N1stRuntoFISLive1")->trigger();
    ASSERT_EQ(FISLiveQueueCount(), 1);
    // Row 2 is bib 12, and the resent entry is marked as a correction.
    EXPECT_TRUE(FISLiveQueue()[1].FLToSend.contains("<dns bib=\"12\" correction=\"y\"/>"));

    // The bib window for run 1.
    TFISLiveSendResultsForm bibs;
    int run = 0;
    EXPECT_TRUE(WhileModal<TFISLiveSendResultsForm>([&] { Item("FISLiveSpecificBibs1Item")->trigger(); },
                                                    [&](TFISLiveSendResultsForm& w) {
                                                        run = w.RunNum;
                                                        // The bib window is given the main window's message
                                                        // builder along with its run.
                                                        EXPECT_EQ(w.Messages, &form->FISLiveMessages());
                                                        w.reject();
                                                    }));
    EXPECT_EQ(run, 1);
}

// The run 3 commands check three things: sending is on, the race type is slalom and the race has
// three runs.
TEST_F(FISLiveTabTest, RunThreeCommandsOnlyInAThreeRunSlalomWithFISLiveOn)
{
    HeaderDataType& header = CurrentHalf().NonComp.Header;
    header.RaceType = 2;
    header.NumRuns = 3;
    form->UpdateFISLiveRunItems();
    Item("FISLiveRaceInfo3Item")->trigger();
    // With sending off, the command answers with a note and queues nothing.
    EXPECT_EQ(prompt.Texts("information"),
              QStringList{"FIS Live connection is not active. Check Send data to FIS Live first."});
    Activate();
    Item("FISLiveRaceInfo3Item")->trigger();
    // Race information makes two messages, one about the run and one with its schedule, both
    // marked with run 3.
    ASSERT_EQ(FISLiveQueueCount(), 2);
    EXPECT_TRUE(FISLiveQueue()[1].FLToSend.contains("<run no=\"3\">"));
    EXPECT_TRUE(FISLiveQueue()[2].FLToSend.contains("<scheduled runno=\"3\">"));
    // No to the start list's warning sends nothing; Yes to the run-3 set-up
    // shows the window for run 3.
    Item("FISLiveStartList3Item")->trigger();
    EXPECT_EQ(FISLiveQueueCount(), 2);
    TFISLiveSetRunForm setRun;
    // One Yes is enough, since run 3 has no results and so no warning comes first.
    prompt.QueueAnswer(true);
    int run = 0;
    EXPECT_TRUE(WhileModal<TFISLiveSetRunForm>([&] { form->FFISLiveSetRun3Button->click(); },
                                               [&](TFISLiveSetRunForm& w) {
                                                   run = w.RunNum;
                                                   w.accept();
                                               }));
    EXPECT_EQ(run, 3);

    // Two runs: the run-3 commands do nothing.
    header.NumRuns = 2;
    prompt.shown.clear();
    // The items were not updated after the change to two runs, so this one is still enabled and
    // trigger() reaches the command. The command itself has to look at the number of runs.
    Item("FISLiveSetRun3Item")->trigger();
    EXPECT_EQ(FISLiveQueueCount(), 2);
    EXPECT_TRUE(prompt.Texts().isEmpty());
}

// The question gives the number of waiting messages, and a No keeps the window open with the queue
// untouched.
TEST_F(FISLiveTabTest, ClosingWithMessagesAwaitingAReplyAsksFirst)
{
    // No server named: the messages wait.
    Activate();
    for (int i = 0; i < 2; ++i)
        form->FISLive().AddToQueue(QStringLiteral("<message>\r<text>Hi</text>\r</message>\r"));
    // The event is sent directly so that its outcome can be read. A QCloseEvent starts out
    // accepted, so finding it not accepted means the window refused to close.
    QCloseEvent close;
    QCoreApplication::sendEvent(form.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(prompt.Texts("confirm"),
              QStringList{"There are 2 FIS Live messages awaiting a reply.\r\rClosing now will discard these pending "
                          "messages. Close anyway?"});
    // Both messages are still there: the queue may be emptied only once the user has agreed to
    // close.
    EXPECT_EQ(FISLiveQueueCount(), 2);
}

}  // namespace
