// Look-ups by number and by name prefix: the same first entry as a straight
// pass over the list.

#include <gtest/gtest.h>

#include "tests/competitors/lists/ListsFixture.h"

namespace {

// Checks which entries the look-ups pick from lists built by hand: by number, by a prefix of the
// name, after a change to the list, and after loading a large file. The number look-ups report
// success as a bool and fill an entry the caller passes in. The prefix look-ups return positions
// in Entries, which Names turns into names, so order and repeated names count in the comparison.
class LookupTest : public ListsTest {
protected:
    static USSACompType Nat(const char* name, const char* number)
    {
        USSACompType e;
        e.Name = QString::fromUtf8(name);
        e.USSANumber = QString::fromUtf8(number);
        return e;
    }
    // The code comes in two parts because the look-up matches them joined: "123" and "45 " are
    // found as 12345.
    static FISCompType Fis(const char* name, const char* code, const char* code2, const char* number)
    {
        FISCompType e;
        e.Name = QString::fromUtf8(name);
        e.FISCode = QString::fromUtf8(code);
        e.FISCode2 = QString::fromUtf8(code2);
        e.USSANumber = QString::fromUtf8(number);
        return e;
    }
    static QStringList Names(const USSAListType& list, const QVector<int>& found)
    {
        QStringList names;
        for (int i : found)
            names << list.Entries[i].Name;
        return names;
    }
    static QStringList Names(const FISListType& list, const QVector<int>& found)
    {
        QStringList names;
        for (int i : found)
            names << list.Entries[i].Name;
        return names;
    }
};

TEST_F(LookupTest, NumbersAreMatchedExactlyAndTheFirstEntryWins)
{
    USSAListType national;
    // Two entries share 12345, and the second must never be returned. "0012345" is a separate
    // number, since numbers are compared as text and leading zeros count.
    national.Entries = {Nat("SEVEN, A", "7"), Nat("FIRST, A", "12345"), Nat("SECOND, A", "12345"),
                        Nat("SMALL, A", "e100"), Nat("ZERO, A", "0012345")};
    struct Case {
        const char* number;
        const char* name;  // nullptr: nothing found
    };
    // The typed text is trimmed and loses one leading non-digit before the comparison: " X12345 "
    // becomes 12345, and "e100" becomes 100, which no entry has. "7" fails although an entry holds
    // exactly that number.
    const Case cases[] = {
        {"7", nullptr},  // fewer than 2 characters
        {"12345", "FIRST, A"},
        {" X12345 ", "FIRST, A"},
        {"012345", nullptr},
        {"0012345", "ZERO, A"},
        {"Xe100", "SMALL, A"},  // one leading non-digit is dropped, no more
        {"e100", nullptr},
        {"E100", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // A fresh entry for each case, so a name left by an earlier match can't pass for a result.
        USSACompType found;
        const bool ok = FindUSSACompetitor(national, QString::fromUtf8(c.number), found);
        EXPECT_EQ(ok, c.name != nullptr) << c.number;
        if (ok && c.name) {
            EXPECT_EQ(found.Name, QString::fromUtf8(c.name)) << c.number;
        }
    }

    FISListType fis;
    // ONE and TWO both come to the code 12345, so list order decides. " 98" and "76" give 9876, so
    // blanks around a part don't count.
    fis.Entries = {Fis("ONE, A", "12345", "", "6512345"), Fis("TWO, A", "123", "45 ", "6512345"),
                   Fis("JOIN, A", " 98", "76", "X6599999"), Fis("CASE, A", "ab12", "", "")};
    // Codes keep their leading letter and their case: "ab12" is found as typed, "AB12" is not.
    const Case codes[] = {{"12345", "ONE, A"}, {"0012345", nullptr}, {"9876", "JOIN, A"},
                          {"AB12", nullptr},   {"ab12", "CASE, A"},  {"1", nullptr}};
    for (const Case& c : codes) {
        FISCompType found;
        const bool ok = FindFISCompetitor(fis, QString::fromUtf8(c.number), found);
        EXPECT_EQ(ok, c.name != nullptr) << c.number;
        if (ok && c.name) {
            EXPECT_EQ(found.Name, QString::fromUtf8(c.name)) << c.number;
        }
    }
    // Only the typed number loses its letter, not the one in the list. X6599999 is searched as
    // 6599999 and so misses the entry stored with the X.
    const Case usNumbers[] = {{"E6512345", "ONE, A"}, {"6512345", "ONE, A"}, {"X6599999", nullptr}, {"6599999", nullptr}};
    for (const Case& c : usNumbers) {
        FISCompType found;
        const bool ok = FindFISCompetitorByUSSANumber(fis, QString::fromUtf8(c.number), found);
        EXPECT_EQ(ok, c.name != nullptr) << c.number;
        if (ok && c.name) {
            EXPECT_EQ(found.Name, QString::fromUtf8(c.name)) << c.number;
        }
    }
}

TEST_F(LookupTest, AListChangedAfterItsLoadIsIndexedAgain)
{
    USSAListType list;
    list.Entries = {Nat("FIRST, A", "12345")};
    USSACompType found;
    ASSERT_TRUE(FindUSSACompetitor(list, QStringLiteral("12345"), found));
    // The new entry has the same number and goes to the front, so it is now the first match and
    // hides FIRST.
    list.Entries.prepend(Nat("NEW, A", "12345"));
    ASSERT_TRUE(FindUSSACompetitor(list, QStringLiteral("12345"), found));
    EXPECT_EQ(found.Name, QStringLiteral("NEW, A"));
    // An entry changed in place needs Reindex.
    list.Entries[0].USSANumber = QStringLiteral("55555");
    // The list still has two entries, but only the second holds 12345 now, so FIRST must be found
    // again.
    list.Reindex();
    ASSERT_TRUE(FindUSSACompetitor(list, QStringLiteral("12345"), found));
    EXPECT_EQ(found.Name, QStringLiteral("FIRST, A"));
}

TEST_F(LookupTest, NamePrefixesFoldAccentsInTheNationalListOnly)
{
    USSAListType national;
    national.Entries = {Nat("MÜLLER, Hans", "1"), Nat("MALIK, Ann", "2"),  Nat("MULLER, Jo", "3"),
                        Nat("MÅLE, Per", "4"),    Nat("Müller, Lo", "5"), Nat("MÜLLER, Hans", "6")};
    struct Case {
        const char* typed;
        QStringList national;
    };
    // Every name starts with M, yet "M" alone finds nothing: one letter is too short. Ü folds to U
    // on both sides, but Å does not fold to A, so "MA" leaves out MÅLE. The two equal MÜLLER, Hans
    // entries are both returned, in list order.
    const Case cases[] = {
        {"MÜL", {"MÜLLER, Hans", "MULLER, Jo", "MÜLLER, Hans"}},
        {"mul", {"MÜLLER, Hans", "MULLER, Jo", "MÜLLER, Hans"}},
        {"mül", {"Müller, Lo"}},  // only a to z are upper-cased, and a small ü is not folded
        {"MÅL", {"MÅLE, Per"}},
        {"MA", {"MALIK, Ann"}},
        {"M", {}},
        {"MÜLLER, H", {"MÜLLER, Hans", "MÜLLER, Hans"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(national, FindUSSAByNamePrefix(national, QString::fromUtf8(c.typed))), c.national)
            << c.typed;

    FISListType fis;
    fis.Entries = {Fis("MÜLLER, Hans", "1", "", ""), Fis("MULLER, Jo", "2", "", "")};
    // The same two names are kept apart here: case is ignored, the accent is not.
    EXPECT_EQ(Names(fis, FindFISByNamePrefix(fis, QStringLiteral("MÜL"))), QStringList{"MÜLLER, Hans"});
    EXPECT_EQ(Names(fis, FindFISByNamePrefix(fis, QStringLiteral("mul"))), QStringList{"MULLER, Jo"});
}

TEST_F(LookupTest, ALargeListKeepsEveryLine)
{
    QStringList lines;
    for (int i = 1; i <= 25001; ++i)
        lines << QStringLiteral("1,NAME%1,A,,%2,x,2000,1,2,3,4,5").arg(i).arg(6000000 + i);
    // The name set here has to be that of the file written next, before the load runs.
    F().SeedListUsed[1] = QStringLiteral("N1M.TXT");
    WriteLines(ListFolder(), QStringLiteral("N1M.TXT"), lines, true);
    LoadUSSAList(USSAList());
    ASSERT_EQ(USSAList().Count(), 25001);
    USSACompType found;
    // The last line written has number 6000000 + 25001, so finding it shows that the end of the
    // file was read and can be looked up.
    ASSERT_TRUE(FindUSSACompetitor(USSAList(), QStringLiteral("6025001"), found));
    EXPECT_EQ(found.Name, QStringLiteral("NAME25001, A"));
    EXPECT_TRUE(prompt.shown.empty());
}

}  // namespace
