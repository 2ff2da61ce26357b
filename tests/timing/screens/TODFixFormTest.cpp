// The impulse fix window over the program's timing log: the pointer shows
// the hint under its row, a click picks, the buttons and keys page, and
// whatever closes the window hands back the picks with their audit line.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "core/RaceLogs.h"
#include "core/TimeTexts.h"
#include "scoring/AuditLines.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/WhileModal.h"
#include "timing/screens/TODFixForm.h"

namespace {

// Microseconds since midnight. The hour is widened before multiplying because the result does not
// fit 32 bits: Tod(10, 1, 5) is 36065 seconds, or 36065000000.
constexpr int64_t Tod(int h, int m, int s) { return ((int64_t{h} * 60 + m) * 60 + s) * 1000000; }

// The log holds 103 entries: notes at 0 to 59, bib 12's three lines at 60 to 62, and 40 more notes
// at 63 to 102. The row and paging numbers in the tests all follow from these positions, so adding
// or removing a line here shifts them.
class TODFixFormTest : public HalfTest {
protected:
    TODFixFormTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        // The log is shared by the whole program; entries left by another test would move bib 12's
        // lines away from 60 to 62.
        ClearTimingLog();
        for (int i = 0; i < 60; ++i)
            AddToTimingLog(QStringLiteral("note %1").arg(i), false);
        AddToTimingLog(QStringLiteral("Bib 12   start assigned 10:00:00.000000 run 1"), false);   // 60
        AddToTimingLog(QStringLiteral("Bib 12   finish assigned 10:01:00.000000 run 1"), false);  // 61
        AddToTimingLog(QStringLiteral("Bib 12   finish assigned 10:01:05.000000 run 1"), false);  // 62
        for (int i = 0; i < 40; ++i)
            AddToTimingLog(QStringLiteral("note after %1").arg(i), false);
        comp.Bib = QStringLiteral("12");
        comp.Name = QStringLiteral("Racer Twelve");
        // The run agrees with entries 60 and 61, which leaves entry 62, the finish at 10:01:05, as
        // the one still free to be picked.
        comp.Time[1].Status = 1;
        comp.Time[1].MicroStart = Tod(10, 0, 0);
        comp.Time[1].MicroFinish = Tod(10, 1, 0);
    }
    void TearDown() override
    {
        ClearTimingLog();
        HalfTest::TearDown();
    }
    // The pointer over row r of the grid, then a click there.
    static void Hover(TTODFixForm& form, int row)
    {
        // Five pixels below the row's top edge, and at x 100, which is in the text column because
        // the first column is 70 wide. Viewport coordinates start under any header, so row 0
        // begins at 0.
        QTest::mouseMove(form.TODGrid->viewport(), QPoint(100, row * TodFixRowPitch + 5));
    }
    static void Click(TTODFixForm& form, int row)
    {
        QTest::mouseClick(form.TODGrid->viewport(), Qt::LeftButton, {}, QPoint(100, row * TodFixRowPitch + 5));
    }
    CompetitorType comp;
};

TEST_F(TODFixFormTest, PointerHintsAndClickPicks)
{
    TTODFixForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Time Of Day Fix"));
    EXPECT_TRUE(form.windowFlags() & Qt::Tool);
    EXPECT_EQ(form.TODGrid->rowCount(), 20);
    EXPECT_EQ(form.TODGrid->columnCount(), 2);
    EXPECT_EQ(form.TODGrid->columnWidth(0), 70);
    EXPECT_EQ(form.TODGrid->columnWidth(1), 400);
    form.Open(comp, 7, 1);
    form.show();
    EXPECT_EQ(form.Who, 7);
    EXPECT_EQ(form.CompLabel->text(), QStringLiteral("Bib: 12   Racer Twelve"));
    EXPECT_TRUE(form.Run1Radio->isChecked());
    // Opened with the start in the sixth row.
    EXPECT_EQ(form.Model.LogStart, 55);
    EXPECT_EQ(form.TODGrid->item(5, 0)->text(), QStringLiteral("   Start->>"));
    EXPECT_EQ(form.TODGrid->item(5, 1)->text(), QStringLiteral("Bib 12   start assigned 10:00:00.000000 run 1"));
    EXPECT_EQ(form.TODGrid->item(6, 0)->text(), QStringLiteral("  Finish->>"));
    // Entry 62 is a finish for this bib and run but not the one in use, so it gets the plain
    // marker.
    EXPECT_EQ(form.TODGrid->item(7, 0)->text(), QStringLiteral("   =====>>"));
    EXPECT_EQ(form.StartLabel->text(), QStringLiteral("10:00:00.000000"));

    // Over the second finish: the valid hint just below its row.
    Hover(form, 7);
    ASSERT_TRUE(form.Panel1->isVisible());
    EXPECT_EQ(form.PLabel1->text(), QStringLiteral("This Finish creates a valid elapsed of"));
    // From 10:00:00 to 10:01:05 is 65 seconds, given here in milliseconds.
    EXPECT_EQ(form.PLabel2->text(), FormatMilliseconds(65000, 27));
    EXPECT_EQ(form.Panel1->x(), 280);
    // Rows are 19 pixels high, so row 7 ends 152 below the grid's top and the panel starts at 153.
    // The offset is mapped to the form because the panel is placed in the form's coordinates.
    EXPECT_EQ(form.Panel1->y(), form.TODGrid->mapTo(&form, QPoint(0, 0)).y() + 7 * 19 + 20);
    EXPECT_EQ(form.Panel1->height(), 65);
    // Over a note: no hint.
    Hover(form, 2);
    // Row 2 is entry 57, a note, so the panel shown for row 7 has to disappear again.
    EXPECT_FALSE(form.Panel1->isVisible());

    Click(form, 7);
    // The pick changes FixComp, and the two finish rows swap markers.
    EXPECT_EQ(form.FixComp.Time[1].MicroFinish, Tod(10, 1, 5));
    EXPECT_EQ(form.TODGrid->item(7, 0)->text(), QStringLiteral("  Finish->>"));
    EXPECT_EQ(form.TODGrid->item(6, 0)->text(), QStringLiteral("   =====>>"));
    EXPECT_TRUE(form.ElapsedLabel->text().contains(QStringLiteral("1:05.00")));

    // Revert puts the copy as it was given back.
    form.UndoButton->click();
    EXPECT_EQ(form.FixComp, comp);
    EXPECT_EQ(form.TODGrid->item(6, 0)->text(), QStringLiteral("  Finish->>"));
}

