// The alpine timing window offscreen: typing at the start gate, the
// practice keys, a competitor deleted while on course, the layout at a few
// widths, and a three-run show that is refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "competitors/NotesForm.h"
#include "core/CompetitorLists.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/TestTimingClock.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/input/TimingSetup.h"
#include "timing/screens/SingleCourseForm.h"
#include "timing/screens/ThreeRunTimingForm.h"
#include "timing/screens/TimingScreenRegistry.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

class AlpineTimingScreenTest : public HalfTest {
protected:
    AlpineTimingScreenTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        TimingScreenWindows().Clear();
        SetTimingScreens(&TimingScreenWindows());
        SetTimingScreenClock(&clock);
        AddRacers(3);
    }
    void TearDown() override
    {
        form.reset();
        setup.reset();
        TimingScreenWindows().Clear();
        HalfTest::TearDown();
    }
    // The single-course window shown for run 1 (practice mode unless a
    // timer is set up).
    void Open(int run = 1)
    {
        form = std::make_unique<TSingleCourseForm>();
        form->RunNumber = run;
        form->show();
        QApplication::processEvents();
    }
    void Type(const QString& keys) { QTest::keyClicks(form->StartGrid, keys); }
    void Enter() { QTest::keyClick(form->StartGrid, Qt::Key_Return); }
    QString StartCell() const
    {
        const QTableWidgetItem* item = form->StartGrid->item(1, 1);
        return item ? item->text() : QString();
    }
    int PromptsLike(const QString& text) const
    {
        int n = 0;
        for (const auto& s : prompt.shown)
            n += s.text.contains(text) ? 1 : 0;
        return n;
    }

    TestTimingClock clock;
    std::unique_ptr<TTimingTestForm> setup;
    std::unique_ptr<TSingleCourseForm> form;
};

TEST_F(AlpineTimingScreenTest, TypingAtTheStartGate)
{
    Open();
    EXPECT_EQ(StartCell(), "FA");
    EXPECT_EQ(form->RunNumber, 1);
    EXPECT_EQ(form->Session.RunNumber, 1);

    // Lower case becomes upper case, other keys are swallowed, the hints
    // switch while typing and back on Enter.
    Type(QStringLiteral("f%b"));
    EXPECT_EQ(StartCell(), "FB");
    EXPECT_TRUE(form->PressEnterLabel->isVisible());
    EXPECT_FALSE(form->StartMessageLabel->isVisible());
    Enter();
    EXPECT_EQ(form->Session.StartBibKeep, "FB");
    EXPECT_FALSE(form->PressEnterLabel->isVisible());
    EXPECT_TRUE(form->StartMessageLabel->isVisible());

    // A bib of no competitor asks; declined, the cell shows the bib kept.
    prompt.QueueAnswer(false);
    Type(QStringLiteral("77"));
    Enter();
    EXPECT_EQ(PromptsLike(QStringLiteral("Bib not found, create ?")), 1);
    EXPECT_EQ(form->Session.StartBibKeep, "FB");
    EXPECT_EQ(StartCell(), "FB");
    EXPECT_EQ(Half().NumberComps, 3);

    // Backspace edits what was typed.
    Type(QStringLiteral("23"));
    QTest::keyClick(form->StartGrid, Qt::Key_Backspace);
    Enter();
    EXPECT_EQ(form->Session.StartBibKeep, "2");
    EXPECT_EQ(form->StartGrid->item(1, 2)->text(), "Racer 2");
}

