// Which files of the points-list folders are offered as choices, per sport.

#include <gtest/gtest.h>

#include "tests/competitors/lists/ListsFixture.h"

namespace {

// Creates files in the points-list folders, runs the search for one sport after another and checks
// which names end up in six lists: national men and women, FIS men and women, officials and para.
// A test makes its files with Touch, sets the sport flag in H(), calls FindPointsListFiles and
// then reads CurrentPointsListChoices, so files and flag must be in place before the search.
// Expected lists are built with None, or spelled out, because "none" heads each of them, even when
// nothing is found.
QStringList None(const QStringList& more = {}) { return QStringList{QStringLiteral("none")} + more; }

class DiscoveryTest : public ListsTest {
protected:
    // The files hold the same few bytes, so choices can differ by name and folder alone.
    void Touch(const QString& folder, std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            WriteBytes(folder, QString::fromUtf8(n), "x\r\n");
    }
};

TEST_F(DiscoveryTest, AnEmptyFolderIsCreatedAndOffersOnlyNone)
{
    ASSERT_FALSE(QDir(ListFolder()).exists());
    int shown = 0;
    // One search must report exactly once, even when it has nothing to offer.
    PointsListChoicesChanged() = [&](const PointsListChoices&) { ++shown; };
    FindPointsListFiles();
    EXPECT_TRUE(QDir(ListFolder()).exists());
    const PointsListChoices expected{None(), None(), None(), None(), None(), None()};
    EXPECT_EQ(CurrentPointsListChoices(), expected);
    EXPECT_EQ(shown, 1);
}

TEST_F(DiscoveryTest, AlpineFolderOffersFilesByTheirNames)
{
    // n1m.txt and f2m.txt are expected in capitals, while NAT0125.txt keeps its spelling and
    // serves both sexes.
    Touch(ListFolder(), {"NAT0125.txt", "n1m.txt", "N1M", "NAT0125.zip", "F1W.TXT", "f2m.txt", "N1O.TXT",
                         "XCFIS125.TXT", "MAS125.TXT", "MASF125", "readme.txt"});
    // A folder is never offered, whatever its name.
    QDir().mkpath(JoinPath(ListFolder(), QStringLiteral("N1M.TXT")));
    // No file is called N9W.TXT, so the women's list would show it if folders were let through.
    QDir().mkpath(JoinPath(ListFolder(), QStringLiteral("N9W.TXT")));

    FindPointsListFiles();
    const PointsListChoices& c = CurrentPointsListChoices();
    EXPECT_EQ(c.NationalMen, None({"MAS125.TXT", "N1M.TXT", "NAT0125.txt"}));
    EXPECT_EQ(c.NationalWomen, None({"NAT0125.txt"}));
    EXPECT_EQ(c.FISMen, None({"F2M.TXT", "MASF125", "XCFIS125.TXT"}));
    EXPECT_EQ(c.FISWomen, None({"F1W.TXT", "XCFIS125.TXT"}));
    EXPECT_EQ(c.Officials, None({"N1O.TXT"}));
    EXPECT_EQ(c.Para, None());
}

// The officials lists are numbered by folder, N1O to N6O, so an expected name tells which folder
// was read: masters gets N1O and N2O, cross country N6O alone.
TEST_F(DiscoveryTest, MastersSnowboardAndParaAlsoOfferTheAlpineOfficialsLists)
{
    Touch(ListFolder(), {"N1O.TXT", "N1M.TXT", "F1M.TXT"});
    Touch(ListFolder(QStringLiteral("Masters")),
          {"MAS125.ZIP", "MAS125.TXT", "MASF125.CSV", "MASF125.ZIP", "N2O.TXT"});
    Touch(ListFolder(QStringLiteral("Snowboard")),
          {"FIS-points-list-SB-2025-01.csv", "NSM1025.TXT", "nsw1025.txt", "SFX0125.TXT", "SFX0125.ZIP", "N3O.TXT"});
    Touch(ListFolder(QStringLiteral("Para")), {"FIS-points-list-PAL-2025.csv", "fis-points-list-pal-2024.csv",
                                               "FIS-POINTS-LIST-PAL-2023.CSV", "N4O.TXT"});
    // Freeski names keep their spelling and sort ignoring case: fsfis2024.csv comes before
    // FSFIS2025.CSV.
    Touch(ListFolder(QStringLiteral("Freeski")), {"FSFIS2025.CSV", "fsfis2024.csv", "PEOPLE.TXT", "N5O.TXT"});
    Touch(ListFolder(QStringLiteral("XC")), {"XCFIS125.TXT", "N1M.TXT", "N6O.TXT"});

    struct Case {
        const char* sport;
        void (*set)(HeaderDataType&);
        PointsListChoices expected;
    };
    const Case cases[] = {
        {"masters", [](HeaderDataType& h) { h.Masters = true; },
         {None({"MAS125.TXT"}), None(), None({"MASF125.CSV"}), None(), {"none", "N1O.TXT", "N2O.TXT"}, None()}},
        {"snowboard", [](HeaderDataType& h) { h.Snowboard = true; },
         {None({"NSM1025.TXT"}),
          None({"NSW1025.TXT"}),
          None({"FIS-POINTS-LIST-SB-2025-01.CSV", "SFX0125.TXT"}),
          None({"FIS-POINTS-LIST-SB-2025-01.CSV", "SFX0125.TXT"}),
          {"none", "N1O.TXT"},
          None()}},
        // Para: the para lists in exact case only; the officials of the
        // folder without the para option.
        {"para", [](HeaderDataType& h) { h.ParaEvent = true; },
         {None(), None(), None(), None(), {"none", "N1O.TXT"}, None({"FIS-points-list-PAL-2025.csv"})}},
        {"freeski", [](HeaderDataType& h) { h.Freestyle = true; },
         {None(), None(), None({"fsfis2024.csv", "FSFIS2025.CSV"}), None({"fsfis2024.csv", "FSFIS2025.CSV"}), None(),
          None()}},
        {"cross country", [](HeaderDataType& h) { h.XC = true; },
         {None({"N1M.TXT"}), None(), None({"XCFIS125.TXT"}), None({"XCFIS125.TXT"}), None({"N6O.TXT"}), None()}},
    };
    for (const Case& c : cases) {
        // A fresh header keeps one sport flag set at a time; otherwise the snowboard case would
        // still run with Masters on.
        H() = HeaderDataType();
        c.set(H());
        FindPointsListFiles();
        EXPECT_EQ(CurrentPointsListChoices().NationalMen, c.expected.NationalMen) << c.sport;
        EXPECT_EQ(CurrentPointsListChoices().NationalWomen, c.expected.NationalWomen) << c.sport;
        EXPECT_EQ(CurrentPointsListChoices().FISMen, c.expected.FISMen) << c.sport;
        EXPECT_EQ(CurrentPointsListChoices().FISWomen, c.expected.FISWomen) << c.sport;
        EXPECT_EQ(CurrentPointsListChoices().Officials, c.expected.Officials) << c.sport;
        EXPECT_EQ(CurrentPointsListChoices().Para, c.expected.Para) << c.sport;
    }
}

}  // namespace
