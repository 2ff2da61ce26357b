/*
 * Runs the windows that assign bibs, move competitors, set published starts, enter start numbers
 * and edit a block, then checks the competitors' data. A recorder stands in for the main window's
 * grid, so the refreshes and selections a window asks for can be counted. Some windows run modally
 * through RunModal, with their steps executed inside the event loop; the others are shown and
 * driven directly. Competitors are numbered from 1 and start times are in milliseconds, so
 * 10:00:00 is 36000000.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "competitors/AssignBibsForm.h"
#include "competitors/AssignedStartForm.h"
#include "competitors/BlockEditForm.h"
#include "competitors/CompetitorGridAccess.h"
#include "competitors/ManualStartNumberEntryForm.h"
#include "competitors/MoveForm.h"
#include "core/ErrorLog.h"
#include "tests/support/HalfFixture.h"

namespace {

// Records what the windows ask of the main window's grid.
class RecordingGrid final : public CompetitorGridAccess {
public:
    // Requests are only counted or appended, never carried out, so a test can check both how often
    // and in what order they came.
    void RefreshCompetitorGrid() override { ++refreshes; }
    void SelectCompetitorRow(int row) override { selected << row; }
    // The selection is whatever the test puts in first and last; calls to SelectCompetitorRow do
    // not change it.
    int FirstSelectedRow() const override { return first; }
    int LastSelectedRow() const override { return last; }
    void DisableListButtons() override { ++disables; }
    void SetAssignBibsWaitPanelVisible(bool visible) override { waitPanel << visible; }

    int refreshes = 0, disables = 0, first = 0, last = 0;
    QList<int> selected;
    QList<bool> waitPanel;
};

// The recorder is registered after the base set-up and removed before the base tear-down, so
// nothing can call a grid that is about to be destroyed.
class StartToolsWindowsTest : public HalfTest {
protected:
    StartToolsWindowsTest() : HalfTest(1) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        SetCompetitorGridAccess(&grid);
    }
    void TearDown() override
    {
        SetCompetitorGridAccess(nullptr);
        HalfTest::TearDown();
    }

    // Runs the dialog modally; drive runs inside its event loop and must
    // end it.
    static int RunModal(QDialog& dialog, std::function<void()> drive)
    {
        QTimer::singleShot(0, &dialog, [&dialog, drive] {
            drive();
            // A failed ASSERT inside drive returns early and leaves the dialog open. Rejecting it
            // here keeps exec from waiting for ever, and the caller's check for Accepted then
            // fails.
            if (dialog.isVisible())
                dialog.reject();
        });
        return dialog.exec();
    }

    // An unchecked row gets "(-)" after its text, so one joined string shows texts and check
    // states together: "2(-)" is bib 2, unchecked.
    static QStringList ListTexts(const QListWidget& list)
    {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << list.item(i)->text() + (list.item(i)->checkState() == Qt::Checked ? "" : "(-)");
        return out;
    }

    RecordingGrid grid;
};

TEST_F(StartToolsWindowsTest, AssignBibsWindowKeepsTheListWhileTheUserChecks)
{
    for (int i = 1; i <= 6; ++i)
        Comp(Add()).Bib = QString::number(100 + i);
    // Competitor 6 lies outside the selection of 1 to 5, which makes bib 3 taken. Five bibs are
    // needed from 1 upwards, so the list runs to 6, with 3 shown but unchecked.
    Comp(6).Bib = QStringLiteral("3");
    TAssignBibsForm form;
    form.Start = 1;
    form.Fini = 5;
    const int result = RunModal(form, [&] {
        EXPECT_EQ(ListTexts(*form.AvailableBibs).join(','), QStringLiteral("1,2,3 *(-),4,5,6"));
        EXPECT_EQ(form.Label4->text(), QStringLiteral("Last Bib   6"));
        EXPECT_TRUE(form.Label5->isVisible());
        // By the time these steps run, the wait panel has been shown once and hidden again.
        EXPECT_EQ(grid.waitPanel, (QList<bool>{true, false}));

        // Unchecking 2 leaves four checked bibs for five competitors, so the list grows by one
        // row, 7.
        form.AvailableBibs->item(1)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(ListTexts(*form.AvailableBibs).join(','), QStringLiteral("1,2(-),3 *(-),4,5,6,7"));
        // Checking the taken bib is undone by the window, with one message that gives the reason.
        form.AvailableBibs->item(2)->setCheckState(Qt::Checked);
        EXPECT_EQ(form.AvailableBibs->item(2)->checkState(), Qt::Unchecked);
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_TRUE(
            prompt.shown[0].text.endsWith("This bib is already assigned to a competitor outside the selection"));

        // Each bad entry is put back to 1 with one message, so three entries give exactly three.
        for (const char* bad : {"0", "-4", "x"}) {
            form.FirstBibEdit->setText(QString::fromLatin1(bad));
            form.FirstBibEditExit();
            EXPECT_EQ(form.FirstBibEdit->text(), QStringLiteral("1")) << bad;
        }
        EXPECT_EQ(prompt.Texts().count(QStringLiteral("Invalid numeric value, must be 1 or higher")), 3);
        // Changing the text is enough to rebuild the list; the exit handler is not called here.
        // Bibs 20 to 24 are all free, so five rows suffice.
        form.FirstBibEdit->setText(QStringLiteral("20"));
        EXPECT_EQ(ListTexts(*form.AvailableBibs).join(','), QStringLiteral("20,21,22,23,24"));
        form.OKButton->click();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    // Writing the bibs is a separate call after the window was accepted. Competitors 1 to 5 take
    // 20 to 24 in order, and competitor 6 keeps 3.
    form.AssignBibs();
    EXPECT_EQ(Order(), "20 21 22 23 24 3");
}

TEST_F(StartToolsWindowsTest, MoveWindowMovesOnceAndItsCloseBoxActsAsCancel)
{
    for (int i = 0; i < 7; ++i)
        Add();
    TMoveForm form;
    EXPECT_EQ(MoveForm(), &form);
    // The block of 5 and 6 goes in front of competitor 2, so 1 2 3 4 5 6 7 becomes 1 5 6 2 3 4 7.
    form.FirstComp = 5;
    form.LastComp = 6;
    form.show();
    EXPECT_EQ(grid.disables, 1);
    form.MoveTo(2);
    EXPECT_EQ(Order(), "1 5 6 2 3 4 7");
    EXPECT_FALSE(form.isVisible());
    // Each way of closing must refresh the grid exactly once. The count therefore rises by one
    // through the move, the refused move, the close box and the button.
    EXPECT_EQ(grid.refreshes, 1);

    form.show();
    form.MoveTo(0);  // refused, logged; the window still closes
    EXPECT_EQ(Order(), "1 5 6 2 3 4 7");
    EXPECT_TRUE(ErrorLogText().contains("Move.pas"));
    EXPECT_EQ(grid.refreshes, 2);

    form.show();
    form.close();  // the close box
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(grid.refreshes, 3);
    form.show();
    form.BitBtn1->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(grid.refreshes, 4);
    EXPECT_EQ(Order(), "1 5 6 2 3 4 7");
}

TEST_F(StartToolsWindowsTest, PublishedStartsWindow)
{
    for (int i = 0; i < 9; ++i)
        Add();
    TAssignedStartForm form;
    // Competitors 1 and 9 stay outside the block, to show at the end that nothing beyond 2 to 8 is
    // written.
    form.FirstComp = 2;
    form.LastComp = 8;
    form.NumComps = 7;
    const int result = RunModal(form, [&] {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Set Published Start Times (7 Competitors)"));
        form.BitBtn1->click();  // no first start
        EXPECT_EQ(prompt.Texts().last(), QStringLiteral("Must enter a Start Time for the First Competitor"));

        form.FirstStartTimeEdit->setFocus();
        // Real key events are used because a filter on typing does not act on setText. The letters
        // are dropped and the rest stays.
        QTest::keyClicks(form.FirstStartTimeEdit, QStringLiteral("1a0:0x0:00"));
        EXPECT_EQ(form.FirstStartTimeEdit->text(), QStringLiteral("10:00:00"));
        form.FirstStartTimeEditExit();
        form.NumPerInterval->setText(QStringLiteral("0"));
        form.NumPerIntervalExit();
        EXPECT_EQ(prompt.Texts().last(), QStringLiteral("Must be at least 1 person per start interval"));
        EXPECT_EQ(form.NumPerInterval->text(), QStringLiteral("1"));

        // 200 hours apart: the last would not fit; refused, nothing set.
        form.ButtonCustom->click();
        EXPECT_TRUE(form.CustomTimeEdit->isVisible());
        // With one competitor per interval the last start would be 10 + 6 x 200 = 1210 hours, or
        // 4356000000 ms, more than a signed 32-bit number can hold.
        form.CustomTimeEdit->setText(QStringLiteral("200:00:00"));
        form.CustomTimeEditExit();
        form.BitBtn1->click();
        EXPECT_EQ(prompt.shown.back().kind, QStringLiteral("warning"));
        EXPECT_TRUE(prompt.shown.back().text.startsWith("Published Times cannot be set for 7 Competitors"));
        EXPECT_TRUE(form.isVisible());

        form.Button30->click();
        EXPECT_FALSE(form.CustomTimeEdit->isVisible());
        // Two per interval, 30 seconds apart: 2 and 3 start at 10:00:00, 4 and 5 at 10:00:30, 6
        // and 7 at 10:01:00, and 8 alone at 10:01:30, which is 36090000 ms.
        form.NumPerInterval->setText(QStringLiteral("2"));
        form.BitBtn1->click();  // Cancel at the confirmation keeps the window
        EXPECT_EQ(prompt.shown.back().kind, QStringLiteral("infookcancel"));
        EXPECT_TRUE(prompt.shown.back().text.endsWith("Last competitor  10:01:30.00"));
        EXPECT_TRUE(form.isVisible());
        for (int i = 1; i <= 9; ++i)
            EXPECT_EQ(Comp(i).Time[1].AssStart, 0);
        // Without a queued answer the confirmation counted as Cancel, so the "yes" has to be
        // queued before this second click.
        prompt.QueueAnswer(true);
        form.BitBtn1->click();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(Comp(1).Time[1].AssStart, 0);
    EXPECT_EQ(Comp(2).Time[1].AssStart, 36000000);
    EXPECT_EQ(Comp(8).Time[1].AssStart, 36090000);
    EXPECT_EQ(Comp(9).Time[1].AssStart, 0);
}

TEST_F(StartToolsWindowsTest, ManualStartNumbersWindow)
{
    for (int i = 0; i < 3; ++i)
        Add();
    Comp(3).StartNumber = QStringLiteral("8");
    TManualStartNumberEntryForm form;
    EXPECT_EQ(ManualStartNumberEntryForm(), &form);
    form.show();
    // Setting the text looks up the bib at once, fills in the stored start number and selects the
    // row, without any exit handler.
    form.BibEdit->setText(QStringLiteral("3"));
    EXPECT_EQ(form.StartNumberEdit->text(), QStringLiteral("8"));
    EXPECT_EQ(grid.selected, (QList<int>{3}));
    // Leaving the field stores the number, stamps the competitor and refreshes once. Rows 1 and 3
    // are selected in turn, so the edited row is the one left selected.
    form.StartNumberEdit->setText(QStringLiteral("1"));
    form.StartNumberEditExit();
    EXPECT_EQ(Comp(3).StartNumber, QStringLiteral("1"));
    EXPECT_NE(Comp(3).ChangeStamp, 0);
    EXPECT_EQ(grid.refreshes, 1);
    EXPECT_EQ(grid.selected, (QList<int>{3, 1, 3}));

    // An unknown bib empties the number field. Entering that field then beeps and shows a message,
    // and leaving it stores nothing, so the refresh count stays at 1.
    form.BibEdit->setText(QStringLiteral("77"));
    EXPECT_TRUE(form.StartNumberEdit->text().isEmpty());
    form.StartNumberEditEnter();
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("beep"));
    EXPECT_EQ(prompt.shown[1].text, QStringLiteral("77\r\rUnable to find bib"));
    form.StartNumberEdit->setText(QStringLiteral("5"));
    form.StartNumberEditExit();
    EXPECT_EQ(grid.refreshes, 1);

    form.BibEdit->setText(QStringLiteral("2"));
    // An empty number is accepted as a value and leaves the competitor without a start number.
    form.StartNumberEdit->clear();
    form.StartNumberEditExit();
    EXPECT_TRUE(Comp(2).StartNumber.isEmpty());
}

TEST_F(StartToolsWindowsTest, BlockEditWindowRefusesABadTimeOnceAndKeepsTheBlock)
{
    H().XC = true;
    for (int i = 1; i <= 5; ++i) {
        CompetitorType& c = Comp(Add());
        // The teams alternate between T1 and T0, which gives the team box its two entries.
        c.Team = QStringLiteral("T%1").arg(i % 2);
        c.Time[1].AssStart = 1000;
    }
    // A full copy of the half, so that the refused OK can be shown to have changed nothing, not
    // even the team, whose entry was valid.
    const SexType before = Half();
    grid.first = 2;
    grid.last = 4;
    TBlockEditForm form;
    const int result = RunModal(form, [&] {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Block Edit - 3 competitors"));
        EXPECT_EQ(form.CountLabel->text(), QStringLiteral("Changes apply to all 3 competitors in the block"));
        EXPECT_EQ(form.TeamCombo->count(), 2);
        // isVisibleTo tells whether a field is hidden within the form, whatever the state of the
        // form itself.
        EXPECT_TRUE(form.PublishedStartEdit->isVisibleTo(&form));
        EXPECT_FALSE(form.Run2Edit->isVisibleTo(&form));
        EXPECT_FALSE(form.USCSAClassCombo->isVisibleTo(&form));

        // A star clears the team: after the accepted OK, competitors 2 to 4 have none. The bad
        // time must be found before any field is written.
        form.TeamCombo->setEditText(QStringLiteral("*"));
        form.PublishedStartEdit->setText(QStringLiteral("10:00x"));
        form.OKButton->click();
        EXPECT_EQ(prompt.shown.size(), 1u);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(Half() == before);

        form.PublishedStartEdit->setText(QStringLiteral("10:00:00"));
        // "c" is completed to "Comp" on leaving the field and stored as 2147483647, the largest
        // signed 32-bit value, as a marker and not as a sum.
        form.AmountPaidEdit->setText(QStringLiteral("c"));
        form.AmountPaidEditExit();
        EXPECT_EQ(form.AmountPaidEdit->text(), QStringLiteral("Comp"));
        form.OKButton->click();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    // Still the one message from the bad time; the second OK added none.
    EXPECT_EQ(prompt.shown.size(), 1u);
    for (int i = 2; i <= 4; ++i) {
        EXPECT_TRUE(Comp(i).Team.isEmpty());
        EXPECT_EQ(Comp(i).Time[1].AssStart, 36000000);
        EXPECT_EQ(Comp(i).AmountPaid, 2147483647);
    }
    EXPECT_EQ(Comp(1).Team, QStringLiteral("T1"));
    EXPECT_EQ(Comp(5).Time[1].AssStart, 1000);
}

}  // namespace
