// The export window offscreen over a small race: what it shows, picking and
// ordering columns with the preview, OK writing the file through the
// save-file dialog, the presets, Clear and the settings files.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

#include "core/Cp1252.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "exchange/DelimitedExport.h"
#include "exchange/windows/ExportForm.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/ScriptedPrompt.h"

namespace {

// Exercises the export window from stored options to finished file over three racers: two with
// first-run times and one who did not finish. Showing the window copies the program-wide export
// options into its controls, and the preview follows the controls. OK writes the file and stores
// the controls back as options, whereas saving a settings file leaves the options alone. Start and
// Fini have to be set before the window is shown, and dialog answers queued before the button that
// asks. The range, the column lists, the export, the presets and the settings files each have a
// test.
class ExportFormTest : public HalfTest {
protected:
    ExportFormTest() : HalfTest(2) {}
    void SetUp() override
    {
        HalfTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        AssignDataPath(dir.path());
        SetPrompt(&prompt);
        // This is program-wide state. A folder remembered from an earlier test would change where
        // the save dialog opens.
        LastExportFolder().clear();
        const struct {
            const char* name;
            int run1;
            int status1;
        } racers[] = {{"SMITH, John", 61230, 1}, {"MÜLLER, Émile", 0, 2}, {"O'HARA, Ann", 60500, 1}};
        // Times are in milliseconds: 61230 with status 1 is later exported as 61.23, while 0 with
        // status 2 comes out as DNF.
        for (const auto& r : racers) {
            const int slot = Add();
            Comp(slot).Name = QString::fromUtf8(r.name);
            SetRunMsOrUntimed(Comp(slot), 1, r.run1, r.status1);
        }
        form = std::make_unique<TExportForm>();
        // Start and Fini are slot numbers and both ends are included, so 1 to 3 covers all three
        // racers.
        form->Start = 1;
        form->Fini = 3;
    }
    void TearDown() override
    {
        // Destroys the window while the prompt it may use is still installed.
        form.reset();
        SetPrompt(nullptr);
        HalfTest::TearDown();
    }

