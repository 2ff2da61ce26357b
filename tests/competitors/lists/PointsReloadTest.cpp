// Reloading a half's points (and personal data) from the loaded lists.

#include <gtest/gtest.h>

#include "core/CompetitorLists.h"
#include "scoring/ParaClasses.h"
#include "tests/competitors/lists/ListsFixture.h"

namespace {

// Fills slots of a half with typed data, reloads a range of them from lists built in memory, and
// checks which fields were replaced and which were kept. The values show their source: typed
// points are 1000 + i and 2000 + i, national list points 100 * i, FIS list points 10 * i. The race
// settings in the shared header H() steer the reload, so each test sets them before the call. The
// para factor is tested through its own function, without lists.
class ReloadTest : public ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        NationalGiantSlalom();
    }
    // Also called between two runs in one test: clearing the half makes the next Add start at slot
    // 1 again.
    static void NationalGiantSlalom()
    {
        ClearSex(Half());
        H().Country = QStringLiteral("USA");
        H().RaceLevel = QLatin1Char('U');
        H().RaceType = 3;
    }
    // Slots count from 1. The reference returned points into the half itself, so a test can read
    // the reloaded values through it.
    static CompetitorType& Add(const char* bib, const char* number, const char* fisNumber)
    {
        CompetitorType& c = Half().Comps[++Half().NumberComps];
        c.Bib = QString::fromUtf8(bib);
        c.Name = QStringLiteral("TYPED, Name");
        c.Team = QStringLiteral("OLD");
        c.CompClass = QStringLiteral("K2");
        c.ClubQuota = QStringLiteral("CLUB");
        c.YearOfBirth = 1999;
        c.USSANumber = QString::fromUtf8(number);
        c.FISNumber = QString::fromUtf8(fisNumber);
        // Ten values are filled, more than the eight of a list entry, so positions the reload
        // leaves alone can be recognised.
        for (int i = 1; i <= 10; ++i) {
            c.UssaPoints[i] = 1000 + i;
            c.FisPoints[i] = 2000 + i;
        }
        return c;
    }
    static USSACompType Nat(const char* number, QChar prefix)
    {
        USSACompType e;
        e.Name = QStringLiteral("LIST, National");
        e.USSANumber = QString::fromUtf8(number);
        e.NumberPrefix = prefix;
        e.YearOfBirth = 2008;
        e.ClubQuota = QStringLiteral("LISTCLUB");
        e.CompClass = QStringLiteral("U16");
        // The outer blanks are there to be trimmed by the reload, while the one inside must stay.
        e.ParaClass = QStringLiteral(" LW 2 ");
        for (int i = 1; i <= 8; ++i)
            e.Points[i] = 100 * i;
        return e;
    }
    static FISCompType Fis(const char* code, const char* number)
    {
        FISCompType e;
        e.Name = QStringLiteral("LIST, Fis");
        e.FISCode = QString::fromUtf8(code);
        e.USSANumber = QString::fromUtf8(number);
        e.Nation = QStringLiteral("SUI");
        e.YearOfBirth = 2006;
        e.Sex = QStringLiteral("Female");
        for (int i = 1; i <= 8; ++i)
            e.Points[i] = 10 * i;
        return e;
    }
};

TEST_F(ReloadTest, WithNeitherListLoadedNothingChanges)
{
    Add("1", "6512345", "12345");
    Add("2", "", "");
    // Copies, not references, which would only compare each slot with itself.
    const CompetitorType first = Half().Comps[1];
    const CompetitorType second = Half().Comps[2];
    const ReloadOutcome outcome = ReloadFromPointsLists(Half(), 1, 2, ReloadMode::AllData, USSAListType(), FISListType());
    EXPECT_TRUE(outcome.NationalNotLoaded);
    EXPECT_TRUE(outcome.FISNotLoaded);
    // The second competitor has no number at all, but with no list loaded nobody is reported as a
    // miss.
    EXPECT_TRUE(outcome.Misses.isEmpty());
    EXPECT_EQ(Half().Comps[1], first);
    EXPECT_EQ(Half().Comps[2], second);
}

