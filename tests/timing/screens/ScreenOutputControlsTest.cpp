// The alpine timing screens' output controls offscreen: the board menu and
// its enabling, "Club instead of Class", the custom scoreboard choice, the
// Micrograph page timer, the three-run screen's text line in the scoreboard
// engine, and the companion server answering with the screen's snapshot.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpSocket>
#include <QTest>
#include <memory>

#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/TempConfigHome.h"
#include "tests/support/WhileModal.h"
#include "timing/devices/BrackwinServerForm.h"
#include "timing/devices/DSDisplayImageForm.h"
#include "timing/devices/DSLogoExplanationForm.h"
#include "timing/devices/DSLogosForm.h"
#include "timing/devices/DSPostingBoardForm.h"
#include "timing/devices/DSTODEditForm.h"
#include "timing/devices/DSTODForm.h"
#include "timing/devices/DSTimingForm.h"
#include "timing/devices/SingleCourseAnnouncerForm.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/output/CustomScoreboard.h"
#include "timing/devices/output/ScoreboardEngine.h"
#include "timing/screens/SingleCourseForm.h"
#include "timing/screens/ThreeRunTimingForm.h"
#include "timing/screens/TimingScreenRegistry.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

class MicrographBoard : public TimingScreenOutputs {
public:
    // Read at each call, so a test can change the kind of board between two shows of one screen.
    bool micrograph = false;
    bool MicroGraphScoreboard() const override { return micrograph; }
};

class ScreenOutputControlsTest : public HalfTest {
protected:
    explicit ScreenOutputControlsTest(int runs = 2) : HalfTest(runs) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        TimingScreenWindows().Clear();
        SetTimingScreens(&TimingScreenWindows());
        // The seam gets a pointer to a fixture member, so it must be reset before the fixture is
        // destroyed.
        SetTimingOutputs(&board);
        AddRacers(3);
    }
    void TearDown() override
    {
        // The screens go first, while the set-up window, the registry and the seams they may use
        // in closing are still there.
        single.reset();
        three.reset();
        setup.reset();
        TimingScreenWindows().Clear();
        SetTimingScreens(nullptr);
        ResetTimingSeams();
        HalfTest::TearDown();
    }
    // The single-course screen shown for run 1, in practice mode.
    void OpenSingle()
    {
        single = std::make_unique<TSingleCourseForm>();
        // The run has to be set before show(), which builds the screen's state for it.
        single->RunNumber = 1;
        single->show();
        QApplication::processEvents();
    }

    // Declared before the screens, so it is destroyed after them.
    MicrographBoard board;
    std::unique_ptr<TTimingTestForm> setup;
    std::unique_ptr<TSingleCourseForm> single;
    std::unique_ptr<TThreeRunTimingForm> three;
};

// The public displays and their dialogs, as start-up makes them.
struct BoardWindows {
    // Nothing hands these windows to the screen; it finds them by itself, so they only have to
    // exist before an entry is triggered.
    TDSTimingForm timing;
    TDSDisplayImageForm image;
    TDSPostingBoardForm posting;
    TDSTODForm timeOfDay;
    TDSTODEditForm timeOfDayEdit;
    TSingleCourseAnnouncerForm announcer;
    TDSLogosForm logos;
    TDSLogoExplanationForm logoInfo;
};

