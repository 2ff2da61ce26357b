// The FIS Live run set-up window and the bib window offscreen, over a real
// sender whose transport answers as scripted: what each refuses, what they
// queue and in which order, and what the set-up window reports as the
// replies come in.
#include <gtest/gtest.h>

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "exchange/FISLiveMessages.h"
#include "exchange/FISLiveProtocol.h"
#include "exchange/FISLiveQueue.h"
#include "exchange/FISLiveRaceMessages.h"
#include "exchange/FISLiveSender.h"
#include "exchange/windows/FISLiveSendResultsForm.h"
#include "exchange/windows/FISLiveSetRunForm.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/ScriptedFISLiveTransport.h"

namespace {

// Checks two windows against a real sender, race messages and queue, with the clock, the timer
// ticks and the transport replies controlled by hand. A window puts messages into the program-wide
// queue, the sender works through them as the tests advance its tick, and the set-up window learns
// the outcome when its own timer handler is called. Delivering messages therefore changes nothing
// on screen until that handler runs. The base fixture wires sender, state and transport together,
// and the derived fixtures add one window each. The queue and the clock function outlive a test,
// so both are reset around it.
const QString Queued = QStringLiteral("Queued; waiting for replies from FIS...");
// Expected when no further message has been skipped since the set-up started.
const QString Confirmed = QStringLiteral("FIS replies received - verify the FIS display");
// Expected when the skipped count has grown since the start; the set-up still counts as finished.
const QString Unconfirmed =
    QStringLiteral("Setup finished with unconfirmed/skipped messages. Check FIS Live Skipped.txt and the FIS display.");

// FIS Live switched on for the men's half of a two-run race, with a sender
// driven by hand and no network.
class FISLiveWindowTest : public HalfTest {
protected:
    FISLiveWindowTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The queue is shared by the whole program, so messages left by an earlier test would be
        // counted here.
        InitFISLiveQueue();
        // A fixed time keeps anything built from the clock the same on each run. TearDown puts the
        // real UTC clock back.
        FISLiveClock() = [] { return QDateTime(QDate(2026, 1, 15), QTime(9, 30, 5), Qt::UTC); };
        state.Sending = true;
        state.FisCode = QStringLiteral("1234");
        state.CurrentSex = 1;
        state.RaceFile = QStringLiteral("/Races/Cup.Tindrel");
        state.DataFolder = dir.path();
        // The sender asks through this function whenever it needs the race state, so a test can
        // change the state member in the middle and the sender follows.
        sender.State = [this] { return state; };
        // Time for the sender moves only when a test raises tick, so its waits pass without real
        // delay.
        sender.Tick = [this] { return tick; };
        sender.LocalNow = [] { return QDateTime(QDate(2026, 1, 15), QTime(10, 0, 0)); };
        // The transport is a fixture member declared before the sender, so it outlives the
        // sender's pointer to it.
        sender.Transport = &transport;
        AddRacers(3);
    }
    void TearDown() override
    {
        // Drops what is still queued and restores the clock before the base fixture takes the race
        // down.
        InitFISLiveQueue();
        FISLiveClock() = [] { return QDateTime::currentDateTimeUtc(); };
        HalfTest::TearDown();
    }

    // The sender's timer, until nothing of this race is left to send.
    void Deliver()
    {
        // At most 40 ticks of 500 ms, or 20 simulated seconds. A queue that gets stuck then fails
        // the check below instead of looping for ever.
        for (int i = 0; i < 40 && (sender.PendingCount() > 0 || transport.Busy()); ++i) {
            tick += 500;
            sender.TimerTick();
        }
        ASSERT_EQ(sender.PendingCount(), 0);
    }
    // The root of each queued body; a command's with its first child.
    static QStringList Roots()
    {
        // Matches opening tags only, because the slash of a closing tag and the question mark of a
        // declaration are not word characters.
        static const QRegularExpression tag(QStringLiteral("<(\\w+)"));
        QStringList out;
        // The queue is counted from 1, so its last entry is at the count itself.
        for (int i = 1; i <= FISLiveQueueCount(); ++i) {
            auto it = tag.globalMatch(FISLiveQueue()[i].FLToSend);
            QString root = it.hasNext() ? it.next().captured(1) : QString();
            // Commands share one root, so the child tells them apart: a command holding activerun
            // becomes "command/activerun".
            if (root == QLatin1String("command") && it.hasNext())
                root += u'/' + it.next().captured(1);
            out << root;
        }
        return out;
    }

