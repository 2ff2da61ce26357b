/*
 * Checks the race store: index-checked arrays, clearing and copying a half, the slots shared by
 * competitors and forerunners, and the temporary replacement of the current half. Forerunners fill
 * slots downwards from 500 while competitors are counted upwards by NumberComps, so the slot tests
 * set bibs and counts directly and compare the limits derived from both. CurrentHalf() follows
 * CurrentSex unless a WorkingHalfScope is alive, in which case it returns the half given to the
 * innermost scope.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/RaceStore.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/RecordFiller.h"

namespace {

class RaceStoreTest : public GlobalsTest {};

TEST_F(RaceStoreTest, FixedArrayChecksItsIndex)
{
    // Valid indexes run from 1 to the declared size, here 1 to 3, so 0 is as much an error as 4.
    FixedArray<int, 3> a;
    a[1] = 5;
    a[3] = 7;
    EXPECT_EQ(a[1], 5);
    EXPECT_EQ(a[3], 7);
    EXPECT_THROW(a[0], ERangeError);
    EXPECT_THROW(a[4], ERangeError);
    EXPECT_THROW(a[-1], ERangeError);
}

TEST_F(RaceStoreTest, ClearSexLeavesNothingOfAFullHalf)
{
    auto empty = std::make_unique<SexType>();
    SexType& half = Race().Sexes[1];
    FieldFiller filler;
    FillSex(half, MaxCompetitors, MaxHiddenCompetitors, filler);
    // Proves that the filler really changed the half. Without this, the final comparison could
    // pass even if ClearSex did nothing.
    ASSERT_FALSE(half == *empty);

    ClearSex(half);

    EXPECT_EQ(half.NumberComps, 0);
    EXPECT_EQ(half.NumberHidden, 0);
    EXPECT_EQ(half.NonComp.Header.RaceType, 0);
    EXPECT_EQ(half.NonComp.Header.NumRuns, 0);
    EXPECT_TRUE(half == *empty);
}

TEST_F(RaceStoreTest, CopiedHalfIsIndependent)
{
    FieldFiller filler;
    FillSex(Race().Sexes[1], 3, 2, filler);
    // A reference into the store, so the assignment below overwrites the saved half itself.
    SexType& copy = SavedRaceHalf();
    copy = Race().Sexes[1];
    ASSERT_TRUE(copy == Race().Sexes[1]);

    // The expected values are taken before the copy is edited. Editing a string, a number and a
    // hidden competitor would reveal any storage the two halves still shared.
    const QString audit = Race().Sexes[1].Comps[2].Time[1].Audit[1];
    const int32_t points = Race().Sexes[1].Comps[2].UssaPoints[3];
    const QString hiddenName = Race().Sexes[1].HiddenComps[1].Name;
    copy.Comps[2].Time[1].Audit[1] = QStringLiteral("changed");
    copy.Comps[2].UssaPoints[3] = -1;
    copy.HiddenComps[1].Name.append(QStringLiteral("x"));

    EXPECT_EQ(Race().Sexes[1].Comps[2].Time[1].Audit[1], audit);
    EXPECT_EQ(Race().Sexes[1].Comps[2].UssaPoints[3], points);
    EXPECT_EQ(Race().Sexes[1].HiddenComps[1].Name, hiddenName);
}

TEST_F(RaceStoreTest, CurrentHalfRefusesAnInvalidSex)
{
    Race().CurrentSex = 0;
    EXPECT_THROW(CurrentHalf(), ERangeError);
    Race().CurrentSex = 2;
    // Comparing addresses shows that the stored half itself is returned, not a copy.
    EXPECT_EQ(&CurrentHalf(), &Race().Sexes[2]);
}

// The slot rule: regular competitors and forerunners never share a slot.
TEST_F(RaceStoreTest, ForerunnersAndCompetitorsShareTheTopSlotsByOneRule)
{
    SexType& half = Race().Sexes[1];
    half.NumberComps = 30;
    // With no forerunners the block starts one past the last slot, at 501, and capacity is one
    // below the block, at 500. The prompted capacity stays at 450 even when the block grows.
    EXPECT_EQ(LowestForerunnerSlot(half), 501);
    EXPECT_EQ(CompetitorCapacity(half), 500);
    EXPECT_EQ(PromptedCompetitorCapacity(half), 450);
    EXPECT_EQ(NextForerunnerSlot(half), 500);

    // A forerunner in 500 and one in 499: the block starts at 499.
    half.Comps[500].Bib = QStringLiteral("FA");
    half.Comps[499].Bib = QStringLiteral("FB");
    EXPECT_EQ(LowestForerunnerSlot(half), 499);
    EXPECT_EQ(CompetitorCapacity(half), 498);
    EXPECT_EQ(NextForerunnerSlot(half), 498);
    EXPECT_TRUE(CanAppendCompetitor(half));

    // A half grown to just under the block cannot take one more competitor,
    // and no forerunner slot is left above it.
    half.NumberComps = 498;
    // The next competitor would need slot 499, which FB holds.
    EXPECT_FALSE(CanAppendCompetitor(half));
    EXPECT_EQ(NextForerunnerSlot(half), 0);
    EXPECT_EQ(PromptedCompetitorCapacity(half), 450);

    // Competitors restored up to 500 leave no forerunner block at all.
    half.Comps[500].Bib = QStringLiteral("12");
    half.Comps[499].Bib = QStringLiteral("13");
    half.NumberComps = 500;
    // Slots 499 and 500 now carry numeric bibs, so they no longer count as a forerunner block, yet
    // being occupied by competitors they cannot be offered to a forerunner either.
    EXPECT_EQ(LowestForerunnerSlot(half), 501);
    EXPECT_EQ(NextForerunnerSlot(half), 0);
    EXPECT_FALSE(CanAppendCompetitor(half));
}

TEST_F(RaceStoreTest, ForerunnerBlockStopsAtTheFirstEmptySlot)
{
    SexType& half = Race().Sexes[1];
    half.NumberComps = 30;
    half.Comps[480].Bib = QStringLiteral("FC");  // not joined to 500: not a block
    EXPECT_EQ(LowestForerunnerSlot(half), 501);
    EXPECT_EQ(NextForerunnerSlot(half), 500);
}

TEST_F(RaceStoreTest, WorkingHalfStandsInForTheCurrentHalfOnlyWhileItsScopeLives)
{
    Race().CurrentSex = 1;
    Race().Sexes[1].NumberComps = 7;
    // The copy starts with 7 competitors, so the different counts at the end show which half was
    // written.
    auto copy = std::make_unique<SexType>(Race().Sexes[1]);
    auto inner = std::make_unique<SexType>();
    {
        const WorkingHalfScope scope(*copy);
        CurrentHalf().NumberComps = 3;
        {
            const WorkingHalfScope nested(*inner);
            EXPECT_EQ(&CurrentHalf(), inner.get());
        }
        // Ending the nested scope brings back the outer scope's half, not the stored one.
        EXPECT_EQ(&CurrentHalf(), copy.get());
        // Stack unwinding destroys the scope before the handler runs, so an exception must restore
        // the outer half just as a normal exit does.
        try {
            const WorkingHalfScope thrown(*inner);
            throw std::runtime_error("report failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(&CurrentHalf(), copy.get());
    }
    EXPECT_EQ(&CurrentHalf(), &Race().Sexes[1]);
    // The write of 3 inside the scope reached only the copy; the stored half keeps its 7.
    EXPECT_EQ(Race().Sexes[1].NumberComps, 7);
    EXPECT_EQ(copy->NumberComps, 3);
}

}  // namespace
