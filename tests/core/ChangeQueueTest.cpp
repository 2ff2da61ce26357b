#include <gtest/gtest.h>

#include "core/ChangeQueue.h"
#include "core/RaceLogs.h"
#include "scoring/ChangeStamps.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class ChangeQueueTest : public GlobalsTest {};

TEST_F(ChangeQueueTest, SameDataChangesNothingNewDataTakesANewerStamp)
{
    UpdateChangeQueue(QStringLiteral("Header1"), QStringLiteral("Header1|a"));
    ASSERT_EQ(ChangeQueue().size(), 1u);
    const int64_t first = ChangeQueue()[0].Stamp;
    EXPECT_EQ(LastChangeStamp(), first);

    UpdateChangeQueue(QStringLiteral("Header1"), QStringLiteral("Header1|a"));
    EXPECT_EQ(ChangeQueue()[0].Stamp, first);
    EXPECT_EQ(LastChangeStamp(), first);  // no needless backup

    UpdateChangeQueue(QStringLiteral("Header1"), QStringLiteral("Header1|b"));
    ASSERT_EQ(ChangeQueue().size(), 1u);
    EXPECT_GT(ChangeQueue()[0].Stamp, first);
    EXPECT_EQ(ChangeQueue()[0].Data, QStringLiteral("Header1|b"));
    EXPECT_EQ(LastChangeStamp(), ChangeQueue()[0].Stamp);
}

TEST_F(ChangeQueueTest, TheThousandAndFirstRecordIsDropped)
{
    for (int i = 1; i <= MaxChangeQueueEntries; ++i)
        UpdateChangeQueue(QStringLiteral("D%1").arg(i), QStringLiteral("x"));
    const int64_t last = LastChangeStamp();
    UpdateChangeQueue(QStringLiteral("one more"), QStringLiteral("x"));
    EXPECT_EQ(ChangeQueue().size(), static_cast<size_t>(MaxChangeQueueEntries));
    EXPECT_EQ(LastChangeStamp(), last);
    // An existing description may still change.
    UpdateChangeQueue(QStringLiteral("D5"), QStringLiteral("y"));
    EXPECT_GT(LastChangeStamp(), last);
}

TEST_F(ChangeQueueTest, KeyPadLogClearLeavesHeadingAndOneEmptyRow)
{
    KeyPadLog().Rows.resize(5);
    KeyPadLog().Rows[3][3] = QStringLiteral("17");
    KeyPadLog().PosInGrid = 4;
    ClearKeyPadLog();
    ASSERT_EQ(KeyPadLog().Rows.size(), 2u);
    EXPECT_EQ(KeyPadLog().Rows[0][1], QStringLiteral("KeyPad"));
    for (const auto& cell : KeyPadLog().Rows[1])
        EXPECT_TRUE(cell.isEmpty());
    EXPECT_EQ(KeyPadLog().PosInGrid, -1);
}

}  // namespace
