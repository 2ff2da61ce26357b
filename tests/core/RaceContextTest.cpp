/*
 * Checks the form of a race key and the counter that marks a change of the loaded race.
 */
#include <gtest/gtest.h>

#include "core/RaceContext.h"
#include "tests/support/GlobalsFixture.h"

namespace {

class RaceContextTest : public GlobalsTest {};

TEST_F(RaceContextTest, RaceKeyMustBe32LowerCaseHexCharacters)
{
    // Each bad key differs from this one in a single point: length 31 or 33, one capital, or one
    // letter past "f".
    const QString good = QStringLiteral("0123456789abcdef0123456789abcdef");
    struct Case {
        QString key;
        bool valid;
    } cases[] = {
        {good, true},
        {good.left(31), false},
        {good + QLatin1Char('0'), false},
        {QString(good).replace(0, 1, QLatin1Char('A')), false},
        {QString(good).replace(5, 1, QLatin1Char('g')), false},
        {QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QVValidRaceKey(c.key), c.valid) << c.key.toStdString();
}

TEST_F(RaceContextTest, EachBumpRaisesTheVersionByOne)
{
    // The counter is compared with its own start, since earlier code may have raised it.
    const int before = RaceContextVersion();
    BumpRaceContextVersion();
    BumpRaceContextVersion();
    EXPECT_EQ(RaceContextVersion(), before + 2);
}

}  // namespace