    QTemporaryDir dir;
    FISLiveRaceState state;
    uint64_t tick = 1000;
    ScriptedFISLiveTransport transport;
    FISLiveSender sender;
    // Built on the sender above, so it must stay declared after it.
    FISLiveRaceMessages messages{sender};
};

// Adds the run set-up window to the base fixture and connects it to the sender and messages by
// plain pointers. The window is not shown here, because showing it starts the set-up; tests choose
// the run first.
class FISLiveSetRunFormTest : public FISLiveWindowTest {
protected:
    void SetUp() override
    {
        FISLiveWindowTest::SetUp();
        form = std::make_unique<TFISLiveSetRunForm>();
        form->Sender = &sender;
        form->Messages = &messages;
    }
    void TearDown() override
    {
        // Goes first, because the window points at the sender and the messages and its timer may
        // still be active.
        form.reset();
        FISLiveWindowTest::TearDown();
    }

    // Asks for isHidden instead of isVisible, since some tests start the set-up without showing
    // the window, and no child is visible then.
    bool ChecksShown() const
    {
        return !form->Check1->isHidden() && !form->Check2->isHidden() && !form->Check3->isHidden() &&
               !form->Check4->isHidden();
    }
    // Not simply the opposite of ChecksShown: both want all four marks to agree, so a half-updated
    // row fails either check.
    bool ChecksHidden() const
    {
        return form->Check1->isHidden() && form->Check2->isHidden() && form->Check3->isHidden() &&
               form->Check4->isHidden();
    }

    std::unique_ptr<TFISLiveSetRunForm> form;
};

// Each case spoils one condition for starting. A refusal must give its reason, leave the queue as
// it was and not start the watch timer.
TEST_F(FISLiveSetRunFormTest, RefusesToStartAndQueuesNothing)
{
    const struct {
        const char* what;
        std::function<void()> prepare;
        QString expected;
    } cases[] = {
        {"FIS Live off", [this] { state.Sending = false; }, "Enable FIS Live before setting up the run."},
        {"no FIS code", [this] { state.FisCode = "  "; }, "Enable FIS Live before setting up the run."},
        {"no sender", [this] { form->Sender = nullptr; }, "Enable FIS Live before setting up the run."},
        {"no messages", [this] { form->Messages = nullptr; }, "Enable FIS Live before setting up the run."},
        {"run 3 of a two-run race", [this] { form->RunNum = 3; },
         "This run is not available for the current race format."},
        {"run 2 of a one-run race",
         [this] {
             form->RunNum = 2;
             H().NumRuns = 1;
         },
         "This run is not available for the current race format."},
        {"a message of this race pending", [this] { sender.AddToQueue("<x/>\r"); },
         "Pending FIS messages: close this window and resolve them first."},
    };
    for (const auto& c : cases) {
        // Every round begins from a state that could start, so the previous case's damage cannot
        // cause the refusal.
        InitFISLiveQueue();
        state.Sending = true;
        state.FisCode = QStringLiteral("1234");
        H().NumRuns = 2;
        form->Sender = &sender;
        form->Messages = &messages;
        form->RunNum = 1;
        c.prepare();
        // Counted after the preparation, because the pending-message case adds an entry of its
        // own.
        const int before = FISLiveQueueCount();
        form->StartSetup();
        EXPECT_EQ(form->StatusLabel->text(), c.expected) << c.what;
        EXPECT_EQ(FISLiveQueueCount(), before) << c.what;
        EXPECT_FALSE(form->Timer1->isActive()) << c.what;
        form->Timer1Timer();  // a stray tick with nothing to watch
    }

    // A message held for the women's half does not block the men's set-up.
    InitFISLiveQueue();
    // A message is tied to the half that is current when it is queued, so the state is switched
    // for this one call and then back.
    state.CurrentSex = 2;
    sender.AddToQueue(QStringLiteral("<x/>\r"));
    state.CurrentSex = 1;
    form->StartSetup();
    EXPECT_EQ(form->StatusLabel->text(), Queued);
    // The set-up's own four messages; the one held for the other half is not counted.
    EXPECT_EQ(sender.PendingCount(), 4);
}

