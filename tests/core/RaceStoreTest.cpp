#include <gtest/gtest.h>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class RaceStoreTest : public GlobalsTest {};

TEST_F(RaceStoreTest, FixedArrayChecksItsIndex)
{
    FixedArray<int, 3> a;
    a[1] = 5;
    a[3] = 7;
    EXPECT_EQ(a[1], 5);
    EXPECT_THROW(a[0], ERangeError);
    EXPECT_THROW(a[4], ERangeError);
}

}  // namespace
