/*
 * Exercises the block edit, which changes a set of fields on a run of competitors at once. Edit
 * hands the typed texts to CheckBlockEdit, which turns them into a plan or refuses them, and only
 * an accepted plan goes on to ApplyBlockEdit for slots 2 to 4. SetUp keeps a copy of the filled
 * half, against which the tests tell changed slots from untouched ones. Edits within a test build
 * on each other, since nothing puts the half back between calls. Header fields are set before an
 * edit or a layout call, because race level and race kind decide how a text is read and which
 * fields are offered.
 */
#include <gtest/gtest.h>

#include "competitors/logic/BlockEdit.h"
#include "core/CoreHooks.h"
#include "core/ErrorLog.h"
#include "tests/support/HalfFixture.h"

namespace {

// Slots 1 and 5 lie just outside the block, so a write that runs one slot too far at either end is
// noticed.
class BlockEditTest : public HalfTest {
protected:
    BlockEditTest() : HalfTest(2) {}

    // Five competitors with every field the block edit writes filled; the
    // block is slots 2..4.
    void SetUp() override
    {
        HalfTest::SetUp();
        // Values follow the slot number, so one taken from the wrong slot stands out: slot 3 has
        // distance 30, amount 300 and a first start of 6000.
        for (int i = 1; i <= 5; ++i) {
            CompetitorType& c = Comp(Add());
            c.Team = QStringLiteral("T%1").arg(i);
            c.ClubQuota = QStringLiteral("C%1").arg(i);
            c.CompClass = QStringLiteral("K%1").arg(i);
            c.MastersSex = QLatin1Char('M');
            c.Distance = 10 * i;
            c.XCSeed = QStringLiteral("S%1").arg(i);
            c.AmountPaid = 100 * i;
            c.Notes = QStringLiteral("N%1").arg(i);
            c.Time[1].AssStart = 1000 * i;
            c.Time[1].MicroStart = 2000 * i;
            c.Time[2].MicroStart = 3000 * i;
            c.Custom[1] = QStringLiteral("X%1").arg(i);
            c.Custom[2] = QStringLiteral("Y%1").arg(i);
            c.USCSAClass = QStringLiteral("Individual");
        }
        // The one collegiate number in the field; the class rules depend on who has one.
        Comp(3).USCSANumber = QStringLiteral("U3");
        // Taken last, when the fields are filled, or the comparisons would report the setup itself
        // as a change.
        before = Half();
    }

    // False means that the check refused the texts and nothing was applied.
    bool Edit(BlockEditTexts texts)
    {
        BlockEditPlan plan;
        if (!CheckBlockEdit(H(), texts, plan))
            return false;
        ApplyBlockEdit(Half(), 2, 4, plan);
        return true;
    }

    // Everything but the change stamps is as before.
    void ExpectUnchanged(int i) const
    {
        CompetitorType now = Half().Comps[i];
        // The old stamp and ID are put into the copy, so the comparison below covers the rest of
        // the record and an edit's stamp does not count as a change.
        now.ChangeStamp = before.Comps[i].ChangeStamp;
        now.CompID = before.Comps[i].CompID;
        EXPECT_TRUE(now == before.Comps[i]) << "slot " << i;
    }