    static QStringList Items(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Blank lines are kept by the split, so a competitor with no data still counts as a row.
    QStringList Preview() const { return form->PreviewMemo->toPlainText().split(QLatin1Char('\n')); }
    // Moves one column over the way a user does, by selecting it and pressing the button. The
    // exact match must be unique, so a column that is already picked fails here. The assertion
    // leaves only this helper, and the calling test runs on.
    void Pick(const QString& name)
    {
        const QList<QListWidgetItem*> found = form->Available->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        form->Available->setCurrentItem(found.first());
        form->Right1Button->click();
    }
    // Only selects the row; the Up, Down or Left button pressed afterwards acts on it.
    void SelectToExport(const QString& name)
    {
        const QList<QListWidgetItem*> found = form->ToExport->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        form->ToExport->setCurrentItem(found.first());
    }
    // An unreadable file yields a marker text instead of empty bytes, so it cannot pass for a file
    // that was written empty.
    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    // The tests do not create this folder themselves, so a save that lands in it shows that the
    // program made it.
    QString SettingsFolder() const { return QDir(dir.path()).filePath(QStringLiteral("Export Settings")); }

    QTemporaryDir dir;
    ScriptedPrompt prompt;
    std::unique_ptr<TExportForm> form;
};

TEST_F(ExportFormTest, ShowsTheRangeAndTheSavedOptions)
{
    ExportType& o = ExportOptions();
    o.Delimiter = 1;
    o.QuotedTextFields = true;
    o.IncludeHeaderLine = true;
    o.TimeFormat = 9;  // not in the list: the default shows
    o.ExportUTF8 = true;
    // "Nickname" is not one of the known columns. It stays in the list and is exported as an empty
    // field.
    o.ExportColumn = {QStringLiteral("Full Name"), QStringLiteral("Nickname"), QStringLiteral("Bib")};
    form->show();
    EXPECT_EQ(form->windowTitle(), u"Export 3 Competitors");
    EXPECT_EQ(form->NumberLabel->text(), u"3 Competitors to Export");
    EXPECT_TRUE(form->TabRadio->isChecked());
    EXPECT_TRUE(form->TextQuoted->isChecked());
    EXPECT_TRUE(form->HeaderLine->isChecked());
    EXPECT_TRUE(form->UTF8CheckBox->isChecked());
    EXPECT_EQ(form->TimeFormatCombo->currentIndex(), 0);
    EXPECT_EQ(Items(form->ToExport), o.ExportColumn);
    // There are 177 known columns. "Full Name" and "Bib" have moved across, and "Nickname" was
    // never among them, which leaves 175.
    EXPECT_EQ(form->Available->count(), 175);
    EXPECT_EQ(form->Available->item(0)->text(), u"Start Number");
    EXPECT_EQ(form->PreviewBox->title(), u"Preview (columns with tabs may not line up in preview)");
    // Values and headings are quoted, the bib included, but an empty value is left bare: two tabs
    // in a row with nothing between them.
    EXPECT_EQ(Preview(), (QStringList{QStringLiteral("\"Full Name\"\t\"Nickname\"\t\"Bib\""),
                                      QStringLiteral("\"SMITH, John\"\t\t\"1\""),
                                      QString::fromUtf8("\"MÜLLER, Émile\"\t\t\"2\""),
                                      QStringLiteral("\"O'HARA, Ann\"\t\t\"3\"")}));
    // The unknown format 9 was replaced in the control, so reading the controls back gives 0.
    EXPECT_EQ(form->OptionsShown().TimeFormat, 0);

    // A range of one slot checks the singular wording. The second window is a local and is gone
    // before TearDown clears the prompt.
    TExportForm one;
    one.Start = one.Fini = 2;
    one.show();
    EXPECT_EQ(one.windowTitle(), u"Export 1 Competitor");
    EXPECT_EQ(one.PreviewMemo->toPlainText().split(QLatin1Char('\n')).size(), 2);  // the header and one line
}

TEST_F(ExportFormTest, PicksOrdersAndPreviews)
{
    // Five nameless competitors bring the race to eight, more than the preview shows, so its limit
    // can be seen.
    for (int i = 4; i <= 8; ++i)
        Add();
    form->Fini = 8;
    form->show();
    Pick(QStringLiteral("Full Name"));
    Pick(QStringLiteral("Bib"));
    EXPECT_EQ(Items(form->ToExport), (QStringList{QStringLiteral("Full Name"), QStringLiteral("Bib")}));
    SelectToExport(QStringLiteral("Bib"));
    form->UpButton->click();
    form->UpButton->click();  // already at the top
    EXPECT_EQ(Items(form->ToExport), (QStringList{QStringLiteral("Bib"), QStringLiteral("Full Name")}));
    // The selection moves with the item, which is what lets the button be pressed repeatedly on
    // the same column.
    EXPECT_EQ(form->ToExport->currentItem()->text(), u"Bib");
    const QStringList preview = Preview();
    // The preview stops at six lines, here bibs 1 to 6.
    ASSERT_EQ(preview.size(), 6);
    // Without quoting, a comma inside a value would split the field, so it is replaced by a space:
    // "SMITH, John" becomes "SMITH  John" with two spaces.
    EXPECT_EQ(preview.mid(0, 3), (QStringList{QStringLiteral("1,SMITH  John"), QString::fromUtf8("2,MÜLLER  Émile"),
                                              QStringLiteral("3,O'HARA  Ann")}));
    form->HeaderLine->click();
    // The heading counts towards the six lines, so the last competitor shown is now bib 5 instead
    // of bib 6.
    ASSERT_EQ(Preview().size(), 6);
    EXPECT_EQ(Preview().first(), u"Bib,Full Name");
    EXPECT_EQ(Preview().last(), u"5,");
    form->TimeFormatCombo->setCurrentIndex(3);
    EXPECT_EQ(form->OptionsShown().TimeFormat, 3);

    SelectToExport(QStringLiteral("Bib"));
    form->DownButton->click();
    form->DownButton->click();  // already at the bottom
    EXPECT_EQ(Items(form->ToExport), (QStringList{QStringLiteral("Full Name"), QStringLiteral("Bib")}));
    form->Left1Button->click();  // "Bib" goes to the end, not back to its place
    EXPECT_EQ(form->Available->item(form->Available->count() - 1)->text(), u"Bib");
    // One heading and five competitors; slots 4 and 5 have no name and give blank lines.
    EXPECT_EQ(Preview(), (QStringList{QStringLiteral("Full Name"), QStringLiteral("SMITH  John"),
                                      QString::fromUtf8("MÜLLER  Émile"), QStringLiteral("O'HARA  Ann"),
                                      QStringLiteral(""), QStringLiteral("")}));

    form->RightAllButton->click();
    EXPECT_EQ(form->Available->count(), 0);
    // "Full Name" was already there, and the other 176 follow in their current order. "Bib" had
    // been put back at the end, so it comes last, at index 176.
    ASSERT_EQ(form->ToExport->count(), 177);
    EXPECT_EQ(form->ToExport->item(176)->text(), u"Bib");
    form->LeftAllButton->click();
    EXPECT_EQ(form->ToExport->count(), 0);
    EXPECT_EQ(form->Available->count(), 177);
}

TEST_F(ExportFormTest, OKWritesTheFileAndStoresTheSettings)
{
    ExportOptions().ExportColumn = {QStringLiteral("Bib"), QStringLiteral("First Run Result")};
    form->show();
    form->TimeFormatCombo->setCurrentIndex(3);
    form->UTF8CheckBox->setChecked(true);
    // The name is given without an extension; the first filter turns it into race.csv.
    prompt.QueueSaveFile(std::make_pair(dir.filePath(QStringLiteral("race")), 1));
    form->OKButton->click();
    const QString file = dir.filePath(QStringLiteral("race.csv"));
    // The file starts with the three-byte UTF-8 mark, lines end in CR LF, and format 3 gives
    // hundredths: 61230 ms is 61.23 and 60500 ms is 60.50.
    EXPECT_EQ(ReadAll(file), QByteArray("\xEF\xBB\xBF") + "1,61.23\r\n2,DNF\r\n3,60.50\r\n");
    EXPECT_EQ(prompt.Texts(QStringLiteral("savefile")), QStringList{QStringLiteral("Export to . . .")});
    EXPECT_EQ(prompt.saveFilters.last(), u"CSV File (*.csv)|Any File (*.*)");
    EXPECT_EQ(prompt.Texts(QStringLiteral("information")),
              QStringList{QStringLiteral("3 competitors written to:\r\r") + file});
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(ExportOptions(), form->OptionsShown());
    EXPECT_EQ(ExportOptions().TimeFormat, 3);
    EXPECT_TRUE(QFileInfo::exists(DefaultsFileName()));
    // A successful export remembers its folder, and the next save dialog below opens there.
    EXPECT_EQ(LastExportFolder(), QFileInfo(file).absolutePath());

    // The same name again, not overwritten; then another filter keeps the name.
    prompt.shown.clear();
    // With UTF-8 off, a rewritten file would lose its leading mark. Finding the mark still there
    // proves that the old file was left alone.
    form->UTF8CheckBox->setChecked(false);
    prompt.QueueSaveFile(std::make_pair(file, 1));
    prompt.QueueAnswer(false);
    form->OKButtonClick();
    EXPECT_EQ(prompt.Texts(QStringLiteral("confirm")),
              QStringList{file + QStringLiteral(" already exists\r\rDo you want to overwrite this file ?")});
    EXPECT_TRUE(ReadAll(file).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(prompt.saveFolders.last(), dir.path());
    // A name that already has an extension keeps it under the second filter, and the file now
    // begins straight with the data.
    prompt.QueueSaveFile(std::make_pair(dir.filePath(QStringLiteral("race.txt")), 2));
    form->OKButtonClick();
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("race.txt"))), "1,61.23\r\n2,DNF\r\n3,60.50\r\n");

