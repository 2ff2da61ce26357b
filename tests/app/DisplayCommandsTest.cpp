// The main window's display commands: "Digital Scoreboards" > "Time of Day
// (with optional text)" and "Display Logos" with their enabling, the
// companion sheet's clock button, "BX/SX Ranks" > "Finals Round" .. "Round
// 5", and the items disabled until their windows exist.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>

#include "app/MainForm.h"
#include "app/WhichCourseForm.h"
#include "core/DataFolder.h"
#include "core/RaceStore.h"
#include "platform/SerialPortList.h"
#include "scoring/windows/AssignBXRanksForm.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/WhileModal.h"
#include "timing/devices/DSLogoExplanationForm.h"
#include "timing/devices/DSLogosForm.h"
#include "timing/devices/DSTODEditForm.h"
#include "timing/devices/DSTODForm.h"
#include "timing/devices/DSTimeForm.h"
#include "timing/screens/TimeEntryForm.h"

namespace {

// The windows are built on their own and the main window is handed none of them, so each test
// triggers a command on form and then looks at the separately held window to see whether the
// command reached it.
class DisplayCommandsTest : public GlobalsTest {
protected:
    // The data folder and the serial port choice are settled before the first window is
    // constructed, so that every constructor already finds them. The main window comes last, when
    // the windows its commands open exist.
    void SetUp() override
    {
        GlobalsTest::SetUp();
        AssignDataPath(dir.path());
        UseNoSerialPorts();
        display = std::make_unique<TDSTODForm>();
        editor = std::make_unique<TDSTODEditForm>();
        clock = std::make_unique<TDSTimeForm>();
        logos = std::make_unique<TDSLogosForm>();
        info = std::make_unique<TDSLogoExplanationForm>();
        ranks = std::make_unique<TAssignBXRanksForm>();
        form = std::make_unique<TMainForm>();
    }
    // Takes the windows down in the reverse order of their making, the main window first. The
    // resets are explicit because gtest destroys the members after TearDown() has returned, which
    // would be after the base class has taken the globals down.
    void TearDown() override
    {
        form.reset();
        ranks.reset();
        info.reset();
        logos.reset();
        clock.reset();
        editor.reset();
        display.reset();
        GlobalsTest::TearDown();
    }
    // Searches all descendants of the main window by object name. Both a missing and a duplicated
    // name fail the test, but it runs on: a missing one yields nullptr, which a caller has to
    // check before using it, and a duplicated one yields the first match.
    QAction* Item(const char* name) const
    {
        const QList<QAction*> found = form->findChildren<QAction*>(QLatin1String(name));
        EXPECT_EQ(found.size(), 1) << name;
        return found.isEmpty() ? nullptr : found.front();
    }
    // What the user sees on opening the time-of-day sub-menu.
    std::pair<bool, bool> TimeOfDayEnabling()
    {
        // The signal is emitted by hand, so the menu's own handler brings the items up to date
        // without a pop-up appearing. The pair is (Display1 enabled, Hide1 enabled).
        emit form->TimeofDaywithoptionaltext1->aboutToShow();
        return {form->Display1->isEnabled(), form->Hide1->isEnabled()};
    }

