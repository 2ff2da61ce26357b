/*
 * Checks the rules behind the settings forms: picking an official, mapping options to form texts,
 * changing the data folder and starting a new season. The mapping tests need no fixture and
 * compare values directly. The others work on real files below a temporary home, so paths,
 * settings and defaults all lead there. They save a defaults file, call the function behind the OK
 * button and then inspect the boxes shown, the stored values and the files on disk. Where a
 * confirmation is expected, its answer has to be queued before that call.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "competitors/logic/SettingsRules.h"
#include "core/DataFolder.h"
#include "core/DefaultsFile.h"
#include "core/Prompt.h"
#include "core/TextHelpers.h"
#include "platform/SettingsStore.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// A home, configuration and data folder of the test's own.
class SettingsRulesTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        // The old values have to be read before the two lines below replace them, since TearDown
        // puts them back.
        oldHome = qgetenv("HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", tmp.filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_CONFIG_HOME", tmp.filePath(QStringLiteral("config")).toUtf8());
        docs = tmp.filePath(QStringLiteral("home/Documents"));
        data = tmp.filePath(QStringLiteral("data"));
        ASSERT_TRUE(QDir().mkpath(docs));
        ASSERT_TRUE(QDir().mkpath(data));
        // HOME must already point into tmp, and the folder must exist, when the documents path is
        // worked out; a target below docs is later expected to be stored as <my documents>.
        GetMyDocumentsPath();
        AssignDataPath(data);
    }
    void TearDown() override
    {
        qputenv("HOME", oldHome);
        // qgetenv returns an empty array for an unset variable, so empty is taken to mean unset
        // and the variable is removed rather than set to nothing.
        if (oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
        GlobalsTest::TearDown();
    }
    // A file that cannot be opened reads as empty, so a check that expects some content also fails
    // when the file is missing.
    static QByteArray Bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The text is matched by its beginning, so long messages can be given in part, and an empty
    // start matches a box of that kind whatever it says.
    bool Shown(const QString& kind, const QString& start) const
    {
        for (const auto& s : prompt.shown)
            if (s.kind == kind && s.text.startsWith(start))
                return true;
        return false;
    }
    QTemporaryDir tmp;
    QString docs, data;
    QByteArray oldHome, oldConfig;
};

TEST(DefaultsPickLineTest, TakesNameNumberAndTheNationColumn)
{
    OfficialsListType list;
    list.Entries = {{"SMITH, Ann", "O", "6588888"}, {"BROWN, Lee", "CO", "12"}, {"SMALL, Bo", "GER", "7"}};
    // One letter lists nothing; from two letters on, names match by their beginning without regard
    // to case, so sm finds SMITH and SMALL but not BROWN.
    EXPECT_TRUE(FilterDefaultsOfficialLines(list, "s").isEmpty());
    EXPECT_TRUE(FilterDefaultsOfficialLines(OfficialsListType(), "sm").isEmpty());
    const QStringList sm = FilterDefaultsOfficialLines(list, "sm");
    ASSERT_EQ(sm.size(), 2);
    // The line has fixed columns: 60 characters of name, 20 of number and 5 of nation. Accepting a
    // line cuts it apart by these widths, so both sides must change together.
    EXPECT_EQ(sm[0], PadRight("SMITH, Ann", 60) + PadRight("6588888", 20) + PadRight("O", 5));

    // A blank after the comma or an opening bracket stops the search, so a picked name with its
    // country in brackets does not start another one.
    EXPECT_TRUE(DefaultsOfficialTextSearched("SMITH,A"));
    EXPECT_FALSE(DefaultsOfficialTextSearched("SMITH, A"));
    EXPECT_FALSE(DefaultsOfficialTextSearched("SMITH,A(CAN"));

    struct Case {
        QString type;
        bool phone;
        QString country, number;
        bool setsNumber;
    };
    // The types O, CO and GER are kept as the country, while * and an empty type fall back to the
    // CAN passed in. For a phone field the number stays empty and SetsNumber is false.
    const Case cases[] = {
        {"O", false, "O", "6588888", true},     {"CO", false, "CO", "6588888", true},
        {"*", false, "CAN", "6588888", true},   {"", false, "CAN", "6588888", true},
        {"GER", false, "GER", "6588888", true}, {"O", true, "O", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        const QString line = PadRight("SMITH, Ann", 60) + PadRight("6588888", 20) + PadRight(c.type, 5);
        const DefaultsOfficialPick pick = AcceptDefaultsOfficialLine(line, c.phone, "CAN");
        EXPECT_EQ(pick.Name, AppendCountryCode("SMITH, Ann", c.country));
        EXPECT_TRUE(pick.Name.endsWith("(" + c.country + ")"));
        EXPECT_EQ(pick.Number, c.number);
        EXPECT_EQ(pick.SetsNumber, c.setsNumber);
    }
}

TEST(OptionsMappingTest, ChoicesShowAndReadBackByTheirRules)
{
    struct Case {
        int32_t save, backup, keep;
        QString saveText, backupText, keepText;
        int32_t saveBack, backupBack, keepBack;
    };
    // The last three columns are what reading back gives. A backup of 0 shows as never and returns
    // as 0, but 0 backups to keep shows as 10 and returns as 10; 999 stands for Unlimited.
    const Case cases[] = {
        {5, 0, 0, "5", "never", "10", 5, 0, 10},
        {10, 15, 999, "10", "15", "Unlimited", 10, 15, 999},
        {0, 60, 50, "0", "60", "50", 7, 60, 50},  // a save interval of 0 is not stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saveText.toStdString());
        OptionsType o;
        o.MinutesPerSave = c.save;
        o.MinutesPerBackup = c.backup;
        o.BackupsToKeep = c.keep;
        o.ProxyPort = 8080;
        OptionsFormValues form;
        ShowOptionsInForm(o, form);
        EXPECT_EQ(form.ComboBox1, c.saveText);
        EXPECT_EQ(form.ComboBox2, c.backupText);
        EXPECT_EQ(form.ComboBox3, c.keepText);
        EXPECT_EQ(form.ProxyPortEdit, "8080");
        OptionsType back;
        // The 7 tells an interval that was left alone from one overwritten with 0.
        back.MinutesPerSave = 7;
        ReadOptionsFromForm(back, form);
        EXPECT_EQ(back.MinutesPerSave, c.saveBack);
        EXPECT_EQ(back.MinutesPerBackup, c.backupBack);
        EXPECT_EQ(back.BackupsToKeep, c.keepBack);
        EXPECT_EQ(back.ProxyPort, 8080);
    }
    OptionsFormValues form;
    // A port with a letter in it is no number and stores 0, replacing the 5.
    form.ProxyPortEdit = "80x";
    OptionsType o;
    o.ProxyPort = 5;
    ReadOptionsFromForm(o, form);
    EXPECT_EQ(o.ProxyPort, 0);

    // The documents path is replaced at the front alone, so the later Documents folder stays. The
    // comparison respects case: the lower-case path is stored unchanged.
    EXPECT_EQ(DataFolderSettingValue("/home/u/Documents/Races/Documents", "/home/u/Documents"),
              "<my documents>/Races/Documents");
    EXPECT_EQ(DataFolderSettingValue("/home/u/documents/Races", "/home/u/Documents"), "/home/u/documents/Races");
}

// Notes who may read a file at the moment the success box is shown.
struct PermissionsAtInformation : ScriptedPrompt {
    QString file;
    QFileDevice::Permissions seen;
    void Information(const QString& text) override
    {
        // Read before the box is recorded, while OptionsFormOK is still running. Afterwards the
        // file has been saved again, and its permissions would no longer tell about the copy
        // itself.
        seen = QFile(file).permissions();
        ScriptedPrompt::Information(text);
    }
};

TEST_F(SettingsRulesTest, ChangingTheDataFolderCopiesTheDefaultsFileAndStoresThePlaceholder)
{
    ASSERT_TRUE(SaveDefaultsFile());
    const QString target = docs + QStringLiteral("/Races");
    ASSERT_TRUE(QDir().mkpath(target));
    OptionsFormValues form;
    ShowOptionsInForm(Defaults().Options, form);
    form.ComboBox2 = "20";
    PermissionsAtInformation watching;
    watching.file = target + "/Tindrel Defaults.Tindrel";
    // The answer goes to watching because it replaces the fixture's prompt during the call.
    watching.QueueAnswer(true);
    SetPrompt(&watching);
    OptionsFormOK(form, target);
    // The fixture's prompt is put back before watching goes out of scope, and it takes over the
    // recorded boxes because Shown() looks there.
    SetPrompt(&prompt);
    prompt.shown = watching.shown;
    // The copy holds the proxy password: its user's only from the start.
    EXPECT_EQ(watching.seen,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

    EXPECT_TRUE(Shown("confirmokcancel", "Change the data folder from:\r\r" + data + "/\r\rto:\r\r" + target + "\r\rAre you sure?"));
    EXPECT_TRUE(Shown("information", "Defaults file has been copied to the new data location"));
    EXPECT_EQ(DataPath(), target + "/");
    QString stored;
    ASSERT_TRUE(SettingsReadString(ProgramSettingsKey, "Data Folder", stored));
    EXPECT_EQ(stored, "<my documents>/Races");
    EXPECT_EQ(Defaults().Options.MinutesPerBackup, 20);
    // The copy, saved again with the new options in the folder now current.
    EXPECT_TRUE(Bytes(target + "/Tindrel Defaults.Tindrel").contains("<MinutesPerBackup>20<"));
    // The old folder keeps its file with the former options, because the save comes after the
    // switch.
    EXPECT_FALSE(Bytes(data + "/Tindrel Defaults.Tindrel").contains("<MinutesPerBackup>20<"));
}

TEST_F(SettingsRulesTest, DecliningTheFolderChangeStillStoresTheOptions)
{
    ASSERT_TRUE(SaveDefaultsFile());
    OptionsFormValues form;
    ShowOptionsInForm(Defaults().Options, form);
    form.ComboBox3 = "Unlimited";
    // Declining cancels the move, not the form: folder and setting stay, yet Unlimited is stored
    // as 999 in the old folder's file.
    prompt.QueueAnswer(false);
    OptionsFormOK(form, docs + "/Races");
    EXPECT_EQ(DataPath(), data + "/");
    QString stored;
    SettingsReadString(ProgramSettingsKey, "Data Folder", stored);
    EXPECT_TRUE(stored.isEmpty());
    EXPECT_EQ(Defaults().Options.BackupsToKeep, 999);
    EXPECT_TRUE(Bytes(data + "/Tindrel Defaults.Tindrel").contains("<BackupsToKeep>999<"));
    EXPECT_FALSE(QFile::exists(docs + "/Races/Tindrel Defaults.Tindrel"));

    // The same folder, with or without its trailing separator, asks nothing.
    prompt.shown.clear();
    OptionsFormOK(form, data);
    OptionsFormOK(form, data + "/");
    EXPECT_FALSE(Shown("confirmokcancel", ""));
}

TEST_F(SettingsRulesTest, AFailedCopyIsReportedNotMetWithTheSuccessBox)
{
    ASSERT_TRUE(SaveDefaultsFile());
    const QString target = docs + QStringLiteral("/Races");
    // A folder stands where the copy should go.
    ASSERT_TRUE(QDir().mkpath(target + "/Tindrel Defaults.Tindrel"));
    OptionsFormValues form;
    ShowOptionsInForm(Defaults().Options, form);
    // The user agrees, so the failure comes from the copy and not from the answer.
    prompt.QueueAnswer(true);
    OptionsFormOK(form, target);
    EXPECT_TRUE(Shown("warning", "The defaults file could not be copied to the new data location:\r\r" + target));
    EXPECT_FALSE(Shown("information", "Defaults file has been copied"));
}

TEST_F(SettingsRulesTest, NewSeasonMovesTheRaceFilesOnceAndMarksTheSeason)
{
    ASSERT_TRUE(SaveDefaultsFile());
    // The names cover the selection: extensions match without regard to case, e.txt stays behind,
    // and the folder d.xml made below moves with its contents.
    for (const char* name : {"a.Tindrel", "B.XML", "c.xml", "e.txt"}) {
        QFile f(data + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    ASSERT_TRUE(QDir().mkpath(data + "/d.xml/inner"));
    Defaults().CurrentRace = data + "/a.Tindrel";

    // The slash and the blanks around it become one underscore, as a slash would split the folder
    // name.
    EXPECT_EQ(NewSeasonBackupFolder("2026 / 27"), data + "/Backup before 2026_27");
    NewSeasonOK(true, "2026 / 27");
    const QDir moved(data + "/Backup before 2026_27");
    EXPECT_EQ(moved.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"B.XML", "a.Tindrel", "c.xml", "d.xml"}));
    EXPECT_TRUE(QDir(moved.filePath("d.xml/inner")).exists());
    // The defaults file shares the .Tindrel extension with the race files but must stay, since the
    // program saves the season mark into it.
    EXPECT_EQ(QDir(data).entryList(QDir::Files, QDir::Name), QStringList({"Tindrel Defaults.Tindrel", "e.txt"}));
    EXPECT_TRUE(Defaults().FactorsUpdated2627x);
    EXPECT_TRUE(Bytes(data + "/Tindrel Defaults.Tindrel").contains("FactorsUpdated2627x"));
    EXPECT_TRUE(Shown("information", "New Season Processes Completed."));

    // With the folder already there nothing moves, and the season is still
    // marked done.
    QFile f(data + "/f.Tindrel");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Cleared so that a true value below can come from the second call alone.
    Defaults().FactorsUpdated2627x = false;
    NewSeasonOK(true, "2026 / 27");
    EXPECT_TRUE(QFile::exists(data + "/f.Tindrel"));
    EXPECT_TRUE(Defaults().FactorsUpdated2627x);
}

}  // namespace
