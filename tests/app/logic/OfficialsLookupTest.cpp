/*
 * Checks the helpers that pick officials by name or number. Typed text decides what happens to the
 * match list, matching officials become fixed-width items, and an accepted item is cut back into a
 * name and a number, so the building and the reading side must agree on the column positions. The
 * ACA test works on a header's own list, which it fills, shortens and fills up to its limit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/logic/OfficialsLookup.h"
#include "core/Exceptions.h"

namespace {

// Three names start with "sm" in mixed case and one does not, so a prefix search has something to
// leave out. Tests refer to rows by position, so inserting a row in the middle would shift their
// expectations.
const std::vector<OfficialType> Officials = {
    {QStringLiteral("SMITH, John"), QStringLiteral("USA"), QStringLiteral("6512345")},
    {QStringLiteral("JONES, Ann"), QStringLiteral("*"), QStringLiteral("6500001")},
    {QStringLiteral("Smithers, Wayland"), QString(), QStringLiteral("6500002")},
    {QStringLiteral("SMALL, Tim"), QStringLiteral("CAN"), QStringLiteral("6500003")},
};

TEST(OfficialsLookup, TheTypedTextKeepsHidesOrFillsTheList)
{
    // With "sm" the count decides: 0 hides the list and 4 fills it. A single letter or empty text
    // hides it even with a count of 4.
    const struct {
        const char* text;
        qsizetype count;
        OfficialMatchAction action;
    } cases[] = {
        {"S", 4, OfficialMatchAction::Hide},      {"", 4, OfficialMatchAction::Hide},
        {"sm", 0, OfficialMatchAction::Hide},     {"sm", 4, OfficialMatchAction::Fill},
        {"SMITH, J", 4, OfficialMatchAction::Keep}, {"SMITH(", 4, OfficialMatchAction::Keep},
        {" ", 0, OfficialMatchAction::Keep},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OfficialMatchActionFor(QLatin1String(c.text), c.count), c.action) << c.text;
}

TEST(OfficialsLookup, ItemsAreThePrefixMatchesInAnyCaseLaidOut60_20_5)
{
    const QStringList items = OfficialMatchItems(Officials, QStringLiteral("sm"));
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[0].startsWith(QStringLiteral("SMITH, John")));
    EXPECT_TRUE(items[1].startsWith(QStringLiteral("Smithers, Wayland")));
    EXPECT_TRUE(items[2].startsWith(QStringLiteral("SMALL, Tim")));
    for (const QString& item : items)
        EXPECT_EQ(item.size(), 85);
    // The name takes columns 0 to 59, the number 60 to 79 and the nation 80 to 84, which gives the
    // 85 characters checked above. Short values are padded on the right.
    EXPECT_EQ(items[0].mid(60, 20), QStringLiteral("6512345             "));
    EXPECT_EQ(items[0].mid(80), QStringLiteral("USA  "));
    EXPECT_EQ(OfficialMatchItems(Officials, QStringLiteral("smithe")).size(), 1);
    EXPECT_TRUE(OfficialMatchItems(Officials, QStringLiteral("xy")).isEmpty());
}

TEST(OfficialsLookup, AcceptingAnItemGivesTheNameWithItsNationAndTheNumber)
{
    const struct {
        int official;
        const char* name;
        const char* number;
    } cases[] = {
        {0, "SMITH, John          (USA)", "6512345"},
        {1, "JONES, Ann           (NZL)", "6500001"},  // "*": the default nation
        {2, "Smithers, Wayland    (NZL)", "6500002"},  // empty: the default nation
        {3, "SMALL, Tim           (CAN)", "6500003"},
    };
    for (const auto& c : cases) {
        // A round trip through the item text. For row 0 the 11 characters of the name are padded
        // to 21 and "(USA)" adds 5, hence the length of 26.
        const AcceptedOfficial a = AcceptOfficialItem(OfficialMatchItem(Officials[c.official]), QStringLiteral("NZL"));
        EXPECT_EQ(a.Name, QLatin1String(c.name));
        EXPECT_EQ(a.Name.size(), 26);
        EXPECT_EQ(a.Number, QLatin1String(c.number));
    }
    // A 60-character item has no number; one under 30 characters is refused.
    EXPECT_EQ(AcceptOfficialItem(QString(60, QLatin1Char(' ')).replace(0, 5, QStringLiteral("DOE, J")),
                                 QStringLiteral("USA"))
                  .Number,
              QString());
    EXPECT_THROW(AcceptOfficialItem(QStringLiteral("SHORT"), QStringLiteral("USA")), EProgramError);
}

TEST(OfficialsLookup, TheNumberLookUpTakesFormattedNamesAndTheMatchNumberColumn)
{
    EXPECT_TRUE(IsFormattedOfficialName(QStringLiteral("SMITH, John          (USA)")));
    EXPECT_FALSE(IsFormattedOfficialName(QStringLiteral("SMITH, John          (USA")));
    // This text is also 26 characters long, but its parentheses sit one column too far left, so
    // the right length alone is not enough.
    EXPECT_FALSE(IsFormattedOfficialName(QStringLiteral("SMITH, John         (USA) ")));
    // Name 30, number 20, member type 5: the type never joins the number.
    const QString line = QStringLiteral("%1%2%3").arg(QStringLiteral("SMITH, John"), -30).arg(
        QStringLiteral("6512345*"), -20).arg(QStringLiteral("O"), -5);
    EXPECT_EQ(MatchLineNumber(line), QStringLiteral("6512345"));
    EXPECT_EQ(TooManyOfficialMatchesText(QStringLiteral("SMITH")),
              QStringLiteral("More than 50 matches found with SMITH\r\rA more complete name is required to match "
                             "\rto pull up their USSA number"));
}

TEST(OfficialsLookup, ACARowsDeletesAndAdds)
{
    auto header = std::make_unique<HeaderDataType>();
    for (int i = 1; i <= 3; ++i)
        AddACAOfficial(*header, {QStringLiteral("Role %1").arg(i), QStringLiteral("LAST%1").arg(i),
                                 QStringLiteral("First"), QStringLiteral("CAN"), QString::number(i)});
    QList<QStringList> rows = ACAGridRows(*header);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (QStringList{"Role 1", "LAST1", "First", "CAN", "1", "del"}));
    EXPECT_EQ(rows[3][0], ACAAddRowText);

    // Officials count from 1 while grid rows count from 0. The later officials move up one place,
    // and the freed slot 3 must return to a default record instead of keeping a second LAST3.
    DeleteACAOfficial(*header, 1);
    rows = ACAGridRows(*header);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][1], QStringLiteral("LAST2"));
    EXPECT_EQ(rows[1][1], QStringLiteral("LAST3"));
    EXPECT_EQ(rows[2][0], ACAAddRowText);
    EXPECT_EQ(header->ACAOfficial[3], ACAOfficialType());

    // A full list has no add row and takes no more.
    while (header->NumACAOfficials < MaxACAOfficials)
        ASSERT_TRUE(AddACAOfficial(*header, {QStringLiteral("R"), QStringLiteral("L"), {}, {}, {}}));
    EXPECT_FALSE(AddACAOfficial(*header, {}));
    rows = ACAGridRows(*header);
    EXPECT_EQ(rows.size(), MaxACAOfficials);
    EXPECT_EQ(rows.back()[5], ACADeleteText);
}

}  // namespace

TEST(OfficialsLookup, NameByNumberDropsOneLeadingLetterAndKeepsTheNameWithoutAMatch)
{
    // X6500001 loses its X and matches. XY6500001 becomes Y6500001, which no official has, so the
    // given name comes back.
    struct Case {
        const char* number;
        const char* name;
    } cases[] = {
        {"X6500001", "JONES, Ann"}, {"6500001", "JONES, Ann"}, {"x6500002", "Smithers, Wayland"},
        {"XY6500001", "Given Name"}, {"X", "Given Name"},      {"", "Given Name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OfficialNameByNumber(Officials, QStringLiteral("Given Name"), QLatin1String(c.number)),
                  QLatin1String(c.name))
            << c.number;
}
