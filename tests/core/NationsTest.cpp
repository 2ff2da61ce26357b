/*
 * Checks three lookups: a nation's name to its code, a path against the OneDrive folders named by
 * the environment, and the logo folder below the data path. The environment is changed through
 * ScopedEnv objects in inner blocks, so each set of values ends with its block.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>

#include "core/DataFolder.h"
#include "core/Nations.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/ScopedEnv.h"

namespace {

class NationsTest : public GlobalsTest {};

// The name must match exactly, case and blanks included; a name without an entry comes back
// unchanged. "Korea, South" gives KOR, while "South Korea", "korea, south" and "Switzerland " with
// its last blank are returned as they are.
TEST_F(NationsTest, NationCodeFromName)
{
    struct Case {
        const char* name;
        const char* code;
    } cases[] = {
        {"USA", "USA"},
        {"Canada", "CAN"},
        {"Korea, South", "KOR"},
        {"Korea, North", "PRK"},
        {"South Korea", "South Korea"},
        {"korea, south", "korea, south"},
        {"", ""},
        {"United Kingdom", "GBR"},
        {"England", "ENG"},
        {"Scotland", "SCO"},
        {"Northern Ireland", "NIR"},
        {"Congo, Democratic Republic of the", "COD"},
        {"East Timor (Timor-Leste)", "TLS"},
        {"Guinea-Bissau", "GBS"},
        {"Afghanistan", "AFG"},
        {"Zimbabwe", "ZIM"},
        {"Switzerland ", "Switzerland "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NationCodeFromName(QString::fromLatin1(c.name)), QString::fromLatin1(c.code)) << c.name;
}

TEST_F(NationsTest, OneDriveFoldersComeFromTheEnvironment)
{
    {
        ScopedEnv personal("OneDrive", nullptr);
        ScopedEnv commercial("OneDriveCommercial", nullptr);
        EXPECT_EQ(OneDriveFolder(), QString());
        EXPECT_EQ(OneDriveCommercialFolder(), QString());
        // An empty folder is the beginning of every path, so a OneDrive folder that is not set has
        // to be left out of the comparison, or every path would count as inside it.
        EXPECT_FALSE(IsOneDriveFolder(QStringLiteral("/home/ann/OneDrive/Races")));
        EXPECT_FALSE(IsOneDriveFolder(QString()));
    }
    {
        ScopedEnv personal("OneDrive", "/home/ann/OneDrive");
        ScopedEnv commercial("OneDriveCommercial", nullptr);
        EXPECT_EQ(OneDriveFolder(), QStringLiteral("/home/ann/OneDrive"));
        struct Case {
            const char* folder;
            bool inOneDrive;
        } cases[] = {
            {"/home/ann/OneDrive/Races", true}, {"/HOME/ANN/onedrive", true},
            {"/home/ann/OneDriveBackup", true},  // only the beginning is compared
            {"/home/ann/Documents", false},     {"", false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(IsOneDriveFolder(QString::fromLatin1(c.folder)), c.inOneDrive) << c.folder;
    }
    {
        ScopedEnv personal("OneDrive", nullptr);
        ScopedEnv commercial("OneDriveCommercial", "/home/ann/OneDrive - Harrowmeade");
        EXPECT_EQ(OneDriveCommercialFolder(), QStringLiteral("/home/ann/OneDrive - Harrowmeade"));
        // Either variable is enough on its own. The shorter path below fails because the whole
        // commercial folder name must be its beginning.
        EXPECT_TRUE(IsOneDriveFolder(QStringLiteral("/home/ann/OneDrive - Harrowmeade/Tindrel")));
        EXPECT_FALSE(IsOneDriveFolder(QStringLiteral("/home/ann/OneDrive")));
    }
}

TEST_F(NationsTest, DigitalScoreboardLogosFolderIsInTheDataFolder)
{
    // The logo folder is derived from the data path assigned here, with no need for the folder to
    // exist.
    AssignDataPath(QStringLiteral("/data/Tindrel"));
    EXPECT_EQ(DigitalScoreboardLogosFolder(), QStringLiteral("/data/Tindrel/Digital Scoreboard Logos"));
}

}  // namespace
