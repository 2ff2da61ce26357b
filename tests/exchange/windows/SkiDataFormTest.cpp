// The results transmittal window offscreen: the generated files shown one
// destination at a time, saving them all into a chosen folder, the mail
// window for E-Mail, and the Notepad copy in the documents folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "core/CodeTables.h"
#include "core/Cp1252.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "exchange/windows/SkiDataEMailForm2.h"
#include "exchange/windows/SkiDataForm.h"
#include "reports/PrintReport.h"
#include "reports/TransmittalSession.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedPrompt.h"

namespace {

// The text has bare line feeds and no final line break, the form in which the memo gives it back.
// The è makes a wrong encoding show up in any comparison, since it is one byte in Windows-1252 and
// two in UTF-8.
const QString FisXml =
    QStringLiteral("<?xml version=\"1.0\"?>\n<Fisresults>\n  <Town>Val d'Isère</Town>\n</Fisresults>");
const QString UssaXml =
    QStringLiteral("<?xml version=\"1.0\"?>\n<Fisresults>\n  <Racecode>U0123</Racecode>\n</Fisresults>");

// Binary mode keeps CR LF as it is on disk. A file that cannot be opened gives the same empty
// array as an empty file, so a caller cannot tell the two apart.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SkiDataFormTest : public DataFolderTest {
protected:
    // The session and the report engine are global and outlive a test, so both are reset before
    // the form is made. The prompt is also in place by then, so questions go to the script and not
    // to the screen.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ASSERT_TRUE(target.isValid());
        TheTransmittalSession() = TransmittalSession();
        TheReportEngine().ClearPreview();
        SetPrompt(&prompt);
        form = new TSkiDataForm();
        // Replaces the modal loop, which would wait for a user: it counts the run and returns
        // Accepted at once. It leaves the dialog's own result() alone, so tests can still see
        // whether a button accepted the window.
        form->RunModal = [this](QDialog&) {
            ++modalRuns;
            return int(QDialog::Accepted);
        };
    }
    // Undoes SetUp in reverse, with the base class last. The prompt is a member of the fixture, so
    // the global pointer to it has to be cleared before the fixture goes. Deleting the form is
    // harmless even if SetUp stopped at its assertion, since the pointer starts as null.
    void TearDown() override
    {
        delete form;
        SetPrompt(nullptr);
        TheTransmittalSession() = TransmittalSession();
        TheReportEngine().ClearPreview();
        DataFolderTest::TearDown();
    }

    // A generated destination: its file written into the transmittal
    // folder (Windows-1252, CR LF, as the writer leaves it) and its hard copy.
    void Generate(int destination, const QString& file, const QString& xml, const QString& hardCopy)
    {
        const QString path = QDir(SkiDataFolder()).filePath(file);
        // The name may carry a sub folder, as in FIS/ITA1234.xml, and QFile does not create
        // missing folders.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // A failed assertion returns from this helper only, before the session is told of a file
        // that does not exist. The calling test runs on but is marked as failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The replacement works on a copy, so the constant keeps its line feeds. FisXml has three
        // of them, so its file holds four CR LF pairs, counting the one added at the end.
        f.write(EncodeCp1252(QString(xml).replace(QLatin1Char('\n'), QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        // The destination number is the index: 0 is FIS, 1 the American body and 2 the Canadian
        // one. The name is stored relative to the transmittal folder, not as a full path.
        TheTransmittalSession().GeneratedFiles[destination] = file;
        TheTransmittalSession().GeneratedReports[destination] = hardCopy;
    }
    // The ć of the FIS hard copy has no place in Windows-1252, so that text is compared only as
    // preview lines. The byte comparison of a saved hard copy uses the USSA text, which is plain
    // ASCII.
    void GenerateBoth()
    {
        Generate(0, QStringLiteral("FIS/ITA1234.xml"), FisXml, QStringLiteral("FIS RESULTS\r\n1  Zoë Šimić"));
        Generate(1, QStringLiteral("USSA/U0123.xml"), UssaXml, QStringLiteral("USSA RESULTS\r\n1  Ann Lee"));
    }
    QStringList BoxItems() const
    {
        QStringList items;
        for (int i = 0; i < form->DestinationBox->count(); ++i)
            items << form->DestinationBox->itemText(i);
        return items;
    }
    // Checking the button from code emits toggled but not clicked, so the folder chooser stays
    // shut. Tests that want the chooser call click() on the button instead.
    void ChoosePath() { form->SpecifyPathButton->setChecked(true); }

    // Each test gets a fresh fixture and so an empty folder, which lets a test prove that nothing
    // was saved by finding it empty.
    QTemporaryDir target;
    ScriptedPrompt prompt;
    TSkiDataForm* form = nullptr;
    int modalRuns = 0;
};

// The two radio buttons exclude each other, so checking one is enough to leave the other. The hard
// copy box stays ticked throughout and only its enabled state follows the choice.
TEST_F(SkiDataFormTest, StartsWithEMailChosenAndTheHardCopyOnlyForAPath)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("SkiData File"));
    EXPECT_EQ(form->Label2->text(),
              QStringLiteral("Preview the selected destination file. Save includes all generated files."));
    EXPECT_TRUE(form->EMailButton->isChecked());
    EXPECT_TRUE(form->HardCopyCheckBox->isChecked());
    EXPECT_FALSE(form->HardCopyCheckBox->isEnabled());
    EXPECT_TRUE(form->SkiDataViewMemo->isReadOnly());
    ChoosePath();
    EXPECT_TRUE(form->HardCopyCheckBox->isEnabled());
    form->EMailButton->setChecked(true);
    EXPECT_FALSE(form->HardCopyCheckBox->isEnabled());
    // Nothing generated: nothing to show, the window stays closed.
    form->ShowGeneratedFiles();
    EXPECT_EQ(modalRuns, 0);
    EXPECT_EQ(form->DestinationBox->count(), 0);
}

