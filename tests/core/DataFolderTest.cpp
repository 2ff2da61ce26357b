/*
 * Checks how the data folder is chosen at start-up: the stored setting is read, a leading
 * placeholder is expanded to the user's documents folder, and a default is written when nothing
 * usable is stored. The fixture points the home and configuration variables into a temporary
 * folder before a test body runs and puts them back afterwards. Tests store a value, call
 * InitDataPath, then compare DataPath with the expected folder and the raw setting with what
 * should still be stored.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/DataFolder.h"
#include "platform/SettingsStore.h"
#include "tests/support/GlobalsFixture.h"

namespace {

// Each test runs with its own HOME and configuration folder.
class DataFolderTest : public GlobalsTest {
protected:
    // The old values are read before the variables are replaced, since TearDown has no other
    // source for them. XDG_DOCUMENTS_DIR is removed rather than redirected, so that the documents
    // folder has to be worked out from the new home.
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        oldHome = qgetenv("HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        oldDocs = qgetenv("XDG_DOCUMENTS_DIR");
        home = tmp.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", tmp.filePath(QStringLiteral("config")).toUtf8());
        qunsetenv("XDG_DOCUMENTS_DIR");
    }
    void TearDown() override
    {
        qputenv("HOME", oldHome);
        restore("XDG_CONFIG_HOME", oldConfig);
        restore("XDG_DOCUMENTS_DIR", oldDocs);
        GlobalsTest::TearDown();
    }
    static void restore(const char* name, const QByteArray& value)
    {
        // qgetenv gives an empty array for a missing variable, so empty is taken as "was not set"
        // and the variable is removed. Setting it to an empty string instead would leave it
        // defined.
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QString stored()
    {
        QString v;
        SettingsReadString(ProgramSettingsKey, QStringLiteral("Data Folder"), v);
        return v;
    }

    QTemporaryDir tmp;
    QString home;
    QByteArray oldHome, oldConfig, oldDocs;
};

TEST_F(DataFolderTest, FirstStartWritesThePlaceholderFormAndCreatesTheFolder)
{
    InitDataPath();
    // The setting keeps the placeholder and backslashes, while DataPath has the expanded folder
    // with forward slashes and a closing slash.
    EXPECT_EQ(stored(), QStringLiteral("<my documents>\\Harrowmeade\\Tindrel"));
    const QString expected = home + QStringLiteral("/Documents/Harrowmeade/Tindrel/");
    EXPECT_EQ(DataPath(), expected);
    EXPECT_TRUE(QDir(expected).exists());
    EXPECT_TRUE(SettingsFilePath().startsWith(tmp.filePath(QStringLiteral("config"))));

    // A second start finds the value and uses it.
    ResetDataFolder();
    InitDataPath();
    EXPECT_EQ(DataPath(), expected);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(DataFolderTest, StoredValuesAreExpandedAsTheyStand)
{
    const QString absolute = tmp.filePath(QStringLiteral("races"));
    // An absolute path gains just the closing slash. The placeholder is replaced only at the start
    // of the value, so a second one further on stays as text, and its spelling is case-sensitive:
    // "<My Documents>/B" is kept as a plain path.
    struct Case {
        QString value;
        QString dataPath;
    } cases[] = {
        {absolute, absolute + QLatin1Char('/')},
        {QStringLiteral("<my documents>/A/<my documents>"), home + QStringLiteral("/Documents/A/<my documents>/")},
        {QStringLiteral("<My Documents>/B"), QStringLiteral("<My Documents>/B/")},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, QStringLiteral("Data Folder"), c.value));
        ResetDataFolder();
        InitDataPath();
        EXPECT_EQ(DataPath(), c.dataPath) << c.value.toStdString();
        // Expansion must not be written back over the user's own form of the setting.
        EXPECT_EQ(stored(), c.value);
    }
}

TEST_F(DataFolderTest, AnEmptyStoredValueIsReplacedByTheDefault)
{
    ASSERT_TRUE(SettingsWriteString(ProgramSettingsKey, QStringLiteral("Data Folder"), QString()));
    InitDataPath();
    EXPECT_EQ(stored(), DefaultDataFolderValue);
    EXPECT_EQ(DataPath(), home + QStringLiteral("/Documents/Harrowmeade/Tindrel/"));
}

TEST_F(DataFolderTest, AStoreThatCannotBeOpenedWarnsAndFallsBackToTheDefault)
{
    // A folder where the settings file should be: it can be neither read nor written.
    ASSERT_TRUE(QDir().mkpath(SettingsFilePath()));
    InitDataPath();
    // One box for the failed read and one for the failed write of the default, in that order. The
    // path is still usable afterwards.
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Error reading from registry"));
    EXPECT_EQ(prompt.shown[1].text, QStringLiteral("Error writing to registry"));
    EXPECT_EQ(DataPath(), home + QStringLiteral("/Documents/Harrowmeade/Tindrel/"));
}

TEST_F(DataFolderTest, WithoutADocumentsSettingTheHomeDocumentsFolderIsUsed)
{
    // No XDG user-dirs file and no XDG_DOCUMENTS_DIR: the home folder's
    // "Documents", never the root of the file system.
    GetMyDocumentsPath();
    EXPECT_EQ(MyDocumentsPath(), home + QStringLiteral("/Documents"));
    QString folder;
    ExpandDataFolder(DefaultDataFolderValue, folder);
    EXPECT_TRUE(folder.startsWith(home));
}

}  // namespace
