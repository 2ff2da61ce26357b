/*
 * Checks the built-in defaults by writing to the shared object that Defaults() returns, running a
 * function that fills it and reading the result back. SetFFactors depends on the governing body in
 * Header.LGB, so that field is set before the call. The Masters classes go into a local object
 * instead, and the file names follow from the folder given to AssignDataPath.
 */
#include <gtest/gtest.h>

#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class DefaultsTest : public GlobalsTest {};

TEST_F(DefaultsTest, BuiltInValuesOfANewInstallation)
{
    // A value left from earlier use shows that the reset also clears text whose built-in value is
    // empty; the check of ProxyServer further down relies on it.
    Defaults().Options.ProxyServer = QStringLiteral("left over");
    SetBuiltInDefaults();
    const DefaultsType& d = Defaults();
    EXPECT_EQ(d.Header.Country, QStringLiteral("USA"));
    EXPECT_EQ(d.Header.GoverningBody, QStringLiteral("U.S. SKI & SNOWBOARD"));
    EXPECT_EQ(d.Header.LGB, QStringLiteral("NAT"));
    EXPECT_EQ(d.Header.RaceType, 2);
    EXPECT_EQ(d.Header.NumRuns, 2);
    EXPECT_EQ(d.Header.RaceLevel, QLatin1Char('U'));
    EXPECT_TRUE(d.Header.ScoredRace);
    EXPECT_EQ(d.Header.NumInTopSeed, 30);
    EXPECT_EQ(d.Header.NumToReverse, 30);
    const int32_t f[] = {1250, 730, 1010, 1190, 1360, 850};
    const int32_t nat[] = {820, 360, 530, 660, 660, 660};
    const int32_t fis[] = {330, 165, 220, 270, 270, 250};
    // The factor tables count from 1 and the local arrays from 0, so FNumber[1] is compared with
    // f[0], 1250.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(d.FFactors.FNumber[i], f[i - 1]);
        EXPECT_EQ(d.FFactors.USSAMaxSeed[i], nat[i - 1]);
        EXPECT_EQ(d.FFactors.FISMaxSeed[i], fis[i - 1]);
    }
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(d.FFactors.SeedListUsed[i], QStringLiteral("none"));
        EXPECT_EQ(d.FFactors.MastersSeedListUsed[i], QStringLiteral("none"));
        // Unlike the two lists above, the freeski list starts as an empty string, not as "none".
        EXPECT_EQ(d.FFactors.FreeskiSeedListUsed[i], QString());
    }
    EXPECT_TRUE(d.Options.AutoSort);
    EXPECT_TRUE(d.Options.AutoCapitalize);
    EXPECT_EQ(d.Options.MinutesPerSave, 5);
    EXPECT_EQ(d.Options.MinutesPerBackup, 5);
    EXPECT_EQ(d.Options.BackupsToKeep, 10);
    EXPECT_EQ(d.Options.ProxyServer, QString());
    for (int r = 1; r <= 3; ++r)
        EXPECT_DOUBLE_EQ(d.RunData[r].StartTime, 5.0 / 24.0);
    EXPECT_EQ(d.ClassData.ClassItem[1].ClassAge, 7);
    EXPECT_EQ(d.ClassData.ClassItem[1].ClassDescription, QStringLiteral("U8"));
    EXPECT_EQ(d.ClassData.ClassItem[8].ClassDescription, QStringLiteral("SR"));
    // Entry 9 has age 99 but no description. Entry 10 must still be zero, which catches a table
    // filled one entry too far.
    EXPECT_EQ(d.ClassData.ClassItem[9].ClassAge, 99);
    EXPECT_EQ(d.ClassData.ClassItem[9].ClassDescription, QString());
    EXPECT_EQ(d.ClassData.ClassItem[10].ClassAge, 0);
}

TEST_F(DefaultsTest, SeedMaximaFollowTheGoverningBody)
{
    Defaults().Header.LGB = QStringLiteral("ACA");
    // A category adder set beforehand must survive SetFFactors, which shows that the call does not
    // reset the whole structure.
    Defaults().FFactors.CategoryAdder[4] = 77;
    SetFFactors();
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(Defaults().FFactors.USSAMaxSeed[i], 500);
    EXPECT_EQ(Defaults().FFactors.CategoryAdder[1], 0);
    EXPECT_EQ(Defaults().FFactors.CategoryAdder[4], 77);
}

TEST_F(DefaultsTest, MastersClassesAndFileNames)
{
    ClassDataType masters;
    // The minimum age is set first because filling the classes must leave it alone.
    masters.MastersMinAge = 21;
    SetBuiltInMastersClasses(masters);
    EXPECT_EQ(masters.ClassItem[1].ClassAge, 29);
    EXPECT_EQ(masters.ClassItem[1].ClassDescription, QStringLiteral("1"));
    EXPECT_EQ(masters.ClassItem[14].ClassAge, 99);
    EXPECT_EQ(masters.ClassItem[14].ClassDescription, QStringLiteral("14"));
    // The entry after the last class holds a single space, not an empty string, so a test for
    // emptiness would not find it.
    EXPECT_EQ(masters.ClassItem[15].ClassDescription, QStringLiteral(" "));
    EXPECT_EQ(masters.MastersMinAge, 21);

    AssignDataPath(QStringLiteral("/data/races"));
    EXPECT_EQ(DefaultsFileName(), QStringLiteral("/data/races/Tindrel Defaults.Tindrel"));
    EXPECT_EQ(OldDefaultsFileName(), QStringLiteral("/data/races/Tindrel Defaults.xml"));
    EXPECT_FALSE(DefaultsFileExists());
}

}  // namespace