TEST_F(ReloadTest, NationalRaceTakesTheNationalEntryAndListsTheMisses)
{
    USSAListType national;
    national.Entries = {Nat("6512345", QLatin1Char('X')), Nat("6400002", QLatin1Char(' '))};
    // Both modes run on the same data: points and misses must come out alike, and only AllData may
    // touch the personal fields.
    for (ReloadMode mode : {ReloadMode::AllData, ReloadMode::OnlyPoints}) {
        NationalGiantSlalom();
        Add("1", "E6512345", "");
        Add("2", "6400002", "");
        Add("3", "", "");
        Add("4", "6499999", "");
        Add("5", "6400002", "");  // outside the range
        const ReloadOutcome outcome = ReloadFromPointsLists(Half(), 1, 4, mode, national, FISListType());
        const bool all = mode == ReloadMode::AllData;
        EXPECT_FALSE(outcome.NationalNotLoaded);
        EXPECT_TRUE(outcome.FISNotLoaded);
        // Misses holds bibs. Bib 3 has no number and bib 4 has one the list lacks.
        EXPECT_EQ(outcome.Misses, (QStringList{"3", "4"})) << all;

        const CompetitorType& x = Half().Comps[1];
        const CompetitorType& plain = Half().Comps[2];
        EXPECT_EQ(x.Name, all ? QStringLiteral("LIST, National") : QStringLiteral("TYPED, Name"));
        EXPECT_EQ(x.YearOfBirth, all ? 2008 : 1999);
        // The class is worked out from the birth year 2008; the list's own "U16" is not taken.
        EXPECT_EQ(x.CompClass, all ? AgeClassForBirthYear(2008) : QStringLiteral("K2"));
        EXPECT_EQ(x.ClubQuota, all ? QStringLiteral("LISTCLUB") : QStringLiteral("CLUB"));
        EXPECT_EQ(x.ParaClass, all ? QStringLiteral("LW 2") : QString());
        // Prefix X keeps the team; otherwise the race's country.
        EXPECT_EQ(x.Team, QStringLiteral("OLD"));
        EXPECT_EQ(plain.Team, all ? QStringLiteral("USA") : QStringLiteral("OLD"));
        // AllData writes the list's prefix and number, so the typed E becomes X. For the entry
        // with a blank prefix the bare number stays.
        EXPECT_EQ(x.USSANumber, all ? QStringLiteral("X6512345") : QStringLiteral("E6512345"));
        EXPECT_EQ(plain.USSANumber, QStringLiteral("6400002"));
        for (int i = 1; i <= 6; ++i) {
            EXPECT_EQ(x.UssaPoints[i], 100 * i);
            EXPECT_EQ(Half().Comps[3].UssaPoints[i], 99999) << "not in the list: no points";
            // The FIS list is not loaded: its points stay.
            EXPECT_EQ(x.FisPoints[i], 2000 + i);
        }
        // Only points 1 to 6 are copied: the list has 700 at position 7, but the typed 1007 stays.
        EXPECT_EQ(x.UssaPoints[7], 1007);
        EXPECT_GT(x.ChangeStamp, 0);
        EXPECT_EQ(Half().Comps[5].UssaPoints[1], 1001);
    }
}

TEST_F(ReloadTest, AtAFISLevelTheFISEntryWinsAndThePlaceholderStays)
{
    H().RaceLevel = QLatin1Char('F');
    USSAListType national;
    national.Entries = {Nat("6512345", QLatin1Char('E'))};
    FISListType fis;
    fis.Entries = {Fis("12345", "6512345"), Fis("22222", "6522222"), Fis("33333", "")};
    // Competitor 1 is in both lists, 2 and 3 only in the FIS list, 4 only in the national one.
    // Only 4 counts as a miss, because at this level a miss is decided by the FIS list.
    Add("1", "E6512345", "12345");
    Add("2", "X0000000", "22222");
    Add("3", "6500000", "33333");
    Add("4", "6512345", "");
    const ReloadOutcome outcome = ReloadFromPointsLists(Half(), 1, 4, ReloadMode::AllData, national, fis);
    EXPECT_EQ(outcome.Misses, QStringList{"4"});

    const CompetitorType& both = Half().Comps[1];
    EXPECT_EQ(both.Name, QStringLiteral("LIST, Fis"));
    EXPECT_EQ(both.YearOfBirth, 2006);
    EXPECT_EQ(both.CompClass, AgeClassForBirthYear(2006));
    EXPECT_EQ(both.Team, QStringLiteral("SUI"));
    EXPECT_EQ(both.USSANumber, QStringLiteral("E6512345"));
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(both.FisPoints[i], 10 * i);
    // Five FIS points are taken over. The sixth is set to 99999 although the list has 60 there,
    // while the national points still fill all six positions.
    EXPECT_EQ(both.FisPoints[6], 99999);
    EXPECT_EQ(both.UssaPoints[6], 600);
    // The FIS entry carries 6522222, but X0000000 is a placeholder and is not replaced by it.
    EXPECT_EQ(Half().Comps[2].USSANumber, QStringLiteral("X0000000"));
    // A number that differs is replaced by the list's, even by an empty one.
    EXPECT_EQ(Half().Comps[3].USSANumber, QString());
    EXPECT_EQ(Half().Comps[4].FisPoints[1], 99999);
}

