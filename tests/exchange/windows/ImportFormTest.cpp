// The import window offscreen: the file dialog at show (and closing itself
// without a usable file), the columns and the preview, picking uses, the
// OK with its questions, and the settings dialogs.
#include "exchange/windows/ImportForm.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "core/Defaults.h"
#include "core/RaceStore.h"
#include "exchange/DelimitedImport.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/ScriptedPrompt.h"

namespace {

// Drives the import window offscreen with a scripted prompt in place of the real dialogs. SetUp
// puts the shared race, import options and last folder into a known state. Show() queues the
// answer for the file dialog, builds the window and shows it, because the dialog runs as part of
// showing. The tests then work the widgets and read the results back from the grids, the prompt's
// record and the shared import options and race data. Files are real ones, written into the
// fixture's temporary folder.
class ImportFormTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        Race().CurrentSex = 1;
        Race().Sexes[1].NonComp.Header.NumRuns = 2;
        // The options are shared state that OK writes back to, so they start from defaults before
        // the two uses are set. Otherwise the choices of one test would show up in the next.
        ImportOptions() = ImportType();
        ImportOptions().ColumnUse = {"Bib", "Full Name"};
        LastImportFolder() = dir.path();
        SetPrompt(&prompt);
    }
    void TearDown() override
    {
        // The window goes while its prompt is still installed. The prompt is a member of this
        // fixture, so the shared pointer is cleared before the fixture dies, or it would dangle.
        form.reset();
        SetPrompt(nullptr);
        DataFolderTest::TearDown();
    }
    QString File(const QByteArray& bytes, const QString& name = QStringLiteral("in.csv"))
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a string. The QFile closes as it goes out of scope, so the bytes
        // are on disk when the caller gets the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Shows the window with the file picked at its dialog.
    void Show(std::optional<QString> file)
    {
        // Must come before show(), which is when the dialog asks. An empty optional stands for a
        // cancelled dialog.
        prompt.QueueOpenFile(std::move(file));
        form = std::make_unique<TImportForm>();
        form->show();
        // Lets events posted during show run before the test looks at the window.
        QApplication::processEvents();
    }
    static QString Cell(QTableWidget* t, int row, int col)
    {
        const QTableWidgetItem* item = t->item(row, col);
        // A missing item gets its own text, so that a check for an empty cell fails when the cell
        // was never created.
        return item ? item->text() : QStringLiteral("<none>");
    }
    ScriptedPrompt prompt;
    std::unique_ptr<TImportForm> form;
};

