// The dual-course window offscreen over a real session and the real event
// queue: the grids show what the session holds after queued impulses, Enter
// at a gate moves to the other gate, the undo buttons follow their stacks,
// the pop-up opens beside the screen with the session's entries and carries
// the choice out, the DNF list puts a competitor back, a close with someone
// on course is refused, and the column widths follow the window's width.
// With TINDREL_SCREENSHOT_DIR set (under Xvfb, as the README says), a
// picture of the screen in the middle of a run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "core/CompetitorLists.h"
#include "core/RaceStore.h"
#include "core/UndoStacks.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/TestTimingClock.h"
#include "tests/support/WhileModal.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/screens/DualCourseForm.h"
#include "timing/screens/DualTimingPopUpForm.h"
#include "timing/screens/SetMinimumTimeForm.h"
#include "timing/screens/TimingScreenRegistry.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

class GridRefreshes : public MainWindowViews {
public:
    int refreshes = 0;
    void RefreshCompetitorGrid() override { ++refreshes; }
};

// The PC clock as the test sets it, on a fixed date.
class FormClock : public TestTimingClock {
public:
    QDateTime Now() const override { return QDateTime(QDate(2026, 1, 17), QTime::fromMSecsSinceStartOfDay(Ms)); }
};

class DualCourseFormTest : public HalfTest {
protected:
    DualCourseFormTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        TimingScreenWindows().Clear();
        SetTimingScreens(&TimingScreenWindows());
        SetTimingScreenClock(&clock);
        TimingQueue().SetClock([this] { return clock.Ms; });
        AddRacers(8);
    }
    void TearDown() override
    {
        if (form) {
            // Nobody left on course, so the close goes through.
            form->Session.Left.OnCourse = {};
            form->Session.Right.OnCourse = {};
            form->close();
        }
        form.reset();
        TimingScreenWindows().Clear();
        SetTimingScreenClock(nullptr);
        HalfTest::TearDown();
    }
    void Open()
    {
        form = std::make_unique<TDualCourseForm>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The bib typed at a gate and confirmed with Enter.
    void Gate(int course, const QString& bib)
    {
        QTest::keyClicks(form->StartGrid(course), bib);
        QTest::keyClick(form->StartGrid(course), Qt::Key_Return);
    }
    // An impulse on a dual channel (1 left start, 2 left finish, 3 right
    // start, 4 right finish) at `seconds` after 10:00, and one poll.
    void Impulse(int channel, int64_t seconds)
    {
        clock.Ms = static_cast<int32_t>(36000 * 1000 + seconds * 1000);
        TimingQueue().AddTime(0, channel, TenOClock + seconds * 1000000, channel);
        form->tick();
    }
    static QString Cell(const QTableWidget* grid, int row, int column)
    {
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    }
    // Every cell of a row as the session gives it.
    void ExpectRow(int course, DualGrid kind, const QTableWidget* grid, int row, const QString& bib) const
    {
        const DualRowText text = form->Session.RowText(course, kind, bib);
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(Cell(grid, row, c), text.Cells[static_cast<size_t>(c)])
                << grid->objectName().toStdString() << " row " << row << " column " << c;
    }
    int Shown(const QString& text) const
    {
        int n = 0;
        for (const auto& s : prompt.shown)
            n += s.text.contains(text) ? 1 : 0;
        return n;
    }

    FormClock clock;
    std::unique_ptr<TDualCourseForm> form;
};

