// The time entry window as the operator types into it: the Enter chain from
// the bib through the result to the gate, the main window's grid following
// the bib, and tabbing through a shown result without storing it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "competitors/CompetitorGridAccess.h"
#include "core/Defaults.h"
#include "scoring/AuditLines.h"
#include "tests/support/HalfFixture.h"
#include "timing/screens/TimeEntryForm.h"

namespace {

// The main window's grid as the window uses it.
class RecordingGrid : public CompetitorGridAccess {
public:
    void RefreshCompetitorGrid() override { ++refreshes; }
    void SelectCompetitorRow(int row) override { selected << row; }
    int refreshes = 0;
    QList<int> selected;
};

class TimeEntryFormTest : public HalfTest {
protected:
    TimeEntryFormTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        AddRacers(3);
        SetRunMs(Comp(2), 1, 61230);
        Defaults().CurrentRace = QStringLiteral("entry.Tindrel");
        SetCompetitorGridAccess(&grid);
        form = std::make_unique<TTimeEntryForm>();
        form->CheckBox2->setChecked(false);  // slots stay put unless a test sorts
    }
    void TearDown() override
    {
        form.reset();
        SetCompetitorGridAccess(nullptr);
        HalfTest::TearDown();
    }
    void ShowForm(int runNumber)
    {
        form->SetRunNumber(runNumber);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->BibEdit->setFocus();
    }
    static void Enter(QWidget* w)
    {
        QTest::keyClick(w, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Types the bib and Enter: the entry field has the focus then.
    void TypeBib(const QString& bib)
    {
        form->BibEdit->clear();
        QTest::keyClicks(form->BibEdit, bib);
        Enter(form->BibEdit);
    }
    void TypeEntry(const QString& text)
    {
        form->ResultEdit->selectAll();
        QTest::keyClicks(form->ResultEdit, text);
        Enter(form->ResultEdit);
    }

    RecordingGrid grid;
    std::unique_ptr<TTimeEntryForm> form;
};

TEST_F(TimeEntryFormTest, DsqThenGateThroughTheEnterChain)
{
    ShowForm(1);
    EXPECT_TRUE(form->windowFlags() & Qt::Tool);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->ResultEdit->maxLength(), 15);
    EXPECT_EQ(form->ResultEdit->toolTip(),
              QStringLiteral("can be DNS, DNF, DSQ, S, F, Q or time as mm:ss.hh, sss.hh or mmsshh"));
    EXPECT_TRUE(form->CheckBox1->isChecked());
    EXPECT_TRUE(form->GateEdit->isHidden());

    TypeBib(QStringLiteral("3"));
    EXPECT_EQ(QApplication::focusWidget(), form->ResultEdit);
    EXPECT_EQ(grid.selected.value(0), 3);
    TypeEntry(QStringLiteral("DSQ"));
    // Stored, and the gate asked for next.
    EXPECT_EQ(Run(3).Status, 4);
    EXPECT_GT(Comp(3).ChangeStamp, 0);
    ASSERT_TRUE(form->GateEdit->isVisible());
    EXPECT_EQ(form->GateEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(QApplication::focusWidget(), form->GateEdit);
    EXPECT_GE(grid.refreshes, 1);

    form->GateEdit->selectAll();
    QTest::keyClicks(form->GateEdit, QStringLiteral("12"));
    Enter(form->GateEdit);
    EXPECT_EQ(QApplication::focusWidget(), form->BibEdit);
    EXPECT_EQ(Run(3).GateNumber, 12);
    ASSERT_EQ(CountAuditLines(Run(3)), 1);
    EXPECT_TRUE(AuditLineResult(Run(3), 1).contains(QStringLiteral("DSQ Gate 12")));
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(TimeEntryFormTest, TabbingThroughAShownResultStoresNothing)
{
    ShowForm(1);
    const CompetitorType before = Comp(2);
    TypeBib(QStringLiteral("2"));
    EXPECT_EQ(form->ResultEdit->text(), QStringLiteral("1:01.23"));
    Enter(form->ResultEdit);  // leaves the field as shown
    EXPECT_EQ(QApplication::focusWidget(), form->BibEdit);
    EXPECT_EQ(Comp(2), before);
    EXPECT_EQ(grid.refreshes, 0);

    // A changed text is stored once; leaving it again stores nothing more.
    TypeBib(QStringLiteral("2"));
    TypeEntry(QStringLiteral("1:00.5"));
    EXPECT_EQ(Run(2).MicroFinish - Run(2).MicroStart, 60500000);
    form->ResultEdit->setFocus();
    form->BibEdit->setFocus();
    EXPECT_EQ(CountAuditLines(Run(2)), 1);
}

TEST_F(TimeEntryFormTest, AnotherWindowTakingTheFocusStoresNothing)
{
    ShowForm(1);
    TypeBib(QStringLiteral("2"));
    form->ResultEdit->selectAll();
    QTest::keyClicks(form->ResultEdit, QStringLiteral("DNF"));
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(form->ResultEdit, &away);
    EXPECT_EQ(Run(2).Status, 1);
    Enter(form->ResultEdit);  // back in the window, Enter stores it
    EXPECT_EQ(Run(2).Status, 2);
    EXPECT_EQ(CountAuditLines(Run(2)), 1);
}

TEST_F(TimeEntryFormTest, UnknownBibAndTheTimeOfDayLabel)
{
    ShowForm(12);
    EXPECT_EQ(form->Label2->text(), QStringLiteral("  TOD:"));
    form->SetRunNumber(1);  // set again while it shows: the label follows
    EXPECT_EQ(form->Label2->text(), QStringLiteral("Result"));
    form->SetRunNumber(12);

    TypeBib(QStringLiteral("99"));
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("beep"));
    EXPECT_EQ(prompt.shown[1].text, QStringLiteral("99\r\rUnable to find bib"));
    EXPECT_EQ(QApplication::focusWidget(), form->BibEdit);

    // Jump off: the grid stays and the field shows nothing.
    form->CheckBox1->setChecked(false);
    grid.selected.clear();
    TypeBib(QStringLiteral("2"));
    EXPECT_TRUE(grid.selected.isEmpty());
    EXPECT_TRUE(form->ResultEdit->text().isEmpty());
    form->CheckBox1->setChecked(true);
    TypeBib(QStringLiteral("2"));
    EXPECT_EQ(form->ResultEdit->text(), QStringLiteral("10:01:01.230000"));
}

TEST_F(TimeEntryFormTest, KeepListSortedSortsOnShow)
{
    SetRunMs(Comp(1), 1, 70000);
    SetRunMs(Comp(3), 1, 50000);
    form->CheckBox2->setChecked(true);
    ShowForm(11);
    EXPECT_EQ(Order(), "3 2 1");
    EXPECT_EQ(grid.refreshes, 1);
}

}  // namespace
