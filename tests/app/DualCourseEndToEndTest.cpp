// A parallel race timed on two courses: the ALGE TdC 8000 Plus on a
// pseudo-terminal with its default dual mapping (c0 / c1 the left course's
// start and finish, c3 / c4 the right's), "PGS &Dual Qualifier" opened from
// the main window offscreen, ten competitors and two forerunners. The lines
// carry a simultaneous start, a finish under the minimum time, a false start
// and its undo, a DNF and its undo; every run equals the lines' difference
// and is in the saved race file. A sex switch and the program's close are
// refused while the screen shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QFile>
#include <QTableView>
#include <QTest>

#include "core/CompetitorLists.h"
#include "core/DefaultsFile.h"
#include "core/RaceLifecycle.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "scoring/RunTimes.h"
#include "tests/app/AlgeTimerScreenFixture.h"
#include "timing/devices/input/InputMapping.h"
#include "timing/screens/DualCourseForm.h"

namespace {

class DualCourseEndToEndTest : public AlgeTimerScreenTest {
protected:
    void SetUp() override
    {
        AlgeTimerScreenTest::SetUp();
        HeaderDataType& h = H();
        h.RaceType = 7;  // parallel
        h.NumRuns = 2;
        for (int bib = 1; bib <= 10; ++bib) {
            CompetitorType& c = Append();
            c.Bib = QString::number(bib);
            c.Name = QStringLiteral("RACER, No%1").arg(bib);
        }
        form->HeaderToScreen(Half().NonComp);
    }
    void TearDown() override
    {
        if (TDualCourseForm* dual = DualCourseForm()) {
            dual->hide();
            delete dual;
        }
        SetDualSimultaneousStart(false);
        AlgeTimerScreenTest::TearDown();
    }
    TDualCourseForm* Dual() const { return DualCourseForm(); }
    DualCourseSession& S() const { return Dual()->Session; }
    // One timer line; waits until the dual screen's poll has taken it.
    void Line(const QString& channel, const QString& time)
    {
        const int32_t before = TimingQueue().TimeSequenceDual();
        pty.Write((QStringLiteral(" 0001 ") + channel + QStringLiteral("  ") + time + QStringLiteral(" 00")).toLatin1() +
                  '\r');
        ASSERT_TRUE(WaitFor([before] { return TimingQueue().TimeSequenceDual() > before; })) << time.toStdString();
        ASSERT_TRUE(WaitFor([this] { return S().TimeSequence >= TimingQueue().TimeSequenceDual() && !S().Busy(); }))
            << time.toStdString();
    }
    QString DualAction(int sequence) const { return TimingQueue().DualGrid().Row(sequence).Action; }
    // The gate of a course takes a bib as the operator types it.
    void AtGate(int course, const QString& bib)
    {
        QTest::keyClicks(Dual()->StartGrid(course), bib);
        QTest::keyClick(Dual()->StartGrid(course), Qt::Key_Return);
        ASSERT_EQ(S().Lane(course).StartBibKeep, bib);
    }
    int32_t RunMs(int bib, int run) const { return GetRunTime(Half().Comps[SlotOf(bib)], run); }
};

TEST_F(DualCourseEndToEndTest, BothCoursesTimedFromTheTimerLineAndSaved)
{
    QAction* open = form->findChild<QAction*>(QStringLiteral("PGSDualQualifier1"));
    ASSERT_NE(open, nullptr);
    // The run columns of the competitor grid carry the courses' colours.
    PeripheralSettings().DualLeftColor = QStringLiteral("Green");
    PeripheralSettings().DualRightColor = QStringLiteral("Yellow");
    MainWindowViewsInUse().RefreshCompetitorGrid();
    EXPECT_EQ(form->CompGrid->model()->headerData(9, Qt::Horizontal).toString(), QStringLiteral("    Green"));
    EXPECT_EQ(form->CompGrid->model()->headerData(10, Qt::Horizontal).toString(), QStringLiteral("    Yellow"));
    form->SetupMainWindowForRaceType();
    EXPECT_TRUE(open->isVisible());
    EXPECT_TRUE(open->isEnabled());
    open->trigger();
    ASSERT_NE(Dual(), nullptr);
    ASSERT_TRUE(WaitFor([this] { return Dual()->isVisible() && S().TimerRunning; }));
    EXPECT_EQ(S().Left.StartBibKeep, QStringLiteral("FA"));
    EXPECT_EQ(S().Right.StartBibKeep, QStringLiteral("FB"));

    // The forerunners leave together on one start impulse.
    SetDualSimultaneousStart(true);
    Line(QStringLiteral("C0"), QStringLiteral("10:00:00.0000"));
    const int32_t together = TimingQueue().TimeSequenceDual();
    EXPECT_EQ(DualAction(together), QStringLiteral("Red St to FB"));
    SetDualSimultaneousStart(false);
    Line(QStringLiteral("C1"), QStringLiteral("10:00:30.5000"));
    Line(QStringLiteral("C4"), QStringLiteral("10:00:31.2500"));
    EXPECT_EQ(S().Left.Finished.value(0), QStringLiteral("FA"));
    EXPECT_EQ(S().Right.Finished.value(0), QStringLiteral("FB"));

    // Bib 1 on the left, bib 2 on the right.
    AtGate(1, QStringLiteral("1"));
    AtGate(2, QStringLiteral("2"));
    ASSERT_TRUE(S().SetMinimumTimeText(QStringLiteral("20")));
    Line(QStringLiteral("C0"), QStringLiteral("10:01:00.1000"));
    EXPECT_EQ(DualAction(TimingQueue().TimeSequenceDual()), QStringLiteral("Blue St to 1"));
    EXPECT_EQ(S().Left.StartBibKeep, QStringLiteral("3"));
    Line(QStringLiteral("C3"), QStringLiteral("10:01:02.2000"));
    EXPECT_EQ(DualAction(TimingQueue().TimeSequenceDual()), QStringLiteral("Red St to 2"));

    // A finish under the minimum is passed over; the next one counts.
    Line(QStringLiteral("C1"), QStringLiteral("10:01:15.0000"));
    EXPECT_EQ(DualAction(TimingQueue().TimeSequenceDual()), QString());
    EXPECT_EQ(S().Left.OnCourse[0], QStringLiteral("1"));
    Line(QStringLiteral("C1"), QStringLiteral("10:01:41.4500"));
    EXPECT_EQ(DualAction(TimingQueue().TimeSequenceDual()), QStringLiteral("Blue Fin to 1"));

    // Bib 4 starts on the right, is sent back by a false start and put back
    // on course with its own start by the undo.
    Line(QStringLiteral("C3"), QStringLiteral("10:01:20.0000"));
    ASSERT_EQ(S().Right.OnCourse[1], QStringLiteral("4"));
    Dual()->RightFalseStartButton->click();
    EXPECT_EQ(S().Right.StartBibKeep, QStringLiteral("4"));
    EXPECT_EQ(Half().Comps[SlotOf(4)].Time[2].MicroStart, 0);
    ASSERT_TRUE(Dual()->RightUndoFSButton->isVisible());
    Dual()->RightUndoFSButton->click();
    EXPECT_EQ(S().Right.OnCourse[1], QStringLiteral("4"));
    EXPECT_EQ(Half().Comps[SlotOf(4)].Time[2].MicroStart, 36080000000LL);

    // Bib 2 finishes; bib 4 is put out (DNF) and back on course.
    Line(QStringLiteral("C4"), QStringLiteral("10:01:48.8700"));
    EXPECT_EQ(DualAction(TimingQueue().TimeSequenceDual()), QStringLiteral("Red Fin to 2"));
    ASSERT_EQ(S().Right.OnCourse[0], QStringLiteral("4"));
    S().PopUpAction(5, 7, QStringLiteral("4"), 1);
    EXPECT_EQ(Half().Comps[SlotOf(4)].Time[2].Status, 2);
    ASSERT_EQ(S().Trash.size(), 1u);
    prompt.QueueAnswer(true);
    Dual()->TrashGridClick(1);
    EXPECT_TRUE(S().Trash.empty());
    EXPECT_EQ(S().Right.OnCourse[0], QStringLiteral("4"));
    Line(QStringLiteral("C4"), QStringLiteral("10:02:25.0100"));

    EXPECT_EQ(RunMs(1, 1), 41350);
    EXPECT_EQ(RunMs(2, 2), 46670);
    EXPECT_EQ(RunMs(4, 2), 65010);
    EXPECT_EQ(Half().Comps[SlotOf(4)].Time[2].Status, 1);

    // While the screen shows, the half stays and the program stays open.
    prompt.shown.clear();
    const int sex = Race().CurrentSex;
    ChangeSex();
    EXPECT_EQ(Race().CurrentSex, sex);
    EXPECT_TRUE(prompt.Texts().contains(QStringLiteral("Sorry, Can't change sex while timing screen is enabled")));
    prompt.shown.clear();
    form->close();
    EXPECT_TRUE(prompt.Texts().contains(QStringLiteral("Can't close program while timing screen is open!")));

    // The courses are clear: the screen closes; everything is in the saved
    // race file.
    Dual()->CloseButton->click();
    EXPECT_FALSE(Dual()->isVisible());
    ASSERT_TRUE(SaveRace());
    ClearRace();
    ASSERT_TRUE(LoadRace());
    EXPECT_EQ(RunMs(1, 1), 41350);
    EXPECT_EQ(RunMs(2, 2), 46670);
    EXPECT_EQ(RunMs(4, 2), 65010);
}

}  // namespace
