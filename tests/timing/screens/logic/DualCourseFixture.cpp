/*
 * Builds a dual-course session around a scripted clock and recorded outputs, and gives tests short
 * ways to drive and read it. An impulse goes into the shared timing queue and is handled when the
 * session polls; the helpers then read its rows, lists and log. The queue, working timing data and
 * undo stacks are global, so they are reset both before a session is built and after it is
 * destroyed, which keeps one test's state out of the next.
 */
#include "tests/timing/screens/logic/DualCourseFixture.h"

#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "core/UndoStacks.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"

void DualCourseTest::SetUp()
{
    HalfTest::SetUp();
    for (int i = 1; i <= 10; ++i) {
        CompetitorType& c = Append();
        c.Bib = QString::number(i);
        c.Name = QStringLiteral("Name %1").arg(i);
    }
    SetTimingScreenClock(&clock);
    SetTimingOutputs(&outputs);
    ResetTimingQueue();
    ResetWorkingTimingData();
    ResetUndoStacks();
    // The clock is read at each call, so a test can change clock.Ms between impulses.
    TimingQueue().SetClock([this] { return clock.Ms; });
    session = std::make_unique<DualCourseSession>();
}

void DualCourseTest::TearDown()
{
    int shown = 0;
    for (const auto& s : prompt.shown)
        if (s.kind != QStringLiteral("beep"))
            ++shown;
    // The match is exact, beeps aside: an announced prompt that never came fails the test just as
    // a surprise one does.
    EXPECT_EQ(shown, expectedPrompts_) << "questions and warnings: " << prompt.Texts().join(" | ").toStdString();
    // The session goes first, while the outputs and queue it works with are still in place.
    session.reset();
    ResetTimingSeams();
    ResetTimingQueue();
    ResetWorkingTimingData();
    ResetUndoStacks();
    HalfTest::TearDown();
}

void DualCourseTest::ShowScreen()
{
    // Marked before the show, so lines written by the show itself are part of Log().
    logStart = TimingLogCount();
    session->Show();
}

void DualCourseTest::Queue(int channel, int64_t micro) { TimingQueue().AddTime(0, channel, micro, channel); }

void DualCourseTest::Impulse(int channel, int64_t micro)
{
    Queue(channel, micro);
    // The poll is what assigns the impulse; with polling stopped it stays queued for a later tick.
    session->Tick();
}

void DualCourseTest::TypeAtGate(int course, const QString& bib)
{
    // Follows the operator's order: open the edit, fill the cell, then confirm. Until the
    // confirmation the text is merely in the cell.
    session->BeginStartEdit(course);
    session->Lane(course).StartCell = bib;
    session->StartGridEnter(course);
}

std::string DualCourseTest::Places(int course) const
{
    QStringList out;
    for (const QString& b : session->Lane(course).OnCourse)
        out << (b.isEmpty() ? QStringLiteral("-") : b);
    return out.join(QLatin1Char(' ')).toStdString();
}

std::string DualCourseTest::FinishedBibs(int course) const
{
    return session->Lane(course).Finished.join(QLatin1Char(' ')).toStdString();
}

QStringList DualCourseTest::Log() const { return TimingLogLines().mid(logStart); }

QString DualCourseTest::Action(int sequence) { return TimingQueue().DualGrid().Row(sequence).Action; }

void DualCourseTest::ExpectPrompt(bool answer)
{
    ++expectedPrompts_;
    prompt.QueueAnswer(answer);
}