TEST_F(TODFixFormTest, ButtonsAndKeysPage)
{
    TTODFixForm form;
    form.Open(comp, 1, 1);
    form.show();
    ASSERT_EQ(form.Model.LogStart, 55);
    const int grid = form.TODGrid->height();
    // 83 is the last possible page start, 103 entries less the 20 rows shown; the bar's height is
    // the page start as a share of that, in whole pixels.
    EXPECT_EQ(form.PositionPanel->height(), 55 * grid / 83);
    form.Down100Button->click();
    // 55 + 100 would run past the end, so the move stops at 83, where the last entry is in the
    // bottom row.
    EXPECT_EQ(form.Model.LogStart, 83);
    EXPECT_FALSE(form.Down1Button->isEnabled());
    EXPECT_FALSE(form.Down10Button->isEnabled());
    EXPECT_TRUE(form.Up1Button->isEnabled());
    EXPECT_EQ(form.PositionPanel->height(), grid);
    form.Up10Button->click();
    EXPECT_EQ(form.Model.LogStart, 73);

    form.TODGrid->setFocus();
    // With the current cell in the top row, Up has no row left to go to and moves the page by one
    // entry instead, from 73 to 72.
    form.TODGrid->setCurrentCell(0, 1);
    QTest::keyClick(form.TODGrid, Qt::Key_Up);
    EXPECT_EQ(form.Model.LogStart, 72);
    QTest::keyClick(form.TODGrid, Qt::Key_PageUp);
    // Page keys move 19 entries, one fewer than the rows, so one entry stays in view: 72 - 19 =
    // 53, and back to 72.
    EXPECT_EQ(form.Model.LogStart, 53);
    QTest::keyClick(form.TODGrid, Qt::Key_PageDown);
    EXPECT_EQ(form.Model.LogStart, 72);
    // The same at the other edge: Down scrolls because the current cell is already in the last
    // row.
    form.TODGrid->setCurrentCell(19, 1);
    QTest::keyClick(form.TODGrid, Qt::Key_Down);
    EXPECT_EQ(form.Model.LogStart, 73);
    form.Up100Button->click();
    // 73 - 100 stops at 0.
    EXPECT_EQ(form.Model.LogStart, 0);
    EXPECT_FALSE(form.Up100Button->isEnabled());
    EXPECT_EQ(form.PositionPanel->height(), 0);

    // Run 2 has no start: the page stays, the labels empty.
    form.Run2Radio->click();
    EXPECT_EQ(form.Model.SelectedRun(), 2);
    EXPECT_TRUE(form.StartLabel->text().trimmed().isEmpty());
}

TEST_F(TODFixFormTest, ShortLogHasNoNavigation)
{
    ClearTimingLog();
    // Exactly as many entries as rows, the largest log that still needs no paging: the only
    // possible page start is 0.
    for (int i = 0; i < 20; ++i)
        AddToTimingLog(QStringLiteral("note %1").arg(i), false);
    TTODFixForm form;
    form.Open(comp, 1, 1);
    form.show();
    for (QPushButton* b :
         {form.Up1Button, form.Up10Button, form.Up100Button, form.Down1Button, form.Down10Button, form.Down100Button})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(form.PositionPanel->height(), 0);
    // The key has to respect the same limit as the disabled buttons.
    QTest::keyClick(form.TODGrid, Qt::Key_PageDown);
    EXPECT_EQ(form.Model.LogStart, 0);
}

TEST_F(TODFixFormTest, CloseBoxHandsBackThePicksWithTheirLine)
{
    CompetitorType result;
    const bool ran = WhileModal<TTODFixForm>([&] { result = RunTODFix(comp, 1, 1, nullptr); },
                                             [&](TTODFixForm& form) {
                                                 // The pointer is moved over the row first, as an
                                                 // operator's would be, before the click picks it.
                                                 Hover(form, 7);
                                                 EXPECT_EQ(form.PLabel1->text(),
                                                           QStringLiteral("This Finish creates a valid elapsed of"));
                                                 Click(form, 7);
                                                 form.close();  // the close box, not OK
                                             });
    ASSERT_TRUE(ran);
    EXPECT_EQ(result.Time[1].MicroFinish, Tod(10, 1, 5));
    EXPECT_EQ(result.Time[1].Status, 1);
    // The competitor handed in had no audit lines, so this one was written for the pick when the
    // window closed.
    ASSERT_EQ(CountAuditLines(result.Time[1]), 1);
    EXPECT_EQ(AuditLineSource(result.Time[1], 1).trimmed(), QStringLiteral("Electronic Time (via TOD Fix)"));

    // OK without a pick: the copy unchanged.
    const bool again = WhileModal<TTODFixForm>([&] { result = RunTODFix(comp, 1, 1, nullptr); },
                                               [](TTODFixForm& form) { form.OKButton->click(); });
    ASSERT_TRUE(again);
    // The result still holds the earlier pick at this point, so equality shows it was replaced by
    // the untouched copy.
    EXPECT_EQ(result, comp);
}

}  // namespace