TEST_F(AlpineTimingScreenTest, PracticeKeysOnlyInPracticeMode)
{
    Open();
    EXPECT_EQ(PromptsLike(QStringLiteral("NEVER USE PRACTICE TIMES AS REAL TIMES!")), 1);
    EXPECT_TRUE(form->PracticeStartButton->isVisible());
    Type(QStringLiteral("1"));
    Enter();
    clock.Ms += 1000;
    QTest::keyClick(form->StartGrid, Qt::Key_F11);
    EXPECT_EQ(form->Session.OnCourse[0], "1");
    EXPECT_EQ(form->OnCourseGrid->item(7, 1)->text(), "1");
    clock.Ms += 61000;
    QTest::keyClick(form->OnCourseGrid, Qt::Key_F12);
    EXPECT_TRUE(form->Session.OnCourse[0].isEmpty());
    EXPECT_EQ(Run(1).Status, 1);
    EXPECT_EQ(form->FinishedGrid->item(0, 1)->text(), "1");
    form->close();

    // With a timer set up there is no practice: the keys do nothing.
    Defaults().TimingData.TimerSerialPort = 1;
    Defaults().TimingData.TimerIndex = 5;
    setup = std::make_unique<TTimingTestForm>();
    setup->TimingData = Defaults().TimingData;
    ASSERT_TRUE(setup->TimerSet());
    const size_t before = prompt.shown.size();
    Open();
    EXPECT_EQ(prompt.shown.size(), before);  // no practice box
    EXPECT_FALSE(form->PracticeStartKey->isEnabled());
    EXPECT_FALSE(form->PracticeStartButton->isVisible());
    Type(QStringLiteral("2"));
    Enter();
    QTest::keyClick(form->StartGrid, Qt::Key_F11);
    EXPECT_TRUE(form->Session.OnCourse[0].isEmpty());
}

// A competitor deleted while on course: the rows go on being drawn from the
// bib, nothing asks, and the bib is logged once.
TEST_F(AlpineTimingScreenTest, NotesButtonShowsTheNotesWindow)
{
    TNotesForm* notes = NotesForm();
    ASSERT_NE(notes, nullptr);
    notes->hide();
    Open();
    ASSERT_TRUE(form->NotesButton->isEnabled());
    form->NotesButton->click();
    EXPECT_TRUE(notes->isVisible());
    delete notes;
}

TEST_F(AlpineTimingScreenTest, DeletedOnCourseCompetitorNeverAsks)
{
    Open();
    Type(QStringLiteral("1"));
    Enter();
    QTest::keyClick(form->StartGrid, Qt::Key_F11);
    ASSERT_EQ(form->Session.OnCourse[0], "1");
    RemoveCompetitorSlot(Half(), 1);
    const size_t before = prompt.shown.size();
    for (int i = 0; i < 50; ++i) {
        clock.Ms += 100;
        form->tick();
    }
    EXPECT_EQ(prompt.shown.size(), before);
    EXPECT_EQ(ErrorLogText().count(QStringLiteral("Invalid Who: 0 CompBib: 1")), 1);
    EXPECT_EQ(Half().NumberComps, 2);
}

TEST_F(AlpineTimingScreenTest, LayoutAtWidths)
{
    Open();
    const int defaults[] = {30, 40, 150, 40, 40, 40, 67, 67, 67};
    form->resize(808, 600);
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(form->StartGrid->columnWidth(c), defaults[c]) << c;
        EXPECT_EQ(form->LeadersGrid->columnWidth(c), defaults[c]) << c;
    }
    EXPECT_EQ(form->StartGrid->width(), 808 - 244);
    form->resize(817, 600);
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(form->OnCourseGrid->columnWidth(c), defaults[c] + 1) << c;
    EXPECT_EQ(form->CloseButton->x(), 817 - 97);
    form->resize(1200, 700);
    EXPECT_FALSE(form->LargeTextCheckBox->isEnabled());
    form->resize(1201, 700);
    EXPECT_TRUE(form->LargeTextCheckBox->isEnabled());
    form->LargeTextCheckBox->setChecked(true);
    EXPECT_EQ(form->OnCourseGrid->font().pointSize(), 11);
    form->resize(1000, 700);
    EXPECT_FALSE(form->LargeTextCheckBox->isEnabled());
    EXPECT_EQ(form->OnCourseGrid->font().pointSize(), 8);
}

// The three-run screen on a two-run half: the refusal shows, the window
// closes and nothing is timed.
TEST_F(AlpineTimingScreenTest, RefusedThreeRunShowWarnsAndCloses)
{
    TThreeRunTimingForm three;
    three.RunNumber = 1;
    three.show();
    QApplication::processEvents();
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown.back().kind, "warning");
    EXPECT_EQ(prompt.shown.back().text, "This timing screen requires a three-run Alpine event.");
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("This timing screen requires a three-run Alpine event.")));
    EXPECT_FALSE(three.isVisible());
    EXPECT_FALSE(three.Timer1.isActive());
    EXPECT_FALSE(three.Session.Showing);
}

}  // namespace
