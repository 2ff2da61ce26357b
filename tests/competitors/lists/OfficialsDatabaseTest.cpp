/*
 * Checks the SQLite database of officials and the functions that match names against the officials
 * list. The database tests open a file below a temporary data folder, add people with AddOfficial
 * and read them back with Search, comparing rows as short texts. Open has to succeed before
 * anything can be stored or found. The list matching test works on a list built in place and needs
 * neither folder nor database.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "competitors/lists/OfficialsDatabase.h"
#include "core/DataFolder.h"
#include "core/ErrorLog.h"
#include "core/TextHelpers.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class OfficialsDatabaseTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        AssignDataPath(tmp.path());
        // The tests compare ErrorCount(), so errors have to be logged.
        SetErrorLoggingOn(true);
    }
    // Last/First/ACA of the rows, in order.
    static QStringList Lasts(const QVector<TOfficial>& rows)
    {
        QStringList out;
        for (const TOfficial& o : rows)
            out << o.Last + QLatin1Char('/') + o.First + QLatin1Char('/') + o.ACA;
        return out;
    }
    // Empty prefixes put no limit on either name, so this returns the whole table.
    QVector<TOfficial> All() const { return db.Search(QString(), QString()); }
    // The same, sorted: rows of one name come in no set order.
    QStringList Sorted() const
    {
        QStringList rows = Lasts(All());
        rows.sort();
        return rows;
    }
    // Members are destroyed in reverse order, so db goes first and the folder is removed after it.
    QTemporaryDir tmp;
    OfficialsDatabase db;
};

TEST_F(OfficialsDatabaseTest, FreshFolderGetsTheFileTableAndIndex)
{
    const QString file = OfficialsDatabaseFileName();
    EXPECT_EQ(file, tmp.path() + QStringLiteral("/Officials Database/OfficialsDatabase.db"));
    // Asking for the file name must not create the folder; that is left to Open.
    EXPECT_FALSE(QDir(tmp.filePath(QStringLiteral("Officials Database"))).exists());
    ASSERT_TRUE(db.Open(file));
    EXPECT_TRUE(db.IsOpen());
    EXPECT_TRUE(QFile::exists(file));
    db.Close();

    sqlite3* raw = nullptr;
    // A second connection, opened read-only, cannot create anything, so whatever it finds was made
    // by Open.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // Names beginning with sqlite_ belong to SQLite itself and are left out. The default text
    // order puts capitals before small letters, so Officials comes before
    // idx_officials_last_first.
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name",
                                 -1, &s, nullptr),
              SQLITE_OK);
    QStringList objects;
    // The text pointers are valid only until the next step, so each is copied into a QString at
    // once.
    while (sqlite3_step(s) == SQLITE_ROW)
        objects << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + QLatin1Char(' ') +
                       QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    sqlite3_finalize(s);
    sqlite3_close(raw);
    EXPECT_EQ(objects, QStringList({"table Officials", "index idx_officials_last_first"}));

    // Opened again, the schema statements find what is there.
    ASSERT_TRUE(db.Open(file));
    EXPECT_TRUE(All().isEmpty());
    EXPECT_EQ(ErrorCount(), 0);
}

// Each case starts from the same three rows and stores one person.
TEST_F(OfficialsDatabaseTest, AddOfficialMakesAtMostOneChangeAndKeepsPeopleApartByNumber)
{
    struct Case {
        const char* what;
        QString last, first, aca;
        QStringList after;  // Last/First/ACA, sorted
    };
    const QStringList start = {"BROWN/Lee/", "SMITH/Ann/111", "SMITH/Jo/"};
    // The expected rows are written in the order Sorted() gives, by character code: "%" comes
    // before the letters and "Jo" before "jo". A known number decides before the name does: 111
    // with SMYTHE renames the stored SMITH and adds no row.
    const Case cases[] = {
        {"new name, no number: added", "O'BRIEN", "Pat", "", {"BROWN/Lee/", "O'BRIEN/Pat/", "SMITH/Ann/111", "SMITH/Jo/"}},
        {"known number: that row renamed", "SMYTHE", "Ann", "111", {"BROWN/Lee/", "SMITH/Jo/", "SMYTHE/Ann/111"}},
        {"same name, empty stored number: gets the number", "BROWN", "Lee", "222", {"BROWN/Lee/222", "SMITH/Ann/111", "SMITH/Jo/"}},
        {"same name, another number: another person", "SMITH", "Ann", "333",
         {"BROWN/Lee/", "SMITH/Ann/111", "SMITH/Ann/333", "SMITH/Jo/"}},
        {"same name, no number given: the stored number stays, a new row", "SMITH", "Ann", "",
         {"BROWN/Lee/", "SMITH/Ann/", "SMITH/Ann/111", "SMITH/Jo/"}},
        {"same name, both without number: updated in place", "SMITH", "Jo", "", start},
        {"first name compared exactly", "SMITH", "jo", "", {"BROWN/Lee/", "SMITH/Ann/111", "SMITH/Jo/", "SMITH/jo/"}},
        {"a wildcard in a name is a character", "SMIT_", "Jo", "", {"BROWN/Lee/", "SMITH/Ann/111", "SMITH/Jo/", "SMIT_/Jo/"}},
        {"a percent sign too", "%", "%", "", {"%/%/", "BROWN/Lee/", "SMITH/Ann/111", "SMITH/Jo/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(OfficialsDatabaseFileName());
        ASSERT_TRUE(db.Open(OfficialsDatabaseFileName()));
        ASSERT_TRUE(db.AddOfficial("BROWN", "Lee", "CAN", "", "COURSE CREW"));
        ASSERT_TRUE(db.AddOfficial("SMITH", "Ann", "CAN", "111", "HAND TIMING"));
        ASSERT_TRUE(db.AddOfficial("SMITH", "Jo", "USA", "", "FINISH CONTROL"));
        // Confirms that the case begins with the three known rows and not with leftovers from the
        // one before.
        ASSERT_EQ(Sorted(), start);

        // None of the starting rows has this nation or role, so the two values mark the row that
        // the call wrote.
        ASSERT_TRUE(db.AddOfficial(c.last, c.first, "GER", c.aca, "RACE CHAIRMAN"));
        EXPECT_EQ(Sorted(), c.after);
        for (const TOfficial& o : All()) {
            // Rows of the same name with another number belong to someone else and are skipped:
            // after 333 is added, SMITH/Ann/111 is not expected to hold the new values.
            if (o.Last == c.last && o.First == c.first && (o.ACA == c.aca || o.ACA.isEmpty())) {
                EXPECT_EQ(o.Nation + o.Role, QStringLiteral("GERRACE CHAIRMAN"));
            }
        }
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(OfficialsDatabaseTest, SearchIsAPrefixOfEitherNameInAnyCaseOrderedByName)
{
    ASSERT_TRUE(db.Open(OfficialsDatabaseFileName()));
    // The names go in unsorted and one is in mixed case, so both the ordering and the search
    // without regard to case are put to the test.
    for (const auto& [last, first] : {std::pair{"Smythe", "Bo"}, {"SMITH", "Zed"}, {"O'BRIEN", "Pat"},
                                      {"SMITH", "Amy"}, {"JONES", "Sam"}, {"SMALL", "Amy"}})
        ASSERT_TRUE(db.AddOfficial(last, first, "CAN", "", ""));

    const QStringList sm = {"SMALL/Amy/", "SMITH/Amy/", "SMITH/Zed/", "Smythe/Bo/"};
    EXPECT_EQ(Lasts(db.Search("Sm", "")), sm);
    EXPECT_EQ(Lasts(db.Search("sm", "")), sm);
    // Both prefixes have to fit, so "a" narrows the four "sm" rows to the two named Amy.
    EXPECT_EQ(Lasts(db.Search("sm", "a")), QStringList({"SMALL/Amy/", "SMITH/Amy/"}));
    EXPECT_EQ(Lasts(db.Search("", "AM")), QStringList({"SMALL/Amy/", "SMITH/Amy/"}));
    // The quote must arrive in the query as part of the value and not end a string.
    EXPECT_EQ(Lasts(db.Search("o'b", "")), QStringList({"O'BRIEN/Pat/"}));
    // The wildcards stay wildcards: harmless, they only widen the search.
    EXPECT_EQ(Lasts(db.Search("SM_TH", "")), QStringList({"SMITH/Amy/", "SMITH/Zed/", "Smythe/Bo/"}));
    // With "%" in front, an "e" anywhere in the last name is enough. In the search above, "_"
    // stands for one character, so "SM_TH" fits both SMITH and Smythe.
    EXPECT_EQ(Lasts(db.Search("%e", "")), QStringList({"JONES/Sam/", "O'BRIEN/Pat/", "Smythe/Bo/"}));
    EXPECT_EQ(All().size(), 6);
    EXPECT_EQ(MatchesText(0), QStringLiteral("0 matches"));
    EXPECT_EQ(MatchesText(1), QStringLiteral("1 match"));
    EXPECT_EQ(MatchesText(4), QStringLiteral("4 matches"));
}

TEST_F(OfficialsDatabaseTest, DeleteRemovesOnlyThatRow)
{
    ASSERT_TRUE(db.Open(OfficialsDatabaseFileName()));
    for (const char* last : {"A", "B", "C"})
        ASSERT_TRUE(db.AddOfficial(last, "x", "CAN", "", ""));
    const QVector<TOfficial> rows = All();
    ASSERT_EQ(rows.size(), 3);
    // No row has ID 0, so the call reports failure and all three rows stay.
    EXPECT_FALSE(db.Delete(0));
    EXPECT_EQ(All().size(), 3);
    // Search returns rows ordered by name, so rows[1] is B.
    ASSERT_TRUE(db.Delete(rows[1].ID));
    EXPECT_EQ(Lasts(All()), QStringList({"A/x/", "C/x/"}));
}

TEST_F(OfficialsDatabaseTest, ADatabaseThatWillNotOpenFindsNothingAndLogs)
{
    // A folder stands where the file should be.
    ASSERT_TRUE(QDir().mkpath(OfficialsDatabaseFileName()));
    EXPECT_FALSE(db.Open(OfficialsDatabaseFileName()));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(db.Search("S", "").isEmpty());
    EXPECT_FALSE(db.AddOfficial("SMITH", "Ann", "CAN", "", ""));
    EXPECT_FALSE(db.Delete(1));
    // Open logged one error and the three calls after it add two more. The failures are only
    // logged; no message is shown to the user.
    EXPECT_EQ(ErrorCount(), 3);
    EXPECT_TRUE(prompt.shown.empty());
}

TEST(OfficialsListMatchTest, ListMatchesAndMatchWindowRules)
{
    OfficialsListType list;
    list.Entries = {{"SMITH, Ann", "O", "6588888"}, {"SMALL, Bob", "CO", "1"}, {"JONES, Sam", "O", "2"},
                    {"SMITH, Anders", "O", "3"}};
    auto names = [](const QVector<OfficialsListMatch>& m) {
        QStringList out;
        for (const auto& x : m)
            out << x.Last + QLatin1Char(',') + x.First + QLatin1Char(',') + x.Nation + QLatin1Char(',') + x.Number;
        return out;
    };
    // Blanks around the typed text are ignored, and the matches keep the order of the list, so
    // SMALL stands between the two SMITHs. The nation given is CAN, not the list's second column.
    EXPECT_EQ(names(MatchOfficialsList(list, " sm ", "")),
              QStringList({"SMITH,Ann,CAN,6588888", "SMALL,Bob,CAN,1", "SMITH,Anders,CAN,3"}));
    EXPECT_EQ(names(MatchOfficialsList(list, "smith", "and")), QStringList({"SMITH,Anders,CAN,3"}));
    EXPECT_EQ(names(MatchOfficialsList(list, "", "s")), QStringList({"JONES,Sam,CAN,2"}));
    // A blank search finds nothing here, unlike the database search, where empty prefixes return
    // every row.
    EXPECT_TRUE(MatchOfficialsList(list, " ", "").isEmpty());

    // The input has the form of a filled name field. The country is removed and the rest is split
    // at the comma, so "smith" and "an" fit both Ann and Anders.
    const QStringList choices = OfficialsMatchChoices(list, AppendCountryCode("smith, an", "CAN"));
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[0].size(), 55);
    // The number is read back out of the choice's text, so the layout built by
    // OfficialsMatchChoices and the reading here must agree.
    EXPECT_EQ(OfficialsMatchNumber(choices[0]), QStringLiteral("6588888"));
    EXPECT_EQ(OfficialsMatchNumber(choices[1]), QStringLiteral("3"));
    // The leading blank and the country are dropped and the name is put in capitals, but it is not
    // completed to a listed one.
    EXPECT_EQ(OfficialsMatchName(" " + AppendCountryCode("smith, an", "CAN")), QStringLiteral("SMITH, AN"));

    // The heights for 2 and 14 fit 105 plus 30 for each match: 165 and 525. At 15 that growth has
    // ended and the height is 330.
    EXPECT_EQ(OfficialsMatchFormHeight(15), 330);
    EXPECT_EQ(OfficialsMatchFormHeight(14), 525);
    EXPECT_EQ(OfficialsMatchFormHeight(2), 165);
}

}  // namespace
