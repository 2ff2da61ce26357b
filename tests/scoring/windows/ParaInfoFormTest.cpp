/*
 * Checks the read-only table of para classes and their factors by comparing headings and sample
 * cells with fixed text. The form comes from an accessor that returns the same object on a second
 * call.
 */
#include <gtest/gtest.h>

#include "core/ErrorLog.h"
#include "scoring/windows/ParaInfoForm.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class ParaInfoFormTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        SetErrorLoggingOn(true);
    }
};

TEST_F(ParaInfoFormTest, ShowsTheTableReadOnly)
{
    TParaInfoForm* form = ParaInfoForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(ParaInfoForm(), form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Para Racer Information"));
    form->show();
    QTableWidget* grid = form->ParaGrid;
    // Row 0 holds the headings, so 21 rows mean 20 classes.
    ASSERT_EQ(grid->rowCount(), 21);
    ASSERT_EQ(grid->columnCount(), 6);

    const QString headings[] = {"Class", "FIS Code", "SL Factor", "GS Factor", "SG Factor", "DH Factor"};
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(grid->item(0, column)->text(), headings[column]);

    struct Cell {
        int row, column;
        const char* text;
    };
    // Samples spread over the table, its last row included, so that a shifted row or column shows
    // up. Factors are compared as padded text: six spaces and four decimals, 12 characters in all.
    const Cell cells[] = {
        {1, 0, "AS1"},           {1, 1, "AS01"},     {1, 2, "      0.6025"},  {1, 5, "      0.6288"},
        {9, 0, "LW5/7-1"},       {9, 1, "ASLW0105"}, {13, 4, "      1.0000"}, {18, 2, "      0.7663"},
        {18, 4, "      0.8623"}, {20, 0, "LW12-2"},  {20, 5, "      0.8859"},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        EXPECT_EQ(grid->item(c.row, c.column)->text(), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Checked apart from the edit triggers, because the item's own flag also bars editing that is
    // started from code.
    EXPECT_FALSE(grid->item(5, 3)->flags() & Qt::ItemIsEditable);

    form->OKButton->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
