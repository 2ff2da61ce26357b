// The corrections an operator makes while a run is timed on the ALGE timer
// over a pseudo-terminal: a false start and its undo, a finish under the
// minimum time, a DNF from the competitor pop-up and its undo from the DNF
// list, and an intermediate. The pop-ups are answered as the operator
// answers them, while the screen's own 100 ms timer runs; the race saved and
// loaded again keeps what the corrections left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/RaceLifecycle.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "core/TimeTexts.h"
#include "scoring/RunTimes.h"
#include "tests/app/AlgeTimerScreenFixture.h"
#include "timing/devices/TimingPopUpForm.h"
#include "timing/screens/DNFPopUpForm.h"
#include "timing/screens/SetMinimumTimeForm.h"

namespace {

constexpr int64_t Second = 1000000;

class SingleCourseCorrectionsEndToEndTest : public AlgeTimerScreenTest {
protected:
    // Input 3 (channel c2, "Int. on A") is intermediate 1.
    void MapTimer(TimerMappingType& mapping) override { mapping[1][3] = 3; }

    void SetUp() override
    {
        AlgeTimerScreenTest::SetUp();
        H().NumIntervals = 1;
        for (int bib = 1; bib <= 4; ++bib) {
            CompetitorType& c = Append();
            c.Bib = QString::number(bib);
            c.StartNumber = c.Bib;
            c.Name = QStringLiteral("RACER %1").arg(bib);
        }
    }

    static int64_t At(int seconds) { return TenOClock + seconds * Second; }
    static QString T(int seconds) { return FormatMicroseconds(At(seconds), 15); }

    const TimeType& RunOfBib(int bib) const { return Half().Comps[SlotOf(bib)].Time[1]; }
    QStringList OnCourse() const
    {
        QStringList bibs;
        for (const QString& b : screen->Session.OnCourse)
            bibs << b;
        return bibs;
    }
    static QString Cell(const QTableWidget* grid, int row, int column)
    {
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    }