TEST_F(FISLiveSetRunFormTest, QueuesTheRunInOrderAndReportsTheRepliesThenRetryStartsAfresh)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("FIS Live Set Run"));
    EXPECT_EQ(form->objectName(), QStringLiteral("FISLiveSetRunForm"));
    // The run number has to be set before showing, which builds the title and queues the messages
    // at once.
    form->RunNum = 2;
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("FIS Live Set for 2nd Run"));
    // The order counts: the run is described and its start list sent before the display is
    // switched to it. The first three steps in the window make four messages.
    EXPECT_EQ(Roots(), (QStringList{"raceinfo", "command/scheduled", "startlist", "command/activerun"}));
    // The queue counts from 1, so the fourth entry is the activation, and it must name run 2.
    EXPECT_EQ(FISLiveQueue()[4].FLToSend, FISLiveActivateRunBody(2));
    EXPECT_EQ(form->StatusLabel->text(), Queued);
    EXPECT_EQ((QStringList{form->Step1Label->text(), form->Step2Label->text(), form->Step3Label->text(),
                           form->Step4Label->text()}),
              (QStringList{"1. Send Race/Run Information", "2. Send Start List", "3. Set to Display Run Data",
                           "4. Wait for FIS replies"}));
    EXPECT_TRUE(ChecksHidden());
    EXPECT_TRUE(form->FinishedLabel->isHidden());
    EXPECT_TRUE(form->Timer1->isActive());
    // The window looks every two seconds. The tests call the handler directly and do not wait for
    // it.
    EXPECT_EQ(form->Timer1->interval(), 2000);

    // Still waiting: nothing changes.
    form->Timer1Timer();
    EXPECT_EQ(form->StatusLabel->text(), Queued);
    EXPECT_TRUE(form->Timer1->isActive());

    // Works through the sender alone; the window still shows the waiting text until its handler
    // runs on the next line.
    Deliver();
    form->Timer1Timer();
    EXPECT_TRUE(ChecksShown());
    EXPECT_TRUE(form->StatusLabel->isHidden());
    EXPECT_FALSE(form->FinishedLabel->isHidden());
    EXPECT_EQ(form->FinishedLabel->text(), Confirmed);
    EXPECT_FALSE(form->Timer1->isActive());

    // Retry: the same three messages again, the window back to waiting.
    form->RetryButton->click();
    // Exactly one set is queued, so the answered messages of the first attempt have left the
    // queue.
    EXPECT_EQ(Roots(), (QStringList{"raceinfo", "command/scheduled", "startlist", "command/activerun"}));
    EXPECT_EQ(form->StatusLabel->text(), Queued);
    EXPECT_FALSE(form->StatusLabel->isHidden());
    EXPECT_TRUE(form->FinishedLabel->isHidden());
    EXPECT_TRUE(ChecksHidden());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_TRUE(form->isVisible());

    // OK closes and the watch ends with it.
    form->OKButton->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    EXPECT_FALSE(form->Timer1->isActive());
}

// The sender's skipped count keeps growing over its lifetime, so the window notes it at the start
// and judges by the difference. Retry must take a fresh note.
TEST_F(FISLiveSetRunFormTest, ReportsOnlyMessagesSkippedSinceItsOwnStart)
{
    // A message skipped before the set-up is not this set-up's fault.
    transport.outcomes.push_back(ScriptedFISLiveTransport::Unanswered);
    sender.AddToQueue(QStringLiteral("<x/>\r"));
    Deliver();
    // An unanswered message is given up in the end and counted as skipped, which is why Deliver
    // still reaches zero pending.
    ASSERT_EQ(sender.SkippedCount(), 1);
    form->StartSetup();
    EXPECT_EQ(form->FSkippedAtStart, 1);
    Deliver();
    form->Timer1Timer();
    // One skipped at the start and one now makes no new ones, so the result is confirmed.
    EXPECT_EQ(form->FinishedLabel->text(), Confirmed);

    // The start list written but never answered: skipped, and said so.
    transport.outcomes = {ScriptedFISLiveTransport::Ack, ScriptedFISLiveTransport::Ack,
                          ScriptedFISLiveTransport::Unanswered};
    // The script answers raceinfo and the scheduled command and leaves the start list, the third
    // message, without a reply.
    form->RetryButton->click();
    EXPECT_TRUE(form->FinishedLabel->isHidden());
    Deliver();
    // The old skip plus the start list. Retry noted 1 at its start, so 2 means that something of
    // its own was lost.
    EXPECT_EQ(sender.SkippedCount(), 2);
    form->Timer1Timer();
    EXPECT_TRUE(ChecksShown());
    EXPECT_EQ(form->FinishedLabel->text(), Unconfirmed);
    EXPECT_FALSE(form->Timer1->isActive());
}

