// The poll while pop-ups are open: stopped, then put back as it was before
// the first pop-up opened, on both alpine screens; speed-trap impulses that
// came meanwhile are handed on in order when the last one closes.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/timing/screens/logic/SessionFixture.h"

namespace {

struct PollCase {
    ScreenKind kind;
    int runs;
    bool runningBefore;
};

void PrintTo(const PollCase& c, std::ostream* os)
{
    *os << (c.kind == ScreenKind::ThreeRun ? "three-run" : "single-course")
        << (c.runningBefore ? ", running before" : ", stopped before");
}

class PollPauseTest : public SessionTest, public testing::WithParamInterface<PollCase> {
protected:
    PollPauseTest() : SessionTest(GetParam().kind, GetParam().runs) {}
};

TEST_P(PollPauseTest, PutsThePollBackAsItWas)
{
    // Bib 1's trap 1 as the impulses left it: "start end".
    const auto traps = [this] {
        for (int i = 1; i <= Half().NumberComps; ++i) {
            const TimeType& t = Half().Comps[i].Time[1];
            if (Half().Comps[i].Bib == QLatin1String("1"))
                return QString::number(t.MicroStartOfSpeed[1]) + QLatin1Char(' ') +
                       QString::number(t.MicroEndOfSpeed[1]);
        }
        return QString();
    };
    ShowRun(1);
    TypeStartBib(QStringLiteral("1"));
    StartNow(Tod(10, 0, 0));
    session->TimerRunning = GetParam().runningBefore;

    session->StopPoll();
    EXPECT_FALSE(session->TimerRunning);
    session->SpeedTrapStartReceived(1, 5);
    // A second pop-up opened from the first (nested): closing it keeps the
    // poll stopped.
    session->StopPoll();
    session->SpeedTrapEndReceived(1, 6);
    session->RestartPoll();
    EXPECT_FALSE(session->TimerRunning);
    EXPECT_EQ(traps(), "0 0");
    Queue(2, Tod(10, 1, 0));
    session->Tick();
    EXPECT_EQ(OnCourseText(), "1 - - -");

    session->RestartPoll();
    EXPECT_EQ(session->TimerRunning, GetParam().runningBefore);
    if (GetParam().runningBefore) {
        EXPECT_EQ(traps(), "5 6");
        session->Tick();
        EXPECT_EQ(OnCourseText(), "- - - -");  // the finish taken once the poll runs
    } else {
        // A poll that was not running is never started: the impulses wait on.
        EXPECT_EQ(traps(), "0 0");
        session->Tick();
        EXPECT_EQ(OnCourseText(), "1 - - -");
        session->StopPoll();
        session->TimerRunning = false;
        session->RestartPoll();
        EXPECT_FALSE(session->TimerRunning);
    }
    // An unpaired restart changes nothing.
    const bool now = session->TimerRunning;
    session->RestartPoll();
    EXPECT_EQ(session->TimerRunning, now);
}

INSTANTIATE_TEST_SUITE_P(Screens, PollPauseTest,
                         testing::Values(PollCase{ScreenKind::SingleCourse, 2, true},
                                         PollCase{ScreenKind::SingleCourse, 2, false},
                                         PollCase{ScreenKind::ThreeRun, 3, true},
                                         PollCase{ScreenKind::ThreeRun, 3, false}));

}  // namespace
