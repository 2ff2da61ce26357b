#include <gtest/gtest.h>

#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "tests/timing/screens/logic/SessionFixture.h"
#include "timing/devices/input/TimingQueue.h"

namespace {

class SessionCoreTest : public SessionTest {};

TEST_F(SessionCoreTest, OnlyImpulsesQueuedAfterTheShowAreAssigned)
{
    for (int i = 0; i < 3; ++i)
        Queue(1, Tod(9, 59, 50 + i));
    ShowRun(1);
    TypeStartBib(QStringLiteral("1"));
    Queue(1, Tod(10, 0, 0));
    Queue(1, Tod(10, 0, 30));
    session->Tick();

    for (int seq = 1; seq <= 3; ++seq)
        EXPECT_EQ(Action(seq), QString()) << seq;
    EXPECT_EQ(Action(4), QStringLiteral("Start  to 1"));
    EXPECT_EQ(Action(5), QStringLiteral("Start  to 2"));
    EXPECT_EQ(OnCourseText(), "1 2 - -");
    EXPECT_EQ(Run(1).MicroStart, Tod(10, 0, 0));
}
}  // namespace