TEST_F(DualCourseFormTest, GridsShowWhatTheSessionHolds)
{
    // The caption is the main window's.
    QWidget main;
    main.setObjectName(QStringLiteral("MainForm"));
    main.setWindowTitle(QStringLiteral("Tindrel - Parallel GS.Tindrel"));
    Open();
    EXPECT_EQ(form->windowTitle(), "Tindrel - Parallel GS.Tindrel");
    EXPECT_EQ(Cell(form->LeftStartGrid, 0, 2), ">> Blue <<");
    EXPECT_EQ(Cell(form->RightStartGrid, 0, 3), ">> Red <<");
    EXPECT_EQ(Cell(form->RightFinishedGrid, 0, 2), "   Blue   ");
    EXPECT_EQ(Cell(form->TrashGrid, 0, 1), "Bib");
    EXPECT_EQ(Cell(form->LeftStartGrid, 1, 0), "FA");
    EXPECT_EQ(Cell(form->RightStartGrid, 1, 0), "FB");

    Gate(1, QStringLiteral("1"));
    Gate(2, QStringLiteral("2"));
    Impulse(1, 0);
    Impulse(3, 1);
    Impulse(1, 20);  // bib 3, the left course's next
    EXPECT_EQ(form->Session.Left.OnCourse[0], "1");
    EXPECT_EQ(Cell(form->LeftOnCourseGrid, 7, 0), "1");
    EXPECT_EQ(Cell(form->LeftOnCourseGrid, 5, 0), "3");
    EXPECT_EQ(Cell(form->RightOnCourseGrid, 7, 0), "2");
    EXPECT_EQ(Cell(form->LeftStartGrid, 1, 0), "5");
    EXPECT_EQ(Cell(form->RightStartGrid, 1, 0), "4");
    EXPECT_TRUE(form->LeftFalseStartButton->isEnabled());
    EXPECT_FALSE(form->LeftFalseFinishButton->isEnabled());

    // Seventy-five seconds on course: the running column has the time.
    clock.Ms = 36000 * 1000 + 75 * 1000;
    form->tick();
    ExpectRow(1, DualGrid::OnCourse, form->LeftOnCourseGrid, 7, QStringLiteral("1"));
    EXPECT_FALSE(Cell(form->LeftOnCourseGrid, 7, 2).isEmpty());

    Impulse(2, 80);
    Impulse(4, 81);
    EXPECT_EQ(Run(1, 1).Status, 1);
    EXPECT_EQ(Run(2, 2).Status, 1);
    EXPECT_EQ(Cell(form->LeftOnCourseGrid, 7, 0), "3");
    EXPECT_TRUE(Cell(form->LeftOnCourseGrid, 5, 0).isEmpty());
    EXPECT_TRUE(Cell(form->RightOnCourseGrid, 7, 0).isEmpty());
    ASSERT_EQ(form->LeftFinishedGrid->rowCount(), 2);
    ExpectRow(1, DualGrid::Finished, form->LeftFinishedGrid, 1, QStringLiteral("1"));
    ExpectRow(2, DualGrid::Finished, form->RightFinishedGrid, 1, QStringLiteral("2"));
    EXPECT_EQ(Cell(form->LeftFinishedGrid, 1, 1), "Racer 1");
    EXPECT_FALSE(Cell(form->LeftFinishedGrid, 1, 2).isEmpty());
    EXPECT_TRUE(form->RightFalseFinishButton->isEnabled());
    EXPECT_FALSE(form->RightFalseStartButton->isEnabled());
}

