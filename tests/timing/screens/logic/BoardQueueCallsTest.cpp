#include <gtest/gtest.h>

#include "tests/timing/screens/logic/SessionFixture.h"

namespace {

class BoardQueueCallsTest : public SessionTest {};

// The on-screen timing board hears of each finish (impulse or practice
// button), of a pop-up DNF and of every bib leaving the finished list;
// finishes only while it shows.
TEST_F(BoardQueueCallsTest, FinishesAndDNFsAreQueuedOnlyWhileTheBoardShows)
{
    for (const bool showing : {true, false}) {
        SCOPED_TRACE(showing);
        outputs.dsShowing = showing;
        ShowRun(1, showing);
        outputs.calls.clear();
        TypeStartBib(QStringLiteral("1"));
        StartNow(Tod(10, 0, 0));
        if (showing) {
            FinishNow(Tod(10, 0, 50));
        } else {
            clock.Ms += 50000;
            session->PracticeFinishButtonClick();
        }
        session->CompetitorPopUpAction(3, 0, QStringLiteral("1"), 1);
        const QStringList expected =
            showing ? QStringList{"ds add 1", "ds remove 1", "ds add 1"} : QStringList{"ds remove 1"};
        EXPECT_EQ(outputs.With(QStringLiteral("ds ")), expected) << Log().join(" | ").toStdString();
        session->Close();
    }
}

}  // namespace
