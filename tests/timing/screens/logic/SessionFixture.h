#pragma once
// A timing session over a small half, with every seam it reaches recorded:
// six competitors (bibs 1..6, "Name 1".."Name 6", teams "T1".."T6"), runs
// from the constructor (2 by default), 2 intermediates, 1 speed trap,
// forerunners A and B in each run's data, competitor 3 snow-seeded; the real
// event queue and timing log, a scripted clock, recording outputs and FIS
// Live, and the scripted prompt of the globals fixture. Any question or
// warning a test did not announce with ExpectPrompt fails it.

#include <QDateTime>
#include <QStringList>
#include <memory>
#include <ostream>

#include "core/CoreHooks.h"
#include "tests/support/HalfFixture.h"
#include "tests/support/TestTimingClock.h"
#include "timing/screens/logic/TimingSeams.h"
#include "timing/screens/logic/TimingSession.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The time of day the tests set, on a fixed date.
class ScriptedClock : public TestTimingClock {
public:
    QDateTime Now() const override { return QDateTime(QDate(2026, 1, 17), QTime::fromMSecsSinceStartOfDay(Ms)); }
};

// Every call as one line: "board 1 bib 3 place 1 ms 45000 course 1",
// "count 1 bib 3 from 36000000 course 1", "clear count 1", "print <line>",
// "ds add 3", "ds remove 3", "event 3 1 Start" (slot, code, event),
// "codi count 0", "codi stop 45000 ' 1 ' 0",
// "message cleared".
class RecordingOutputs : public TimingScreenOutputs {
public:
    bool printer = false;
    bool video = false;
    bool dsShowing = false;
    int boards = 1;
    QStringList calls;

    bool TimerHasPrinter() const override { return printer; }
    void SendToPrinter(const QString& line) override { calls << QStringLiteral("print ") + line; }
    int NumberOfBoards() const override { return boards; }
    void ResultToScoreboard(int board, const QString& bib, int place, int32_t ms, int course) override;
    void ScoreboardCountFrom(int board, const QString& bib, int32_t startMs, int course) override;
    void ClearScoreboardCount(int board) override { calls << QStringLiteral("clear count %1").arg(board); }
    bool DSTimingShowing() const override { return dsShowing; }
    void DSAddToQueue(const QString& bib) override { calls << QStringLiteral("ds add ") + bib; }
    void DSRemoveFromQueue(const QString& bib) override { calls << QStringLiteral("ds remove ") + bib; }
    bool VideoOutputActive() const override { return video; }
    void SendSerialEvent(int slot, int code, const QString& event) override
    {
        calls << QStringLiteral("event %1 %2 ").arg(slot).arg(code) + event;
    }
    void CodiCountFrom(int32_t ms) override { calls << QStringLiteral("codi count %1").arg(ms); }
    void CodiStopAt(int32_t ms, const QString& place, int32_t toBeat) override
    {
        calls << QStringLiteral("codi stop %1 '%2' %3").arg(ms).arg(place).arg(toBeat);
    }
    void ClearMessageWhenTimingResumes() override { calls << QStringLiteral("message cleared"); }
    // The calls that begin with the prefix.
    QStringList With(const QString& prefix) const;
};

// FIS Live messages as lines: "start 3", "nextstart 4", "finish 3 45.00 diff 1",
// "dns 2", "dnf 2", "clear 3 0"; PrepareRun also records "prepare 2".
class RecordingFisLive : public FisLiveSink {
public:
    bool active = false;
    QStringList messages;

    bool Active() const override { return active; }
    bool PrepareRun(int run) override
    {
        messages << QStringLiteral("prepare %1").arg(run);
        return active;
    }
    void Start(const QString& bib, int64_t) override { messages << QStringLiteral("start ") + bib; }
    void NextStart(const QString& bib) override { messages << QStringLiteral("nextstart ") + bib; }
    void Finish(const QString& bib, const QString& time, const QString& diff, const QString& rank, bool,
                int64_t) override
    {
        messages << QStringLiteral("finish ") + bib + QLatin1Char(' ') + time + QLatin1Char(' ') + diff +
                        QLatin1Char(' ') + rank;
    }
    void Intermediate(const QString& bib, const QString& time, const QString&, const QString&, int n, bool,
                      int64_t) override
    {
        messages << QStringLiteral("int %1 ").arg(n) + bib + QLatin1Char(' ') + time;
    }
    void DNSStart(const QString& bib, bool) override { messages << QStringLiteral("dns ") + bib; }
    void DNF(const QString& bib, bool) override { messages << QStringLiteral("dnf ") + bib; }
    void ClearTime(const QString& bib, int n) override { messages << QStringLiteral("clear %1 %2").arg(bib).arg(n); }
    // The messages other than "prepare n".
    QStringList Sent() const;
};

// The timing screens as the race library sees them: the session's screen
// exists and shows while the session does.
class SessionScreens : public TimingScreenQuery {
public:
    TimingSession* session = nullptr;
    bool otherShowing = false;  // the other alpine screen shows
    bool Exists(TimingScreen screen) const override { return Showing(screen) || Mine(screen); }
    bool Showing(TimingScreen screen) const override;
    void BringToFront(TimingScreen) override {}
    int SingleCourseRunNumber() const override;

private:
    bool Mine(TimingScreen screen) const;
};

class SessionTest : public HalfTest {
public:
    static int64_t Tod(int h, int m, int s, int micro = 0)
    {
        return ((int64_t{h} * 60 + m) * 60 + s) * 1000000 + micro;
    }

protected:
    explicit SessionTest(ScreenKind kind = ScreenKind::SingleCourse, int numRuns = 2);
    void SetUp() override;
    void TearDown() override;

    // Run r of the session (RunNumber before Show) and Show with a timer set.
    void ShowRun(int run, bool timerSet = true);
    // An impulse queued on the times grid (the timer input is the channel
    // unless given) and one tick.
    void Impulse(int channel, int64_t micro, int input = 0);
    void Queue(int channel, int64_t micro, int input = 0);
    // Puts a bib at the start as the operator does (typed, Enter).
    void TypeStartBib(const QString& bib);
    // A start and a finish of the bib waiting, by impulses.
    void StartNow(int64_t micro) { Impulse(1, micro); }
    void FinishNow(int64_t micro) { Impulse(2, micro); }
    // The timing log since the show, and the queue row's action.
    QStringList Log() const;
    static QString Action(int sequence);
    // The on-course bibs of rows 7,5,3,1 blank-separated ("-" for empty).
    std::string OnCourseText() const;
    // A question the test expects, with its answer (No when not given); a
    // warning or information it expects.
    void ExpectPrompt(bool answer = false);
    void ExpectWarning() { ++expectedPrompts_; }

    ScriptedClock clock;
    RecordingOutputs outputs;
    RecordingFisLive fis;
    SessionScreens screens;
    std::unique_ptr<TimingSession> session;
    int logStart = 0;

private:
    ScreenKind kind_;
    int expectedPrompts_ = 0;
};

class ThreeRunSessionTest : public SessionTest {
protected:
    ThreeRunSessionTest() : SessionTest(ScreenKind::ThreeRun, 3) {}
};