TEST_F(DualCourseFormTest, TypingAtAGateAndEnterMovesToTheOtherGate)
{
    Open();
    EXPECT_EQ(QApplication::focusWidget(), form->LeftStartGrid);
    EXPECT_FALSE(form->PressEnterLabel->isVisible());

    // Lower case made upper case, other keys dropped; the hints and this
    // course's False Start make room for "Press [Enter]".
    QTest::keyClicks(form->LeftStartGrid, QStringLiteral("1%-"));
    QTest::keyClicks(form->LeftStartGrid, QStringLiteral("2"));
    EXPECT_EQ(Cell(form->LeftStartGrid, 1, 0), "12");
    EXPECT_TRUE(form->PressEnterLabel->isVisible());
    EXPECT_FALSE(form->StartMessageLabel->isVisible());
    EXPECT_FALSE(form->Label1->isVisible());
    EXPECT_FALSE(form->Label4->isVisible());
    EXPECT_FALSE(form->LeftFalseStartButton->isVisible());
    EXPECT_TRUE(form->RightFalseStartButton->isVisible());
    QTest::keyClick(form->LeftStartGrid, Qt::Key_Backspace);
    EXPECT_EQ(Cell(form->LeftStartGrid, 1, 0), "1");

    // Enter keeps bib 1 at the left gate and moves to the right one.
    QTest::keyClick(form->LeftStartGrid, Qt::Key_Return);
    EXPECT_EQ(form->Session.Left.StartBibKeep, "1");
    EXPECT_EQ(Cell(form->LeftStartGrid, 1, 1), "Racer 1");
    EXPECT_EQ(form->Session.ActiveCourse, 2);
    EXPECT_EQ(QApplication::focusWidget(), form->RightStartGrid);
    EXPECT_FALSE(form->PressEnterLabel->isVisible());
    EXPECT_TRUE(form->StartMessageLabel->isVisible());
    EXPECT_TRUE(form->LeftFalseStartButton->isVisible());

    // On the right: a bib of nobody, its creation declined, gives the kept
    // bib back; Enter goes back to the left gate.
    prompt.QueueAnswer(false);
    QTest::keyClicks(form->RightStartGrid, QStringLiteral("x7"));
    EXPECT_EQ(Cell(form->RightStartGrid, 1, 0), "X7");
    QTest::keyClick(form->RightStartGrid, Qt::Key_Return);
    EXPECT_EQ(Shown(QStringLiteral("Bib not found, create ?")), 1);
    EXPECT_EQ(form->Session.Right.StartBibKeep, "FB");
    EXPECT_EQ(Cell(form->RightStartGrid, 1, 0), "FB");
    EXPECT_EQ(Half().NumberComps, 8);
    EXPECT_EQ(QApplication::focusWidget(), form->LeftStartGrid);

    // Leaving a gate by a click elsewhere confirms what was typed.
    QTest::keyClicks(form->LeftStartGrid, QStringLiteral("3"));
    form->RightStartGrid->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(form->Session.Left.StartBibKeep, "3");
    EXPECT_FALSE(form->Session.Left.EditingStart);
    EXPECT_FALSE(form->PressEnterLabel->isVisible());

    // Tab leaves the gate too, and so confirms.
    QTest::keyClicks(form->RightStartGrid, QStringLiteral("4"));
    QTest::keyClick(form->RightStartGrid, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), form->RightStartGrid);
    EXPECT_EQ(form->Session.Right.StartBibKeep, "4");
    EXPECT_FALSE(form->Session.Right.EditingStart);
}

TEST_F(DualCourseFormTest, UndoButtonsFollowTheirStacks)
{
    Open();
    Gate(1, QStringLiteral("1"));
    Gate(2, QStringLiteral("2"));
    Impulse(1, 0);
    Impulse(3, 0);
    for (QPushButton* b : {form->LeftUndoFSButton, form->LeftUndoFFButton, form->RightUndoFSButton,
                           form->RightUndoFFButton}) {
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_EQ(b->toolTip(), "Undo False Start");
    }

    // A false start on the left shows only the left Undo FS.
    form->LeftFalseStartButton->click();
    EXPECT_EQ(form->Session.Left.StartBibKeep, "1");
    EXPECT_TRUE(Cell(form->LeftOnCourseGrid, 7, 0).isEmpty());
    EXPECT_TRUE(form->LeftUndoFSButton->isVisible());
    EXPECT_FALSE(form->RightUndoFSButton->isVisible());
    // Its undo puts the start back and hides the button.
    form->LeftUndoFSButton->click();
    EXPECT_EQ(Cell(form->LeftOnCourseGrid, 7, 0), "1");
    EXPECT_EQ(Run(1, 1).MicroStart, TenOClock);
    EXPECT_FALSE(form->LeftUndoFSButton->isVisible());

    // A false finish on the right: its Undo FF shows for 30 seconds.
    Impulse(4, 50);
    ASSERT_EQ(Run(2, 2).Status, 1);
    form->RightFalseFinishButton->click();
    EXPECT_EQ(Cell(form->RightOnCourseGrid, 7, 0), "2");
    EXPECT_TRUE(form->RightUndoFFButton->isVisible());
    for (int i = 0; i < 29; ++i)
        form->SecondTimerTimer();
    EXPECT_TRUE(form->RightUndoFFButton->isVisible());
    form->SecondTimerTimer();
    EXPECT_FALSE(form->RightUndoFFButton->isVisible());

    // An undo while the screen is busy does nothing.
    form->LeftFalseStartButton->click();
    ASSERT_TRUE(form->LeftUndoFSButton->isVisible());
    {
        BusyScope busy(form->Session.BusyDepth);
        form->LeftUndoFSButton->click();
    }
    EXPECT_TRUE(Cell(form->LeftOnCourseGrid, 7, 0).isEmpty());
    EXPECT_TRUE(form->LeftUndoFSButton->isVisible());
}