    // A file that cannot be written: the message, and the settings stay.
    prompt.shown.clear();
    // A copy, not a reference, because the options are compared with it after the failed export.
    const ExportType before = ExportOptions();
    // Makes the controls differ from the stored options. Otherwise the later comparison would hold
    // even if a failed export had stored them.
    form->HeaderLine->setChecked(true);
    const QString bad = dir.filePath(QStringLiteral("no such folder/x.csv"));
    prompt.QueueSaveFile(std::make_pair(bad, 1));
    form->OKButtonClick();
    EXPECT_EQ(prompt.Texts(QStringLiteral("error")), QStringList{QStringLiteral("File Error writing to Export File\r\r") + bad});
    EXPECT_TRUE(prompt.Texts(QStringLiteral("information")).isEmpty());
    EXPECT_EQ(ExportOptions(), before);

    // Cancel: nothing shown.
    prompt.shown.clear();
    form->OKButtonClick();
    // The one entry is the save dialog itself. With no answer queued it counts as cancelled, and
    // no message follows.
    EXPECT_EQ(prompt.shown.size(), 1u);
}

TEST_F(ExportFormTest, SystemBPresetAndClear)
{
    // Three options are set away from what the preset and Clear leave behind, so it can be seen
    // which ones each button touches.
    ExportOptions().TimeFormat = 2;
    ExportOptions().ExportUTF8 = true;
    ExportOptions().QuotedTextFields = true;
    form->show();
    form->Button2->click();
    const QStringList systemB = {QStringLiteral("Bib"), QStringLiteral("First Run Start TOD"),
                                 QStringLiteral("First Run Finish TOD"), QStringLiteral("Second Run Start TOD"),
                                 QStringLiteral("Second Run Finish TOD")};
    EXPECT_EQ(ExportOptions().ExportColumn, systemB);
    EXPECT_EQ(Items(form->ToExport), systemB);
    // Five of the 177 known columns have moved across.
    EXPECT_EQ(form->Available->count(), 172);
    // The preset replaces the columns and switches UTF-8 and quoting off, but leaves the time
    // format as it was.
    EXPECT_EQ(ExportOptions().TimeFormat, 2);
    EXPECT_FALSE(form->UTF8CheckBox->isChecked() || form->TextQuoted->isChecked());
    // The finish is the start plus the run time: 10:00:00 plus 61.23 s is 10:01:01.23. The second
    // run has no times, so its two fields are empty.
    EXPECT_EQ(Preview().first(), u"1,10:00:00.000000,10:01:01.230000,,");

    // Set behind the window's back while the box is unticked. The box is ticked after Clear, which
    // shows that Clear keeps this option and refreshes the controls from the options.
    ExportOptions().ExportUTF8 = true;
    // No answer is queued, which the prompt treats as Cancel, so the columns must stay.
    form->ClearButton->click();  // Cancel
    EXPECT_EQ(prompt.Texts(QStringLiteral("confirmokcancel")),
              QStringList{QStringLiteral("This will clear 'Fields to Export' and set the\r'Available Fields' back to "
                                         "their default order.\r\rContinue?")});
    EXPECT_EQ(Items(form->ToExport), systemB);
    prompt.QueueAnswer(true);
    form->ClearButton->click();
    EXPECT_EQ(form->ToExport->count(), 0);
    // The columns return in the default order, not in the order in which they were moved back.
    EXPECT_EQ(Items(form->Available), ExportColumnNames());
    EXPECT_EQ(ExportOptions().TimeFormat, 0);
    EXPECT_TRUE(ExportOptions().ExportUTF8);
    EXPECT_TRUE(form->UTF8CheckBox->isChecked());
}