    // The next modal window is answered by `answer` once it shows.
    template <class Window>
    void WhenShown(const std::function<void(Window&)>& answer)
    {
        QTimer::singleShot(0, screen.get(), [answer] {
            auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            answer(*window);
        });
    }
    // A click on a cell as the mouse gives it.
    static void ClickCell(QTableWidget* grid, int row, int column)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        ASSERT_TRUE(grid->viewport()->rect().contains(cell.center())) << row << " " << column;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_F(SingleCourseCorrectionsEndToEndTest, CorrectionsOverARealTimerLine)
{
    OpenFirstRun();
    TypeAtStart(QStringLiteral("1"));
    ASSERT_EQ(screen->Session.StartBibKeep, "1");

    // A minimum of one minute, typed into its dialog.
    WhenShown<TSetMinimumTimeForm>([](TSetMinimumTimeForm& dialog) {
        dialog.MinimumTimeEdit->setText(QStringLiteral("1:00"));
        dialog.accept();
    });
    screen->MinimumTimeButton->click();
    ASSERT_EQ(Half().NonComp.RunData[1].MinimumTime, 60000);

    Write(Line(1, 0, 0));   // 1 start 1
    Write(Line(2, 0, 20));  // 2 start 2
    ASSERT_EQ(OnCourse(), (QStringList{"1", "2", "", ""}));

    // False start: the later starter waits at the start again, its start
    // taken back, its queue row marked.
    ASSERT_TRUE(screen->FalseStartButton->isEnabled());
    screen->FalseStartButton->click();
    EXPECT_EQ(OnCourse(), (QStringList{"1", "", "", ""}));
    EXPECT_EQ(screen->Session.StartBibKeep, "2");
    EXPECT_EQ(Cell(screen->StartGrid, 1, 1), "2");
    EXPECT_EQ(RunOfBib(2).MicroStart, 0);
    EXPECT_EQ(ActionOf(2), "False Start");
    EXPECT_TRUE(screen->UndoFSButton->isVisible());

    // Its undo: the same competitor starts again with the time and the
    // sequence taken back; the row gets its action back.
    screen->UndoFSButton->click();
    EXPECT_EQ(OnCourse(), (QStringList{"1", "2", "", ""}));
    EXPECT_EQ(RunOfBib(2).MicroStart, At(20));
    EXPECT_EQ(RunOfBib(2).StartSequence, 2);
    EXPECT_EQ(ActionOf(2), "Start  to 2");
    EXPECT_EQ(screen->Session.StartBibKeep, "3");
    EXPECT_FALSE(screen->UndoFSButton->isVisible());

    // An intermediate goes to the earliest starter.
    Write(Line(1, 2, 30));  // 3
    EXPECT_EQ(RunOfBib(1).MicroInterval[1], At(30));
    EXPECT_EQ(RunOfBib(2).MicroInterval[1], 0);
    EXPECT_EQ(ActionOf(3), "Int 1 to bib 1");

    // A finish 40 s after the start is under the minimum: refused, logged,
    // the competitor stays on course and the row stays unused.
    Write(Line(0, 1, 40));  // 4
    EXPECT_EQ(OnCourse(), (QStringList{"1", "2", "", ""}));
    EXPECT_EQ(RunOfBib(1).MicroFinish, 0);
    EXPECT_EQ(RunOfBib(1).Status, 0);
    EXPECT_EQ(ActionOf(4), "");

    Write(Line(3, 0, 45));  // 5 start 3
    ASSERT_EQ(OnCourse(), (QStringList{"1", "2", "3", ""}));

    // DNF of bib 2 from its row on course (grid row 5). A finish that comes
    // while the pop-up is open waits until it has closed, then goes to the
    // next to finish.
    ASSERT_EQ(Cell(screen->OnCourseGrid, 5, 1), "2");
    WhenShown<TTimingPopUpForm>([this](TTimingPopUpForm& popUp) {
        EXPECT_EQ(popUp.windowTitle(), "Bib - 2");
        EXPECT_FALSE(screen->Timer1.isActive());
        pty.Write(Line(0, 1, 70).toLatin1() + '\r');  // 6
        EXPECT_TRUE(WaitFor([] { return TimingQueue().TimeSequence() == 6; }));
        EXPECT_EQ(screen->Session.TimeSequence, 5);
        popUp.DNFLabel->click();
    });
    ClickCell(screen->OnCourseGrid, 5, 2);
    ASSERT_TRUE(WaitFor([this] { return screen->Session.TimeSequence == 6; }));
    EXPECT_EQ(OnCourse(), (QStringList{"3", "", "", ""}));
    EXPECT_EQ(RunOfBib(2).Status, 2);
    EXPECT_NE(RunOfBib(2).SystemDNF, 0);
    EXPECT_EQ(Cell(screen->TrashGrid, 1, 0), "2");
    EXPECT_EQ(RunOfBib(1).MicroFinish, At(70));
    EXPECT_EQ(RunOfBib(1).FinishSequence, 6);
    EXPECT_EQ(RunOfBib(1).Status, 1);
    EXPECT_EQ(GetRunTime(Half().Comps[SlotOf(1)], 1), 70000);
    EXPECT_EQ(ActionOf(6), "Finish  to 1");

    // Undo DNF from the DNF list: bib 2 started before bib 3, so it is
    // the next to finish again, and the next finish is its own.
    WhenShown<TDNFPopUpForm>([this](TDNFPopUpForm& popUp) {
        EXPECT_EQ(popUp.windowTitle(), "Bib - 2");
        EXPECT_FALSE(screen->Timer1.isActive());
        popUp.UndoDNFLabel->click();
    });
    ClickCell(screen->TrashGrid, 1, 0);
    EXPECT_EQ(OnCourse(), (QStringList{"2", "3", "", ""}));
    EXPECT_EQ(RunOfBib(2).Status, 0);
    EXPECT_TRUE(screen->Session.DNFList.empty());
    EXPECT_EQ(Cell(screen->TrashGrid, 1, 0), "");

    Write(Line(0, 1, 85));   // 7
    Write(Line(0, 1, 110));  // 8
    EXPECT_TRUE(OnCourse().join(QString()).isEmpty());
    EXPECT_EQ(GetRunTime(Half().Comps[SlotOf(2)], 1), 65000);
    EXPECT_EQ(GetRunTime(Half().Comps[SlotOf(3)], 1), 65000);
    EXPECT_EQ(ActionOf(7), "Finish  to 2");
    EXPECT_EQ(ActionOf(8), "Finish  to 3");
    EXPECT_EQ(ActionOf(1), "Start  to 1");
    EXPECT_EQ(ActionOf(5), "Start  to 3");
    EXPECT_TRUE(prompt.shown.empty()) << prompt.Texts().join(QLatin1Char('|')).toStdString();

    // The timing log tells the story in order.
    const QStringList expected = {
        "Bib 1    start assigned " + T(0) + " run 1",
        "Bib 2    start assigned " + T(20) + " run 1",
        "Bib 2    false start",
        "Undo false start",
        "Bib 2    start assigned " + T(20) + " run 1",
        "Bib 1    intermediate 1 " + T(30) + " run 1",
        "Finish " + T(40) + " ignored, elapsed (40.00) less than minimum of 1:00",
        "Bib 3    start assigned " + T(45) + " run 1",
        "Bib 2    DNF run 1",
        "Bib 1    finish assigned " + T(70) + " run 1",
        "Bib 2    undo DNF",
        "Bib 2    finish assigned " + T(85) + " run 1",
        "Bib 3    finish assigned " + T(110) + " run 1",
    };
    const QStringList log = TimingLogLines();
    qsizetype from = 0;
    for (const QString& line : expected) {
        const qsizetype at = log.indexOf(line, from);
        EXPECT_GE(at, 0) << line.toStdString() << "\n" << log.join(QLatin1Char('\n')).toStdString();
        if (at >= 0)
            from = at + 1;
    }

    // Saved and loaded: the times, statuses and audit lines the corrections
    // left, and the log.
    ASSERT_TRUE(SaveRace());
    ClearRace();
    ASSERT_TRUE(LoadRace());
    const QString source = QStringLiteral("Electronic Time (via Single Course Timing)");
    struct Kept {
        int bib;
        int start, finish;  // seconds after 10:00:00
        int startSequence, finishSequence;
        int64_t intermediate;
    };
    for (const Kept& k : {Kept{1, 0, 70, 1, 6, At(30)}, Kept{2, 20, 85, 2, 7, 0}, Kept{3, 45, 110, 5, 8, 0}}) {
        SCOPED_TRACE(k.bib);
        const TimeType& run = RunOfBib(k.bib);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.MicroStart, At(k.start));
        EXPECT_EQ(run.MicroFinish, At(k.finish));
        EXPECT_EQ(run.StartSequence, k.startSequence);
        EXPECT_EQ(run.FinishSequence, k.finishSequence);
        EXPECT_EQ(run.MicroInterval[1], k.intermediate);
        EXPECT_TRUE(run.Audit[1].endsWith(", " + source)) << run.Audit[1].toStdString();
    }
    // The refused finish left no audit line; the DNF's stays under the
    // finish that followed its undo.
    EXPECT_TRUE(RunOfBib(1).Audit[2].isEmpty()) << RunOfBib(1).Audit[2].toStdString();
    EXPECT_TRUE(RunOfBib(2).Audit[2].endsWith("DNF, " + source)) << RunOfBib(2).Audit[2].toStdString();
    EXPECT_TRUE(RunOfBib(2).Audit[3].isEmpty());
    EXPECT_EQ(RunOfBib(2).SystemDNF, 0);
    EXPECT_EQ(RunOfBib(4).Status, 0);
    EXPECT_EQ(RunOfBib(4).MicroStart, 0);
    // The race file keeps every log line as 80 characters.
    ASSERT_EQ(TimingLogLines().size(), log.size());
    for (qsizetype i = 0; i < log.size(); ++i)
        EXPECT_EQ(TimingLogLines()[i], log[i].leftJustified(80, QLatin1Char(' '), true)) << i;
}

}  // namespace