// A click on a competitor on course: the list beside the screen with the
// session's entries, the poll stopped while it is open, a drag pulled back,
// and the DNF carried out.
TEST_F(DualCourseFormTest, ThePopUpOffersTheSessionsEntriesAndCarriesTheChoiceOut)
{
    Open();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    form->move(area.topLeft());
    Gate(1, QStringLiteral("1"));
    Gate(2, QStringLiteral("2"));
    Impulse(1, 0);
    Impulse(1, 5);
    ASSERT_EQ(Cell(form->LeftOnCourseGrid, 5, 0), "3");

    struct Seen {
        QString title;
        QSize size;
        QPoint pos;
        QPoint opened;
        QPoint dragged;
        bool dnf = false, edit = true, passed = false, passedBy = true, swapStart = false, swapFinisher = true;
        QString passedCaption;
        bool pollStopped = false;
    } seen;
    const bool shown = WhileModal<TDualTimingPopUpForm>(
        [this] { form->OnCourseGridClick(1, 5); },
        [&](TDualTimingPopUpForm& p) {
            seen.title = p.windowTitle();
            seen.size = p.size();
            seen.pos = p.pos();
            seen.dnf = p.DNFLabel->isEnabled();
            seen.edit = p.EditLabel->isEnabled();
            seen.passed = p.PassedBibLabel->isEnabled();
            seen.passedCaption = p.PassedBibLabel->text();
            seen.passedBy = p.PassedByLabel->isEnabled();
            seen.swapStart = p.SwapWithStartLabel->isEnabled();
            seen.swapFinisher = p.SwapWithFinisherLabel->isEnabled();
            seen.pollStopped = !form->DualCourseTimer.isActive() && !form->Session.TimerRunning;
            seen.opened = QPoint(p.OriginalLeft, p.OriginalTop);
            p.move(p.pos() + QPoint(600, 500));
            seen.dragged = p.pos();
            p.DNFLabel->click();
        });
    ASSERT_TRUE(shown);
    EXPECT_EQ(seen.title, "Bib - 3");
    EXPECT_EQ(seen.size, QSize(132, 179));
    EXPECT_EQ(seen.pos, form->frameGeometry().topLeft() + QPoint(390, 150));
    EXPECT_EQ(seen.opened, seen.pos);
    EXPECT_EQ(seen.dragged, seen.opened + QPoint(400, 400));
    const DualPopUpItems items = form->Session.PopUpItems(2, 5, QStringLiteral("3"));
    EXPECT_EQ(seen.dnf, items.DNF);
    EXPECT_FALSE(seen.edit);
    EXPECT_EQ(seen.passed, items.Passed);
    EXPECT_EQ(seen.passedCaption, items.PassedCaption);
    EXPECT_EQ(seen.passedBy, items.WasPassedBy);
    EXPECT_EQ(seen.swapStart, items.SwapWithStart);
    EXPECT_EQ(seen.swapFinisher, items.SwapWithFinisher);
    EXPECT_TRUE(seen.passed);
    EXPECT_TRUE(seen.pollStopped);

    // DNF: the DNF list has him, the course lost him, the poll runs again.
    EXPECT_EQ(Cell(form->TrashGrid, 1, 0), "L");
    EXPECT_EQ(Cell(form->TrashGrid, 1, 1), "3");
    EXPECT_EQ(Cell(form->TrashGrid, 1, 2), "Racer 3");
    EXPECT_TRUE(Cell(form->LeftOnCourseGrid, 5, 0).isEmpty());
    EXPECT_EQ(Run(3, 1).Status, 2);
    EXPECT_TRUE(form->DualCourseTimer.isActive());
    EXPECT_TRUE(form->Session.TimerRunning);
    EXPECT_FALSE(form->Session.Busy());

    // The right course's list opens 260 pixels right of the screen's left.
    QPoint right;
    ASSERT_TRUE(WhileModal<TDualTimingPopUpForm>([this] { form->StartGridClick(2, 1, 1); },
                                                 [&](TDualTimingPopUpForm& p) {
                                                     right = p.pos();
                                                     p.CancelLabel->click();
                                                 }));
    EXPECT_EQ(right, form->frameGeometry().topLeft() + QPoint(260, 50));
    // A screen near the corner of the monitor: the list is pulled inside.
    form->move(area.bottomRight() - QPoint(300, 100));
    QRect fitted;
    ASSERT_TRUE(WhileModal<TDualTimingPopUpForm>([this] { form->StartGridClick(1, 1, 1); },
                                                 [&](TDualTimingPopUpForm& p) {
                                                     fitted = QRect(p.pos(), p.size());
                                                     p.CancelLabel->click();
                                                 }));
    EXPECT_TRUE(area.contains(fitted)) << fitted.x() << "," << fitted.y();
    form->move(area.topLeft());

    // Nothing opens while the screen is busy, or for an empty row.
    {
        BusyScope busy(form->Session.BusyDepth);
        EXPECT_FALSE(WhileModal<TDualTimingPopUpForm>([this] { form->OnCourseGridClick(1, 7); },
                                                      [](TDualTimingPopUpForm& p) { p.CancelLabel->click(); }));
    }
    EXPECT_FALSE(WhileModal<TDualTimingPopUpForm>([this] { form->OnCourseGridClick(1, 3); },
                                                  [](TDualTimingPopUpForm& p) { p.CancelLabel->click(); }));

    // A click on the DNF list asks; Yes puts him back on course.
    prompt.QueueAnswer(true);
    form->TrashGridClick(1);
    EXPECT_EQ(Shown(QStringLiteral("Undo DNF and put back on course ?")), 1);
    EXPECT_EQ(Cell(form->LeftOnCourseGrid, 5, 0), "3");
    EXPECT_TRUE(Cell(form->TrashGrid, 1, 1).isEmpty());
    EXPECT_EQ(Run(3, 1).Status, 0);
}

