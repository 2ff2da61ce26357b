// When the alpine timing screens send the collegiate video event lines: a
// finish sends "Finish" and "Ranks" for the run and, after the first run,
// the cumulative "Ranks" of the screen (the total on the single-course
// screen in runs 2 and 3, the three-run screen's cumulative code); nothing
// while the video output is off.
#include <gtest/gtest.h>

#include "tests/timing/screens/logic/SessionFixture.h"

namespace {

template <typename Base>
class VideoCallsFixture : public Base {
protected:
    using Base::Base;
    // The events one start and finish of bib 1 in the run sends.
    QStringList FinishEvents(int run)
    {
        this->ShowRun(run);
        this->TypeStartBib(QStringLiteral("1"));
        this->StartNow(Base::Tod(10, run, 0));
        this->outputs.calls.clear();
        this->FinishNow(Base::Tod(10, run, 50));
        const QStringList events = this->outputs.With(QStringLiteral("event"));
        this->session->Close();
        return events;
    }
};

class SingleCourseVideoCallsTest : public VideoCallsFixture<SessionTest> {
protected:
    // A three-run half the single-course screen times (not an alpine one).
    SingleCourseVideoCallsTest() : VideoCallsFixture(ScreenKind::SingleCourse, 3) {}
};
class ThreeRunVideoCallsTest : public VideoCallsFixture<ThreeRunSessionTest> {};

const QStringList FinishAndRanks = {QStringLiteral("event 1 %1 Finish"), QStringLiteral("event 1 %1 Ranks")};

QStringList RunEvents(int run, int cumulative = 0)
{
    QStringList out{FinishAndRanks[0].arg(run), FinishAndRanks[1].arg(run)};
    if (cumulative != 0)
        out << QStringLiteral("event 1 %1 Ranks").arg(cumulative);
    return out;
}

TEST_F(SingleCourseVideoCallsTest, AFinishSendsItsRunAndTheTotal)
{
    outputs.video = true;
    EXPECT_EQ(FinishEvents(1), RunEvents(1));
    EXPECT_EQ(FinishEvents(2), RunEvents(2, 9999));
    EXPECT_EQ(FinishEvents(3), RunEvents(3, 9999));
    outputs.video = false;
    outputs.calls.clear();
    ShowRun(1);
    TypeStartBib(QStringLiteral("2"));
    StartNow(Tod(11, 0, 0));
    FinishNow(Tod(11, 0, 50));
    EXPECT_TRUE(outputs.With(QStringLiteral("event")).isEmpty());
}

TEST_F(ThreeRunVideoCallsTest, AFinishSendsItsRunAndTheCumulativeCode)
{
    outputs.video = true;
    EXPECT_EQ(FinishEvents(1), RunEvents(1));
    EXPECT_EQ(FinishEvents(2), RunEvents(2, 9997));
    EXPECT_EQ(FinishEvents(3), RunEvents(3, 9999));
}

}  // namespace
