// The time-of-day editor over the single-course screen, with the program's
// editors installed and a real timer line coming: opened from the screen's
// pop-up, the edit is written and the finish that came meanwhile is taken
// after it; opened over the running poll, a finish stored while it is open
// makes its OK drop the edit and keep the finish.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>

#include "app/ProgramTimingSeams.h"
#include "core/ChangeStamps.h"
#include "core/RaceStore.h"
#include "core/TimeTexts.h"
#include "scoring/RunTimes.h"
#include "scoring/AuditLines.h"
#include "tests/app/AlgeTimerScreenFixture.h"
#include "timing/devices/TimingPopUpForm.h"
#include "timing/screens/TODEditForm.h"
#include "timing/screens/logic/TodEdit.h"

namespace {

constexpr int64_t Second = 1000000;

class TodEditEndToEndTest : public AlgeTimerScreenTest {
protected:
    void SetUp() override
    {
        AlgeTimerScreenTest::SetUp();
        InstallProgramTimingSeams();
        for (int bib = 1; bib <= 2; ++bib) {
            CompetitorType& c = Append();
            c.Bib = QString::number(bib);
            c.StartNumber = c.Bib;
            c.Name = QStringLiteral("RACER, Number %1").arg(bib);
        }
    }
    void TearDown() override
    {
        AlgeTimerScreenTest::TearDown();
        RemoveProgramTimingSeams();
    }
    static int64_t At(int seconds) { return TenOClock + seconds * Second; }
    const TimeType& RunOfBib(int bib) const { return Half().Comps[SlotOf(bib)].Time[1]; }

    // "&TOD Edit" from the pop-up of the competitor in grid row `row` of
    // the on-course grid; `edit` plays the operator in the editor.
    void EditFromPopUp(int row, const std::function<void(TTODEditForm&)>& edit)
    {
        bool popUpSeen = false, editorSeen = false;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* popUp = qobject_cast<TTimingPopUpForm*>(modal); popUp && !popUpSeen) {
                popUpSeen = true;
                EXPECT_TRUE(popUp->TODEditLabel->isEnabled());
                popUp->TODEditLabel->click();
            } else if (auto* editor = qobject_cast<TTODEditForm*>(modal); editor && !editorSeen) {
                editorSeen = true;
                edit(*editor);
            }
        });
        watch.start();
        const QRect cell = screen->OnCourseGrid->visualRect(screen->OnCourseGrid->model()->index(row, 2));
        QTest::mouseClick(screen->OnCourseGrid->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_TRUE(popUpSeen);
        EXPECT_TRUE(editorSeen);
    }
};

TEST_F(TodEditEndToEndTest, FromThePopUpTheFinishWaitsUntilTheEditIsWritten)
{
    OpenFirstRun();
    TypeAtStart(QStringLiteral("1"));
    Write(Line(1, 0, 0));   // start of bib 1
    TypeAtStart(QStringLiteral("2"));
    Write(Line(2, 0, 20));  // start of bib 2
    const int64_t stamp = Half().Comps[SlotOf(1)].ChangeStamp;

    // Bib 1 is the earliest on course (row 7). The screen's poll waits
    // while its pop-up's action runs, so its finish, coming while the
    // editor is open, stays in the queue; the start moved by the operator
    // is written.
    EditFromPopUp(7, [this](TTODEditForm& editor) {
        EXPECT_EQ(editor.CompLabel->text(), "1    RACER, Number 1");
        EXPECT_FALSE(screen->Timer1.isActive());
        pty.Write(Line(0, 1, 62).toLatin1() + '\r');
        EXPECT_TRUE(WaitFor([] { return TimingQueue().TimeSequence() == 3; }));
        EXPECT_EQ(screen->Session.TimeSequence, 2);
        editor.Edit(QStringLiteral("Run1StartEdit"))->setText(QStringLiteral("100001.5"));
        editor.OKButton->click();
    });
    EXPECT_TRUE(prompt.Texts(QStringLiteral("information")).isEmpty());
    EXPECT_EQ(RunOfBib(1).MicroStart, At(1) + 500000);
    EXPECT_GT(Half().Comps[SlotOf(1)].ChangeStamp, stamp);

    // Then the finish goes to it, timed from the start as edited.
    ASSERT_TRUE(WaitFor([this] { return screen->Session.TimeSequence == 3; }));
    EXPECT_EQ(RunOfBib(1).MicroFinish, At(62));
    EXPECT_EQ(RunOfBib(1).Status, 1);
    EXPECT_EQ(GetRunTime(Half().Comps[SlotOf(1)], 1), 60500);
    EXPECT_EQ(ActionOf(3), "Finish  to 1");
}

TEST_F(TodEditEndToEndTest, FinishAssignedWhileTheEditorIsOpenIsKept)
{
    OpenFirstRun();
    TypeAtStart(QStringLiteral("1"));
    Write(Line(1, 0, 0));  // start of bib 1
    const int slot = SlotOf(1);

    // The editor opened on bib 1 over the running screen, as the main
    // window opens it: the poll goes on and stores the finish while the
    // editor is open, so the operator's older copy is dropped.
    bool seen = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* editor = qobject_cast<TTODEditForm*>(QApplication::activeModalWidget());
        if (!editor || seen)
            return;
        seen = true;
        EXPECT_TRUE(screen->Timer1.isActive());
        pty.Write(Line(0, 1, 62).toLatin1() + '\r');
        EXPECT_TRUE(WaitFor([this] { return screen->Session.TimeSequence == 2; }));
        EXPECT_EQ(RunOfBib(1).MicroFinish, At(62));
        editor->Edit(QStringLiteral("Run1StartEdit"))->setText(QStringLiteral("10:00:01"));
        editor->OKButton->click();
    });
    watch.start();
    const TodEditOutcome outcome = EditTimeOfDayInSlot(
        CurrentHalf(), slot, [this](const CompetitorType& copy) { return RunTODEditor(copy, form.get()); });
    ASSERT_TRUE(seen);
    EXPECT_EQ(outcome, TodEditOutcome::DroppedStale);
    EXPECT_EQ(prompt.Texts(QStringLiteral("information")), QStringList{StaleEditText()});
    EXPECT_EQ(RunOfBib(1).MicroStart, At(0));
    EXPECT_EQ(RunOfBib(1).MicroFinish, At(62));
    EXPECT_EQ(RunOfBib(1).Status, 1);
    ASSERT_EQ(CountAuditLines(RunOfBib(1)), 1);
    EXPECT_EQ(AuditLineSource(RunOfBib(1), 1).trimmed(), AuditSourceSingleCourse);
}

}  // namespace
