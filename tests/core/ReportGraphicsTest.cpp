/*
 * Checks that resetting the report graphics overwrites the whole two by five table, whose indexes
 * start at 1, leaving the name "default" in columns 1 and 3 of both rows and blank names in the
 * others.
 */
#include <gtest/gtest.h>

#include "core/ReportGraphics.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class ReportHeadersTest : public GlobalsTest {};

TEST_F(ReportHeadersTest, DefaultGraphicsFillFourSlotsAndZeroTheRest)
{
    ReportGraphicsType graphics;
    // Nonzero values go in first, so a slot the reset skipped would show.
    for (int r = 1; r <= 2; ++r)
        for (int s = 1; s <= 5; ++s)
            graphics[r][s] = ReportImageType{QStringLiteral("logo.jpg"), 5, 6, 7};

    SetGraphicsToDefault(graphics);

    for (int r = 1; r <= 2; ++r)
        for (int s = 1; s <= 5; ++s) {
            const bool isDefault = s == 1 || s == 3;
            EXPECT_EQ(graphics[r][s].ImageName, isDefault ? QStringLiteral("default") : QString()) << r << s;
            EXPECT_EQ(graphics[r][s].Size, 0);
            EXPECT_EQ(graphics[r][s].XOffset, 0);
            EXPECT_EQ(graphics[r][s].YOffset, 0);
        }
}

}  // namespace
