/*
 * Checks the rising counter behind change stamps and the ids handed out along with them. Stamping
 * a competitor gives it a newer stamp each time, but an id only if it has none yet, and records
 * the stamp as the last change. A reset starts the ids and the last change again but never lets
 * the stamps fall back.
 */
#include <gtest/gtest.h>

#include "core/ChangeStamps.h"
#include "core/RaceStore.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class ChangeStampsTest : public GlobalsTest {};

TEST_F(ChangeStampsTest, CounterStrictlyIncreases)
{
    int64_t last = PerformanceCounterNow();
    EXPECT_GT(last, 0);
    // Calls this close together can read the same clock value, so the counter itself has to
    // guarantee the increase.
    for (int i = 0; i < 100000; ++i) {
        const int64_t now = PerformanceCounterNow();
        ASSERT_GT(now, last);
        last = now;
    }
}

TEST_F(ChangeStampsTest, IdsGoOnlyToCompetitorsWithoutOne)
{
    EXPECT_EQ(NextCompID(), 1);
    CompetitorType a, b, old;
    old.CompID = 42;

    StampCompetitorChange(a);
    EXPECT_EQ(a.CompID, 1);
    const int64_t first = a.ChangeStamp;
    EXPECT_EQ(LastChangeStamp(), first);

    StampCompetitorChange(a);  // changed again: same id, newer stamp
    EXPECT_EQ(a.CompID, 1);
    EXPECT_GT(a.ChangeStamp, first);

    // Keeping id 42 uses up no new id, which is why the next competitor gets 2.
    StampCompetitorChange(old);
    EXPECT_EQ(old.CompID, 42);
    StampCompetitorChange(b);
    EXPECT_EQ(b.CompID, 2);
    EXPECT_EQ(NextCompID(), 3);
    EXPECT_EQ(LastChangeStamp(), b.ChangeStamp);
    EXPECT_GT(b.ChangeStamp, old.ChangeStamp);

    // A deleted competitor's id is not given again.
    a = CompetitorType{};
    CompetitorType c;
    StampCompetitorChange(c);
    EXPECT_EQ(c.CompID, 3);
}

TEST_F(ChangeStampsTest, ResetKeepsStampsRising)
{
    CompetitorType a;
    StampCompetitorChange(a);
    const int64_t before = a.ChangeStamp;
    // The stamp series goes on across the reset, so a record stamped afterwards still counts as
    // newer than one stamped before.
    ResetChangeStamps();
    EXPECT_EQ(NextCompID(), 1);
    EXPECT_EQ(LastChangeStamp(), 0);
    CompetitorType b;
    StampCompetitorChange(b);
    EXPECT_EQ(b.CompID, 1);
    EXPECT_GT(b.ChangeStamp, before);
}

TEST_F(ChangeStampsTest, OtherSex)
{
    EXPECT_EQ(OtherSexOf(1), 2);
    EXPECT_EQ(OtherSexOf(2), 1);
    // A value other than 1 and 2 gives 1.
    EXPECT_EQ(OtherSexOf(0), 1);
    EXPECT_EQ(OtherSexOf(7), 1);
}

}  // namespace
