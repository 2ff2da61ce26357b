#pragma once
// A dual-course session over a small half, with its outputs recorded: ten
// competitors (bibs 1..10, "Name 1".."Name 10"), two runs; the real dual
// queue and timing log, a scripted clock, recording outputs and the scripted
// prompt of the globals fixture. Any question or warning a test did not
// announce with ExpectPrompt / ExpectNotice fails it.

#include <QStringList>
#include <memory>
#include <string>

#include "tests/support/HalfFixture.h"
#include "tests/timing/screens/logic/SessionFixture.h"
#include "timing/screens/logic/DualCourseSession.h"

class DualCourseTest : public HalfTest {
public:
    static int64_t Tod(int h, int m, int s, int micro = 0)
    {
        return ((int64_t{h} * 60 + m) * 60 + s) * 1000000 + micro;
    }

protected:
    DualCourseTest() : HalfTest(2) {}
    void SetUp() override;
    void TearDown() override;

    void ShowScreen();
    // An impulse on a dual channel (1 left start, 2 left finish, 3 right
    // start, 4 right finish) queued, and one poll.
    void Queue(int channel, int64_t micro);
    void Impulse(int channel, int64_t micro);
    // The operator types a bib into a course's start grid and presses Enter.
    void TypeAtGate(int course, const QString& bib);
    // The bibs of places 0..3 (rows 7, 5, 3, 1), "-" for empty.
    std::string Places(int course) const;
    std::string FinishedBibs(int course) const;
    // The timing log since the show, the dual queue row's action.
    QStringList Log() const;
    static QString Action(int sequence);
    // A question with its answer; a warning, information or error.
    void ExpectPrompt(bool answer = false);
    void ExpectNotice() { ++expectedPrompts_; }

    ScriptedClock clock;
    RecordingOutputs outputs;
    std::unique_ptr<DualCourseSession> session;
    int logStart = 0;

private:
    int expectedPrompts_ = 0;
};