TEST_F(ReloadTest, PointsGoToTheFieldsOfTheSport)
{
    USSAListType national;
    national.Entries = {Nat("6512345", QLatin1Char(' '))};
    FISListType fis;
    fis.Entries = {Fis("12345", "6512345")};

    // Snowboard: list value 8 is the first snowboard points entry.
    H().Snowboard = true;
    CompetitorType& board = Add("1", "6512345", "12345");
    ReloadFromPointsLists(Half(), 1, 1, ReloadMode::OnlyPoints, national, fis);
    EXPECT_EQ(board.SBPoints[1], 800);
    EXPECT_EQ(board.SBFISPoints[1], 80);
    for (int i = 2; i <= 7; ++i) {
        EXPECT_EQ(board.SBPoints[i], 100 * i);
        EXPECT_EQ(board.SBFISPoints[i], 10 * i);
    }
    // List value 8 moved to position 1 and is not stored at position 8 as well.
    EXPECT_EQ(board.SBPoints[8], 0);

    // Cross country: national points 1..3 only.
    H() = HeaderDataType();
    H().XC = true;
    board.XCPoints.Fill(0);
    ReloadFromPointsLists(Half(), 1, 1, ReloadMode::OnlyPoints, national, fis);
    EXPECT_EQ(board.XCPoints[1], 100);
    EXPECT_EQ(board.XCPoints[3], 300);
    // The FIS list has a match with 10 at position 1, but a cross country reload does not take it.
    EXPECT_EQ(board.XCFISPoints[1], 0);

    // Masters: FIS points and the sex letter, no national points.
    H() = HeaderDataType();
    H().Masters = true;
    // Any value other than 99999 will do: the check below shows that it was overwritten, not
    // merely left alone, even though the national list has 100 for this number.
    board.UssaPoints[1] = 5;
    ReloadFromPointsLists(Half(), 1, 1, ReloadMode::AllData, national, fis);
    // The list spells out "Female"; only its first letter is kept.
    EXPECT_EQ(board.MastersSex, QLatin1Char('F'));
    EXPECT_EQ(board.FisPoints[5], 50);
    EXPECT_EQ(board.UssaPoints[1], 99999);
}

TEST_F(ReloadTest, ParaFactorComesFromTheClassWithBlanksRemoved)
{
    H().ParaEvent = true;
    CompetitorType& c = Add("1", "", "");
    struct Case {
        const char* paraClass;
        int raceType;
        int32_t factor;
    };
    // Expected factors are asked for with the blank-free "LW2", so "LW 2" and " LW2 " must both be
    // reduced to it. The same class gives 0 for race type 5, as do "NONE" and an empty class for
    // type 3.
    const Case cases[] = {
        {"LW 2", 3, ParaClassFactor(QStringLiteral("LW2"), 3)},
        {" LW2 ", 1, ParaClassFactor(QStringLiteral("LW2"), 1)},
        {"LW 2", 5, 0},
        {"NONE", 3, 0},
        {"", 3, 0},
    };
    // If LW2 had no factor, the first case would expect 0 like the unknown classes and prove
    // nothing.
    ASSERT_GT(cases[0].factor, 0);
    for (const Case& k : cases) {
        c.ParaClass = QString::fromUtf8(k.paraClass);
        // Starting from 1234 shows that a 0 was really written, and after the loop that a race
        // without the para flag leaves the factor as it was.
        c.ParaFactor = 1234;
        H().RaceType = k.raceType;
        SetParaFactorFromClass(Half(), 1);
        EXPECT_EQ(c.ParaFactor, k.factor) << k.paraClass << " " << k.raceType;
    }
    // Only in a para race.
    H().ParaEvent = false;
    c.ParaFactor = 1234;
    SetParaFactorFromClass(Half(), 1);
    EXPECT_EQ(c.ParaFactor, 1234);
}

}  // namespace
