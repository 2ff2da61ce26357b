// "Send SkiData (XML) Files" from the main window: the files of both
// destinations made and saved with their hard copies, the bib check, and the
// masters national file of one sex while the race stays whole.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "app/CompetitorGrid.h"
#include "app/MainForm.h"
#include "app/MastersSkiDataSelectForm.h"
#include "app/ModalDialogs.h"
#include "core/CodeTables.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "exchange/windows/MastersFisGenderForm.h"
#include "exchange/windows/SkiDataForm.h"
#include "reports/TransmittalSession.h"
#include "tests/support/FisSlalomFixture.h"
#include "tests/support/ScriptedPrompt.h"

namespace {

// An unreadable file gives a marker text, so a failed comparison shows that the file was absent.
// Two absent files would compare equal, so a test that compares two reads needs a check of the
// content as well.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class TransmittalCommandTest : public FisSlalomTest {
protected:
    // The order matters: the data path points into the temporary folder before the race is made
    // there, the race is loaded before its header is changed, and the main window is built last,
    // over the finished race.
    void SetUp() override
    {
        FisSlalomTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        AssignDataPath(dir.path());
        raceFile = dir.filePath("Cup.Tindrel");
        ASSERT_TRUE(NewRace(raceFile, false));
        Defaults().CurrentRace = raceFile;
        ASSERT_TRUE(LoadRace());
        Race().CurrentSex = 1;
        H().NumRuns = 2;
        FisSlalom();
        // The session is global and outlives a test, so it is put back to its defaults here and
        // again in TearDown.
        TheTransmittalSession() = TransmittalSession();
        form = std::make_unique<TMainForm>();
        RefreshCompetitorGrid(CurrentHalf());
        // The national box ticked beside FIS.
        skiData.RunDestinationsDialog = [](QDialog& d) {
            static_cast<TTransmittalDestinationsDialog&>(d).NationalBox->setChecked(true);
            // The hook stands in for running the dialog, so Accepted is returned without a click
            // on the dialog's own button.
            return int(QDialog::Accepted);
        };
        // By default the files window only notes the destinations it offers and is dismissed. An
        // empty list therefore means that the window was never reached. Tests that save files put
        // their own hook here.
        skiData.RunModal = [this](QDialog&) {
            for (int i = 0; i < skiData.DestinationBox->count(); ++i)
                listed << skiData.DestinationBox->itemText(i);
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override
    {
        // The hook may hold references to locals of a test body that has already ended, so it goes
        // before anything else is taken down.
        ModalDialogHook() = nullptr;
        form.reset();
        TheTransmittalSession() = TransmittalSession();
        FisSlalomTest::TearDown();
    }
    // The path of a file as generated, before the operator saves a copy into a folder of their
    // choice.
    QString Generated(const QString& name) const { return QDir(SkiDataFolder()).filePath(name); }

    // A national masters race: bibs 1..8 of the slalom alternate F and M.
    void NationalMasters()
    {
        H().Masters = true;
        H().RaceLevel = QLatin1Char('U');
        // The two codes differ so that the file name and the code inside the file show which sex
        // was exported.
        H().USSARaceCode = QStringLiteral("U0123");
        H().USSARaceCodeF = QStringLiteral("U0124");
        for (int i = 1; i <= Half().NumberComps; ++i)
            Comp(i).MastersSex = i % 2 ? QLatin1Char('F') : QLatin1Char('M');
    }

    QTemporaryDir dir;
    QString raceFile;
    TSkiDataForm skiData;
    TMastersSkiDataSelectForm mastersSex;
    TMastersFisGenderForm mastersFisGender;
    // Held by pointer so that SetUp can build the window after the race is loaded and TearDown can
    // destroy it before the base fixture is taken down.
    std::unique_ptr<TMainForm> form;
    QStringList listed;
};

TEST_F(TransmittalCommandTest, FisAndNationalFilesAreMadeAndSavedIntoTheirFolders)
{
    const QString out = dir.filePath("Transmittals");
    skiData.RunModal = [&](QDialog&) {
        for (int i = 0; i < skiData.DestinationBox->count(); ++i)
            listed << skiData.DestinationBox->itemText(i);
        // The folder is queued before the click, because the click asks for it at once.
        prompt.QueueFolder(out);
        skiData.SpecifyPathButton->click();
        skiData.OKButton->click();
        return int(QDialog::Accepted);
    };
    form->SendSkiDataFile1->trigger();

    EXPECT_EQ(listed, (QStringList{"FIS", "USSA"}));
    EXPECT_TRUE(QFile::exists(Generated("FIS/USA1234_567.xml")));
    EXPECT_TRUE(QFile::exists(Generated("USSA/USA1234_567.xml")));
    // With two destinations each gets its own subfolder. The order here is also the order in the
    // message, which lists the four paths separated by carriage returns.
    const QStringList saved = {out + "/FIS/USA1234_567.xml", out + "/FIS/USA1234_567 Hard Copy.txt",
                               out + "/USSA/USA1234_567.xml", out + "/USSA/USA1234_567 Hard Copy.txt"};
    EXPECT_EQ(prompt.Texts("information"), QStringList{"Files saved:\r\r" + saved.join('\r')});
    EXPECT_EQ(Read(saved[0]), Read(Generated("FIS/USA1234_567.xml")));
    // This also rules out that the comparison above matched two missing files.
    EXPECT_TRUE(Read(saved[0]).contains("<Codex>1234</Codex>"));

    // The hard copy: the covering lines, then the results, in Windows-1252.
    const QByteArray hardCopy = Read(saved[3]);
    EXPECT_TRUE(
        hardCopy.startsWith("Following are Alpine Race Results and Penalty Report\r\n"
                            "The SkiData file is attached\r\n"));
    EXPECT_TRUE(hardCopy.contains("Race timing and scoring by Harrowmeade - www.harrowmeade.com"));
    EXPECT_TRUE(hardCopy.contains(QString(80, '~').toLatin1()));
    // In Windows-1252 the u with diaeresis is the single byte FC. The letter after each escape in
    // these names is no hexadecimal digit, so the escape ends after two digits as intended.
    EXPECT_TRUE(hardCopy.contains("M\xFCller, Hans")) << hardCopy.constData();
    for (const char* name : {"Smith, \xC9mile", "Mu\xF1oz, Carlos", "Frost, Fred"})
        EXPECT_TRUE(hardCopy.contains(name)) << name;
    // C3 is the first byte of all three accented letters in UTF-8 (C3 BC, C3 89, C3 B1), so
    // finding none shows that the text was not written in UTF-8.
    EXPECT_FALSE(hardCopy.contains("\xC3"));
    EXPECT_FALSE(TheTransmittalSession().ExportActive);
}

// A national race has a single destination, so no subfolder is made in the chosen folder, and the
// files are named after the national race code instead of the FIS one.
TEST_F(TransmittalCommandTest, NationalRaceSavesStraightIntoTheFolder)
{
    H().RaceLevel = QLatin1Char('U');
    const QString out = dir.filePath("Transmittals");
    skiData.RunModal = [&](QDialog&) {
        prompt.QueueFolder(out);
        skiData.SpecifyPathButton->click();
        skiData.OKButton->click();
        return int(QDialog::Accepted);
    };
    form->SendSkiDataFile1->trigger();
    EXPECT_TRUE(QFile::exists(out + "/U0123.xml"));
    EXPECT_TRUE(QFile::exists(out + "/U0123 Hard Copy.txt"));
    EXPECT_FALSE(QFile::exists(Generated("FIS/USA1234_567.xml")));
}

TEST_F(TransmittalCommandTest, TwoCompetitorsWithoutBibsGiveTheCountAndNoFile)
{
    // One bib is empty and one holds only blanks. Both count as missing, which gives the 2 in the
    // message.
    Comp(2).Bib = QString();
    Comp(5).Bib = QStringLiteral("  ");
    bool asked = false;
    skiData.RunDestinationsDialog = [&asked](QDialog&) {
        asked = true;
        return int(QDialog::Accepted);
    };
    form->SkiDataButton->click();
    EXPECT_EQ(prompt.Texts("error"),
              QStringList{"There are 2 competitors without a Bib.\rAll competitors must have a Bib before the data "
                          "may be sent"});
    // The bib check comes before the choice of destinations, so neither dialog is reached and no
    // FIS folder is made.
    EXPECT_FALSE(asked);
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_FALSE(QDir(SkiDataFolder()).exists("FIS"));
}

TEST_F(TransmittalCommandTest, MastersFemaleFileHoldsTheWomenWhileTheRaceStaysWhole)
{
    NationalMasters();
    const int everyone = Half().NumberComps;
    // The file's place taken by a folder, so the file fails after the split;
    // an autosave while its error box is up (the women's copy is the
    // current half then) and while the gender box is up.
    bool savedAtTheBox = false;
    bool savedAtTheError = false;
    // Only the gender box is answered, with the women's result. Any other dialog that comes
    // through this hook is dismissed.
    ModalDialogHook() = [&](QDialog& d) {
        if (qobject_cast<TMastersSkiDataSelectForm*>(&d)) {
            savedAtTheBox = SaveRace();
            return TMastersSkiDataSelectForm::FemaleResult;
        }
        return int(QDialog::Rejected);
    };
    struct SavingPrompt : ScriptedPrompt {
        std::function<void()> onError;
        void Error(const QString& text) override
        {
            // The base records the box first. The callback then runs while the command is still
            // inside its error call, which is the moment an autosave could strike.
            ScriptedPrompt::Error(text);
            if (onError && text.startsWith("Unable to Save SkiData File"))
                onError();
        }
    } savingPrompt;
    // The smaller count proves that the women's copy really is the current half at that moment;
    // without it the save would show nothing about the split.
    savingPrompt.onError = [&] { savedAtTheError = CurrentHalf().NumberComps < everyone && SaveRace(); };
    SetPrompt(&savingPrompt);
    ASSERT_TRUE(QDir().mkpath(Generated("USSA/U0124.xml")));
    form->SendSkiDataFile1->trigger();
    // The fixture's prompt goes back in before the local one leaves scope.
    SetPrompt(&prompt);
    EXPECT_TRUE(savedAtTheBox);
    EXPECT_TRUE(savedAtTheError);
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_EQ(Half().NumberComps, everyone);
    EXPECT_EQ(H().USSARaceCode, "U0123");
    // The race file written during the error box holds everyone.
    ClearSex(Race().Sexes[1]);
    // The half was emptied just before, so a full count can only have come from the file.
    ASSERT_TRUE(LoadRace());
    EXPECT_EQ(Race().Sexes[1].NumberComps, everyone);

    // Without the fault: the women alone under the women's race code.
    ASSERT_TRUE(QDir(Generated("USSA/U0124.xml")).removeRecursively());
    // The reload replaced the race, so the current sex is set and the grid refreshed again, as in
    // SetUp.
    Race().CurrentSex = 1;
    RefreshCompetitorGrid(CurrentHalf());
    form->SendSkiDataFile1->trigger();
    EXPECT_EQ(listed, QStringList{"USSA"});
    const QByteArray xml = Read(Generated("USSA/U0124.xml"));
    EXPECT_TRUE(xml.contains("<Lastname>Muller</Lastname>")) << xml.left(3000).constData();
    // The national file carries plain letters: the u with diaeresis becomes u, while the n with
    // tilde becomes a blank.
    EXPECT_TRUE(xml.contains("<Lastname>Mu oz</Lastname>"));
    EXPECT_FALSE(xml.contains("<Lastname>Smith</Lastname>"));
    EXPECT_FALSE(xml.contains("<Lastname>Brown</Lastname>"));
    EXPECT_TRUE(xml.contains("<NAT_code>U0124</NAT_code>"));
    EXPECT_EQ(Half().NumberComps, everyone);
    EXPECT_EQ(H().USSARaceCode, "U0123");
}

// The picture of the window after a real generation, for the documentation.
TEST_F(TransmittalCommandTest, Screenshot)
{
    const QByteArray folder = qgetenv("TINDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TINDREL_SCREENSHOT_DIR is not set";
    // Stays false if the window never opens or the picture cannot be written.
    bool saved = false;
    skiData.RunModal = [&](QDialog& dialog) {
        dialog.resize(760, 620);
        dialog.show();
        // The view lays its text out in posted events.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        saved = dialog.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/transmittal-files.png"));
        return int(QDialog::Accepted);
    };
    form->SendSkiDataFile1->trigger();
    EXPECT_TRUE(saved);
}

}  // namespace