// Each destination shown in turn: its file read from the transmittal folder,
// its hard copy in the print preview, the session pointed at it.
TEST_F(SkiDataFormTest, ShowsTheFirstGeneratedFileAndFollowsTheChoice)
{
    GenerateBoth();
    TransmittalSession& s = TheTransmittalSession();
    // Starts on the second destination, so that the 0 expected later proves the form moved the
    // session to the first file listed.
    s.ActiveDestination = 1;
    QString memoWhileModal;
    // The memo is read from inside the modal call, because the text has to be there while the
    // window is open and not only after it closes.
    form->RunModal = [&](QDialog&) {
        ++modalRuns;
        memoWhileModal = form->SkiDataViewMemo->toPlainText();
        return int(QDialog::Accepted);
    };
    form->ShowGeneratedFiles();
    EXPECT_EQ(modalRuns, 1);
    EXPECT_EQ(BoxItems(), (QStringList{"FIS", "USSA"}));
    EXPECT_EQ(form->DestinationBox->currentIndex(), 0);
    EXPECT_EQ(memoWhileModal, FisXml);
    // The hard copy is one string with CR LF between its lines; the preview holds it split, here
    // into two lines.
    EXPECT_EQ(TheReportEngine().Lines(), (QStringList{"FIS RESULTS", "1  Zoë Šimić"}));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Email the selected FIS file"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Transmittal files - FIS"));
    EXPECT_EQ(s.ActiveDestination, 0);
    EXPECT_EQ(s.SkiDataFileName, QStringLiteral("FIS/ITA1234.xml"));
    EXPECT_EQ(s.XMLSkiDataFileName, QStringLiteral("FIS/ITA1234.xml"));

    // Changing the index is all the test does: the box's own signal has to bring memo, preview,
    // captions and session along.
    form->DestinationBox->setCurrentIndex(1);
    EXPECT_EQ(form->SkiDataViewMemo->toPlainText(), UssaXml);
    EXPECT_EQ(TheReportEngine().Lines(), (QStringList{"USSA RESULTS", "1  Ann Lee"}));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Email the selected USSA file"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Transmittal files - USSA"));
    EXPECT_EQ(s.ActiveDestination, 1);
    EXPECT_EQ(s.SkiDataFileName, QStringLiteral("USSA/U0123.xml"));
    EXPECT_EQ(s.XMLSkiDataFileName, QStringLiteral("USSA/U0123.xml"));

    // The next generation with the national file alone lists only it.
    s.GeneratedFiles[0].clear();
    // An empty name counts as not generated. USSA now sits in row 0 of the box while its
    // destination number is still 1, so a row must not be taken for a destination.
    form->ShowGeneratedFiles();
    EXPECT_EQ(BoxItems(), QStringList{"USSA"});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Transmittal files - USSA"));
}

