#pragma once
// The scoreboard output engine: the state of boards 1 and 2, the queue of
// finish texts held for the freeze time, the running time announced once a
// second, the character-by-character feed of the maker's own boards, and the
// transport of a text to the scoreboard line (or to the 1st timer's line the
// board shares).
//
// Every interval (freeze, running steps, the maker's 200 ms, the Southern
// Cross count-from 2 s after a count start, the text outputs' repeat) is
// timed on a steady clock, so a board never stalls when the time of day
// wraps at midnight or the computer's clock is set. The time of day is read
// only for the elapsed time a board shows; a count that runs across
// midnight adds 24 h.

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/FixedArray.h"
#include "core/RaceRecords.h"
#include "timing/devices/output/OutputClock.h"
#include "timing/devices/input/PacedSerialLine.h"
#include "timing/devices/output/ReportDefinition.h"
#include "timing/devices/output/ScoreboardFormats.h"

class SerialLineOut;


// The template-driven custom scoreboard that the engine feeds beside the
// board. The defaults are a feed that is not active.
class CustomScoreboardFeed {
public:
    virtual ~CustomScoreboardFeed() = default;
    // Its serial port is open or "Send via UDP" is checked.
    virtual bool Active() { return false; }
    // It is set to "Display Competitor".
    virtual bool DisplayCompetitor() { return false; }
    virtual void SendCompetitorOutput() {}
    virtual void SendClearOutput() {}
};

// The state of one board.
struct SBDisplayType {
    QString ToSend;                            // what the maker's boards should show (10 characters)
    QString Sent;                              // what they show now
    int64_t LastSend = 0;                      // steady ms of the last character sent to them
    QList<QByteArray> Queue;                   // finish texts waiting, the oldest first (at most 20)
    int32_t CurrentMode = 0;                   // 2 counting, 3 showing results, 4 idle
    std::optional<int64_t> RunningStart;       // steady ms after which the count is announced
    std::optional<int64_t> TimeOfLastDisplay;  // steady ms the text now shown went up
    std::optional<int64_t> LastAlgeSend;       // steady ms the shown second began, or of the last repeat
    int32_t RunningTime = 0;                   // time of day (ms) the running time counts from; 0 none
};

struct ScoreboardEngineSettings {
    int SBSerialPort = 0;
    int Baud = 0;            // the baud list's choice
    int FreezeSeconds = 10;  // the saved set-up's SBDisplayTime
    // The scoreboard port list shows the same text as the 1st timer's.
    bool SharesTimerLine = false;
    int TimerType = 0;  // the 1st timer's type
};

class ScoreboardEngine {
public:
    static constexpr int QueueSize = 20;
    static constexpr int ModeCounting = 2;
    static constexpr int ModeShowing = 3;
    static constexpr int ModeIdle = 4;

    ScoreboardEngine(ScoreboardClock& clock, SerialLineOut* scoreboardLine, SerialLineOut* timerLine = nullptr);

    ScoreboardEngineSettings Settings;
    ScoreboardFormats Formats;
    CustomScoreboardFeed* CustomFeed = nullptr;
    // A board on the line of a printing timer box: one 25-byte line (LF, the
    // text in 23, NUL) for the box's display; unset while no box is connected.
    std::function<void(const QByteArray&)> PrintingTimerBoxLine;

    FixedArray<SBDisplayType, 2> SBDisplays;
    FixedArray<QString, 2> CountingBib;
    int32_t CountingRun = 0;
    QByteArray RTNMScoreboardString;
    // The competitor and time the custom scoreboard shows: the template
    // language's own values (ScoreboardCompIndex(), ScoreboardTime()), so
    // the engine, the test buttons and TIME read one value.
    int32_t& ScoreboardCompIndex = ::ScoreboardCompIndex();
    int32_t& ScoreboardTime = ::ScoreboardTime();

    void ResultToScoreboard(int boardNum, const QString& bib, int place, int32_t t, int crs);
    void ScoreboardCountFrom(int boardNum, const QString& bib, int32_t startTime, int crs);
    void ClearScoreboardCount(int boardNum);
    void ClearScoreboards();
    void BlankScoreboard(int boardNum);
    void CheckScoreboard();
    void SendToScoreboard(const QByteArray& s);
    void ResetScoreboardBoards();
    // The paced line the scoreboard's texts go out on now (the board's own
    // line, or the 1st timer's when the board shares it); nullptr when they
    // go to a printing timer box or nowhere. Every text of the engine passes
    // it, so nothing goes out during a pause queued on it (the RTNM screen
    // choice); a text keeps its room test (more than its length free) and makes it
    // when it is written.
    PacedSerialLine* ScoreboardPacedLine();
    // Tests step the pauses themselves.
    void SetPacedScheduler(PacedScheduler* scheduler);

    int NumberOfBoards() const;
    bool MicroGraphScoreboard() const;
    // The competitor of ScoreboardCompIndex in the current half; null when
    // the index is outside 1..NumberComps (a sort or delete since it was set).
    const CompetitorType* ScoreboardCompetitor() const;

private:
    void checkBoard(int b);
    void runningStep(int b);
    void makersStep(int b);
    void repeatTextOutput(int b);
    void startCounting(int b);
    void feedCustomCompetitor(const QString& bib, int32_t time);
    int32_t elapsedSince(int32_t startTime);
    bool isMakers() const;
    bool isTextOutput() const;

    ScoreboardClock& clock;
    SerialLineOut* scoreboardLine;
    SerialLineOut* timerLine;
    PacedSerialLine pacedScoreboard_;
    PacedSerialLine pacedTimer_;
};