TEST_F(ExportFormTest, SettingsFilesSavedAndLoaded)
{
    form->show();
    Pick(QStringLiteral("Team"));
    form->TabRadio->setChecked(true);
    const QString mine = QDir(SettingsFolder()).filePath(QStringLiteral("mine.TindrelExport"));
    // Given without its extension, which the window adds.
    prompt.QueueSaveFile(std::make_pair(QDir(SettingsFolder()).filePath(QStringLiteral("mine")), 1));
    form->SaveButton->click();
    EXPECT_EQ(prompt.saveFolders.last(), SettingsFolder());
    EXPECT_EQ(prompt.saveFilters.last(), u"Export Settings  (*.TindrelExport)");
    // Reads the file back through the settings reader, so writer and reader are checked against
    // each other.
    EXPECT_EQ(ReadExportSettingsLines(ReadTextLinesCp1252(mine)), form->OptionsShown());
    EXPECT_TRUE(ExportOptions().ExportColumn.isEmpty());  // the controls are written, not the options
    const QString preset = QDir(SettingsFolder()).filePath(QStringLiteral("DOS tmg format.TindrelExport"));
    // The test wrote only its own file, so this preset was put into the folder by the program.
    EXPECT_TRUE(QFileInfo::exists(preset));

    // An existing name asks, and No opens the dialog again.
    const QString other = QDir(SettingsFolder()).filePath(QStringLiteral("other.TindrelExport"));
    prompt.QueueSaveFile(std::make_pair(mine, 1));
    prompt.QueueAnswer(false);
    prompt.QueueSaveFile(std::make_pair(other, 1));
    // One press uses up three queued items in order: the taken name, the No, and the second name
    // from the reopened dialog.
    form->SaveButtonClick();
    EXPECT_EQ(prompt.Texts(QStringLiteral("confirm")),
              QStringList{QStringLiteral("File '") + mine + QStringLiteral("' already exists\r\rDo you want to replace it ?")});
    // The controls did not change between the two saves, so the files must be identical.
    EXPECT_EQ(ReadAll(other), ReadAll(mine));
    const QString badFolder = QDir(SettingsFolder()).filePath(QStringLiteral("gone/x.TindrelExport"));
    prompt.QueueSaveFile(std::make_pair(badFolder, 1));
    form->SaveButtonClick();
    EXPECT_EQ(prompt.Texts(QStringLiteral("error")), QStringList{QStringLiteral("Unable to Save Export Settings File")});

    // Loading the preset changes the options at once and shows them.
    prompt.QueueOpenFile(preset);
    form->LoadButton->click();
    EXPECT_EQ(prompt.openFolders.last(), SettingsFolder());
    EXPECT_EQ(ExportOptions(), DOSTmgExportPreset());
    EXPECT_EQ(Items(form->ToExport), DOSTmgExportPreset().ExportColumn);
    EXPECT_TRUE(form->CommaRadio->isChecked());

    // A file another program holds: the message, nothing changes.
    prompt.shown.clear();
    const int holder = ::open(QFile::encodeName(mine).constData(), O_RDWR);
    ASSERT_GE(holder, 0);
    // A flock lock belongs to the opened file, not to the process, so the window's own open of the
    // same file meets it even inside this one program. Closing the descriptor releases it.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    prompt.QueueOpenFile(mine);
    form->LoadButtonClick();
    ::close(holder);
    EXPECT_EQ(prompt.Texts(QStringLiteral("error")),
              QStringList{mine + QStringLiteral("\r\rFile is locked by another application!")});
    EXPECT_EQ(ExportOptions(), DOSTmgExportPreset());
    prompt.QueueOpenFile(QDir(SettingsFolder()).filePath(QStringLiteral("missing")));
    form->LoadButtonClick();
    // The list still holds the message about the locked file, so the newest entry is checked.
    EXPECT_EQ(prompt.Texts(QStringLiteral("error")).last(), u"Unable to Read File");
    prompt.QueueOpenFile(mine);
    // The same file loads once the lock is gone, which shows that the earlier refusal came from
    // the lock and not from the contents.
    form->LoadButtonClick();
    EXPECT_EQ(Items(form->ToExport), QStringList{QStringLiteral("Team")});
    EXPECT_TRUE(form->TabRadio->isChecked());
}

// The picture of the window over a small race, for the documentation.
TEST_F(ExportFormTest, Screenshot)
{
    const QByteArray folder = qgetenv("TINDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR is not set";
    Comp(1).Bib = QStringLiteral("12");
    Comp(1).Team = QStringLiteral("RMSC");
    Comp(2).Team = QStringLiteral("BVSA");
    ExportOptions().ExportColumn = {QStringLiteral("Bib"), QStringLiteral("Full Name"), QStringLiteral("Team"),
                                    QStringLiteral("First Run Result")};
    ExportOptions().IncludeHeaderLine = true;
    ExportOptions().QuotedTextFields = true;
    form->show();
    // Highlights a row so that the picture shows a column ready to be moved.
    form->Available->setCurrentRow(3);
    EXPECT_TRUE(form->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/export-window.png")));
}

}  // namespace
