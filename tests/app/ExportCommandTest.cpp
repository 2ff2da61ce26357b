// File > Export: enabled while a race is open, and the export window over
// the grid's selected rows (every competitor for a single selected row).
#include <gtest/gtest.h>

#include <QAction>
#include <QTableView>

#include "app/CompetitorGrid.h"
#include "app/MainForm.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "exchange/windows/ExportForm.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/WhileModal.h"

namespace {

// The prompt is declared before the form and so outlives it. Export1 starts disabled in a new main
// window, and SetRaceMenuItemsEnabled() has to be called before it can be triggered.
class ExportCommandTest : public HalfTest {
protected:
    ExportCommandTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        SetPrompt(&prompt);
    }
    void TearDown() override
    {
        // The pointer is taken back before the prompt it refers to is destroyed with the fixture.
        SetPrompt(nullptr);
        HalfTest::TearDown();
    }
    // Rows are counted from 1 here and from 0 in the grid. selectRow() sets the first row and the
    // loop adds the others, so (2, 4) selects grid rows 1 to 3.
    void SelectRows(int first, int last)
    {
        form.CompGrid->clearSelection();
        form.CompGrid->selectRow(first - 1);
        for (int r = first + 1; r <= last; ++r)
            form.CompGrid->selectionModel()->select(form.CompGrid->model()->index(r - 1, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The range and caption the window shows when File > Export opens it.
    QString Opened()
    {
        QString seen;
        const bool ran = WhileModal<TExportForm>([this] { form.Export1->trigger(); }, [&seen](TExportForm& w) {
            seen = QStringLiteral("%1-%2 %3").arg(w.Start).arg(w.Fini).arg(w.windowTitle());
            w.reject();
        });
        // The text "not shown" makes a window that never opened fail the comparison visibly.
        return ran ? seen : QStringLiteral("not shown");
    }
    ScriptedPrompt prompt;
    TMainForm form;
};

TEST_F(ExportCommandTest, ExportsTheSelectedRowsWhileARaceIsOpen)
{
    EXPECT_FALSE(form.Export1->isEnabled());
    form.SetRaceMenuItemsEnabled(true);
    EXPECT_TRUE(form.Export1->isEnabled());
    for (int i = 0; i < 5; ++i)
        Add();
    RefreshCompetitorGrid(Half());
    SelectRows(2, 4);
    EXPECT_EQ(Opened(), u"2-4 Export 3 Competitors");
    SelectRows(3, 3);
    // One selected row is no range: row 3 alone gives 1-5, all five competitors.
    EXPECT_EQ(Opened(), u"1-5 Export 5 Competitors");
    form.SetRaceMenuItemsEnabled(false);
    EXPECT_FALSE(form.Export1->isEnabled());
}

}  // namespace