// Without a folder OK asks for one; declining the question or the chooser
// saves nothing and leaves the window open.
TEST_F(SkiDataFormTest, OKWithoutAFolderAsksAndCancelSavesNothing)
{
    GenerateBoth();
    form->ShowGeneratedFiles();
    ChoosePath();
    // Sets a known result, so that the check at the end shows whether OK accepted the window.
    form->setResult(QDialog::Rejected);

    prompt.QueueAnswer(false);
    form->OKButton->click();
    // Declining ends the matter after one question, with no chooser. The assertion also guards the
    // access to the first entry below.
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("confirmokcancel"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("A path for the files must be selected.\r\rSelect a path now?"));

    prompt.QueueAnswer(true);
    // No value stands for Cancel in the chooser. This second click therefore gets past the
    // question and stops one step later.
    prompt.QueueFolder(std::nullopt);
    form->OKButton->click();
    EXPECT_EQ(prompt.Texts("folder"), QStringList{"Path for SkiData file . ."});
    EXPECT_TRUE(form->ChosenFolder().isEmpty());
    EXPECT_TRUE(prompt.Texts("information").isEmpty());
    EXPECT_TRUE(QDir(target.path()).isEmpty());
    EXPECT_EQ(form->result(), int(QDialog::Rejected));
}

TEST_F(SkiDataFormTest, SavesEveryDestinationIntoItsOwnSubFolder)
{
    GenerateBoth();
    form->ShowGeneratedFiles();
    ChoosePath();
    prompt.QueueAnswer(true);
    prompt.QueueFolder(target.path());
    // One click runs the whole chain: the question, the chooser, then the save.
    form->OKButton->click();

    EXPECT_EQ(prompt.folderStarts, QStringList{DataPath()});
    EXPECT_EQ(form->PathLabel->text(), QDir::toNativeSeparators(target.path()));
    const QDir t(target.path());
    // The order is that of the message: by destination, each file followed by its hard copy. The
    // hard copy's name drops the extension, so ITA1234.xml gives "ITA1234 Hard Copy.txt".
    const QStringList saved{t.filePath("FIS/ITA1234.xml"), t.filePath("FIS/ITA1234 Hard Copy.txt"),
                            t.filePath("USSA/U0123.xml"), t.filePath("USSA/U0123 Hard Copy.txt")};
    ASSERT_EQ(prompt.Texts("information"), QStringList{"Files saved:\r\r" + saved.join('\r')});
    // The saved file has to match the generated one byte for byte, so its encoding and line ends
    // must survive the save.
    EXPECT_EQ(ReadBytes(saved[0]), ReadBytes(QDir(SkiDataFolder()).filePath("FIS/ITA1234.xml")));
    EXPECT_EQ(ReadBytes(saved[3]), QByteArray("USSA RESULTS\r\n1  Ann Lee"));
    EXPECT_EQ(form->result(), int(QDialog::Accepted));

    // With the folder chosen and no hard copy wanted: no question, files only.
    prompt.shown.clear();
    form->HardCopyCheckBox->setChecked(false);
    // The first save left this hard copy behind. Unless it is removed, the last check could not
    // tell an old file from a new one. The XML files stay, so this save also meets files that
    // already exist.
    QFile::remove(saved[1]);
    form->OKButton->click();
    EXPECT_TRUE(prompt.Texts("confirmokcancel").isEmpty());
    EXPECT_EQ(prompt.Texts("information"), QStringList{"Files saved:\r\r" + saved[0] + "\r" + saved[2]});
    EXPECT_FALSE(QFile::exists(saved[1]));
}