TEST_F(ScreenOutputControlsTest, TheMenuFollowsWhichBoardsShow)
{
    BoardWindows w;
    OpenSingle();
    EXPECT_EQ(single->DigitalSBButton->text(), "Announcer / Digital Scoreboards");
    EXPECT_TRUE(single->DigitalSBButton->isEnabled());
    EXPECT_FALSE(single->RTMessageButton->isEnabled());

    w.posting.show();
    w.logos.show();
    // Enabling is worked out by this call and not when a window opens or closes, so it is repeated
    // below after the triggers.
    single->PrepareDigitalScoreboardPopup();
    // Looks the entry up by object name; a missing one fails with that name and counts as disabled
    // instead of being dereferenced.
    const auto enabled = [&](const char* name) {
        const QAction* action = single->DigitalScoreboardPopup->findChild<QAction*>(QLatin1String(name));
        EXPECT_TRUE(action) << name;
        return action && action->isEnabled();
    };
    // Entries 1 to 3 are opposite pairs: the posting board shows, so Display2 is off and Hide2 on.
    // Entry 4 has both on although the announcer is hidden, and Display6 stays on although the
    // logos already show.
    struct Case {
        const char* name;
        bool enabled;
    } cases[] = {
        {"Display1", true}, {"Hide1", false},   {"Display2", false}, {"Hide2", true},    {"Display3", true},
        {"Hide3", false},   {"Display4", true}, {"Hide4", true},     {"Display5", true}, {"Display6", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(enabled(c.name), c.enabled) << c.name;

    // Display and Hide share a handler: close when showing, else show.
    single->Hide2->trigger();
    EXPECT_FALSE(w.posting.isVisible());
    single->Display1->trigger();
    EXPECT_TRUE(w.timing.isVisible());
    single->Display3->trigger();
    EXPECT_TRUE(w.timeOfDay.isVisible());
    single->PrepareDigitalScoreboardPopup();
    EXPECT_FALSE(enabled("Display1"));
    EXPECT_TRUE(enabled("Hide1"));
    EXPECT_TRUE(enabled("Display2"));
    EXPECT_FALSE(enabled("Hide2"));
    EXPECT_TRUE(enabled("Hide3"));
    single->Display4->trigger();
    EXPECT_TRUE(w.announcer.isVisible());
    single->Hide4->trigger();
    EXPECT_FALSE(w.announcer.isVisible());
    // The logos have been showing since the start of the test, so this entry closes them.
    single->Display6->trigger();
    EXPECT_FALSE(w.logos.isVisible());
    single->EditTextonDisplay1->trigger();
    EXPECT_TRUE(w.timeOfDayEdit.isVisible());
    EXPECT_FALSE(w.timeOfDayEdit.isModal());

    // trigger() does not return while the dialog is modal, so the dialog is rejected from the
    // callback.
    EXPECT_TRUE(WhileModal<TDSDisplayImageForm>([&] { single->DisplayImageinsteadofRankings1->trigger(); },
                                                [](TDSDisplayImageForm& d) { d.reject(); }));
    EXPECT_TRUE(WhileModal<TDSLogoExplanationForm>([&] { single->InformationDisplayTime1->trigger(); },
                                                   [](TDSLogoExplanationForm& d) { d.reject(); }));

    // The button pops the menu up beside itself.
    single->DigitalSBButton->click();
    EXPECT_TRUE(single->DigitalScoreboardPopup->isVisible());
    // The place is 8 right of and 60 above the button's corner, in screen coordinates: a button at
    // 100, 500 puts the menu at 108, 440 of the form.
    const QPoint button = single->DigitalSBButton->pos();
    EXPECT_EQ(single->DigitalScoreboardPopupPlace(), single->mapToGlobal(QPoint(button.x() + 8, button.y() - 60)));
    single->DigitalScoreboardPopup->close();
}

TEST_F(ScreenOutputControlsTest, ClubInsteadOfClassIsTheViewsFlag)
{
    OpenSingle();
    EXPECT_FALSE(single->Session.View.ClubInsteadOfClass);
    // Each trigger flips the check mark and the session's flag together, so both are compared.
    single->PBClubInsteadOfClass->trigger();
    EXPECT_TRUE(single->Session.View.ClubInsteadOfClass);
    EXPECT_TRUE(single->PBClubInsteadOfClass->isChecked());
    // A redraw of the screen keeps it.
    single->RedrawAll();
    EXPECT_TRUE(single->Session.View.ClubInsteadOfClass);
    single->PBClubInsteadOfClass->trigger();
    EXPECT_FALSE(single->Session.View.ClubInsteadOfClass);
    EXPECT_FALSE(single->PBClubInsteadOfClass->isChecked());
}

TEST_F(ScreenOutputControlsTest, TheCustomScoreboardChoiceGoesToTheSetUpWindow)
{
    setup = std::make_unique<TTimingTestForm>();
    OpenSingle();
    // Neither a port nor UDP: hidden.
    EXPECT_FALSE(single->CustomSBRadio->isVisible());
    EXPECT_EQ(single->CustomSBRadio->title(), "Custom Scoreboard: ");
    EXPECT_TRUE(single->CustomSBCompetitorRadio->isChecked());

    // click() raises the clicked signal as a user's press does, while the setChecked() used
    // further down does not.
    single->CustomSBLeadersRadio->click();
    EXPECT_TRUE(setup->CustomSBLeadersRadio->isChecked());
    EXPECT_EQ(setup->CustomSB().Mode, CustomDisplayLeaders);
    single->CustomSBCompetitorRadio->click();
    EXPECT_TRUE(setup->CustomSBCompetitorRadio->isChecked());
    EXPECT_EQ(setup->CustomSB().Mode, CustomDisplayCompetitor);

    // With UDP output on it shows, and starts from the set-up's choice.
    single->close();
    // Changed while the screen is closed, so the next show has to pick it up.
    setup->UDPCheckBox1->setChecked(true);
    // The screen's own choice was left at Competitor, so finding Leaders there after the show
    // proves it came from the set-up window.
    setup->CustomSBLeadersRadio->setChecked(true);
    single->show();
    QApplication::processEvents();
    EXPECT_TRUE(single->CustomSBRadio->isVisible());
    EXPECT_TRUE(single->CustomSBLeadersRadio->isChecked());
}

TEST_F(ScreenOutputControlsTest, TheMicrographTimerRunsWhileTheScreenShows)
{
    // In seconds, while the timer's interval is in milliseconds: 4 gives 4000.
    Defaults().TimingData.SBDisplayTime = 4;
    OpenSingle();
    EXPECT_FALSE(single->MicrographLeadersTimer.isActive());  // not a Micrograph board
    single->close();

    board.micrograph = true;
    // A page left over from earlier; the show must start again from page 0.
    single->Session.MicrographLeadersPage = 2;
    single->show();
    QApplication::processEvents();
    EXPECT_TRUE(single->MicrographLeadersTimer.isActive());
    EXPECT_EQ(single->MicrographLeadersTimer.interval(), 4000);
    EXPECT_EQ(single->Session.MicrographLeadersPage, 0);
    single->close();
    EXPECT_FALSE(single->MicrographLeadersTimer.isActive());

    // A display time of 0 pages once a second, not without pause.
    Defaults().TimingData.SBDisplayTime = 0;
    single->show();
    QApplication::processEvents();
    EXPECT_EQ(single->MicrographLeadersTimer.interval(), 1000);
}

class ThreeRunOutputControlsTest : public ScreenOutputControlsTest {
protected:
    // The base fixture's half gets three runs instead of its default two.
    ThreeRunOutputControlsTest() : ScreenOutputControlsTest(3) {}
};

TEST_F(ThreeRunOutputControlsTest, TheTextLineIsTheScreensWhileItShows)
{
    // 50000 ms is 50 seconds; no other racer gets a time, and the line asked for below is expected
    // to be Racer 1's.
    SetRunMs(Comp(1), 1, 50000);
    setup = std::make_unique<TTimingTestForm>();
    ScoreboardEngine* engine = ScoreboardOutput();
    ASSERT_TRUE(engine);
    three = std::make_unique<TThreeRunTimingForm>();
    three->RunNumber = 1;
    three->show();
    QApplication::processEvents();
    ASSERT_TRUE(three->Session.Showing);
    // The engine's hooks may be empty, so each is tested before it is called.
    ASSERT_TRUE(engine->Formats.ThreeRun.ScoreboardText);
    const QString line = engine->Formats.ThreeRun.ScoreboardText(QStringLiteral("1"), 14, false, 0);
    // The same arguments go through the engine and straight to the screen; equal lines show that
    // the hook leads to this screen.
    EXPECT_EQ(line, three->ScoreboardText(QStringLiteral("1"), 14, false, 0));
    EXPECT_TRUE(line.startsWith(QStringLiteral("   1Racer 1"))) << line.toStdString();
    ASSERT_TRUE(engine->Formats.ThreeRun.RunNumber);
    EXPECT_EQ(engine->Formats.ThreeRun.RunNumber(), 1);

    three->close();
    QApplication::processEvents();
    // The hooks must be emptied on closing, or the engine would go on calling into a screen that
    // is about to be destroyed.
    EXPECT_FALSE(engine->Formats.ThreeRun.ScoreboardText);
    EXPECT_FALSE(engine->Formats.ThreeRun.RunNumber);
}

class CompanionSnapshotTest : public ScreenOutputControlsTest {
protected:
    void SetUp() override
    {
        ScreenOutputControlsTest::SetUp();
        ASSERT_TRUE(config.isValid());
        PeripheralSettings().BrackwinPort = 0;  // the system picks a free port
    }
    void TearDown() override
    {
        // The server stops before the base class destroys the screen whose snapshot it sends.
        server.reset();
        ScreenOutputControlsTest::TearDown();
    }
    TempConfigHome config;
    std::unique_ptr<TBrackwinServerForm> server;
};

TEST_F(CompanionSnapshotTest, AClientGetsTheScreensSnapshot)
{
    server = std::make_unique<TBrackwinServerForm>();
    server->IdTCPServer1Active = true;
    // ListeningPort() is of use only once the server listens, as port 0 leaves the number open
    // until then.
    ASSERT_TRUE(server->Listening());
    OpenSingle();
    // Taken before the request, so the comparison below needs a screen that does not change in
    // between.
    const QString snapshot = single->BrackwinData();
    EXPECT_TRUE(snapshot.startsWith(QStringLiteral("|<S>FA,"))) << snapshot.toStdString();
    EXPECT_TRUE(snapshot.endsWith(QStringLiteral("|<F1></F1>|<F2></F2>|<F3></F3>"))) << snapshot.toStdString();

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server->ListeningPort());
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write("abc\r\n");
    client.flush();
    // Waits with the event loop running, so that a server working from this thread's loop can
    // accept and answer; it gives up after 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.canReadLine(); }, 5000));
    // The answer repeats the request, then names the screen, then adds the snapshot, which brings
    // its own leading bar: "abc|SCourse|<S>FA,...".
    EXPECT_EQ(QString::fromLatin1(client.readLine()), QStringLiteral("abc|SCourse") + snapshot + "\r\n");

    // Once the screen is closed the answer carries no snapshot.
    single->close();
    QApplication::processEvents();
    // Sent over the same connection, so the answer must follow the screen's state at the request
    // and not at the time of connecting.
    client.write("abc\r\n");
    client.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.canReadLine(); }, 5000));
    EXPECT_EQ(QString::fromLatin1(client.readLine()), QStringLiteral("abc\r\n"));
}

}  // namespace
