/*
 * Drives the main window's sort menu, the Masters sort dialog and the notes window through their
 * own actions and controls, then compares the competitor order, the prompts and the saved bytes.
 * The fixture installs a scripted prompt, so a test queues an answer before the click that asks
 * for it and reads afterwards what was asked. Dialogs that block are driven by a zero-delay timer
 * queued before they open. Tests that sort added competitors refresh the grid before they click.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include "app/CompetitorGrid.h"
#include "app/HeaderSheets.h"
#include "app/MainForm.h"
#include "app/MainFormSortMenu.h"
#include "app/Masters2ndRunOptionsSortOnlyForm.h"
#include "competitors/NotesForm.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/Paths.h"
#include "core/Prompt.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/ScriptedPrompt.h"

namespace {

class SortAndNotesTest : public HalfTest {
protected:
    SortAndNotesTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        SetPrompt(&prompt);
    }
    void TearDown() override
    {
        // The prompt is a member and dies with the fixture, so the pointer to it is withdrawn
        // first.
        SetPrompt(nullptr);
        HalfTest::TearDown();
    }
    // Finds the action by object name anywhere under the main window and triggers it, so no menu
    // has to be open. The assertion ends only this helper: on an unknown name nothing is triggered
    // and the calling test runs on.
    void Click(const char* name)
    {
        QAction* item = form.findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
    }
    // Rows count from 1 and both ends are included, while the model counts from 0: SelectRows(3,
    // 5) selects model rows 2, 3 and 4. The rows after the first are added through the selection
    // model, so that they extend the block instead of replacing it.
    void SelectRows(int first, int last)
    {
        form.CompGrid->clearSelection();
        form.CompGrid->selectRow(first - 1);
        for (int r = first + 1; r <= last; ++r)
            form.CompGrid->selectionModel()->select(form.CompGrid->model()->index(r - 1, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    ScriptedPrompt prompt;
    TMainForm form;
};

TEST_F(SortAndNotesTest, OneSelectedRowSortsAllABlockOnlyItsRows)
{
    for (int i = 0; i < 6; ++i)
        Add();
    RefreshCompetitorGrid(Half());
    SelectRows(2, 2);
    Click("Descending1");
    EXPECT_EQ(Order(), "6 5 4 3 2 1");
    EXPECT_EQ(form.CompGrid->model()->index(0, 0).data().toString(), "6");

    // Rows 3 to 5 hold 4 3 2 at this point. Sorting only those gives 2 3 4, with 6 5 still in
    // front and 1 behind.
    SelectRows(3, 5);
    Click("Ascending1");
    EXPECT_EQ(Order(), "6 5 2 3 4 1");
    EXPECT_EQ(form.CompGrid->model()->index(2, 0).data().toString(), "2");

    // Cancelled confirmation: no change.
    SelectRows(1, 1);
    // Queued before the click, since the question is asked and answered inside trigger().
    prompt.QueueAnswer(false);
    Click("Ascending17");
    EXPECT_EQ(Order(), "6 5 2 3 4 1");
    EXPECT_EQ(prompt.shown.back().kind, "confirmokcancel");

    // A Bibbo entry of letters: the box, nothing sorted.
    prompt.QueueInput("x");
    Click("Bibboon1st1");
    EXPECT_EQ(prompt.shown.back().text, "'x'\r\rInvalid entry for number to reverse in Bibbo");
    EXPECT_EQ(Order(), "6 5 2 3 4 1");
}

TEST_F(SortAndNotesTest, PopUpHangsOnTheSortButtonWithTheLayoutsNames)
{
    QMenu* popUp = SortPopUp(form);
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(CreateSortPopUp(form), popUp);  // made once
    auto* third = form.findChild<QMenu*>("ThirdRun1");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->menuAction()->text(), "Third Run");
    EXPECT_EQ(third->actions().value(0)->objectName(), "Ascending13");
    EXPECT_EQ(form.findChildren<QPushButton*>("SortButton").size(), 1);
    // The expected point lies 8 past the sum of the x values (100 + 300) and 96 past the sum of
    // the y values (50 + 400).
    EXPECT_EQ(SortPopUpPoint({100, 50}, {300, 400}), QPoint(408, 546));

    QPushButton* button = form.findChild<QPushButton*>("SortButton");
    form.show();
    // The check that follows is reached only if showing the menu does not block, as a modal exec
    // would.
    QTest::mouseRelease(button, Qt::RightButton);
    EXPECT_TRUE(popUp->isVisible());
    popUp->hide();
    form.hide();
}

// The dialog is driven while it is open; it keeps its choices.
TEST_F(SortAndNotesTest, MastersOptionsSortOnOKAndAreKept)
{
    TMasters2ndRunOptionsSortOnlyForm dialog;
    EXPECT_EQ(dialog.windowTitle(), "Masters - 2nd Run Sort Options");
    EXPECT_EQ(dialog.TimeOrderRadio->ItemIndex(), 0);
    EXPECT_EQ(dialog.DNFRadio->ItemIndex(), 0);
    for (int i = 0; i < 4; ++i)
        Add();
    // Runs inside Execute's event loop once the dialog is open; without it the call would wait for
    // a user.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.TimeOrderRadio->Button(2)->click();
        dialog.DNFRadio->Button(1)->click();
        dialog.accept();
    });
    int timeOrder = -1, dnf = -1;
    EXPECT_TRUE(dialog.Execute(timeOrder, dnf));
    EXPECT_EQ(timeOrder, 2);
    EXPECT_EQ(dnf, 1);

    QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
    // Back to -1, so that a cancelled Execute can be seen to leave timeOrder unwritten.
    timeOrder = dnf = -1;
    EXPECT_FALSE(dialog.Execute(timeOrder, dnf));
    EXPECT_EQ(timeOrder, -1);
    EXPECT_EQ(dialog.TimeOrderRadio->ItemIndex(), 2);
    EXPECT_EQ(dialog.DNFRadio->ItemIndex(), 1);

    // Through the pop-up: Cancel leaves the order.
    RefreshCompetitorGrid(Half());
    QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
    Click("Masters2ndRunSortOptions1");
    EXPECT_EQ(Order(), "1 2 3 4");
}

TEST_F(SortAndNotesTest, EditNotesShowsTheNotesWindow)
{
    auto* edit = form.menuBar()->findChild<QMenu*>("Edit1");
    ASSERT_NE(edit, nullptr);
    const QList<QAction*> menus = form.menuBar()->actions();
    EXPECT_EQ(menus.indexOf(edit->menuAction()), menus.indexOf(form.File1->menuAction()) + 1);
    EXPECT_EQ(edit->title(), "&Edit");
    QAction* notes = form.findChild<QAction*>("Notes2");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->text(), "&Notes");
    EXPECT_EQ(notes->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    // Hidden first, so that the visibility checked below comes from the action and not from an
    // earlier test.
    NotesForm()->hide();
    notes->trigger();
    EXPECT_TRUE(NotesForm()->isVisible());
    EXPECT_FALSE(NotesForm()->isModal());
    NotesForm()->hide();
}

// Notes typed on several lines come back from the race file as typed, and
// the notes written again are the same byte for byte.
TEST_F(SortAndNotesTest, MultiLineNoteSurvivesSaveAndReload)
{
    QTemporaryDir dir;
    AssignDataPath(dir.path());
    const QString file = JoinPath(dir.path(), "Notes.Tindrel");
    ASSERT_TRUE(NewRace(file, false));
    form.HeaderToScreen(CurrentHalf().NonComp);
    // Covers an empty line, leading spaces and a bar, the character that separates lines in the
    // file.
    const QString typed = QStringLiteral("first line\nsecond line\n\n  indented | bar\nend");
    NotesForm()->Memo2->setPlainText(typed);
    NotesForm()->PageControl1->setCurrentIndex(1);
    form.ScreenToHeader(CurrentHalf().NonComp);
    ASSERT_TRUE(SaveRace());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    // Closed here because the same QFile object is opened again for the second read.
    f.close();

    // Other text and another tab, so that the checks below pass only if both are really restored.
    NotesForm()->Memo2->setPlainText("stale");
    NotesForm()->PageControl1->setCurrentIndex(0);
    ASSERT_TRUE(LoadRace());
    // What the load shows in the main window.
    form.HeaderToScreen(CurrentHalf().NonComp);
    // The typed "|" reads back as a line break, as the race file keeps it.
    const QString shown = QString(typed).replace('|', '\n');
    EXPECT_EQ(NotesForm()->Memo2->toPlainText(), shown);
    // Memory holds carriage return and line feed for a break, the memo a line feed alone and the
    // file a bar.
    EXPECT_EQ(CurrentHalf().NonComp.Notes.Page[2], QString(shown).replace("\n", "\r\n"));
    EXPECT_EQ(NotesForm()->PageControl1->currentIndex(), 1);
    form.ScreenToHeader(CurrentHalf().NonComp);
    ASSERT_TRUE(SaveRace());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto notesOf = [](const QByteArray& text) {
        const qsizetype from = text.indexOf("<Notes>");
        return text.mid(from, text.indexOf("</Notes>") - from);
    };
    // The empty line becomes two bars in a row. The typed bar is written like a separator, which
    // is why it cannot be told from a line break afterwards.
    EXPECT_TRUE(notesOf(saved).contains("<Page2>first line|second line||  indented | bar|end</Page2>"));
    EXPECT_EQ(notesOf(f.readAll()), notesOf(saved));
}

}  // namespace
