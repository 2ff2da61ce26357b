/*
 * Triggers the main window's import actions on a real form, then checks the menu, the race half
 * and the competitor grid. Import files are written to a temporary folder, and dialogs are
 * answered from replies queued on the prompt or by a hook that takes the place of a modal dialog.
 * Replies and hook must be in place before an action is triggered, since the import has finished
 * by the time trigger() returns.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>

#include "app/CompetitorGrid.h"
#include "app/MainForm.h"
#include "app/ModalDialogs.h"
#include "competitors/lists/PointsLists.h"
#include "reports/PrintReport.h"
#include "reports/windows/PrintForm.h"
#include "tests/support/HalfFixture.h"

namespace {

class ImportMenuTest : public HalfTest {
protected:
    ImportMenuTest() : HalfTest(1) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        form = std::make_unique<TMainForm>();
        // The registration test expects its report to appear in this very window, so it has to
        // exist before the item is triggered.
        preview = std::make_unique<TPrintForm>();
    }
    void TearDown() override
    {
        // The hooks capture locals of the test body by reference, so the hook is dropped before
        // the windows go.
        ModalDialogHook() = nullptr;
        preview.reset();
        form.reset();
        TheReportEngine().ClearPreview();
        HalfTest::TearDown();
    }
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, since ASSERT_TRUE needs a function returning void. The QFile
        // closes on return, so the import reads the complete file.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    QAction* Item(const char* name) const { return form->findChild<QAction*>(QLatin1String(name)); }
    int GridRows() const
    {
        // A missing grid gives -1, which cannot be mistaken for an empty grid's 0.
        auto* grid = form->findChild<QTableView*>(QStringLiteral("CompGrid"));
        return grid ? grid->model()->rowCount() : -1;
    }
    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TPrintForm> preview;
};

TEST_F(ImportMenuTest, SubmenuItemsInOrderEnabledWithARace)
{
    ASSERT_NE(form->Import1, nullptr);
    QMenu* menu = form->Import1->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(form->Import1->text(), QStringLiteral("&Import"));
    QStringList items;
    for (const QAction* a : menu->actions())
        items << a->objectName() + QLatin1Char('=') + a->text();
    EXPECT_EQ(items, (QStringList{"ImportCustom1=&Import from any Comma or Tab separated file",
                                  "RegistrationfilefromUSSA1=&Registration file from USSA (Nor-Am+)",
                                  "CompImportclickfordetails1=&Comp Import  (click for details)",
                                  "CompImport2=Comp Import &2 (click for details - name separated)"}));
    EXPECT_FALSE(form->Import1->isEnabled());
    form->SetRaceMenuItemsEnabled(true);
    EXPECT_TRUE(form->Import1->isEnabled());
    EXPECT_TRUE(Item("ImportCustom1")->isEnabled());
    EXPECT_TRUE(Item("CompImport2")->isEnabled());
    form->SetRaceMenuItemsEnabled(false);
    EXPECT_FALSE(form->Import1->isEnabled());
}

TEST_F(ImportMenuTest, CompImportFillsTheGrid)
{
    prompt.QueueAnswer(true);
    prompt.QueueOpenFile(Write(QStringLiteral("c.csv"), "1,1,,,SMITH,John,05\r\n2,2,,,BROWN,Ann,04\r\n"));
    Item("CompImport2")->trigger();
    ASSERT_EQ(Half().NumberComps, 2);
    EXPECT_EQ(Comp(1).Name, QStringLiteral("SMITH, John"));
    EXPECT_EQ(GridRows(), 2);
    EXPECT_EQ(prompt.Texts(QStringLiteral("information")), QStringList{QStringLiteral("2 Competitors imported")});

    prompt.QueueAnswer(true);
    // Surname and first name share one field here and are split at the space: "LEE Kim" becomes
    // "LEE, Kim". The rider joins the two already imported, so the grid grows to 3.
    prompt.QueueOpenFile(Write(QStringLiteral("d.csv"), "3,3,,,LEE Kim,06\r\n"));
    Item("CompImportclickfordetails1")->trigger();
    EXPECT_EQ(Comp(3).Name, QStringLiteral("LEE, Kim"));
    EXPECT_EQ(GridRows(), 3);
}

TEST_F(ImportMenuTest, DelimitedImportOpensItsWindowAndRefreshesTheGrid)
{
    QString shownClass;
    ModalDialogHook() = [&](QDialog& d) {
        shownClass = QString::fromLatin1(d.metaObject()->className());
        // Stands in for the user's work in the window. The half is changed behind the grid's back,
        // so the grid can show one row only if the command refreshes it afterwards, even when the
        // dialog returns Rejected.
        Half().NumberComps = 1;
        Half().Comps[1].Bib = QStringLiteral("7");
        return int(QDialog::Rejected);
    };
    Item("ImportCustom1")->trigger();
    EXPECT_EQ(shownClass, QStringLiteral("TImportForm"));
    EXPECT_EQ(GridRows(), 1);
}

TEST_F(ImportMenuTest, RegistrationMissesShowInThePrintPreview)
{
    QStringList shown;
    QDialog* shownIn = nullptr;
    ModalDialogHook() = [&](QDialog& d) {
        shownIn = &d;
        shown = TheReportEngine().Lines();
        return int(QDialog::Rejected);
    };
    prompt.QueueOpenFile(Write(QStringLiteral("r.usr"), "1,M,U1,F1\r\n1,5000009,9999999,NOBODY,Sam,2010\r\n"));
    prompt.QueueAnswer(true);
    Item("RegistrationfilefromUSSA1")->trigger();
    EXPECT_EQ(shownIn, preview.get());
    ASSERT_GE(shown.size(), 9);
    EXPECT_EQ(shown[6], QStringLiteral("NOBODY         Sam            2010   5000009   9999999"));
    // The one rider counts on both sides: not found in the lists, yet still imported.
    EXPECT_EQ(shown[8], QStringLiteral("1 records not found, 1 competitors imported"));
    EXPECT_EQ(GridRows(), 1);
    EXPECT_EQ(Half().NumberComps, 1);
}

}  // namespace