TEST_F(SkiDataFormTest, OneDestinationSavesStraightIntoTheFolder)
{
    // The name has no folder part here, unlike in GenerateBoth, and the file is expected directly
    // in the chosen folder.
    Generate(1, QStringLiteral("U0123.xml"), UssaXml, QStringLiteral("USSA RESULTS"));
    form->ShowGeneratedFiles();
    ChoosePath();
    prompt.QueueFolder(target.path());
    // The button is already checked, but a click still emits clicked and so opens the chooser. OK
    // then finds a folder and has no need to ask.
    form->SpecifyPathButton->click();
    form->OKButton->click();
    const QDir t(target.path());
    EXPECT_EQ(prompt.Texts("information"),
              QStringList{"Files saved:\r\r" + t.filePath("U0123.xml") + "\r" + t.filePath("U0123 Hard Copy.txt")});
    EXPECT_TRUE(QFile::exists(t.filePath("U0123.xml")));
    EXPECT_FALSE(t.exists(QStringLiteral("USSA")));
}

TEST_F(SkiDataFormTest, AFailedSaveIsShownAndLogged)
{
    GenerateBoth();
    form->ShowGeneratedFiles();
    const QString missing = QDir(SkiDataFolder()).filePath("USSA/U0123.xml");
    // Removed only after the form has listed it, so the loss first comes to light in the save.
    ASSERT_TRUE(QFile::remove(missing));
    ChoosePath();
    prompt.QueueFolder(target.path());
    form->SpecifyPathButton->click();
    form->setResult(QDialog::Rejected);
    form->OKButton->click();
    EXPECT_EQ(prompt.Texts("error"),
              QStringList{"Unable to save or send the transmittal:\r\rTransmittal file not found: " +
                          QDir::toNativeSeparators(missing)});
    EXPECT_TRUE(prompt.Texts("information").isEmpty());
    // The FIS file exists and comes first, yet nothing of it may remain in the folder. A save with
    // one file missing is all or nothing.
    EXPECT_TRUE(QDir(target.path()).isEmpty());
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("SkiData")));
    EXPECT_EQ(form->result(), int(QDialog::Rejected));
}

// The path choice opens the chooser at once, in the data folder; Cancel
// keeps the folder chosen before.
TEST_F(SkiDataFormTest, SpecifyPathChoosesTheFolderAndCancelKeepsIt)
{
    // The queued replies are used in order: the first click gets the folder, the second gets
    // Cancel.
    prompt.QueueFolder(target.path());
    prompt.QueueFolder(std::nullopt);
    form->SpecifyPathButton->click();
    EXPECT_EQ(form->ChosenFolder(), target.path());
    // Leaves the path choice, so that the next click comes back to it from E-Mail with a folder
    // already chosen.
    form->EMailButton->click();
    form->SpecifyPathButton->click();
    EXPECT_EQ(prompt.Texts("folder"), (QStringList{"Path for SkiData file . .", "Path for SkiData file . ."}));
    EXPECT_EQ(prompt.folderStarts, (QStringList{DataPath(), DataPath()}));
    EXPECT_EQ(form->ChosenFolder(), target.path());
    EXPECT_EQ(form->PathLabel->text(), QDir::toNativeSeparators(target.path()));
}

TEST_F(SkiDataFormTest, EMailRunsTheMailWindowAndSavesNothing)
{
    // The form is never handed this window, yet the check below expects exactly this object to be
    // run. It must therefore exist before OK is clicked.
    TSkiDataEMailForm2 mail;
    GenerateBoth();
    form->ShowGeneratedFiles();
    form->DestinationBox->setCurrentIndex(1);
    // Null and -1 are values the callback cannot leave behind, so the checks fail if the mail
    // window is never run.
    QDialog* ran = nullptr;
    int activeThen = -1;
    form->RunEmailWindow = [&](QDialog& dialog) {
        ran = &dialog;
        activeThen = TheTransmittalSession().ActiveDestination;
        return int(QDialog::Accepted);
    };
    prompt.QueueFolder(target.path());
    // A folder is chosen before going back to E-Mail, to show that the radio button decides what
    // OK does and not the presence of a folder.
    form->SpecifyPathButton->click();
    form->EMailButton->click();
    // Drops the record of the chooser, so that only what OK itself shows is counted.
    prompt.shown.clear();
    form->OKButton->click();
    EXPECT_EQ(ran, &mail);
    EXPECT_EQ(activeThen, 1);
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_TRUE(QDir(target.path()).isEmpty());
}