    // Declared before the windows and so destroyed after them: the folder is still there while
    // they go.
    QTemporaryDir dir;
    std::unique_ptr<TDSTODForm> display;
    std::unique_ptr<TDSTODEditForm> editor;
    std::unique_ptr<TDSTimeForm> clock;
    std::unique_ptr<TDSLogosForm> logos;
    std::unique_ptr<TDSLogoExplanationForm> info;
    std::unique_ptr<TAssignBXRanksForm> ranks;
    std::unique_ptr<TMainForm> form;
};

// Walks the pair through one full cycle: (true, false) with the display hidden, (false, true)
// while it shows, and (true, false) again after Hide1.
TEST_F(DisplayCommandsTest, TimeOfDayDisplayAndHideFollowTheWindow)
{
    const QList<QAction*> timing = form->Timing1->actions();
    // A sub-menu appears in its parent's list of actions as its menuAction(), so that is what is
    // looked up at both levels.
    ASSERT_TRUE(timing.contains(form->DigitalScoreboards1->menuAction()));
    EXPECT_TRUE(form->DigitalScoreboards1->actions().contains(form->TimeofDaywithoptionaltext1->menuAction()));
    EXPECT_EQ(TimeOfDayEnabling(), std::make_pair(true, false));
    Item("Display1")->trigger();
    EXPECT_TRUE(display->isVisible());
    EXPECT_EQ(TimeOfDayEnabling(), std::make_pair(false, true));
    Item("Hide1")->trigger();
    EXPECT_FALSE(display->isVisible());
    EXPECT_EQ(TimeOfDayEnabling(), std::make_pair(true, false));
    // "Display" of a showing display closes it.
    form->Display1Click();
    // The slot is called directly because opening the menu over a showing display disables the
    // item, and a disabled QAction ignores trigger().
    form->Display1Click();
    EXPECT_FALSE(display->isVisible());

    Item("EditTextonDisplay1")->trigger();
    EXPECT_TRUE(editor->isVisible());
    // A modal editor would keep the operator from the main window while the text is being edited.
    EXPECT_FALSE(editor->isModal());
}

// Unlike the time-of-day display, the logos are switched on and off through the same item, so
// Display2 has to stay enabled while they show.
TEST_F(DisplayCommandsTest, LogosDisplayTogglesAndHideCloses)
{
    Item("Display2")->trigger();
    EXPECT_TRUE(logos->isVisible());
    Item("Display2")->trigger();
    EXPECT_FALSE(logos->isVisible());
    Item("Display2")->trigger();
    Item("Hide2")->trigger();
    EXPECT_FALSE(logos->isVisible());
    // Hide2 with nothing showing must leave the window hidden and not toggle it as Display2 would.
    Item("Hide2")->trigger();
    EXPECT_FALSE(logos->isVisible());
}

// The information window runs its own event loop, so trigger() does not return until it closes.
// WhileModal() therefore takes two callables, one that opens the window and one that acts on it
// while it is up, and returns whether it appeared.
TEST_F(DisplayCommandsTest, LogoInformationIsModalAndTheClockButtonShowsTheClock)
{
    QAction* information = Item("InformationDisplayTime1");
    ASSERT_NE(information, nullptr);
    EXPECT_TRUE(information->isEnabled());
    EXPECT_EQ(information->parent(), form->DisplayLogos1);
    EXPECT_TRUE(WhileModal<TDSLogoExplanationForm>([&] { information->trigger(); },
                                                   [](TDSLogoExplanationForm& w) { w.reject(); }));

    ASSERT_NE(form->SpeedButton15, nullptr);
    EXPECT_TRUE(form->SpeedButton15->text().isEmpty());
    EXPECT_TRUE(form->SpeedButton15->isEnabled());
    // The clock window is not modal: click() returns at once and the window is still visible on
    // the next line.
    form->SpeedButton15->click();
    EXPECT_TRUE(clock->isVisible());
}

// One ranks window serves all five items. It stays open from the first pass on, so in later passes
// RoundNumber is what proves that the item did its work. The first digit of the object name is the
// round: "Round31" is round 3.
TEST_F(DisplayCommandsTest, BXRanksItemsOpenTheirRound)
{
    const struct {
        const char* name;
        const char* caption;
        int round;
    } cases[] = {{"Round11", "Finals Round", 1},
                 {"Round21", "Round 2", 2},
                 {"Round31", "Round 3", 3},
                 {"Round41", "Round 4", 4},
                 {"Round51", "Round 5", 5}};
    for (const auto& c : cases) {
        QAction* a = Item(c.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->parent(), form->BXRanks1);
        EXPECT_EQ(a->text(), QLatin1String(c.caption));
        a->trigger();
        EXPECT_EQ(ranks->RoundNumber, c.round);
        EXPECT_TRUE(ranks->isVisible());
        // Being non-modal lets the next item be triggered while the window is still open.
        EXPECT_FALSE(ranks->isModal());
    }
}

// The run number packs two things: the tens digit is the run and the units digit is 1 for a start
// or 2 for a finish. "Finishof2ndRunpursuit1" thus gives 22, run 2 and finish, and the caption
// "Finish 2nd Run".
TEST_F(DisplayCommandsTest, TimeOfDayEntryItemsOpenTheTimeEntryBesideTheMainWindow)
{
    TTimeEntryForm entry;
    struct Case {
        const char* item;
        int runNumber;
        const char* caption;
    };
    for (const Case& c : {Case{"Start1", 11, "Time of Day Entry - Start 1st Run"},
                          Case{"Finish1", 12, "Time of Day Entry - Finish 1st Run"},
                          Case{"forStartRun21", 21, "Time of Day Entry - Start 2nd Run"},
                          Case{"Finishof2ndRunpursuit1", 22, "Time of Day Entry - Finish 2nd Run"}}) {
        // Names the item in any failure of this pass, since the four passes share the same checks.
        SCOPED_TRACE(c.item);
        QAction* a = Item(c.item);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->parent(), form->EnterTimeOfDay1);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        EXPECT_EQ(entry.RunNumber(), c.runNumber);
        EXPECT_EQ(entry.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_TRUE(entry.isVisible());
        // The window is placed relative to the main one: with the main window at x = 100 it opens
        // at x = 643, with the same top edge.
        EXPECT_EQ(entry.x(), form->x() + 543);
        EXPECT_EQ(entry.y(), form->y());
        // Hidden again so that the visibility check of the next pass proves the next item opened
        // it.
        entry.hide();
    }
    EXPECT_TRUE(form->EnterTimeOfDay1->menuAction()->isEnabled());
    EXPECT_EQ(Item("N1stRunDualStarts1")->text(), QStringLiteral("1st Run (Dual Starts)"));
}

// "Enter Times (Elapsed)": run 1 in a race of one run; otherwise "Which
// run ?" first, whose Cancel opens nothing.
TEST_F(DisplayCommandsTest, ElapsedTimeEntryAsksWhichRunInALongerRace)
{
    // The window has to exist before the command runs, as the main window shows this instance and
    // the test reads the run back from it.
    TTimeEntryForm entry;
    Race().CurrentSex = 1;
    // With one run there is nothing to choose: the entry opens for run 1 without a question and
    // its caption names no run.
    CurrentHalf().NonComp.Header.NumRuns = 1;
    Item("AssignTimes1")->trigger();
    EXPECT_TRUE(entry.isVisible());
    EXPECT_EQ(entry.RunNumber(), 1);
    EXPECT_EQ(entry.windowTitle(), QStringLiteral("Time Entry"));
    entry.hide();

    CurrentHalf().NonComp.Header.NumRuns = 2;
    EXPECT_TRUE(WhileModal<TWhichCourseForm>([this] { Item("AssignTimes1")->trigger(); },
                                             [](TWhichCourseForm& which) {
                                                 EXPECT_EQ(which.windowTitle(), QStringLiteral("Which run ?"));
                                                 which.CancelButton->click();
                                             }));
    // The entry was hidden after the first part, so it would be visible here if Cancel had opened
    // it.
    EXPECT_FALSE(entry.isVisible());
    EXPECT_TRUE(WhileModal<TWhichCourseForm>([this] { Item("AssignTimes1")->trigger(); },
                                             [](TWhichCourseForm& which) {
                                                 which.Run2Radio->click();
                                                 which.OKButton->click();
                                             }));
    EXPECT_TRUE(entry.isVisible());
    // Elapsed entry uses the plain run number, 2, and not the two-digit form of the time-of-day
    // items.
    EXPECT_EQ(entry.RunNumber(), 2);
    EXPECT_EQ(entry.windowTitle(), QStringLiteral("Time Entry - Run 2"));
    EXPECT_EQ(entry.x(), form->x() + 543);

    // The impulse fix in a half without competitors: the warning.
    form->TODFixButton->click();
    // Texts() without a kind is compared as a whole list, so this also shows that nothing earlier
    // in the test raised a prompt.
    EXPECT_EQ(prompt.Texts(),
              QStringList{QStringLiteral("No competitors yet, hit the 'Insert' button to create competitors")});
}

}  // namespace