TEST_F(DualCourseFormTest, ACloseWithSomeoneOnCourseIsRefused)
{
    GridRefreshes views;
    SetMainWindowViews(&views);
    Open();
    Gate(1, QStringLiteral("1"));
    Impulse(1, 0);
    form->CloseButton->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(views.refreshes, 1);
    EXPECT_EQ(Shown(QStringLiteral("There are still competitors on course")), 1);
    EXPECT_TRUE(form->DualCourseTimer.isActive());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());

    Impulse(2, 40);
    form->CloseButton->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(views.refreshes, 2);
    EXPECT_FALSE(form->DualCourseTimer.isActive());
    EXPECT_EQ(Run(1, 1).Status, 1);
}

TEST_F(DualCourseFormTest, MinimumTimeFromItsDialog)
{
    Open();
    ASSERT_TRUE(WhileModal<TSetMinimumTimeForm>([this] { form->SpeedButton2->click(); },
                                                [](TSetMinimumTimeForm& d) {
                                                    d.MinimumTimeEdit->setText(QStringLiteral("1:30"));
                                                    d.OKButton->click();
                                                }));
    EXPECT_EQ(form->Session.MinimumTime, 90000);
    EXPECT_EQ(form->MinimumTimeLabel->text(), form->Session.MinimumTimeText);
    EXPECT_TRUE(form->MinimumTimeLabel->text().contains(QStringLiteral("1:30")));
    // Cancel changes nothing.
    ASSERT_TRUE(WhileModal<TSetMinimumTimeForm>([this] { form->SpeedButton2->click(); },
                                                [](TSetMinimumTimeForm& d) {
                                                    d.MinimumTimeEdit->setText(QStringLiteral("0"));
                                                    d.CancelButton->click();
                                                }));
    EXPECT_EQ(form->Session.MinimumTime, 90000);
}