TEST_F(ImportFormTest, ClosesItselfWithoutAUsableFile)
{
    Show(std::nullopt);
    EXPECT_EQ(form->windowTitle(), "Import");
    EXPECT_EQ(prompt.Texts("openfile"), QStringList{"Import from..."});
    EXPECT_EQ(prompt.openFolders, QStringList{dir.path()});
    EXPECT_EQ(prompt.openFilters, QStringList{"CSV files (*.csv)|Text files (*.txt)|Any File (*.*)"});
    EXPECT_TRUE(form->CloseWanted());
    EXPECT_FALSE(form->isVisible());

    // A file another program holds locked.
    const QString path = File("1,A\n");
    // flock locks belong to the open file description, so a lock taken through this descriptor
    // also conflicts with a second open in the same process. That lets the test play the other
    // program. LOCK_NB makes a failure show at once instead of hanging the run.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    Show(path);
    ::close(fd);
    EXPECT_EQ(prompt.Texts("warning"), QStringList{path + "\r\rFile is locked by another application!"});
    EXPECT_FALSE(form->isVisible());

    // Lines holding nothing but blanks count as no data, so a file with bytes in it can still be
    // refused as empty.
    Show(File("\r\n  \r\n", "empty.csv"));
    EXPECT_EQ(prompt.Texts("error"), QStringList{"File is empty or doesn't contain any data"});
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ImportFormTest, ColumnsPreviewAndPickedUses)
{
    // The lines are uneven on purpose. Split at commas they give 3, 2 and 1 fields, split at tabs
    // 1, 1 and 5, and the column count follows the widest line.
    const QString path = File("1,SMITH John,Team A\n2,JONES Anna\n3\tx\ty\tz\tw\n");
    Show(path);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(LastImportFolder(), dir.path());
    EXPECT_EQ(form->NumColumns(), 3);
    EXPECT_EQ(form->FieldDefine->rowCount(), 3);
    EXPECT_EQ(Cell(form->FieldDefine, 2, 0), "Column 3");
    EXPECT_EQ(Cell(form->FieldDefine, 2, 1), "--");
    EXPECT_EQ(form->Preview->rowCount(), 7);
    // Rows 0 and 1 of the preview hold the column headings and the uses, so line n of the file is
    // in row n + 1.
    EXPECT_EQ(Cell(form->Preview, 0, 1), "  Column 2");
    EXPECT_EQ(Cell(form->Preview, 1, 1), "   Full Name");
    EXPECT_EQ(Cell(form->Preview, 2, 1), "SMITH John");
    // The second line has two fields. Its third cell must exist and be empty, not be missing.
    EXPECT_EQ(Cell(form->Preview, 3, 2), "");
    EXPECT_EQ(form->ColumnUses(), (QStringList{"Bib", "Full Name", "--"}));

    // The drop-down offers the uses and swallows typing.
    form->FieldDefine->editItem(form->FieldDefine->item(2, 1));
    auto* editor = form->FieldDefine->findChild<QComboBox*>("FieldDefineEditor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->count(), ImportUsePickList(false).size());
    EXPECT_EQ(editor->maxVisibleItems(), 30);
    QTest::keyClicks(editor, "Team");
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(editor->currentText(), "--");
    // A use picked in the grid goes to the preview.
    editor->setCurrentIndex(editor->findText("Team"));
    emit editor->activated(editor->currentIndex());
    EXPECT_EQ(Cell(form->FieldDefine, 2, 1), "Team");
    EXPECT_EQ(Cell(form->Preview, 1, 2), "   Team");
    // Tab: more columns, the uses chosen kept.
    form->SeparatorButtons->button(1)->setChecked(true);
    EXPECT_EQ(form->NumColumns(), 5);
    EXPECT_EQ(form->ColumnUses(), (QStringList{"Bib", "Full Name", "Team", "--", "--"}));
    // Row 4 is the third line and column 3 its fourth field: 3, x, y, z, w.
    EXPECT_EQ(Cell(form->Preview, 4, 3), "z");
    // One line skipped.
    form->UpDown1->setValue(1);
    EXPECT_EQ(form->LinesToIgnore->text(), "1");
    // With one line skipped the second line moves up to row 2. It holds no tab, so the whole line
    // lands in the first column.
    EXPECT_EQ(Cell(form->Preview, 2, 0), "2,JONES Anna");
    form->SpeedButton1->click();
    EXPECT_EQ(form->ColumnUses(), QStringList(5, "--"));
}

TEST_F(ImportFormTest, OKAsksThenImportsAndCloses)
{
    Show(File("1,SMITH John\n2,JONES Anna\n"));
    ASSERT_TRUE(form->isVisible());
    form->DuplicatesButtons->button(2)->setChecked(true);
    // No answer is queued, and the scripted prompt then declines, so nothing is imported and the
    // window stays.
    form->OKButton->click();  // Replace warning: Cancel
    EXPECT_EQ(prompt.Texts("okcancel"), QStringList{ImportReplaceWarning()});
    EXPECT_EQ(CurrentHalf().NumberComps, 0);
    EXPECT_TRUE(form->isVisible());

    form->DuplicatesButtons->button(0)->setChecked(true);
    form->DuplicatesByNumberRadio->setChecked(true);
    form->UTF8CheckBox->setChecked(true);
    prompt.QueueAnswer(true);  // no number column: every line a new competitor
    form->OKButton->click();
    EXPECT_EQ(prompt.Texts("infookcancel"), QStringList{ImportNoNumberColumnQuestion()});
    EXPECT_EQ(CurrentHalf().NumberComps, 2);
    // Competitors are read from index 1. The name in capitals is taken as the surname and gets a
    // comma after it: "SMITH John" becomes "SMITH, John".
    EXPECT_EQ(CurrentHalf().Comps[1].Name, "SMITH, John");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(ImportOptions().OverwriteMethod, 1);
    EXPECT_TRUE(ImportOptions().UTF8);
    EXPECT_EQ(ImportOptions().ColumnUse, (QStringList{"Bib", "Full Name"}));
}

TEST_F(ImportFormTest, AFileThatDoesNotReadKeepsTheWindowOpenOnNo)
{
    ImportOptions().ColumnUse = {"Bib", "Year of Birth"};
    // The first line would read, the second has a letter in its year. The count of 0 below shows
    // that the good line is not kept either.
    Show(File("1,1990\n2,19x5\n"));
    prompt.QueueAnswer(false);
    form->OKButton->click();
    EXPECT_TRUE(prompt.Texts("confirm").front().contains("Line 2, column 2"));
    EXPECT_EQ(CurrentHalf().NumberComps, 0);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ImportFormTest, SettingsSavedAndLoadedThroughTheDialogs)
{
    Show(File("1\tA\tB\n"));
    // At commas this line is a single column. The switch to tab makes three, and without it the
    // row 2 used next would not exist.
    form->SeparatorButtons->button(1)->setChecked(true);
    form->FieldDefine->item(2, 1)->setText("Team");
    // Given without an extension, which the save adds. The second save passes the full name and
    // the extension is not doubled.
    const QString saved = ImportSettingsFolder() + "/mine";
    prompt.QueueSaveFile(std::make_pair(saved, 1));
    form->SaveButton->click();
    EXPECT_EQ(prompt.saveFolders, QStringList{ImportSettingsFolder()});
    EXPECT_EQ(prompt.saveFilters, QStringList{"Import Settings  (*.TindrelImport)"});
    EXPECT_TRUE(QFile::exists(ImportSettingsFolder() + "/DOS tmg format.TindrelImport"));
    ASSERT_TRUE(QFile::exists(saved + ".TindrelImport"));
    // Saving over it asks; No opens the dialog again, which is cancelled.
    prompt.QueueSaveFile(std::make_pair(saved + ".TindrelImport", 1));
    form->SaveButton->click();
    EXPECT_EQ(prompt.Texts("confirm"),
              QStringList{"File '" + saved + ".TindrelImport' already exists\r\rDo you want to replace it ?"});
    // One dialog for the first save and two for the second, as the No reopens it.
    EXPECT_EQ(prompt.Texts("savefile").size(), 3);

    // The preset loaded: comma, its seven uses over the three columns.
    prompt.QueueOpenFile(ImportSettingsFolder() + "/DOS tmg format.TindrelImport");
    form->LoadButton->click();
    EXPECT_EQ(form->SeparatorButtons->checkedId(), 0);
    // The open file has tabs and no commas, so under the preset's comma it is one column and just
    // the first use applies.
    EXPECT_EQ(form->ColumnUses(), QStringList{"Bib"});
    prompt.QueueOpenFile(saved + ".TindrelImport");
    form->LoadButton->click();
    EXPECT_EQ(form->SeparatorButtons->checkedId(), 1);
    // The comma preset had cut the uses down to one, so the other two can come back only from the
    // saved file.
    EXPECT_EQ(form->ColumnUses(), (QStringList{"Bib", "Full Name", "Team"}));
    prompt.QueueOpenFile(dir.filePath("gone.TindrelImport"));
    form->LoadButton->click();
    EXPECT_EQ(prompt.Texts("error").back(), "Unable to Read File");
}

// The picture for the README: runs only when TINDREL_SCREENSHOT_DIR names a
// folder.
TEST_F(ImportFormTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR not set";
    ImportOptions().ColumnUse = {"Bib", "Full Name", "Team", "Year of Birth", "First Run Result"};
    // The accented letters are single Latin-1 bytes, and the quoted name keeps its comma inside
    // one field. A hex escape runs on over any hex digit that follows, so a changed name may need
    // its literal split after the escape.
    Show(File("Bib,Name,Team,Year,Run 1\n"
              "1,SMITH John,Harrow Ski Club,1998,61.23\n"
              "2,\"M\xDCLLER, Hans\",Alpine Racing,1997,62.05\n"
              "3,DUBOIS \xC9mile,Club des Neiges,1999,DNF\n"
              "4,JONES Anna,Harrow Ski Club,2000,63.40\n"));
    form->UpDown1->setValue(1);
    form->DuplicatesButtons->button(1)->setChecked(true);
    ASSERT_TRUE(form->grab().save(QDir(folder).filePath("import-window.png")));
}

}  // namespace
