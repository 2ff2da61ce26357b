#include <gtest/gtest.h>

#include "competitors/logic/BibsAndMoves.h"
#include "core/ErrorLog.h"
#include "tests/support/HalfFixture.h"

namespace {

class BibsAndMovesTest : public HalfTest {
protected:
    BibsAndMovesTest() : HalfTest(1) {}

    // Six competitors: the block 1..5 with bibs 101..105, slot 6 with bib 3.
    static void FieldWithBib3Outside()
    {
        for (int i = 1; i <= 6; ++i)
            Comp(Add()).Bib = QString::number(100 + i);
        Comp(6).Bib = QStringLiteral("3");
    }

    // The items, unchecked ones followed by "(-)".
    static std::string Texts(const QList<BibListItem>& items)
    {
        QStringList out;
        for (const auto& item : items)
            out << item.Text + (item.Checked ? QString() : QStringLiteral("(-)"));
        return out.join(QLatin1Char(',')).toStdString();
    }
};

// A block of 5 (slots 1..5) while slot 8 holds bib 3.
TEST_F(BibsAndMovesTest, ListSkipsBibsHeldOutsideAndReplacesUncheckedOnes)
{
    FieldWithBib3Outside();
    QList<BibListItem> items;
    EXPECT_TRUE(FillBibList(Half(), 1, 5, QStringLiteral("1"), items));
    EXPECT_EQ(Texts(items), "1,2,3 *(-),4,5,6");
    EXPECT_EQ(LastBibText(items), QStringLiteral("Last Bib   6"));
    EXPECT_TRUE(prompt.shown.empty());

    items[1].Checked = false;  // the user unchecks 2
    FillBibList(Half(), 1, 5, QStringLiteral("1"), items);
    EXPECT_EQ(Texts(items), "1,2(-),3 *(-),4,5,6,7");

    items[1].Checked = true;  // and checks it again: the surplus 7 goes
    FillBibList(Half(), 1, 5, QStringLiteral("1"), items);
    EXPECT_EQ(Texts(items), "1,2,3 *(-),4,5,6");

    items[2].Checked = true;  // checking the marked bib: one warning, stays unchecked
    FillBibList(Half(), 1, 5, QStringLiteral("1"), items);
    EXPECT_EQ(Texts(items), "1,2,3 *(-),4,5,6");
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text,
              QStringLiteral("3\r\rThis bib is already assigned to a competitor outside the selection"));
}

// The list is built once per fill; a big block of bibs spread over the other
// competitors still comes out in full, every held bib marked.
TEST_F(BibsAndMovesTest, LargeBlockMarksEveryBibHeldOutside)
{
    for (int i = 0; i < 500; ++i)
        Add();
    for (int i = 251; i <= 500; ++i)
        Comp(i).Bib = QString::number(2 * (i - 250));  // the even bibs 2..500
    QList<BibListItem> items;
    FillBibList(Half(), 1, 250, QStringLiteral("1"), items);
    ASSERT_EQ(items.size(), 499);
    int checked = 0;
    for (const auto& item : items) {
        const bool even = item.Text.section(' ', 0, 0).toInt() % 2 == 0;
        EXPECT_EQ(item.Checked, !even) << item.Text.toStdString();
        EXPECT_EQ(item.Text.endsWith(" *"), even);
        checked += item.Checked;
    }
    EXPECT_EQ(checked, 250);
    EXPECT_EQ(LastBibText(items), QStringLiteral("Last Bib   499"));
}

TEST_F(BibsAndMovesTest, FirstBibMustBeAWholeNumberOfOneOrMore)
{
    for (const char* bad : {"0", "-4", "abc", "", "1a"})
        EXPECT_FALSE(FirstBibValid(QString::fromLatin1(bad))) << bad;
    for (const char* good : {"1", "25", "9999"})
        EXPECT_TRUE(FirstBibValid(QString::fromLatin1(good))) << good;
}

TEST_F(BibsAndMovesTest, AssignBibsGivesCheckedItemsInOrderAndStopsAtTheLastCompetitor)
{
    FieldWithBib3Outside();
    Comp(1).Name = QStringLiteral("KEEP, Me");
    QList<BibListItem> items;
    FillBibList(Half(), 1, 5, QStringLiteral("1"), items);
    AssignBibs(Half(), 1, items);
    EXPECT_EQ(Order(), "1 2 4 5 6 3");
    EXPECT_EQ(Comp(1).Name, QStringLiteral("KEEP, Me"));

    // A list longer than the competitors left never writes past them.
    QList<BibListItem> many;
    for (int b = 40; b < 50; ++b)
        many.append({QString::number(b), true});
    AssignBibs(Half(), 6, many);
    EXPECT_EQ(Order(), "1 2 4 5 6 40");
    EXPECT_TRUE(Comp(7).Bib.isEmpty());
}

TEST_F(BibsAndMovesTest, MoveToTable)
{
    struct Case {
        int count, first, last, where;
        bool moved;
        const char* order;
    } cases[] = {
        {7, 5, 6, 2, true, "1 5 6 2 3 4 7"},  {9, 5, 6, 9, true, "1 2 3 4 7 8 5 6 9"},
        {7, 5, 6, 5, true, "1 2 3 4 5 6 7"},                                         // inside the block
        {7, 5, 6, 6, true, "1 2 3 4 5 6 7"},  {7, 2, 3, 8, true, "1 4 5 6 7 2 3"},   // the empty row behind the last
        {7, 6, 7, 1, true, "6 7 1 2 3 4 5"},  {7, 2, 3, 0, false, "1 2 3 4 5 6 7"},  // refused, logged
        {7, 2, 3, 9, false, "1 2 3 4 5 6 7"}, {7, 2, 3, -1, false, "1 2 3 4 5 6 7"},
    };
    for (const Case& c : cases) {
        Half().NumberComps = 0;
        for (int i = 1; i <= 10; ++i)
            Comp(i) = CompetitorType();
        for (int i = 0; i < c.count; ++i)
            Add();
        const int errors = ErrorCount();
        EXPECT_EQ(MoveTo(c.first, c.last, c.where), c.moved) << c.where;
        EXPECT_EQ(Order(), c.order) << c.first << "-" << c.last << " to " << c.where;
        EXPECT_EQ(ErrorCount() - errors, c.moved ? 0 : 1) << c.where;
        if (!c.moved) {
            EXPECT_TRUE(ErrorLogText().contains("Move.pas"));
        }
        EXPECT_TRUE(Comp(c.count + 1).Bib.isEmpty());
    }
}

}  // namespace