TEST_F(DualCourseFormTest, ColumnWidthsFollowTheWidth)
{
    struct Case {
        int width;
        std::array<int, 5> widths;
    };
    for (const Case& c : {
             Case{800, {40, 110, 60, 60, 60}},
             Case{801, {40, 110, 60, 60, 60}},  // half a pixel is none
             Case{810, {41, 111, 61, 61, 61}},
             Case{814, {42, 112, 61, 61, 61}},
             Case{1000, {60, 130, 80, 80, 80}},
             Case{1017, {62, 132, 82, 81, 81}},
         })
        EXPECT_EQ(DualColumnWidths(c.width), c.widths) << c.width;

    Open();
    EXPECT_GE(form->minimumWidth(), 800);
    EXPECT_GE(form->minimumHeight(), 550);
    form->resize(1017, 700);
    for (int course : {1, 2}) {
        for (const QTableWidget* grid : {form->StartGrid(course), form->OnCourseGrid(course),
                                         form->FinishedGrid(course)}) {
            for (int column = 0; column < 5; ++column)
                EXPECT_EQ(grid->columnWidth(column), DualColumnWidths(1017)[static_cast<size_t>(column)])
                    << grid->objectName().toStdString() << " " << column;
        }
    }
    EXPECT_EQ(form->TrashGrid->columnWidth(0), 10);
    EXPECT_EQ(form->TrashGrid->columnWidth(1), 25);
    EXPECT_EQ(form->StatusPanels[0]->width(), 324);
    EXPECT_EQ(form->StatusPanels[1]->width(), 140);
}

// The screen in the middle of a run: four finishers and two on course on
// the left, three finishers and one on course on the right, one DNF.
TEST_F(DualCourseFormTest, ScreenshotOfTheDualScreenMidRun)
{
    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    const char* names[] = {"Anna Lindqvist", "Marta Oyelaran",  "Chloe Brandt",  "Sofia Marchetti",
                           "Ines Carvalho",  "Julia Novak",     "Emma Fairbairn", "Lea Hoffmann",
                           "Nora Eriksen",   "Paula Ruiz",      "Hanna Kowalski", "Mia Laurent",
                           "Clara Jensen",   "Greta Sundberg"};
    for (int i = 1; i <= 8; ++i)
        Comp(i).Name = QLatin1String(names[i - 1]);
    for (int i = 9; i <= 14; ++i) {
        CompetitorType& c = Append();
        c.Bib = QString::number(i);
        c.Name = QLatin1String(names[i - 1]);
    }
    H().RaceType = 7;
    form = std::make_unique<TDualCourseForm>();
    form->setAttribute(Qt::WA_DontShowOnScreen);
    form->show();
    form->resize(1000, 640);
    QApplication::processEvents();
    form->Session.SetMinimumTimeText(QStringLiteral("25"));
    Gate(1, QStringLiteral("1"));
    Gate(2, QStringLiteral("2"));
    // Pairs a run apart; each pair starts together and both finish.
    int64_t t = 0;
    for (int pair = 0; pair < 4; ++pair, t += 40) {
        Impulse(1, t);
        Impulse(3, t);
        Impulse(2, t + 31 + pair % 3);
        if (pair != 2)
            Impulse(4, t + 32 + (pair * 7) % 4);
    }
    // The right course's third starter left the course: DNF.
    const QString out = form->Session.Right.OnCourse[0];
    ASSERT_FALSE(out.isEmpty());
    form->Session.PopUpAction(5, 7, out, 1);
    Impulse(1, t);
    Impulse(3, t + 1);
    Impulse(1, t + 12);
    clock.Ms = static_cast<int32_t>(36000 * 1000 + (t + 23) * 1000);
    for (int i = 0; i < 4; ++i)
        form->tick();
    form->RedrawAll();
    QTest::qWait(100);
    ASSERT_TRUE(form->grab().save(QDir(folder).filePath(QStringLiteral("dual-course-screen.png"))));
}

}  // namespace