    SexType before;
};

TEST_F(BlockEditTest, BlankKeepsStarClearsValueSetsOnTheBlockOnly)
{
    // All texts blank: the edit goes through and keeps the values.
    BlockEditTexts t;
    ASSERT_TRUE(Edit(t));
    for (int i = 1; i <= 5; ++i)
        ExpectUnchanged(i);
    EXPECT_NE(Comp(2).ChangeStamp, 0);  // stamped even so
    EXPECT_EQ(Comp(1).ChangeStamp, 0);

    // A star clears: a text becomes empty, a number or a time 0. Fields not set here, such as the
    // class, stay blank and so keep their values.
    t.Team = QStringLiteral("*");
    t.Club = QStringLiteral("  NEW ");
    t.Notes = QStringLiteral("*");
    t.Distance = QStringLiteral("*");
    t.AmountPaid = QStringLiteral("12.5");
    t.XCSeed = QStringLiteral("7");
    t.PublishedStart = QStringLiteral("*");
    t.ActualStart = QStringLiteral("10:00:00.5");
    t.Run2Start = QStringLiteral("*");
    t.Custom1 = QStringLiteral("c1");
    ASSERT_TRUE(Edit(t));
    for (int i = 2; i <= 4; ++i) {
        const CompetitorType& c = Comp(i);
        EXPECT_TRUE(c.Team.isEmpty());
        EXPECT_EQ(c.ClubQuota, QStringLiteral("NEW"));
        EXPECT_EQ(c.CompClass, QStringLiteral("K%1").arg(i));
        EXPECT_TRUE(c.Notes.isEmpty());
        EXPECT_EQ(c.Distance, 0);
        // Amounts are held in hundredths: 12.5 becomes 1250.
        EXPECT_EQ(c.AmountPaid, 1250);
        EXPECT_EQ(c.XCSeed, QStringLiteral("7"));
        // The published start goes to AssStart of run 1, the actual start to MicroStart of run 1
        // and the second-run start to MicroStart of run 2.
        EXPECT_EQ(c.Time[1].AssStart, 0);
        // Microseconds since midnight: 10:00:00.5 is 36000.5 seconds, times 1,000,000.
        EXPECT_EQ(c.Time[1].MicroStart, 36000500000LL);
        EXPECT_EQ(c.Time[2].MicroStart, 0);
        EXPECT_EQ(c.Custom[1], QStringLiteral("c1"));
        EXPECT_EQ(c.Custom[2], QStringLiteral("Y%1").arg(i));
    }
    ExpectUnchanged(1);
    ExpectUnchanged(5);
}

TEST_F(BlockEditTest, SexHeatAndClassRules)
{
    BlockEditTexts t;
    t.Sex = QStringLiteral("f");
    ASSERT_TRUE(Edit(t));
    EXPECT_EQ(Comp(2).MastersSex, QLatin1Char('F'));
    // Emptied before each new rule, since a text left over would be applied again.
    t = {};
    t.Sex = QStringLiteral("*");
    ASSERT_TRUE(Edit(t));
    // Sex and heat share MastersSex, but their stars differ: sex leaves a blank character, heat a
    // null one.
    EXPECT_EQ(Comp(3).MastersSex, QLatin1Char(' '));
    t = {};
    t.Sex = QStringLiteral("x");  // emptied as on leaving the field: unchanged
    ASSERT_TRUE(Edit(t));
    EXPECT_EQ(Comp(3).MastersSex, QLatin1Char(' '));

    t = {};
    t.Sex = QStringLiteral("M");
    t.Heat = QStringLiteral("B");  // the heat letter wins
    ASSERT_TRUE(Edit(t));
    EXPECT_EQ(Comp(4).MastersSex, QLatin1Char('B'));
    t = {};
    t.Heat = QStringLiteral("*");
    ASSERT_TRUE(Edit(t));
    EXPECT_EQ(Comp(4).MastersSex, QChar());

    t = {};
    t.USCSAClass = QStringLiteral("A");
    ASSERT_TRUE(Edit(t));
    EXPECT_EQ(Comp(2).USCSAClass, QStringLiteral("Individual"));
    EXPECT_EQ(Comp(3).USCSAClass, QStringLiteral("A"));  // only slot 3 has a number
    // Unlike A, this class is also given to competitors without a number.
    t.USCSAClass = QStringLiteral("Unscored/Guest");
    ASSERT_TRUE(Edit(t));
    EXPECT_EQ(Comp(2).USCSAClass, QStringLiteral("Unscored/Guest"));
}

TEST_F(BlockEditTest, FirstRunStatusAtAlpineLevelAOrM)
{
    H().RaceLevel = QLatin1Char('A');
    ASSERT_TRUE(BlockEditRunStatusMode(H()));
    EXPECT_EQ(BlockEditLayoutFor(H()).ActualStartCaption, QStringLiteral("1st Run Result"));
    BlockEditTexts t;
    t.ActualStart = QStringLiteral("*");  // changes nothing, start included
    ASSERT_TRUE(Edit(t));
    for (int i = 1; i <= 5; ++i)
        ExpectUnchanged(i);
    // The status words are taken in capitals or small letters.
    for (const auto& [text, status] : {std::pair{"dnf2", 8}, {"NPS2", 10}, {"Dns2", 7}, {"DSQ2", 9}}) {
        t.ActualStart = QString::fromLatin1(text);
        ASSERT_TRUE(Edit(t));
        for (int i = 2; i <= 4; ++i) {
            EXPECT_EQ(Comp(i).Time[1].Status, status) << text;
            // At this level the text sets the status and leaves the start alone: slot 3 keeps
            // 6000.
            EXPECT_EQ(Comp(i).Time[1].MicroStart, 2000 * i) << text;
        }
        EXPECT_EQ(Comp(5).Time[1].Status, 0);
    }
}

// A refused text gives one warning and leaves every competitor as it was.
TEST_F(BlockEditTest, RefusedTextsChangeNothing)
{
    struct Case {
        const char* what;
        BlockEditTexts texts;
        const char* warning;  // start of the one warning
    };
    BlockEditTexts badPublished;
    // A good team goes with the bad time, so a check that wrote as it went would show up in the
    // team.
    badPublished.Team = QStringLiteral("NEW");
    badPublished.PublishedStart = QStringLiteral("10:00x");
    BlockEditTexts badActual;
    badActual.Team = QStringLiteral("NEW");
    badActual.ActualStart = QStringLiteral("1:2:3:4");
    BlockEditTexts badRun2;
    badRun2.Run2Start = QStringLiteral("abc");
    BlockEditTexts bigDistance;
    bigDistance.Team = QStringLiteral("NEW");
    // Too big for 32 bits; the 23 digits further down do not fit in 64 bits either, and both must
    // give the same warning.
    bigDistance.Distance = QStringLiteral("99999999999");
    BlockEditTexts hugeDistance;
    hugeDistance.Distance = QStringLiteral("99999999999999999999999");
    BlockEditTexts bigAmount;
    bigAmount.AmountPaid = QStringLiteral("99999999999");
    const Case cases[] = {
        {"published", badPublished, ""},
        {"actual", badActual, "Invalid format for time"},
        {"run 2", badRun2, ""},
        {"distance", bigDistance, "'99999999999' is too big for the Distance"},
        {"huge distance", hugeDistance, "'99999999999999999999999' is too big for the Distance"},
        {"amount", bigAmount, "'99999999999' is too big for the Amount Paid"},
    };
    for (const Case& c : cases) {
        prompt.shown.clear();
        EXPECT_FALSE(Edit(c.texts)) << c.what;
        ASSERT_EQ(prompt.shown.size(), 1u) << c.what;
        EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("warning"));
        EXPECT_TRUE(prompt.shown[0].text.startsWith(QString::fromLatin1(c.warning))) << c.what;
        // Stricter than ExpectUnchanged, as the stamps are compared too: a refused edit does not
        // even stamp.
        EXPECT_TRUE(Half() == before) << c.what;
    }
}