TEST_F(FISLiveSetRunFormTest, AnUnconfirmedActivationOfAThreeRunSlalomPausesTheWatch)
{
    // Three runs together with race type 2 make this a three-run slalom, as the check below
    // confirms.
    H().NumRuns = 3;
    H().RaceType = 2;
    ASSERT_TRUE(IsThreeRunSlalom());
    // The sender reads its own race state and not the race store, so it has to be told separately.
    state.ThreeRunSlalom = true;
    form->RunNum = 3;
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("FIS Live Set for 3rd Run"));
    ASSERT_EQ(Roots(), (QStringList{"raceinfo", "command/scheduled", "startlist", "command/activerun"}));
    transport.outcomes = {ScriptedFISLiveTransport::Ack, ScriptedFISLiveTransport::Ack, ScriptedFISLiveTransport::Ack,
                          ScriptedFISLiveTransport::Unanswered};
    // Six simulated seconds in a fixed number of ticks. Deliver does not fit here, because it
    // demands that nothing is left pending, while this test wants the sender to stop.
    for (int i = 0; i < 12; ++i) {
        tick += 500;
        sender.TimerTick();
    }
    ASSERT_TRUE(sender.QueuePaused());
    form->Timer1Timer();
    EXPECT_EQ(form->StatusLabel->text(),
              QStringLiteral("Sending paused. Close and review the FIS log / Other Options."));
    EXPECT_TRUE(ChecksHidden());
    EXPECT_TRUE(form->FinishedLabel->isHidden());
    // A pause is not an end: no result is shown, and the watch goes on so that it can notice a
    // change.
    EXPECT_TRUE(form->Timer1->isActive());

    // Closing the window from its title bar stops the watch too.
    form->close();
    EXPECT_FALSE(form->Timer1->isActive());
}

// Adds the bib window over three racers whose first run is marked as not finished, so the message
// expected for each bib is short and known exactly.
class FISLiveSendResultsFormTest : public FISLiveWindowTest {
protected:
    void SetUp() override
    {
        FISLiveWindowTest::SetUp();
        for (int i = 1; i <= 3; ++i)
            Run(i, 1).Status = 2;  // each resend is one dnf correction
        form = std::make_unique<TFISLiveSendResultsForm>();
        form->Messages = &messages;
    }
    void TearDown() override
    {
        form.reset();
        FISLiveWindowTest::TearDown();
    }

    std::unique_ptr<TFISLiveSendResultsForm> form;
};

TEST_F(FISLiveSendResultsFormTest, ShowsTheRunWithAnEmptyFocusedBibField)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("FIS Live Send Results"));
    EXPECT_EQ(form->objectName(), QStringLiteral("FISLiveSendResultsForm"));
    // Text put in before showing proves that showing empties the field.
    form->BibEdit->setText(QStringLiteral("left over"));
    form->RunNum = 2;
    form->show();
    EXPECT_EQ(form->RunLabel->text(), QStringLiteral("Run 2"));
    EXPECT_TRUE(form->BibEdit->text().isEmpty());
    // Asks the window which child would take the focus, which can be answered even if the
    // offscreen window is not the active one.
    EXPECT_EQ(form->focusWidget(), form->BibEdit);
    QStringList captions;
    // Finds the captions by their text, whichever labels carry them.
    for (const QLabel* label : form->findChildren<QLabel*>())
        captions << label->text();
    EXPECT_TRUE(captions.contains("Bib or Bibs"));
    EXPECT_TRUE(captions.contains("For more than one bib separate by commas"));
}

TEST_F(FISLiveSendResultsFormTest, OKResendsTheBibsFoundAndCancelSendsNothing)
{
    form->RunNum = 1;
    form->show();
    // Spaces around a bib are ignored, and 99 belongs to none of the three racers, so it is passed
    // over without stopping the others.
    form->BibEdit->setText(QStringLiteral("1, 3 ,99"));
    form->OKButton->click();
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    EXPECT_FALSE(form->isVisible());
    QStringList queued;
    for (int i = 1; i <= FISLiveQueueCount(); ++i)
        queued << FISLiveQueue()[i].FLToSend;
    // Two messages for three entries, in the order in which the bibs were typed.
    EXPECT_EQ(queued, (QStringList{FISLiveStatusBody("1", "dnf", true), FISLiveStatusBody("3", "dnf", true)}));

    // Empties the queue so that the zero counted after Cancel is not hidden by the two messages
    // above.
    InitFISLiveQueue();
    form->show();
    form->BibEdit->setText(QStringLiteral("2"));
    form->CancelButton->click();
    EXPECT_EQ(form->result(), int(QDialog::Rejected));
    EXPECT_EQ(FISLiveQueueCount(), 0);

    // Without the race messages OK still closes, sending nothing.
    form->Messages = nullptr;
    // The same window is shown again with its messages pointer cleared, so OK has to cope with the
    // null and still accept.
    form->show();
    form->BibEdit->setText(QStringLiteral("2"));
    form->OKButton->click();
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    EXPECT_EQ(FISLiveQueueCount(), 0);
}

}  // namespace
