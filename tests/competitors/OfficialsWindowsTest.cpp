/*
 * Tests the two windows that look up race officials by the beginning of a name. The database
 * window searches a local database and the loaded officials list side by side, and can store and
 * delete people in the database; the match window offers the fitting list entries and gives back
 * the number of the chosen one. Each test has a data folder of its own and the same three list
 * entries. Message boxes are recorded in prompt, where answers can be queued beforehand.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include "competitors/OfficialsDBForm.h"
#include "competitors/OfficialsMatchForm.h"
#include "competitors/lists/PointsLists.h"
#include "core/DataFolder.h"
#include "core/ErrorLog.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class OfficialsWindowsTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        AssignDataPath(tmp.path());
        SetErrorLoggingOn(true);
        // Each entry is "LAST, First", a role and a number. Two last names begin with SM; the
        // third entry has S only as the initial of its first name.
        OfficialsList().Entries = {{"SMITH, Ann", "O", "6588888"}, {"SMALL, Bob", "CO", "12"},
                                   {"JONES, Sam", "O", "34"}};
    }
    void TearDown() override
    {
        // The list is global and would otherwise reach the next test.
        OfficialsList().Entries.clear();
        GlobalsTest::TearDown();
    }
    static QString Cell(const QTableWidget* grid, int row, int column)
    {
        const QTableWidgetItem* item = grid->item(row, column);
        // A cell that was never filled has no item and is read as empty text.
        return item ? item->text() : QString();
    }
    static QStringList Column(const QTableWidget* grid, int column)
    {
        QStringList out;
        // Row 0 holds the headings, so the data begin at row 1.
        for (int row = 1; row < grid->rowCount(); ++row)
            out << Cell(grid, row, column);
        return out;
    }
    QTemporaryDir tmp;
};

// The caller's contract: fields filled (or "Clear All"), shown, OK stores the
// person and leaves the fields for the caller to copy.
TEST_F(OfficialsWindowsTest, DatabaseWindowSearchesBothSourcesPicksDeletesAndStores)
{
    TOfficialsDBForm form;
    EXPECT_EQ(OfficialsDBForm(), &form);
    // The constructor does not open the database; InitOfficialsDB does, and people can be added
    // after it.
    EXPECT_FALSE(form.IsFDConnReady());
    form.InitOfficialsDB();
    ASSERT_TRUE(form.IsFDConnReady());
    form.AddOfficial("SMYTHE", "Bo", "USA", "77", "COURSE CREW");
    form.AddOfficial("smart", "Al", "CAN", "", "HAND TIMING");
    form.AddOfficial("JONES", "Kim", "CAN", "", "");

    form.ClearAllButtonClick();
    // Clear All puts CAN in the nation field instead of emptying it.
    EXPECT_EQ(form.NationEdit->text(), QStringLiteral("CAN"));
    form.show();
    form.LastEdit->setText(QStringLiteral("Sm"));
    // The match ignores case and takes no notice of the nation: SMYTHE is listed as USA although
    // the field says CAN.
    EXPECT_EQ(Column(form.LocalDBGrid, 1), QStringList({"SMYTHE", "smart"}));
    EXPECT_EQ(Cell(form.LocalDBGrid, 0, 5), QStringLiteral("Most recent role"));
    EXPECT_EQ(form.DBMatchesLabel->text(), QStringLiteral("2 matches"));
    EXPECT_EQ(form.LocalDBGrid->item(1, 6)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(Cell(form.LocalDBGrid, 1, 6), TOfficialsDBForm::DeleteMark(form.LocalDBGrid->font()));
    EXPECT_EQ(Column(form.OfficialsGrid, 1), QStringList({"SMITH", "SMALL"}));
    // The list entries carry no nation; the grid shows CAN for them.
    EXPECT_EQ(Column(form.OfficialsGrid, 3), QStringList({"CAN", "CAN"}));
    EXPECT_EQ(form.OfficialsMatchesLabel->text(), QStringLiteral("2 matches"));

    // A pick from the list fills four fields and searches nothing; the role stays.
    form.RoleComboBox->setEditText(QStringLiteral("COURSE CREW"));
    form.OfficialsGridClickCell(1, 2);
    EXPECT_EQ(form.LastEdit->text() + form.FirstEdit->text() + form.NationEdit->text() + form.ACAEdit->text(),
              QStringLiteral("SMITHAnnCAN6588888"));
    EXPECT_EQ(form.RoleComboBox->currentText(), QStringLiteral("COURSE CREW"));
    // The flag must be down again after the pick. That no search ran shows in the next line:
    // neither SMYTHE nor smart begins with SMITH, yet both are still listed.
    EXPECT_FALSE(form.DoingSelect);
    EXPECT_EQ(Column(form.LocalDBGrid, 1), QStringList({"SMYTHE", "smart"}));

    // A pick from the database fills all five; the heading row does nothing.
    form.LocalDBGridClickCell(0, 1);
    EXPECT_EQ(form.LastEdit->text(), QStringLiteral("SMITH"));
    form.LocalDBGridClickCell(1, 2);
    EXPECT_EQ(form.LastEdit->text() + form.ACAEdit->text() + form.RoleComboBox->currentText(),
              QStringLiteral("SMYTHE77COURSE CREW"));

    // The delete mark asks; No keeps the row, Yes removes only it.
    form.FirstEdit->clear();
    form.LastEdit->setText(QStringLiteral("sm"));
    // No answer is queued, which counts as No.
    form.LocalDBGridClickCell(2, 6);
    ASSERT_FALSE(prompt.shown.empty()) << ErrorLogText().toStdString();
    EXPECT_EQ(prompt.shown.back().text, QStringLiteral("Do you really want to delete the\rrecord for \"smart, Al\" ?"));
    EXPECT_EQ(Column(form.LocalDBGrid, 1).size(), 2);
    prompt.QueueAnswer(true);
    form.LocalDBGridClickCell(2, 6);
    EXPECT_EQ(Column(form.LocalDBGrid, 1), QStringList({"SMYTHE"}));
    // The JONES record is still found, so the deletion took only the one row.
    form.LastEdit->setText(QStringLiteral("J"));
    EXPECT_EQ(Column(form.LocalDBGrid, 1), QStringList({"JONES"}));

    // OK stores the person; with no last name it stores nothing; both close.
    form.ClearAllButtonClick();
    // The apostrophe must survive both storing and searching; the search below also uses lower
    // case.
    form.LastEdit->setText(QStringLiteral("O'BRIEN"));
    form.FirstEdit->setText(QStringLiteral("Pat"));
    form.RoleComboBox->setEditText(QStringLiteral("STARTER"));
    form.OKButtonClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.SearchOfficialsDB(QStringLiteral("o'b"), QString()).size(), 1);
    EXPECT_EQ(form.SearchOfficialsDB(QStringLiteral("o'b"), QString())[0].Role, QStringLiteral("STARTER"));
    form.ClearAllButtonClick();
    form.OKButtonClick();
    // Empty search texts match everyone. Three were added, one deleted and one stored by OK, which
    // leaves 3; a nameless record would make it 4.
    EXPECT_EQ(form.SearchOfficialsDB(QString(), QString()).size(), 3);

    form.SpeedButton34Click();
    EXPECT_TRUE(prompt.shown.back().text.startsWith(QStringLiteral("Local Officials Database\r\r")));
}

TEST_F(OfficialsWindowsTest, WithoutItsDatabaseTheWindowStillServesTheOfficialsList)
{
    // A folder under the database's file name keeps it from being opened as a file.
    ASSERT_TRUE(QDir().mkpath(OfficialsDatabaseFileName()));
    TOfficialsDBForm form;
    form.InitOfficialsDB();
    EXPECT_FALSE(form.IsFDConnReady());
    form.show();
    // A marker text: a search without a database must leave this label as it is.
    form.DBMatchesLabel->setText(QStringLiteral("left alone"));
    // Only the first name is given, so JONES, Sam is found while SMITH, Ann and SMALL, Bob are
    // not.
    form.FirstEdit->setText(QStringLiteral("s"));
    EXPECT_EQ(Column(form.LocalDBGrid, 1), QStringList());
    EXPECT_EQ(form.DBMatchesLabel->text(), QStringLiteral("left alone"));
    EXPECT_EQ(Column(form.OfficialsGrid, 1), QStringList({"JONES"}));
    form.LastEdit->setText(QStringLiteral("X"));
    form.OKButtonClick();
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(OfficialsWindowsTest, MatchWindowPicksTheNumberAndSizesItself)
{
    TOfficialsMatchForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Officials Matches"));
    // The leading space is dropped and the text put in capitals, so " sm" finds SMITH and SMALL.
    // The first match is selected at once.
    ASSERT_EQ(form.FillFromOfficialsList(OfficialsList(), QStringLiteral(" sm")), 2);
    EXPECT_EQ(form.NameLabel->text(), QStringLiteral("SM"));
    EXPECT_EQ(form.ItemIndex(), 0);
    EXPECT_EQ(form.SelectedNumber(), QStringLiteral("6588888"));
    form.SetItemIndex(1);
    EXPECT_EQ(form.SelectedNumber(), QStringLiteral("12"));

    for (const auto& [count, height] : {std::pair{15, 330}, {14, 525}}) {
        // The same window serves both rounds, so the first fifteen names must go before the next
        // fourteen are added.
        form.ClearChoices();
        for (int i = 0; i < count; ++i)
            form.AddChoice(QStringLiteral("NAME %1").arg(i));
        form.SetItemIndex(0);
        form.show();
        EXPECT_EQ(form.height(), height) << count;
        // Hidden so that the next count meets a new show, after which the height is read.
        form.hide();
    }
}

}  // namespace