TEST_F(BlockEditTest, ExitRulesAndTexts)
{
    // On leaving the field a text starting with c becomes Comp and a number gets two decimals. A
    // number too big to store stays as typed, to be refused when the edit is checked.
    struct Amount {
        const char* typed;
        const char* shown;
    } amounts[] = {{"c", "Comp"},
                   {"Cash", "Comp"},
                   {"12.5", "12.50"},
                   {"12", "12.00"},
                   {"*", "0.00"},
                   {"", ""},
                   {"99999999999", "99999999999"}};
    for (const Amount& a : amounts)
        EXPECT_EQ(AmountPaidExitText(QString::fromLatin1(a.typed), QStringLiteral("BlockEdit.pas"), 1),
                  QString::fromLatin1(a.shown))
            << a.typed;
    BlockEditTexts t;
    t.AmountPaid = QStringLiteral("c");
    ASSERT_TRUE(Edit(t));
    // Comp is stored as the largest signed 32-bit number, so that value cannot be read as a sum of
    // money.
    EXPECT_EQ(Comp(2).AmountPaid, 2147483647);
    t.AmountPaid = QStringLiteral("*");
    ASSERT_TRUE(Edit(t));
    EXPECT_EQ(Comp(2).AmountPaid, 0);

    EXPECT_EQ(SexExitText(QStringLiteral("f")), QStringLiteral("F"));
    EXPECT_EQ(SexExitText(QStringLiteral("x")), QString());
    EXPECT_EQ(BlockEditCaption(12), QStringLiteral("Block Edit - 12 competitors"));
    EXPECT_EQ(BlockEditCountText(12), QStringLiteral("Changes apply to all 12 competitors in the block"));

    // Slot 2 now repeats T1 and slot 4 has no team: the list gives T1 once and leaves out the
    // empty one.
    Comp(2).Team = QStringLiteral("T1");
    Comp(4).Team.clear();
    EXPECT_EQ(DistinctTeams(Half()), (QStringList{"T1", "T3", "T5"}));
    EXPECT_EQ(DistinctClubs(Half()), (QStringList{"C1", "C2", "C3", "C4", "C5"}));
}

TEST_F(BlockEditTest, LayoutByRaceKind)
{
    H().XC = true;
    H().XCRaceType = 3;
    BlockEditLayout l = BlockEditLayoutFor(H());
    EXPECT_TRUE(l.Distance && l.XCSeed && l.PublishedStart && l.ActualStart && l.Run2Start);
    EXPECT_FALSE(l.Heat || l.USCSAClass);
    EXPECT_EQ(l.ActualStartCaption, QStringLiteral("Actual Start Time"));
    // Of the two cross-country race types tried, 3 offers a second-run start and 1 does not.
    H().XCRaceType = 1;
    EXPECT_FALSE(BlockEditLayoutFor(H()).Run2Start);

    // A fresh header drops the cross-country settings, so the next checks start from no race kind
    // at all.
    H() = HeaderDataType();
    l = BlockEditLayoutFor(H());
    EXPECT_FALSE(l.Distance || l.XCSeed || l.PublishedStart || l.ActualStart || l.Run2Start || l.Heat);

    H().Freestyle = true;
    H().RaceType = 1;  // halfpipe
    H().USCSAEvent = true;
    l = BlockEditLayoutFor(H());
    EXPECT_TRUE(l.Heat && l.USCSAClass);
}

}  // namespace
