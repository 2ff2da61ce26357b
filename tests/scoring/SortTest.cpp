/*
 * Fills the half of sex 1 with competitors, runs a sort over a range of positions, and compares
 * the resulting bib order, the sort keys and the error count with worked-out values. Points,
 * judged scores and cross ranks reach the sorts through replaceable callbacks in SortLookupsInUse.
 * Result orders go in two steps: a result code and the race header give an integer key per
 * position, then the records are ordered by key, with start numbers deciding ties. The last test
 * runs the orders under both sort engines from identical random halves and demands the same
 * records and keys. Race, keys, callbacks and engine choice are shared global state, so a test
 * sets what it depends on before it sorts.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/RaceStore.h"
#include "core/TimeTexts.h"
#include "scoring/ProgramRandom.h"
#include "scoring/Sort.h"
#include "tests/support/HalfFixture.h"

namespace {

// Adds short builders to the sorted-half fixture. They are static because they work on the global
// half, which also lets the captureless lambdas in the tests call them.
class SortTest : public SortedHalfTest {
protected:
    SortTest() : SortedHalfTest(2) {}

    // A null start number copies the bib, while an empty but non-null one stays empty. CompID
    // becomes the count after appending, so it records the order of entry. Fill the returned
    // record before sorting, since a sort moves records between positions.
    static CompetitorType& Add(const QString& bib, const QString& startNumber = QString())
    {
        CompetitorType& c = Append();
        c.Bib = bib;
        c.StartNumber = startNumber.isNull() ? bib : startNumber;
        c.CompID = Half().NumberComps;
        return c;
    }
    static void AddBibs(const QStringList& bibs)
    {
        for (const QString& b : bibs)
            Add(b);
    }
    // Both ends are included and positions count from 1, as in the sort calls.
    static std::vector<int32_t> Keys(int first, int last)
    {
        std::vector<int32_t> keys;
        for (int p = first; p <= last; ++p)
            keys.push_back(SortKeys()[p]);
        return keys;
    }
    static void SetStatus(CompetitorType& c, int r, int status) { c.Time[r].Status = status; }
};

// ================================================================ primitives

TEST_F(SortTest, ReverseOrderReversesOnlyTheRange)
{
    struct Case {
        int first, last;
        const char* expected;
    };
    const Case cases[] = {
        {1, 4, "4 3 2 1 5 6"}, {5, 5, "1 2 3 4 5 6"}, {6, 5, "1 2 3 4 5 6"},
        {2, 5, "1 5 4 3 2 6"}, {1, 6, "6 5 4 3 2 1"}, {3, 4, "1 2 4 3 5 6"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.first << ".." << k.last);
        Clear();
        AddBibs({"1", "2", "3", "4", "5", "6"});
        // Only bibs 1 and 4 get a non-zero key, so a key left behind at its old position shows up.
        // With range 2..5 the order is 1 5 4 3 2 6, and 44 has to move from position 4 to position
        // 3 along with bib 4.
        SortKeys()[1] = 11;
        SortKeys()[4] = 44;
        ReverseOrder(k.first, k.last);
        EXPECT_EQ(Order(), k.expected);
        // The keys travel with their records.
        for (int p = 1; p <= 6; ++p) {
            const QString bib = Half().Comps[p].Bib;
            EXPECT_EQ(SortKeys()[p], bib == "1" ? 11 : bib == "4" ? 44 : 0);
        }
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SortTest, KeySortsAreStableAndMoveTheKeys)
{
    AddBibs({"a", "b", "c", "d", "e"});
    // The largest int32 next to negative keys rules out comparing by subtraction: 2147483647 -
    // (-3) does not fit in an int32. The pairs a/c and b/e have equal keys and show whether the
    // sort is stable.
    const int32_t keys[] = {5, -3, 5, 2147483647, -3};
    for (int p = 1; p <= 5; ++p)
        SortKeys()[p] = keys[p - 1];
    SortByKeysAscending(1, 5);
    EXPECT_EQ(Order(), "b e a c d");
    EXPECT_EQ(Keys(1, 5), (std::vector<int32_t>{-3, -3, 5, 5, 2147483647}));
    // Stable descending keeps the earlier order of equal keys.
    SortByKeysDescending(1, 5);
    EXPECT_EQ(Order(), "d a c b e");
    EXPECT_EQ(Keys(1, 5), (std::vector<int32_t>{2147483647, 5, 5, -3, -3}));
}

TEST_F(SortTest, RangeOutsideTheListIsLoggedAndChangesNothing)
{
    AddBibs({"3", "1", "2"});
    // Four ranges with an end at 0, -1 or 501 give one log entry each. The check has to come
    // before any record moves, as the unchanged order 3 1 2 shows.
    SortByBib(0, 3, true);
    SortByBib(2, 501, true);
    SortByKeysAscending(-1, 2);
    ReverseOrder(1, 501);
    EXPECT_EQ(Order(), "3 1 2");
    EXPECT_EQ(ErrorCount(), 4);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Sort 201")));
    // An empty range is no error.
    SortByBib(3, 1, true);
    EXPECT_EQ(ErrorCount(), 4);
    // Nor is the current sex outside 1..2 anything but a logged error.
    Race().CurrentSex = 3;
    SortByName(1, 3, true);
    EXPECT_EQ(ErrorCount(), 5);
}

// ================================================================ attribute orders

TEST_F(SortTest, BibKeysPutNumbersInNumericOrderAndKeepLongBibs)
{
    AddBibs({"123", "7", "42", "1000", "100", "101", "AB", "9", "10", "12345", "  5"});
    SortByBib(1, 11, true);
    // The order fits a text comparison of padded bibs: numbers take three places plus a blank,
    // other text is right-aligned in four. So "  9 " comes before "  AB", that before " 10 ", and
    // "1000" falls between "100 " and "101 " because a blank sorts before a digit. The bib entered
    // with leading blanks is expected back without them.
    EXPECT_EQ(Order(), "5 7 9 AB 10 42 100 1000 101 123 12345");
    SortByBib(1, 11, false);
    EXPECT_EQ(Order(), "12345 123 101 1000 100 42 10 AB 9 7 5");
}

TEST_F(SortTest, BibDescendingIsTheReversedFormAndStartNumbersSortTheSame)
{
    // Two competitors with bib 7: descending lists them in reverse.
    Add("7").Name = "first";
    Add("12");
    Add("7").Name = "second";
    // Ascending gives first, second, 12. Descending is that list turned round, so the second 7
    // comes ahead of the first one; a stable descending sort would leave "first" at position 2.
    SortByBib(1, 3, false);
    EXPECT_EQ(Order(), "12 7 7");
    EXPECT_EQ(Half().Comps[2].Name, "second");

    Clear();
    Add("x", " 30 ");
    Add("y", "4");
    Add("z", "B");
    SortByStartNumber(1, 3, true);
    EXPECT_EQ(Order(), "z y x");  // "   B", "  4 ", " 30 "

    EXPECT_EQ(Half().Comps[3].StartNumber, "30");  // trimmed afterwards
}

// One row of the attribute table: how to fill five competitors, which sort to call, and the bib
// order expected in each direction. Both orders are written out because descending is not the
// mirror image of ascending for all sorts.
struct AttributeCase {
    const char* name;
    std::function<void(CompetitorType&, int)> set;  // competitor A..E as 0..4
    std::function<void(bool)> sort;                 // ascending?
    const char* ascending;
    const char* descending;
};

// Runs the table below in both directions. Competitors get the bibs A to E, and most rows give B
// and D the same value, so the place of that pair tells whether a descending sort reverses ties or
// keeps them.
TEST_F(SortTest, AttributeOrdersAscendingAndDescending)
{
    auto& lookups = SortLookupsInUse();
    lookups.NATPointsForRace = [](const CompetitorType& c) { return c.UssaPoints[1]; };
    lookups.FISPointsForRace = [](const CompetitorType& c) { return c.FisPoints[1]; };
    // 99999 is the value that stands for default points in this test; in the FISPoints row the
    // competitor who has it comes last when ascending.
    lookups.DefaultPoints = [] { return 99999; };
    Defaults().ClassData.ClassItem[1] = {10, QStringLiteral("U10")};
    Defaults().ClassData.ClassItem[2] = {12, QStringLiteral("U12")};
    Defaults().ClassData.ClassItem[3] = {14, QStringLiteral("U14")};

    // These makers return a setter that writes the value for competitor i into the chosen member.
    // Field and values are captured by copy, because the setters run long after the maker has
    // returned.
    auto text = [](QString CompetitorType::*field, QStringList values) {
        return [field, values](CompetitorType& c, int i) { c.*field = values[i]; };
    };
    auto number = [](int32_t CompetitorType::*field, std::vector<int32_t> values) {
        return [field, values](CompetitorType& c, int i) { c.*field = values[i]; };
    };
    // A dash stands for a null QChar, a competitor with no sex letter entered.
    auto sex = [](QString letters) {
        return [letters](CompetitorType& c, int i) { c.MastersSex = letters[i] == '-' ? QChar() : letters[i]; };
    };
    // The sort lambdas use n as the last position, so each value list needs exactly five entries.
    const int n = 5;
    const std::vector<AttributeCase> cases = {
        // Reversed descending forms: equal keys (B and D) end up reversed.
        {"Name", text(&CompetitorType::Name, {"smith", "Brown", "adams", "BROWN", "Zed"}),
         [&](bool a) { SortByName(1, n, a); }, "C B D A E", "E A D B C"},
        {"YearOfBirth", number(&CompetitorType::YearOfBirth, {1990, 1985, 2001, 1985, 1970}),
         [&](bool a) { SortByYearOfBirth(1, n, a); }, "E B D A C", "C A D B E"},
        {"Team", text(&CompetitorType::Team, {"USA", "CAN", "usa", "CAN", ""}), [&](bool a) { SortByTeam(1, n, a); },
         "E B D A C", "C A D B E"},
        {"ScoringTeam", text(&CompetitorType::ScoringTeam, {"b", "a", "c", "a", ""}),
         [&](bool a) { SortByScoringTeam(1, n, a); }, "E B D A C", "C A D B E"},
        {"Notes", text(&CompetitorType::Notes, {"late", "bus", "x", "bus", ""}), [&](bool a) { SortByNotes(1, n, a); },
         "E B D A C", "C A D B E"},
        {"AmountPaid", number(&CompetitorType::AmountPaid, {4000, 2500, AmountPaidComp, 2500, 0}),
         [&](bool a) { SortByAmountPaid(1, n, a); }, "E B D A C", "C A D B E"},
        {"Distance", number(&CompetitorType::Distance, {10, 5, 30, 5, -1}), [&](bool a) { SortByDistance(1, n, a); },
         "E B D A C", "C A D B E"},
        {"Seed", text(&CompetitorType::XCSeed, {"B2", "A9", "C1", "A9", ""}), [&](bool a) { SortBySeed(1, n, a); },
         "E B D A C", "C A D B E"},
        {"USSANumber", text(&CompetitorType::USSANumber, {"E400", "E100", "X1", "E100", ""}),
         [&](bool a) { SortByUSSANumber(1, n, a); }, "E B D A C", "C A D B E"},
        {"PublishedStartTime",
         [](CompetitorType& c, int i) {
             // Published starts are milliseconds of the day: 36000000 is 10:00:00. A start of 0
             // sorts first when ascending.
             c.Time[1].AssStart = std::vector<int32_t>{36060000, 36000000, 36120000, 36000000, 0}[i];
         },
         [&](bool a) { SortByPublishedStartTime(1, n, a); }, "E B D A C", "C A D B E"},
        {"USSAPoints",
         [](CompetitorType& c, int i) {
             c.UssaPoints[1] = std::vector<int32_t>{3000, 1500, 99999, 1500, 0}[i];
         },
         [&](bool a) { SortByUSSAPoints(1, n, a); }, "E B D A C", "C A D B E"},
        {"SnowboardHeat", sex("21x1-"), [&](bool a) { SortBySnowboardHeat(1, n, a); }, "C E B D A", "A D B E C"},
        {"CustomNumeric",
         [](CompetitorType& c, int i) {
             // As numbers, "1" and "1.000" tie and 10 comes after 2.5, which a text comparison
             // would not give. The text "abc" sorts below 1.
             c.Custom[1] = QStringList{"2.5", "1", "10", "1.000", "abc"}[i];
         },
         [&](bool a) { SortByCustom(1, n, 1, true, a); }, "E B D A C", "C A D B E"},
        {"CustomText",
         [](CompetitorType& c, int i) {
             c.Custom[2] = QStringList{"b", "a", "c", "a", ""}[i];
         },
         [&](bool a) { SortByCustom(1, n, 2, false, a); }, "E B D A C", "C A D B E"},
        // Stable descending forms: equal keys keep their order.
        {"ClubQuota", text(&CompetitorType::ClubQuota, {"Q2", "Q1", "Q3", "Q1", "Q0"}),
         [&](bool a) { SortByClubQuota(1, n, a); }, "E B D A C", "C A B D E"},
        {"Sex", sex("MFMF-"), [&](bool a) { SortBySex(1, n, a); }, "B D A C E", "A C E B D"},
        {"TeamRank", number(&CompetitorType::TeamRank, {2, 1, 3, 1, 0}), [&](bool a) { SortByTeamRank(1, n, a); },
         "E B D A C", "C A B D E"},
        {"ParaCategory", text(&CompetitorType::ParaClass, {"LW11", "AS1", "XX", "AS 1", "LW1"}),
         [&](bool a) { SortByParaCategory(1, n, a); }, "B D E A C", "C A E B D"},
        {"AuditCount",
         [](CompetitorType& c, int i) {
             // The number of filled audit lines of run 2 is what counts, here 2, 1, 3, 1 and 0;
             // the lines themselves are identical.
             for (int k = 1; k <= std::vector<int>{2, 1, 3, 1, 0}[i]; ++k)
                 c.Time[2].Audit[k] = QStringLiteral("1/2/2024,9:00:00 am, 1:02.34, Import");
         },
         [&](bool a) { SortByAuditCount(1, n, 2, a); }, "E B D A C", "C A B D E"},
        {"FISPoints",
         [](CompetitorType& c, int i) {
             // A and D tie at 5000 in this row, not B and D. Both directions list A before D, so
             // ties are kept either way.
             c.FisPoints[1] = std::vector<int32_t>{5000, 99999, 1200, 5000, 0}[i];
         },
         [&](bool a) { SortByFISPoints(1, n, a); }, "E C A D B", "B A D C E"},
        {"AgeClassGroup",
         [](CompetitorType& c, int i) {
             // The class "abc" has no number and falls into the same group as class 3: A and E
             // stay in that order in both directions, while the other three change places around
             // them.
             c.MastersSex = QString("MMFMM")[i];
             c.CompClass = QStringList{"3", "6", "10", "12", "abc"}[i];
         },
         [&](bool a) { SortByAgeClassGroup(1, n, a); }, "A E B C D", "D C B A E"},
        {"Class",
         [](CompetitorType& c, int i) {
             // Y and Z are not in the class table set up above; they follow the listed classes
             // when ascending, Y before Z.
             c.CompClass = QStringList{"U12", "U10", "Z", "U10", "Y"}[i];
         },
         [&](bool a) { SortByClass(1, n, a); }, "B D A E C", "C E A B D"},
    };
    for (const AttributeCase& k : cases) {
        for (const bool ascending : {true, false}) {
            SCOPED_TRACE(testing::Message() << k.name << (ascending ? " ascending" : " descending"));
            // Each direction starts from a fresh A to E list. Sorting the ascending result again
            // would hide whether ties keep or reverse their original order.
            Clear();
            for (int i = 0; i < n; ++i)
                k.set(Add(QString(QChar('A' + i))), i);
            k.sort(ascending);
            EXPECT_EQ(Order(), ascending ? k.ascending : k.descending);
        }
    }
    EXPECT_EQ(ErrorCount(), 0);
}

// Attribute sorts use the shared key array as working space and leave it filled. Code that reads a
// key after such a sort gets the key of that sort, not of an earlier one.
TEST_F(SortTest, SortKeyOrdersLeaveTheirKeysWithTheRecords)
{
    AddBibs({"A", "B", "C"});
    Add("D").MastersSex = 'F';
    SortKeys()[450] = 9;  // every key outside the range becomes 0
    SortBySex(2, 4, true);
    EXPECT_EQ(Order(), "A D B C");
    // Position 1 lies outside the range, so its key is 0. D is F and gets 1; B and C have no sex
    // letter and get 2, the same as M would need for the ties in the attribute table.
    EXPECT_EQ(Keys(1, 4), (std::vector<int32_t>{0, 1, 2, 2}));
    EXPECT_EQ(SortKeys()[450], 0);
}

// In a Masters race the class key starts with the sex: women get 100 plus the class and men 200
// plus the class. C, a woman in class 2, has 102 and leads; A, a man in class 3, has 203 and ends
// the list, although D in class 1 is also behind all the women.
TEST_F(SortTest, ClassOrderInAMastersRaceWomenFirst)
{
    H().Masters = true;
    const char* sexes = "MFFMF";
    const QStringList classes = {"3", "5", "2", "1", "5"};
    for (int i = 0; i < 5; ++i) {
        CompetitorType& c = Add(QString(QChar('A' + i)));
        c.MastersSex = sexes[i];
        c.CompClass = classes[i];
    }
    SortByClass(1, 5, true);
    EXPECT_EQ(Order(), "C B E D A");
    EXPECT_EQ(Half().Comps[1].ClassSortKey, 102);
    EXPECT_EQ(Half().Comps[5].ClassSortKey, 203);
    SortByClass(1, 5, false);
    // B and E share the key 105 and stay in that order when the direction turns, so this
    // descending sort is stable.
    EXPECT_EQ(Order(), "A D B E C");
}

// The reports rank within a class in the order the results sort left, and
// list audit histories in bib order within one count: both sorts keep the
// order of equal entries.
TEST_F(SortTest, ClassAndAuditCountKeepTheOrderOfEqualEntries)
{
    // a, c and e share one class and b and d the other; the audit line counts form the same two
    // groups, so both sorts have the same expected orders.
    const QStringList classes = {"B", "A", "B", "A", "B"};
    const int lines[] = {2, 1, 2, 1, 2};
    for (int i = 0; i < 5; ++i) {
        CompetitorType& c = Add(QString(QChar('a' + i)));
        c.CompClass = classes[i];
        for (int j = 1; j <= lines[i]; ++j)
            c.Time[1].Audit[j] = QStringLiteral("1/2/2026,10:00:00 am, 1:01.00, TOD Edit");
    }
    SortByClass(1, 5, true);
    EXPECT_EQ(Order(), "b d a c e");
    SortByClass(1, 5, false);
    EXPECT_EQ(Order(), "a c e b d");
    // Puts the list back into a b c d e. The descending class sort has already produced the order
    // expected from the audit sort, which could otherwise pass without moving anything.
    SortByBib(1, 5, true);
    SortByAuditCount(1, 5, 1, false);
    EXPECT_EQ(Order(), "a c e b d");
    SortByAuditCount(1, 5, 1, true);
    EXPECT_EQ(Order(), "b d a c e");
}

// With default points of 0 in a snowboard race, B at 0 leads the ascending list, ahead of E with
// 300. The default is not moved to the end here.
TEST_F(SortTest, FISPointsDefaultKeepsItsKeyInASnowboardRace)
{
    H().Snowboard = true;
    SortLookupsInUse().FISPointsForRace = [](const CompetitorType& c) { return c.FisPoints[1]; };
    SortLookupsInUse().DefaultPoints = [] { return 0; };
    const int32_t points[] = {5000, 0, 1200, 5000, 300};
    for (int i = 0; i < 5; ++i)
        Add(QString(QChar('A' + i))).FisPoints[1] = points[i];
    SortByFISPoints(1, 5, true);
    EXPECT_EQ(Order(), "B E C A D");
}

// A and B have opposite values in the two point lists, 20 and 10 against 10 and 20, so the
// resulting order reveals which list the sort has read. Level U takes the national points and
// level F the FIS points.
TEST_F(SortTest, ListPointsFollowTheRaceLevelAndMissingPointsAreLogged)
{
    Add("A").UssaPoints[1] = 20;
    Add("B").UssaPoints[1] = 10;
    Half().Comps[1].FisPoints[1] = 10;
    Half().Comps[2].FisPoints[1] = 20;
    // Without the points routines the order is logged and nothing moves.
    SortLookupsInUse().NATPointsForRace = nullptr;
    SortLookupsInUse().FISPointsForRace = nullptr;
    SortByListPoints(1, 2, true);
    EXPECT_EQ(Order(), "A B");
    // The number of entries is left open here; what matters is that the failure is logged and the
    // order stays.
    EXPECT_GE(ErrorCount(), 1);

    SortLookupsInUse().NATPointsForRace = [](const CompetitorType& c) { return c.UssaPoints[1]; };
    SortLookupsInUse().FISPointsForRace = [](const CompetitorType& c) { return c.FisPoints[1]; };
    SortLookupsInUse().DefaultPoints = [] { return 99999; };
    H().RaceLevel = 'U';
    SortByListPoints(1, 2, true);
    EXPECT_EQ(Order(), "B A");
    H().RaceLevel = 'F';
    SortByListPoints(1, 2, true);
    EXPECT_EQ(Order(), "A B");

    // The program's own points and judged routines are the defaults.
    ResetSortLookups();
    EXPECT_TRUE(SortLookupsInUse().NATPointsForRace && SortLookupsInUse().FISPointsForRace);
    EXPECT_TRUE(SortLookupsInUse().JudgedTotal && SortLookupsInUse().JudgedRunScore);
}

// Folding only a to z makes "adam" compare as "ADAM", ahead of "Zoe". A full Unicode fold would
// change the key of the third name as well.
TEST_F(SortTest, NameCapitalsAreAsciiOnly)
{
    // 'é' is no a..z letter: it keeps its code and sorts after every capital.
    Add("1").Name = "émile";
    Add("2").Name = "Zoe";
    Add("3").Name = "adam";
    SortByName(1, 3, true);
    EXPECT_EQ(Order(), "3 2 1");
}

// ================================================================ draws, splits and heats

TEST_F(SortTest, SplitOddEvenAndPreQualifiedGroupsKeepTheirOrder)
{
    AddBibs({"4", "7", "2", "9", "A"});
    // Odd bibs come first and the rest follow, each group in its entry order. A has no number and
    // goes with the even ones.
    SplitOddEven(1, 5);
    EXPECT_EQ(Order(), "7 9 4 2 A");

    Clear();
    AddBibs({"a", "b", "c", "d"});
    Half().Comps[2].SnowboardPreQ = true;
    Half().Comps[4].SnowboardPreQ = true;
    SortPreQFirst(1, 4);
    EXPECT_EQ(Order(), "b d a c");
    // The list is now b d a c, so moving the pre-qualified pair back gives a c b d, not the
    // original a b c d.
    SortPreQLast(1, 4);
    EXPECT_EQ(Order(), "a c b d");
}

// Replays the generator: the test seeds it, takes eight draws itself and ranks them, then seeds it
// again with the same value and lets the sort draw. The orders agree only if the sort makes its
// draws in position order and from the same range of 0 to RandomSortKeyLimit - 1. An extra draw
// before or between them would shift the sequence.
TEST_F(SortTest, RandomOrderDrawsOneKeyPerCompetitorFromTheProgramGenerator)
{
    AddBibs({"1", "2", "3", "4", "5", "6", "7", "8"});
    SeedProgramRandom(20240117);
    std::vector<int32_t> draws;
    for (int i = 0; i < 8; ++i)
        draws.push_back(RandomBetween(0, RandomSortKeyLimit - 1));
    std::vector<int> order(8);
    std::iota(order.begin(), order.end(), 0);
    // Stable, so that two equal draws keep the competitors' order, as the sort under test must do.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return draws[a] < draws[b]; });
    QStringList expected;
    for (int i : order)
        expected << QString::number(i + 1);

    SeedProgramRandom(20240117);
    SortRandom(1, 8);
    EXPECT_EQ(Order(), expected.join(' ').toStdString());
    std::sort(draws.begin(), draws.end());
    // The keys left in the array are the draws themselves, now in ascending order.
    EXPECT_EQ(Keys(1, 8), draws);
}

// Heat numbers compare as numbers, so heat 9 comes before heat 10, and rank decides within a heat.
// Heat 0 means no heat and goes last, as C does, but rank 0 goes first in its heat: E with 2/0
// comes before F with 2/3.
TEST_F(SortTest, CrossRoundKeysSortHeatsByNumber)
{
    struct Rider {
        const char* bib;
        uint16_t heat, rank;
    };
    const Rider riders[] = {{"A", 10, 1}, {"B", 9, 2}, {"C", 0, 0}, {"D", 9, 1}, {"E", 2, 0}, {"F", 2, 3}};
    for (const Rider& r : riders) {
        CompetitorType& c = Add(r.bib);
        c.BXRound[2] = {r.heat, r.rank};
        c.BXRound[1] = {1, 1};  // another round does not count
    }
    SortByBXRound(1, 6, 2);
    EXPECT_EQ(Order(), "E F D B A C");
    // Round 6 is out of range: one log entry, and the order from the previous call stays.
    SortByBXRound(1, 6, 6);
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_EQ(Order(), "E F D B A C");
}

// A rank of 0 becomes 999 and sorts behind the ranked competitors. A and D share rank 3 and keep
// their order.
TEST_F(SortTest, CrossRankOrderUsesTheOverallRankWithNoneAt999)
{
    AddBibs({"A", "B", "C", "D"});
    SortLookupsInUse().BXOverallRank = nullptr;
    SortByBXRank(1, 4);  // without the rank routine: logged, nothing moves
    EXPECT_EQ(Order(), "A B C D");
    EXPECT_EQ(ErrorCount(), 1);

    const std::map<QString, int> ranks = {{"A", 3}, {"B", 0}, {"C", 1}, {"D", 3}};
    // Records the position passed with each call. The first two entries, 2 and 3, come from the
    // direct BXSortRank calls; 1 to 4 come from the sort, which has to collect the ranks before it
    // moves any record.
    std::vector<int> ownIndexes;
    SortLookupsInUse().BXOverallRank = [&](const CompetitorType& c, int own) {
        ownIndexes.push_back(own);
        return ranks.at(c.Bib);
    };
    EXPECT_EQ(BXSortRank(2), 999);
    EXPECT_EQ(BXSortRank(3), 1);
    SortByBXRank(1, 4);
    EXPECT_EQ(Order(), "C A D B");
    // Each rank is computed once, with the competitor's own position.
    EXPECT_EQ(ownIndexes, (std::vector<int>{2, 3, 1, 2, 3, 4}));
}

// Class 14 gets key 0 for either sex, then come W13 with 1 and M13 with 2. Below that all women
// precede the men, and a higher class number means a smaller key: W9 has 9, W3 has 15, M9 has 18
// and M3 has 24.
TEST_F(SortTest, MastersRunningOrderByClass)
{
    const char* entries[] = {"M3", "W9", "M14", "W13", "M9", "W3", "W14", "M13"};
    for (const char* e : entries) {
        CompetitorType& c = Add(QString::fromLatin1(e));
        c.MastersSex = e[0] == 'W' ? 'F' : 'M';
        c.CompClass = QString::fromLatin1(e + 1);
    }
    SortRunningOrderByClass(1, 8, false);
    EXPECT_EQ(Order(), "M14 W14 W13 M13 W9 W3 M9 M3");
    EXPECT_EQ(Keys(1, 8), (std::vector<int32_t>{0, 0, 1, 2, 9, 15, 18, 24}));
    // The last argument turns the order round. M14 and W14 share key 0 and keep their places
    // relative to each other, so this is a stable descending sort rather than a reversed list.
    SortRunningOrderByClass(1, 8, true);
    EXPECT_EQ(Order(), "M3 M9 W3 W9 M13 W13 M14 W14");
}

// The kind selects which clock time is sorted: 1 is the start of run 1 and 4 the finish of run 2.
// Keys are milliseconds of the day. A start of 1 microsecond is a marker, not a clock time, and
// gets the largest int32 just like an absent time, so B and C end up last in their old order.
TEST_F(SortTest, TimeOfDayOrderPutsStartMarkersWithTheMissingTimes)
{
    Add("A").Time[1].MicroStart = TenOClock + 5000000;
    Add("B").Time[1].MicroStart = 1;  // a start without a time of day
    Add("C");
    Add("D").Time[1].MicroStart = TenOClock - 60000000;
    Half().Comps[3].Time[2].MicroFinish = TenOClock;
    SortByTimeOfDayKind(1, 1, 4, true);
    EXPECT_EQ(Order(), "D A B C");
    // D starts one minute before ten: 36000000 - 60000 = 35940000.
    EXPECT_EQ(SortKeys()[1], 35940000);
    EXPECT_EQ(SortKeys()[3], 2147483647);
    SortByTimeOfDayKind(4, 1, 4, true);  // run 2's finish
    EXPECT_EQ(Order(), "C D A B");
    SortByTimeOfDayKind(7, 1, 4, false);  // any other kind: all alike
    EXPECT_EQ(Order(), "C D A B");
    EXPECT_EQ(ErrorCount(), 0);
}

// ================================================================ result keys

struct KeyCase {
    const char* name;
    std::function<void(CompetitorType&)> set;
    int32_t key;
};

// Rebuilds the half of sex 1 with one competitor per case, builds the keys for the result code and
// compares them position by position. The header is saved and put back because clearing the half
// would lose the race settings made by the caller. The half stays filled afterwards, so a caller
// can go on to sort the same cases.
void ExpectKeys(const std::vector<KeyCase>& cases, int code)
{
    SexType& half = Race().Sexes[1];
    const HeaderDataType header = half.NonComp.Header;
    ClearSex(half);
    half.NonComp.Header = header;
    for (const KeyCase& k : cases) {
        ++half.NumberComps;
        half.Comps[half.NumberComps].Bib = QString::fromLatin1(k.name);
        // Start numbers follow the order of the cases. This decides ties in later sorts, where the
        // higher start number goes first.
        half.Comps[half.NumberComps].StartNumber = QString::number(half.NumberComps);
        k.set(half.Comps[half.NumberComps]);
    }
    BuildRunSortKeys(code);
    for (int i = 1; i <= half.NumberComps; ++i) {
        SCOPED_TRACE(cases[i - 1].name);
        EXPECT_EQ(SortKeys()[i], cases[i - 1].key);
    }
}

// Pins the key of each way a two-run race can end. Real totals are plain milliseconds, while
// failures take fixed values close to the int32 limit, so they sort behind any total. Their bands
// are run-2 DNQ first, then the run-1 failures, then the other run-2 failures, and 2147483640 for
// no usable result at all.
TEST_F(SortTest, TotalKeysOfATwoRunAlpineRace)
{
    auto run1 = [](int s) { return [s](CompetitorType& c) { SetStatus(c, 1, s); }; };
    auto run2 = [](int s) {
        return [s](CompetitorType& c) {
            // Run 1 gets a valid time, so the key can only come from the status of run 2.
            SetRunMs(c, 1, 50000);
            SetStatus(c, 2, s);
        };
    };
    const std::vector<KeyCase> cases = {
        {"total",
         [](CompetitorType& c) {
             // 50000 + 51000 = 101000 ms.
             SetRunMs(c, 1, 50000);
             SetRunMs(c, 2, 51000);
         },
         101000},
        {"r1 DNS", run1(0), 2147483530},
        {"r1 DNF", run1(2), 2147483540},
        {"r1 DSQ", run1(4), 2147483550},
        {"r1 NPS", run1(6), 2147483520},
        {"r1 DNS2", run1(7), 2147483555},
        {"r1 DNF2", run1(8), 2147483556},
        {"r1 DSQ2", run1(9), 2147483557},
        {"r1 NPS2", run1(10), 2147483554},
        {"r1 DNQ", run1(5), 2147483580},
        {"r2 DNS", run2(0), 2147483615},
        {"r2 DNF", run2(2), 2147483616},
        {"r2 DSQ", run2(4), 2147483617},
        {"r2 DNQ", run2(5), 2147483440},
        {"r2 NPS", run2(6), 2147483614},
        {"r2 DNS2", run2(7), 2147483640},
        {"no finish",
         [](CompetitorType& c) {
             SetRunMs(c, 1, 50000);
             SetStatus(c, 2, 1);
             c.Time[2].MicroStart = TenOClock;
         },
         2147483640},
        // A finish before the start is no result: no total, never the winner.
        {"negative",
         [](CompetitorType& c) {
             // Simply added, -3000 + 51000 would give 48000 and beat the real total of 101000.
             SetRunMs(c, 1, -3000);
             SetRunMs(c, 2, 51000);
         },
         2147483640},
    };
    ExpectKeys(cases, 9999);
    ExpectKeys(cases, 3);  // code 3 is the total in a race of at most two runs

    // Ascending by these keys.
    SortByRun(9999, 1, static_cast<int>(cases.size()), true);
    // The last three share the key 2147483640 and are listed by falling start number: negative has
    // 18, no finish 17 and r2 DNS2 16.
    EXPECT_EQ(Order(),
              "total r2 DNQ r1 NPS r1 DNS r1 DNF r1 DSQ r1 NPS2 r1 DNS2 r1 DNF2 r1 DSQ2 r1 DNQ r2 NPS r2 DNS r2 DNF "
              "r2 DSQ negative no finish r2 DNS2");
}

// The run-3 failures get their own band, 2147483624 to 2147483627, behind the run-2 failure at
// 2147483615. DNQ is again the exception: 2147483340 puts it ahead of the other failures. In the
// last case runs 2 and 3 are untouched, and run 2 reads as DNS.
TEST_F(SortTest, ThreeRunTotalKeysPutRunThreeFailuresLast)
{
    H().NumRuns = 3;
    auto run3 = [](int s) {
        return [s](CompetitorType& c) {
            SetRunMs(c, 1, 50000);
            SetRunMs(c, 2, 50000);
            SetStatus(c, 3, s);
        };
    };
    ExpectKeys({{"DNS", run3(0), 2147483625},
                {"DNF", run3(2), 2147483626},
                {"DSQ", run3(4), 2147483627},
                {"DNQ", run3(5), 2147483340},
                {"NPS", run3(6), 2147483624},
                {"r2 DNS", [](CompetitorType& c) { SetRunMs(c, 1, 50000); }, 2147483615}},
               9999);
    SortByRun(9999, 1, 6, true);
    EXPECT_EQ(Order(), "DNQ r2 DNS NPS DNS DNF DSQ");
}

// Code 2 takes run 2 alone, and 61234 ms is cut to hundredths, 61230. A negative time and the
// statuses 3, 5 and 11 all end at 2147483640, so they tie with a run that has no time.
TEST_F(SortTest, SingleRunBestRunAndRunsOneAndTwoKeys)
{
    auto status = [](int s) { return [s](CompetitorType& c) { SetStatus(c, 2, s); }; };
    ExpectKeys({{"time", [](CompetitorType& c) { SetRunMs(c, 2, 61234); }, 61230},
                {"no time", status(1), 2147483640},
                {"negative", [](CompetitorType& c) { SetRunMs(c, 2, -500); }, 2147483640},
                {"NPS", status(6), 2147483631},
                {"DNS", status(0), 2147483632},
                {"DNF", status(2), 2147483633},
                {"DSQ", status(4), 2147483634},
                {"NPS2", status(10), 2147483635},
                {"DNS2", status(7), 2147483636},
                {"DNF2", status(8), 2147483637},
                {"DSQ2", status(9), 2147483638},
                {"3", status(3), 2147483640},
                {"DNQ", status(5), 2147483640},
                {"11", status(11), 2147483640}},
               2);

    // Sets both run times, with the status of run 2 as an option, so a recorded time can go
    // together with a failed run.
    auto both = [](int a, int b, int s2 = 1) {
        return [=](CompetitorType& c) {
            SetRunMs(c, 1, a);
            SetRunMs(c, 2, b, s2);
        };
    };
    const std::vector<KeyCase> best = {
        {"both", both(50000, 49000), 49000}, {"one", both(50000, 49000, 2), 50000}, {"none", status(2), 2147483640}};
    ExpectKeys(best, 4);
    // Codes 4 and 9998 both give the better valid run in this race. With run 2 marked DNF, its
    // faster 49000 is ignored and 50000 counts.
    ExpectKeys(best, 9998);
    // Code 9997 adds runs 1 and 2, 50000 + 49000 = 99000, and needs both to be valid.
    ExpectKeys({{"both", both(50000, 49000), 99000}, {"one", both(50000, 49000, 2), 2147483640}}, 9997);
}

// The meaning of code 3 depends on the number of runs: with three runs it is run 3, with two it is
// the total, as tested above.
TEST_F(SortTest, CodeThreeInAThreeRunRaceIsRunThree)
{
    H().NumRuns = 3;
    ExpectKeys({{"r3", [](CompetitorType& c) { SetRunMs(c, 3, 40000); }, 40000},
                {"r3 DNF", [](CompetitorType& c) { SetStatus(c, 3, 2); }, 2147483633}},
               3);
}

// Riders who finished run 1 but failed in run 2 are ranked by their run-1 time inside a band per
// failure kind. The bands start at 2147483640 minus 72000000 for DNF and minus 36000000 for DNQ.
// They stay apart as long as a run-1 time is below 36000000 ms, which is ten hours. So the DNF
// with 50000 precedes the DNQ with 45000 although its run was slower.
TEST_F(SortTest, SnowboardTotalKeysOrderRunOneFinishersBehindTheTotals)
{
    H().Snowboard = true;
    auto run1 = [](int s) { return [s](CompetitorType& c) { SetStatus(c, 1, s); }; };
    ExpectKeys({{"total",
                 [](CompetitorType& c) {
                     SetRunMs(c, 1, 45000);
                     SetRunMs(c, 2, 46000);
                 },
                 91000},
                {"DNQ",
                 [](CompetitorType& c) {
                     SetRunMs(c, 1, 45000);
                     SetStatus(c, 2, 5);
                 },
                 2147483640 - 36000000 + 45000},
                {"DNF",
                 [](CompetitorType& c) {
                     SetRunMs(c, 1, 50000);
                     SetStatus(c, 2, 2);
                 },
                 2147483640 - 72000000 + 50000},
                {"r1 DNS", run1(0), 2147483575},
                {"r1 DNF", run1(2), 2147483576},
                {"r1 DSQ", run1(4), 2147483577},
                {"r1 NPS", run1(6), 2147483574},
                {"r1 other", run1(9), 2147483580},
                // Run 1 without a time of its own is no run-1 finisher.
                {"r1 no time", run1(1), 2147483580}},
               9999);
    SortByRun(9999, 1, 9, true);
    // The two riders at 2147483580 tie, and the one entered last has the higher start number and
    // is listed first.
    EXPECT_EQ(Order(), "total DNF DNQ r1 NPS r1 DNS r1 DNF r1 DSQ r1 no time r1 other");
}

// Judged keys work the other way round: a high score is good, so the lists are sorted descending
// and failures get large negative keys. The header's current round chooses which round is read.
// Code 1 is run 1, code 4 is run 3, and codes 3 and 9999 are the round total.
TEST_F(SortTest, JudgedKeysAreScoresForADescendingOrder)
{
    H().Freestyle = true;
    H().RaceType = 1;  // halfpipe
    H().SnowboardCurrentRound = 2;
    SortLookupsInUse().JudgedRunScore = [](const JudgedRunType& r) { return int32_t{r.Score[1]}; };
    // The total used here is the better of runs 1 and 2; run 3 does not enter into it.
    SortLookupsInUse().JudgedTotal = [](const HalfPipeScoresType& r) {
        return std::max(int32_t{r.Run[1].Score[1]}, int32_t{r.Run[2].Score[1]});
    };
    SortLookupsInUse().JudgedRoundStatus = [](const HalfPipeScoresType& r) {
        return std::max(r.Run[1].Score[1], r.Run[2].Score[1]) != 0 ? 1 : int32_t{r.Run[1].Status};
    };
    auto scored = [](int run, uint16_t score, uint8_t status) {
        return [=](CompetitorType& c) {
            c.HalfPRound[2].Run[run].Score[1] = score;
            c.HalfPRound[2].Run[run].Status = status;
            // A score of 9999 in round 1 would beat all the others, so reading the wrong round
            // cannot go unnoticed.
            c.HalfPRound[1].Run[run].Score[1] = 9999;  // another round does not count
        };
    };
    // Keys for run 1 alone. The last case scored in run 2, so its run 1 has no score and status 0
    // and gets the DNS key.
    const std::vector<KeyCase> runOne = {
        {"7550", scored(1, 7550, 1), 7550},    {"DNS", scored(1, 0, 0), -2147483637},
        {"DNF", scored(1, 0, 2), -2147483636}, {"DSQ", scored(1, 0, 4), -2147483635},
        {"NPS", scored(1, 0, 6), -2147483640}, {"8000 r2", scored(2, 8000, 1), -2147483637},
    };
    ExpectKeys(runOne, 1);
    ExpectKeys({{"r3", scored(3, 6100, 1), 6100}, {"r1", scored(1, 6100, 1), -2147483637}}, 4);
    ExpectKeys({{"total", scored(2, 8000, 1), 8000}, {"DSQ", scored(1, 0, 4), -2147483635}}, 3);

    // Descending: scores from the highest down, then DSQ, DNF, DNS, the rest.
    std::vector<KeyCase> totals = runOne;
    // Under the total, the last case counts with its 8000 from run 2. The failure keys are the
    // same as for the single run.
    totals[0].key = 7550;
    totals[5].key = 8000;
    ExpectKeys(totals, 9999);
    SortByRun(9999, 1, 6, false);
    EXPECT_EQ(Order(), "8000 r2 7550 DSQ DNF DNS NPS");

    EXPECT_EQ(ErrorCount(), 0);
    BuildRunSortKeys(9997);  // no judged key: logged, keys stay 0
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_EQ(Keys(1, 6), std::vector<int32_t>(6, 0));
    // Round 0 does not exist, so building the keys adds a second log entry.
    H().SnowboardCurrentRound = 0;
    BuildRunSortKeys(1);
    EXPECT_EQ(ErrorCount(), 2);
}

// ================================================================ result orders

TEST_F(SortTest, EqualResultsListTheHigherStartNumberFirstBothWays)
{
    H().NumRuns = 1;
    // A and B tie at 100000 with start numbers 3 and 5. B is ahead of A in both directions, so a
    // descending result order is not simply the ascending one reversed.
    SetRunMs(Add("A", "3"), 1, 100000);
    SetRunMs(Add("B", "5"), 1, 100000);
    SetRunMs(Add("C", "4"), 1, 99000);
    SetStatus(Add("D", "1"), 1, 2);
    SortByRun(1, 1, 4, true);
    EXPECT_EQ(Order(), "C B A D");
    SortByRun(1, 1, 4, false);
    EXPECT_EQ(Order(), "D B A C");
    SortForResults(1, 4);
    EXPECT_EQ(Order(), "C B A D");
}

// The records are put into descending start-number order before the code is examined. When no key
// can be built, that first step is what remains, with all keys 0. The bibs double as start
// numbers, and 10 leads 7, so they compare by number.
TEST_F(SortTest, AnUnknownCodeIsLoggedAndLeavesStartNumbersDescending)
{
    for (const char* s : {"2", "10", "1", "7"})
        SetRunMs(Add(QString::fromLatin1(s)), 1, 50000);
    SortByRun(5, 1, 4, true);
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Sort 102")));
    EXPECT_EQ(Order(), "10 7 2 1");
    EXPECT_EQ(Keys(1, 4), std::vector<int32_t>(4, 0));
}

// The key has to be cut to the precision of the race and must not use the global precision that
// text formatting leaves behind. In tenths, 60040 and 60080 both become 60000; rounding would lift
// the second to 60100 and break the tie.
TEST_F(SortTest, KeysOfACrossCountryRaceFollowItsPrecisionNotTheLastText)
{
    H().XC = true;
    H().XCRaceType = 1;
    H().NumRuns = 1;
    SetRunMs(Add("A", "1"), 1, 60040);
    SetRunMs(Add("B", "2"), 1, 60080);
    for (const int precision : {100, 10}) {
        SCOPED_TRACE(precision);
        SetTimePrecision(precision);  // what the last formatted text left
        SortForResults(1, 2);
        EXPECT_EQ(Order(), "B A");  // both 1:00.0: the higher start number first
        EXPECT_EQ(Keys(1, 2), (std::vector<int32_t>{60000, 60000}));
    }
    SetTimePrecision(100);
    H().XCRaceType = 4;  // a sprint counts hundredths
    SortForResults(1, 2);
    // In hundredths the times differ, so A leads with 60040 in spite of its lower start number.
    EXPECT_EQ(Order(), "A B");
}

// With PGSHowQualify at 1 a second pass reorders those without a total by the kind of their run-2
// failure, and by run time within a kind. The run-1 times are chosen to contradict that order: DNQ
// has the fastest, 40000, and still comes after the other failures.
TEST_F(SortTest, ParallelSnowboardQualificationOrdersFailuresByKind)
{
    H().Snowboard = true;
    H().RaceType = 6;
    H().PGSHowQualify = 1;
    auto failed = [](const char* bib, const char* start, int run1, int status2) {
        CompetitorType& c = Add(QString::fromLatin1(bib), QString::fromLatin1(start));
        SetRunMs(c, 1, run1);
        SetStatus(c, 2, status2);
    };
    failed("DNQ", "1", 40000, 5);
    failed("DNF", "2", 55000, 2);
    failed("NPS", "3", 41000, 6);
    failed("DSQ", "4", 42000, 4);
    CompetitorType& total = Add("total", "5");
    SetRunMs(total, 1, 60000);
    SetRunMs(total, 2, 60000);
    failed("DNS", "6", 43000, 0);
    failed("fast DNF", "7", 50000, 2);
    Add("none", "8");

    // A competitor with one valid run and a run-2 DNF comes before one with a
    // run-2 DSQ, whatever their single-run times.
    EXPECT_TRUE(ResultComesAfter(4, 2));
    EXPECT_FALSE(ResultComesAfter(2, 4));
    EXPECT_EQ(RunFailureOrder(2), 1);
    EXPECT_EQ(RunFailureOrder(4), 2);
    EXPECT_EQ(RunFailureOrder(6), 3);
    EXPECT_EQ(RunFailureOrder(3), 4);
    EXPECT_EQ(RunFailureOrder(1), 5);

    SortForResults(1, 8);
    // The DNFs with 50000 and 55000 come before the DSQ with 42000: kind first, time second.
    EXPECT_EQ(Order(), "total fast DNF DNF DSQ DNS NPS DNQ none");

    // Qualifying on the best run there is no second pass.
    H().PGSHowQualify = 0;
    SortForResults(1, 8);
    // Now the single best run decides: 40000, 41000, 42000, 43000, 50000, 55000, then the total
    // rider with 60000, and last the one without a time.
    EXPECT_EQ(Order(), "DNQ NPS DSQ DNS fast DNF DNF total none");
    EXPECT_EQ(ErrorCount(), 0);
}

// Makes the qualifying-time callback throw, so the second pass of the result sort cannot finish.
// The exception must stay inside the sort, and the order from the first pass must survive under
// either engine.
TEST_F(SortTest, AFailedStepLeavesTheRangeAsFarAsItGot)
{
    H().Snowboard = true;
    H().RaceType = 6;
    H().PGSHowQualify = 1;
    SetStatus(Add("A", "1"), 1, 2);
    SetRunMs(Add("B", "2"), 1, 50000);
    CompetitorType& c = Add("C", "3");
    SetRunMs(c, 1, 50000);
    SetRunMs(c, 2, 50000);
    // The qualification pass fails; the result order before it stays.
    SortLookupsInUse().ParallelQualifyingTime = [](int) -> int32_t { throw ERangeError("Range check error"); };
    for (const SortEngine e : {SortEngine::Fast, SortEngine::ExchangePasses}) {
        SetSortEngine(e);
        // Turns the list round so that the second engine does not start from the result of the
        // first.
        ReverseOrder(1, 3);
        SortForResults(1, 3);
        EXPECT_EQ(Order(), "C B A");
    }
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Sort 122")));  // fast: the pass fails as a whole
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("Sort 124")));  // passes: each comparison fails
}

// Run 4, custom field 3 and round 0 are each just outside what the sorts accept. Each call adds
// one log entry and leaves the order as it was.
TEST_F(SortTest, RunsIndexesAndRoundsOutsideTheirRangesAreLogged)
{
    AddBibs({"b", "a"});
    SortByAuditCount(1, 2, 4, true);
    SortByCustom(1, 2, 3, false, true);
    SortByBXRound(1, 2, 0);
    EXPECT_EQ(Order(), "b a");
    EXPECT_EQ(ErrorCount(), 3);
}

// Those without a total follow the classified in a fixed sequence: run-2 failures as DNS, DNF,
// DSQ, then run-1 failures in the same sequence, then the rest. If run 1 failed, its status
// decides, whatever run 2 says. They are entered out of sequence so that the entry order cannot
// produce the expected list.
TEST_F(SortTest, PursuitMissingTotalsSortAfterTheClassified)
{
    H().XC = true;
    H().XCRaceType = 3;
    auto add = [](const char* bib, int s1, int s2, bool times) {
        CompetitorType& c = Add(QString::fromLatin1(bib));
        SetStatus(c, 1, s1);
        SetStatus(c, 2, s2);
        if (times) {
            SetRunMs(c, 1, 1500000);
            SetRunMs(c, 2, 1800000);
        }
    };
    add("r1 DSQ", 4, 0, false);
    add("no finish", 1, 1, false);  // both runs "TIME", but no finish: total 0
    add("r2 DNF", 1, 2, false);
    add("second", 1, 1, true);
    add("r1 DNS", 0, 0, false);
    add("r2 DNS", 1, 0, false);
    add("r1 other", 6, 0, false);
    add("r2 DSQ", 1, 4, false);
    add("r1 DNF", 2, 0, false);
    CompetitorType& winner = Add("winner");
    SetRunMs(winner, 1, 1400000);
    SetRunMs(winner, 2, 1800000);
    SortPursuitResults(1, 10);
    EXPECT_EQ(Order(), "winner second r2 DNS r2 DNF r2 DSQ r1 DNS r1 DNF r1 DSQ no finish r1 other");
    // 1400000 + 1800000 = 3200000 for the winner. The competitor without a finish, at position 9,
    // gets the largest int32 instead of a total of 0, which would have put it in the lead.
    EXPECT_EQ(SortKeys()[1], 3200000);
    EXPECT_EQ(SortKeys()[9], 2147483647);
}

// Time comes first: C leads with 45000 + 45000 = 90000. The other three tie at 100000 and follow
// by rising FIS points, 1000, 3000 and 99999, rather than by start number as in the normal result
// order.
TEST_F(SortTest, PenaltyOrderKeepsEqualResultsByPoints)
{
    H().RaceLevel = 'F';
    SortLookupsInUse().FISPointsForRace = [](const CompetitorType& c) { return c.FisPoints[1]; };
    SortLookupsInUse().DefaultPoints = [] { return 99999; };
    auto add = [](const char* bib, int points, int ms) {
        CompetitorType& c = Add(QString::fromLatin1(bib));
        c.FisPoints[1] = points;
        SetRunMs(c, 1, ms);
        SetRunMs(c, 2, ms);
    };
    add("A", 3000, 50000);
    add("B", 1000, 50000);
    add("C", 2000, 45000);
    add("D", 99999, 50000);
    SortForPenalty(1, 4);
    EXPECT_EQ(Order(), "C B A D");
}

// ================================================================ fast engine vs exchange passes

// A random half with small value ranges, so that ties are frequent.
void FillRandomHalf(std::mt19937& g, int count)
{
    ClearSex(Race().Sexes[1]);
    Race().CurrentSex = 1;
    SexType& half = Race().Sexes[1];
    // Gives a number from 0 to n - 1.
    auto pick = [&g](int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); };
    // The texts mix upper and lower case, blanks, leading zeros, a negative number and a non-ASCII
    // letter. Several become equal under case folding or trimming, where the two engines could
    // part ways.
    const QStringList texts = {"", "a", "B", "b", "AB", "ab", "10", "9", "007", " 5", "1000", "12345", "-3", "é"};
    const QStringList classes = {"U10", "U12", "X", "", "3", "6", "9", "12", "14"};
    const QStringList para = {"AS1", "LW1", "LW11", "XX", ""};
    half.NumberComps = count;
    for (int i = 1; i <= count; ++i) {
        CompetitorType& c = half.Comps[i];
        c.CompID = i;
        c.Bib = texts[pick(texts.size())];
        c.StartNumber = texts[pick(texts.size())];
        c.Name = texts[pick(texts.size())];
        // The first four texts are an empty one, "a", "B" and "b", so ties are common, in part
        // through case folding.
        c.Team = texts[pick(4)];
        c.ScoringTeam = texts[pick(4)];
        c.ClubQuota = texts[pick(4)];
        c.Notes = texts[pick(4)];
        c.XCSeed = texts[pick(4)];
        c.USSANumber = texts[pick(4)];
        c.Custom[1] = QString::number(pick(5) - 1) + (pick(2) ? ".5" : "");
        c.Custom[2] = texts[pick(4)];
        c.CompClass = classes[pick(classes.size())];
        c.ParaClass = para[pick(para.size())];
        // The digits serve the snowboard heat order and the letters the sex orders; x fits
        // neither.
        c.MastersSex = QString("MF13x")[pick(5)];
        c.YearOfBirth = 1990 + pick(4);
        c.AmountPaid = pick(3) * 1000;
        c.Distance = pick(4);
        c.TeamRank = pick(4);
        c.UssaPoints[1] = pick(3) * 100;
        // A quarter of the draws take 99999, the default points set by the comparison test.
        c.FisPoints[1] = pick(4) == 0 ? 99999 : pick(3) * 100;
        c.SnowboardPreQ = pick(3) == 0;
        for (int r = 1; r <= 5; ++r)
            c.BXRound[r] = {static_cast<uint16_t>(pick(12)), static_cast<uint16_t>(pick(4))};
        for (int r = 1; r <= 3; ++r) {
            TimeType& t = c.Time[r];
            // Half of the runs are valid times. The others draw from a list of all the remaining
            // codes from 0 to 10.
            const int s = pick(10);
            t.Status = s < 5 ? 1 : std::vector<int>{0, 2, 4, 5, 6, 7, 8, 9, 10, 3}[pick(10)];
            // One start in six is 0 or 1, meaning none or a bare marker; the rest lie within two
            // seconds after ten.
            t.MicroStart = pick(6) == 0 ? pick(2) : HalfTest::TenOClock + pick(3) * 1000000;
            // A finish is 0 or 40 s after the start plus up to 30 ms in steps of 10, so equal
            // times are frequent. In about one case in twenty 80 s are taken off, which gives a
            // run of about -40 s, a finish before the start.
            t.MicroFinish =
                pick(6) == 0 ? 0 : t.MicroStart + 40000000 + pick(4) * 10000 - (pick(20) == 0 ? 80000000 : 0);
            t.AssStart = pick(3) * 60000;
            // The limit is drawn again at each pass of the loop, so low counts are more frequent
            // and there are at most three lines.
            for (int k = 1; k <= pick(4); ++k)
                t.Audit[k] = QStringLiteral("line");
            for (int round = 1; round <= 3; ++round) {
                c.HalfPRound[round].Run[r].Score[1] = static_cast<uint16_t>(pick(3) * 500);
                c.HalfPRound[round].Run[r].Status = static_cast<uint8_t>(std::vector<int>{0, 1, 2, 4, 6}[pick(5)]);
            }
        }
    }
}

// A sort together with its name for the failure trace. In the first list of EveryOrder an empty
// function marks a sort that takes a direction.
struct NamedOrder {
    const char* name;
    std::function<void(int, int)> sort;
};

// Builds the list of sorts for the engine comparison. Entries with a function are taken as they
// are, entries without one are looked up by name and added once per direction, and the run sort is
// added for each result code in both directions. That makes 9 + 27 * 2 + 7 * 2 = 77 orders.
std::vector<NamedOrder> EveryOrder()
{
    std::vector<NamedOrder> orders = {
        {"Reverse", [](int f, int l) { ReverseOrder(f, l); }},
        {"PursuitResults", [](int f, int l) { SortPursuitResults(f, l); }},
        {"ForResults", [](int f, int l) { SortForResults(f, l); }},
        {"ForPenalty", [](int f, int l) { SortForPenalty(f, l); }},
        {"Bib", nullptr},
        {"StartNumber", nullptr},
        {"Name", nullptr},
        {"YearOfBirth", nullptr},
        {"Team", nullptr},
        {"ScoringTeam", nullptr},
        {"ClubQuota", nullptr},
        {"Class", nullptr},
        {"Notes", nullptr},
        {"AmountPaid", nullptr},
        {"Distance", nullptr},
        {"Seed", nullptr},
        {"USSANumber", nullptr},
        {"PublishedStartTime", nullptr},
        {"USSAPoints", nullptr},
        {"FISPoints", nullptr},
        {"ListPoints", nullptr},
        {"Sex", nullptr},
        {"AgeClassGroup", nullptr},
        {"TeamRank", nullptr},
        {"ParaCategory", nullptr},
        {"SnowboardHeat", nullptr},
        {"AuditCount", nullptr},
        {"CustomNumeric", nullptr},
        {"CustomText", nullptr},
        {"RunningOrderByClass", nullptr},
        {"TimeOfDay", nullptr},
        {"SplitOddEven", [](int f, int l) { SplitOddEven(f, l); }},
        {"PreQFirst", [](int f, int l) { SortPreQFirst(f, l); }},
        {"PreQLast", [](int f, int l) { SortPreQLast(f, l); }},
        {"BXRound", [](int f, int l) { SortByBXRound(f, l, 3); }},
        {"BXRank", [](int f, int l) { SortByBXRank(f, l); }},
    };
    using Directed = std::function<void(int, int, bool)>;
    // The names must match the empty entries above exactly; they are the link between the two
    // tables.
    const std::map<std::string, Directed> directed = {
        {"Bib", SortByBib},
        {"StartNumber", SortByStartNumber},
        {"Name", SortByName},
        {"YearOfBirth", SortByYearOfBirth},
        {"Team", SortByTeam},
        {"ScoringTeam", SortByScoringTeam},
        {"ClubQuota", SortByClubQuota},
        {"Class", SortByClass},
        {"Notes", SortByNotes},
        {"AmountPaid", SortByAmountPaid},
        {"Distance", SortByDistance},
        {"Seed", SortBySeed},
        {"USSANumber", SortByUSSANumber},
        {"PublishedStartTime", SortByPublishedStartTime},
        {"USSAPoints", SortByUSSAPoints},
        {"FISPoints", SortByFISPoints},
        {"ListPoints", SortByListPoints},
        {"Sex", SortBySex},
        {"AgeClassGroup", SortByAgeClassGroup},
        {"TeamRank", SortByTeamRank},
        {"ParaCategory", SortByParaCategory},
        {"SnowboardHeat", SortBySnowboardHeat},
        {"AuditCount", [](int f, int l, bool a) { SortByAuditCount(f, l, 2, a); }},
        {"CustomNumeric", [](int f, int l, bool a) { SortByCustom(f, l, 1, true, a); }},
        {"CustomText", [](int f, int l, bool a) { SortByCustom(f, l, 2, false, a); }},
        {"RunningOrderByClass", [](int f, int l, bool a) { SortRunningOrderByClass(f, l, !a); }},
        {"TimeOfDay", [](int f, int l, bool a) { SortByTimeOfDayKind(3, f, l, a); }},
    };
    std::vector<NamedOrder> all;
    for (const NamedOrder& o : orders) {
        if (o.sort) {
            all.push_back(o);
            continue;
        }
        // at() throws for a name that is not in the table, so an empty entry without a counterpart
        // stops the test instead of being skipped.
        const Directed d = directed.at(o.name);
        all.push_back({o.name, [d](int f, int l) { d(f, l, true); }});
        all.push_back({o.name, [d](int f, int l) { d(f, l, false); }});
    }
    for (const int code : {1, 2, 3, 4, 9997, 9998, 9999})
        for (const bool ascending : {true, false})
            all.push_back({"Run", [code, ascending](int f, int l) { SortByRun(code, f, l, ascending); }});
    return all;
}

// The record identities and keys of every position after an order.
std::vector<int64_t> Outcome()
{
    // Covers all positions, not just the sorted range, so a record moved or a key changed outside
    // the range also counts as a difference.
    std::vector<int64_t> v;
    for (int p = 1; p <= MaxCompetitors; ++p) {
        v.push_back(Race().Sexes[1].Comps[p].CompID);
        v.push_back(SortKeys()[p]);
    }
    return v;
}

// For each race kind, seed and range, fills a random half, saves it, and runs each order twice
// from that same start, once per engine. Positions, keys and full records must agree. No expected
// order is written down: the exchange passes serve as the reference for the fast engine.
TEST_F(SortTest, FastEngineGivesTheOrderOfTheExchangePasses)
{
    auto& lookups = SortLookupsInUse();
    lookups.NATPointsForRace = [](const CompetitorType& c) { return c.UssaPoints[1]; };
    lookups.FISPointsForRace = [](const CompetitorType& c) { return c.FisPoints[1]; };
    lookups.DefaultPoints = [] { return 99999; };
    lookups.JudgedRunScore = [](const JudgedRunType& r) { return int32_t{r.Score[1]}; };
    lookups.JudgedTotal = [](const HalfPipeScoresType& r) { return int32_t{r.Run[1].Score[1]} + r.Run[2].Score[1]; };
    lookups.JudgedRoundStatus = [](const HalfPipeScoresType& r) { return int32_t{r.Run[1].Status}; };
    // Heat numbers from 0 to 11 act as ranks here, so ties and unranked competitors both occur.
    lookups.BXOverallRank = [](const CompetitorType& c, int) { return int32_t{c.BXRound[1].Heat}; };
    Defaults().ClassData.ClassItem[1] = {10, QStringLiteral("U10")};
    Defaults().ClassData.ClassItem[2] = {12, QStringLiteral("U12")};

    // Race kinds whose result keys differ.
    const std::vector<std::function<void(HeaderDataType&)>> kinds = {
        [](HeaderDataType& h) {
            h.NumRuns = 2;
            h.RaceLevel = 'U';
        },
        [](HeaderDataType& h) {
            h.NumRuns = 3;
            h.RaceLevel = 'F';
        },
        [](HeaderDataType& h) {
            h.NumRuns = 1;
            h.Masters = true;
        },
        [](HeaderDataType& h) {
            h.NumRuns = 2;
            h.Snowboard = true;
        },
        [](HeaderDataType& h) {
            h.NumRuns = 2;
            h.Snowboard = true;
            h.RaceType = 6;
            h.PGSHowQualify = 1;
        },
        [](HeaderDataType& h) {
            h.NumRuns = 2;
            h.RaceType = 7;
        },
        [](HeaderDataType& h) {
            h.NumRuns = 2;
            h.Freestyle = true;
            h.RaceType = 1;
            h.SnowboardCurrentRound = 2;
        },
        [](HeaderDataType& h) {
            h.NumRuns = 2;
            h.XC = true;
            h.XCRaceType = 3;
        },
    };
    const std::vector<NamedOrder> orders = EveryOrder();
    struct Range {
        int count, first, last;
    };
    // The ranges cover a whole list, an inner part of one, a range that runs past the 25
    // competitors into empty records, and the smallest list that can change order.
    const Range ranges[] = {{40, 1, 40}, {60, 7, 52}, {25, 1, 30}, {2, 1, 2}};
    // The positions the ranges reach; the rest of the half stays empty.
    constexpr int used = 64;
    std::vector<CompetitorType> saved(used);
    // Puts back the records and gives every key the value 7. An engine that fails to set a key
    // then leaves a 7 behind, which the other engine's result exposes.
    auto restore = [&] {
        SexType& half = Race().Sexes[1];
        for (int p = 1; p <= used; ++p)
            half.Comps[p] = saved[p - 1];
        SortKeys().Fill(7);
    };
    int compared = 0;
    for (size_t kind = 0; kind < kinds.size(); ++kind) {
        for (unsigned seed = 1; seed <= 2; ++seed) {
            for (const Range& range : ranges) {
                // The seed differs for all 64 combinations: kind and count together add at most
                // 277, far less than the step of 7919 between seeds, and no two counts differ by a
                // multiple of 31.
                std::mt19937 g(seed * 7919 + static_cast<unsigned>(kind) * 31 + static_cast<unsigned>(range.count));
                FillRandomHalf(g, range.count);
                // Has to follow the fill, which clears the half and with it the header.
                kinds[kind](Race().Sexes[1].NonComp.Header);
                for (int p = 1; p <= used; ++p)
                    saved[p - 1] = Race().Sexes[1].Comps[p];
                for (const NamedOrder& order : orders) {
                    SCOPED_TRACE(testing::Message() << order.name << " kind " << kind << " seed " << seed << " range "
                                                    << range.first << ".." << range.last);
                    restore();
                    SetSortEngine(SortEngine::Fast);
                    order.sort(range.first, range.last);
                    const std::vector<int64_t> fast = Outcome();
                    // Outcome compares identities and keys; the full copies also catch fields that
                    // a sort rewrites, such as trimmed bibs or class sort keys.
                    std::vector<CompetitorType> fastRecords(Race().Sexes[1].Comps.begin(),
                                                            Race().Sexes[1].Comps.begin() + used);

                    restore();
                    SetSortEngine(SortEngine::ExchangePasses);
                    order.sort(range.first, range.last);
                    // The first difference ends the test, and the trace above names the order,
                    // kind, seed and range that produced it.
                    ASSERT_EQ(Outcome(), fast);
                    ASSERT_TRUE(std::equal(fastRecords.begin(), fastRecords.end(), Race().Sexes[1].Comps.begin()));
                    ++compared;
                }
            }
        }
    }
    SetSortEngine(SortEngine::Fast);
    // 8 kinds * 2 seeds * 4 ranges * 77 orders gives 4928 comparisons. The bound guards against
    // the loops running over an almost empty table and passing without having compared much.
    EXPECT_GT(compared, 1000);
}

}  // namespace
