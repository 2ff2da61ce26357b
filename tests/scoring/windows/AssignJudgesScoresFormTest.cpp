/*
 * Drives the judges' score window with key presses and focus moves and checks what reaches rider
 * 12's run 2. The fixture fills one half, registers a view that counts grid refreshes and records
 * the rows the window asks for. A test shows the window, types into the field that has the focus
 * and presses Enter, which moves on and so makes the field just left store its content. The window
 * must be active before keys are sent, because the helpers take their target from
 * QApplication::focusWidget().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <vector>

#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/RaceStore.h"
#include "scoring/JudgeScoreEntry.h"
#include "scoring/windows/AssignJudgesScoresForm.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// Counts redraw requests, so a test can tell a stored score, which causes some, from an unknown
// bib, which causes none.
class CountingViews : public MainWindowViews {
public:
    void RefreshCompetitorGrid() override { ++refreshes; }
    int refreshes = 0;
};

// A halfpipe in round 1 with four judges and riders 12 and 15; rider 12's
// run 2 holds a sixth judge's score. The window edits run 2 and is shown,
// active, beside a stand-in main window.
class AssignJudgesScoresFormTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        Race().CurrentSex = 1;
        SexType& half = CurrentHalf();
        half.NonComp.Header.Snowboard = true;
        half.NonComp.Header.SnowboardCurrentRound = 1;
        half.NonComp.Header.SnowboardNumJudges = 4;
        // The pre-increment puts the riders in slots 1 and 2, so competitor 1 is bib 12 and slot 0
        // stays unused.
        for (const char* bib : {"12", "15"})
            half.Comps[++half.NumberComps].Bib = QString::fromLatin1(bib);
        // Slot 6 lies beyond the header's four judges; later checks use the 777 to show that
        // storing another score leaves it alone.
        EntryRun(half, 1, 2).Score[6] = 777;
        SetMainWindowViews(&views);

        main = std::make_unique<QWidget>();
        main->setObjectName(QStringLiteral("MainForm"));
        main->move(40, 30);
        form = std::make_unique<TAssignJudgesScoresForm>();
        form->MoveGridToRow = [this](int row) { rows.push_back(row); };
        form->RunNumber = 2;
    }
    void TearDown() override
    {
        // The form goes first, while the main window and the globals still exist; left to the
        // fixture's destructor it would outlive GlobalsTest::TearDown.
        form.reset();
        main.reset();
        GlobalsTest::TearDown();
    }
    void Show()
    {
        form->show();
        // Without an active window focusWidget() returns null, and Type and Enter would have no
        // widget to send their keys to.
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Types into the field that has the focus.
    void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // The target is looked up at each call, so repeated calls walk along the fields as the focus
    // moves.
    void Enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    static JudgedRunType& Run12() { return EntryRun(CurrentHalf(), 1, 2); }

    CountingViews views;
    std::unique_ptr<QWidget> main;
    std::unique_ptr<TAssignJudgesScoresForm> form;
    std::vector<int> rows;
};

}  // namespace

TEST_F(AssignJudgesScoresFormTest, ShowingEmptiesTheFieldsBesideTheMainWindow)
{
    form->Edit1->setText(QStringLiteral("left over"));
    form->Edit6->setText(QStringLiteral("15"));
    form->ComboBox1->setCurrentText(QStringLiteral("DSQ"));
    Show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Scores"));
    EXPECT_TRUE(form->windowFlags() & Qt::Tool);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->GroupBox1->title(), QStringLiteral("Run 2"));
    EXPECT_EQ(form->Edit1->text(), QString());
    EXPECT_EQ(form->Edit6->text(), QString());
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("DNS"));
    // With the main window at (40, 30) this expects the form at (640, 130).
    EXPECT_EQ(form->pos(), main->pos() + QPoint(600, 100));
    // A pick list: no text of the operator's own.
    EXPECT_FALSE(form->ComboBox1->isEditable());
    EXPECT_EQ(form->ComboBox1->count(), 4);
}

TEST_F(AssignJudgesScoresFormTest, TypedScoresAreStoredOnLeavingAndShownAgain)
{
    Show();
    // Moving through a judge field types nothing: the status stays.
    form->Edit1->setFocus();
    QTest::keyClick(form->Edit1, Qt::Key_Tab);
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("DNS"));

    form->Edit6->setFocus();
    Type(QStringLiteral("12"));
    Enter();
    // Enter in the bib moves to judge A; leaving the bib showed the rider.
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1);
    EXPECT_EQ(rows, std::vector<int>{1});
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("0.00"));

    // Read after the bib lookup, so a larger stamp later on comes from storing the score.
    const int64_t before = CurrentHalf().Comps[1].ChangeStamp;
    // The field shows 0.00, so it is emptied to make 85.5 the whole entry; clear() sends no key
    // event and does not count as typing.
    form->Edit1->clear();
    Type(QStringLiteral("85.5"));
    // A key in a judge field sets the status to OK.
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("OK"));
    Enter();
    EXPECT_EQ(QApplication::focusWidget(), form->Edit2);

    // Scores are held in hundredths: 85.5 is stored as 8550 and shown again as 85.50.
    EXPECT_EQ(Run12().Score[1], 8550);
    EXPECT_EQ(Run12().Status, 1);
    EXPECT_EQ(Run12().Score[6], 777);
    EXPECT_GT(CurrentHalf().Comps[1].ChangeStamp, before);
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("85.50"));
    EXPECT_EQ(form->Label7->text(), QStringLiteral("Result:  85.50"));
    EXPECT_GE(views.refreshes, 2);

    // Choosing DNF and leaving the list stores status 2.
    form->ComboBox1->setFocus();
    form->ComboBox1->setCurrentText(QStringLiteral("DNF"));
    form->Edit6->setFocus();
    EXPECT_EQ(Run12().Status, 2);
    EXPECT_EQ(Run12().Score[1], 8550);
    EXPECT_EQ(form->Label7->text(), QStringLiteral("Result:  DNF"));
}

TEST_F(AssignJudgesScoresFormTest, AnUnknownBibStoresNothingAndKeepsTheFields)
{
    Show();
    form->Edit6->setFocus();
    Type(QStringLiteral("99"));
    Enter();
    // The focus has moved to judge A although the bib was not found, so the 50 lands in Edit1.
    Type(QStringLiteral("50"));
    Enter();
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("50"));
    EXPECT_EQ(form->Edit6->text(), QStringLiteral("99"));
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("OK"));
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(views.refreshes, 0);
    // The expected run is a default one plus the fixture's 777, so the comparison covers the
    // status and the other scores at once.
    JudgedRunType untouched;
    untouched.Score[6] = 777;
    EXPECT_EQ(Run12(), untouched);
    EXPECT_EQ(LastChangeStamp(), 0);
}

// Blanks around a score do not count; a field that is not a score stores
// nothing, keeps what was typed and says so.
TEST_F(AssignJudgesScoresFormTest, BlanksAroundAScoreCountNothingAndARefusedEntryIsKept)
{
    Show();
    form->Edit6->setFocus();
    Type(QStringLiteral("12"));
    Enter();
    // Typed without clearing first: 85.50 can come out only if these keys replace the 0.00 that
    // the bib lookup put there.
    Type(QStringLiteral(" 85.5 "));
    Enter();
    EXPECT_EQ(Run12().Score[1], 8550);
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("85.50"));
    EXPECT_TRUE(prompt.shown.empty());

    form->Edit2->setText(QString());
    // The comma is not taken as a decimal point, so this entry is refused instead of being read as
    // 85.5.
    Type(QStringLiteral("85,5"));
    Enter();
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("85,5"));
    EXPECT_EQ(Run12().Score[2], 0);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, TAssignJudgesScoresForm::InvalidScoreText);
}

TEST_F(AssignJudgesScoresFormTest, JudgeEIsThereForFiveJudgesOrMoreAndEnterFollowsIt)
{
    struct Case {
        int judges;
        bool eShown;
    };
    for (const Case c : {Case{4, false}, Case{5, true}, Case{6, true}}) {
        CurrentHalf().NonComp.Header.SnowboardNumJudges = c.judges;
        // Hiding first makes the next show() a real one, which lays the fields out for the new
        // judge count; on the first pass the window is still hidden and this does nothing.
        form->hide();
        Show();
        EXPECT_EQ(form->Edit5->isVisible(), c.eShown) << c.judges;
        EXPECT_EQ(form->Label5->isVisible(), c.eShown) << c.judges;

        form->Edit1->setFocus();
        for (QLineEdit* next : {form->Edit2, form->Edit3, form->Edit4}) {
            Enter();
            EXPECT_EQ(QApplication::focusWidget(), next) << c.judges;
        }
        Enter();
        // With four judges Enter skips the hidden Edit5 and goes from judge D to the bib; with
        // five or six it stops at Edit5 first.
        EXPECT_EQ(QApplication::focusWidget(), c.eShown ? form->Edit5 : form->Edit6) << c.judges;
        if (c.eShown) {
            Enter();
            EXPECT_EQ(QApplication::focusWidget(), form->Edit6) << c.judges;
        }
    }
}