// The copy goes to the user's documents folder: HOME and the XDG config
// folder point at a temporary home for the test.
TEST_F(SkiDataFormTest, NotepadWritesTheShownTextIntoTheDocumentsFolder)
{
    // Declared before the two environment objects, so it is destroyed after them and the folder
    // outlasts the variables that point at it.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const ScopedEnv homeEnv("HOME", QFile::encodeName(home.path()).constData());
    // On Linux, Qt looks in this folder for the user's own documents path. With no such setting in
    // the temporary home, it falls back to Documents below HOME.
    const ScopedEnv configEnv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")).constData());

    GenerateBoth();
    form->ShowGeneratedFiles();
    QStringList opened;
    // Records the path instead of starting an editor.
    form->OpenTextFile = [&](const QString& path) { opened << path; };
    form->NotepadButton->click();
    const QString copy = QDir(home.path()).filePath("Documents/HarrowmeadeXML.txt");
    EXPECT_EQ(opened, QStringList{copy});
    // The memo's line feeds have to become CR LF again, with one pair at the end and Windows-1252
    // bytes, just as Generate writes its file.
    EXPECT_EQ(DecodeCp1252(ReadBytes(copy)), QString(FisXml).replace("\n", "\r\n") + "\r\n");
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(SkiDataFormTest, DestinationsAreAskedOnlyAtAFisLevel)
{
    Race().CurrentSex = 1;
    // A reference into the race, so the country and level set below are what ChooseDestinations
    // works from.
    HeaderDataType& h = CurrentHalf().NonComp.Header;
    TransmittalSession& session = TheTransmittalSession();
    bool asked = false;
    form->RunDestinationsDialog = [&asked](QDialog&) {
        asked = true;
        return int(QDialog::Accepted);
    };
    // A national race takes its national body alone, the last files gone.
    for (const auto& [country, national] : {std::pair{"USA", 1}, std::pair{"CAN", 2}}) {
        h.Country = QLatin1String(country);
        h.RaceLevel = QLatin1Char('U');
        // The old file and the warning flag are set again in each pass, so both countries have to
        // prove that they clear them.
        session.GeneratedFiles[0] = QStringLiteral("FIS/old.xml");
        session.PenaltyWarningShown = true;
        ASSERT_TRUE(form->ChooseDestinations());
        EXPECT_FALSE(asked);
        EXPECT_EQ(session.SelectedDestinations, QSet<int>{national});
        EXPECT_EQ(session.ActiveDestination, national);
        EXPECT_TRUE(session.GeneratedFiles[0].isEmpty());
        EXPECT_FALSE(session.PenaltyWarningShown);
    }

    // At a FIS level: Generate with nothing ticked says so and stays.
    h.Country = QStringLiteral("USA");
    h.RaceLevel = QLatin1Char('F');
    QStringList captions;
    // Plays the user instead of opening the dialog: it presses Generate twice, first with nothing
    // ticked and then with the national body ticked. The button is found by its object name, so
    // renaming it there breaks this test.
    form->RunDestinationsDialog = [&captions](QDialog& d) {
        auto& dialog = static_cast<TTransmittalDestinationsDialog&>(d);
        captions << dialog.windowTitle() << dialog.FISBox->text() << dialog.NationalBox->text();
        auto* generate = dialog.findChild<QPushButton*>(QStringLiteral("GenerateButton"));
        dialog.FISBox->setChecked(false);
        generate->click();
        // Read between the two clicks, since the second click accepts the dialog and would hide a
        // first one that closed it too early.
        captions << (dialog.result() == QDialog::Accepted ? "closed" : "stayed");
        dialog.NationalBox->setChecked(true);
        generate->click();
        return dialog.result();
    };
    ASSERT_TRUE(form->ChooseDestinations());
    // "&&" shows as one "&" on a check box.
    EXPECT_EQ(captions, (QStringList{"Transmittal destinations", "FIS", "USSA / U.S. Ski && Snowboard", "stayed"}));
    EXPECT_EQ(prompt.Texts("warning"), QStringList{"Select at least one destination."});
    EXPECT_EQ(session.SelectedDestinations, QSet<int>{1});

    // Cancelling the dialog has to reach the caller as false, so that it can tell Cancel from a
    // choice.
    form->RunDestinationsDialog = [](QDialog&) { return int(QDialog::Rejected); };
    EXPECT_FALSE(form->ChooseDestinations());
}

}  // namespace
