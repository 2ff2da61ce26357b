/*
 * Runs each board as a small state machine: idle, showing results or counting. The entry points
 * for results and counts mostly just record what is wanted in SBDisplays, and CheckScoreboard,
 * called again and again, moves the queue on, starts a waiting count and sends the running steps.
 * Whole texts leave through SendToScoreboard, which picks the line. Makers boards instead get a
 * wanted text in ToSend, which makersStep works off one character at a time, and text outputs get
 * a string that is repeated.
 */
#include "timing/devices/output/ScoreboardEngine.h"

#include <QElapsedTimer>

#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "timing/devices/input/SerialLineOut.h"

namespace {

constexpr int32_t DayMs = 86400000;
// The 1st timer's types with a line of their own.
constexpr int TimerTypePrintingBox = 15;  // "TAG Heuer PTB605 ver 13"
constexpr int TimerTypeSRT1000 = 17;      // "Summit Systems SRT1000"

// One timer for the whole process, started on first use; each clock subtracts its own origin from
// it.
QElapsedTimer& SteadyTimer()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

}  // namespace

SystemScoreboardClock::SystemScoreboardClock() : origin(SteadyTimer().elapsed()) {}

// Counts from 1 s so that no interval ever starts at 0.
int64_t SystemScoreboardClock::SteadyMs() { return SteadyTimer().elapsed() - origin + 1000; }

// The leading :: picks the global function; without it the method would call itself without end.
int32_t SystemScoreboardClock::TimeOfDayMs() { return ::TimeOfDayMs(); }

ScoreboardEngine::ScoreboardEngine(ScoreboardClock& clock, SerialLineOut* scoreboardLine, SerialLineOut* timerLine)
    : clock(clock),
      scoreboardLine(scoreboardLine),
      timerLine(timerLine),
      pacedScoreboard_(scoreboardLine),
      pacedTimer_(timerLine)
{
    // Runs after the members are set because it reads the clock, which is held by reference and
    // must outlive the engine.
    ResetScoreboardBoards();
}

bool ScoreboardEngine::isMakers() const
{
    return Formats.Options.Type == SBType::Makers || Formats.Options.Type == SBType::TwoMakers;
}

bool ScoreboardEngine::isTextOutput() const
{
    return Formats.Options.Type == SBType::TextOutput1 || Formats.Options.Type == SBType::TextOutput2;
}

int ScoreboardEngine::NumberOfBoards() const { return NumberOfBoardsOfType(Formats.Options.Type); }

bool ScoreboardEngine::MicroGraphScoreboard() const
{
    const int type = Formats.Options.Type;
    // A range test, so it depends on the numeric order of the SBType values: a type numbered
    // between these two counts as well.
    return Settings.SBSerialPort > 0 && type >= SBType::Micrograph && type <= SBType::Micrograph2High2Wide;
}

const CompetitorType* ScoreboardEngine::ScoreboardCompetitor() const
{
    try {
        SexType& half = CurrentHalf();
        // Slots count from 1, and the index is tested on each call because the half can change
        // after it was set.
        if (ScoreboardCompIndex < 1 || ScoreboardCompIndex > half.NumberComps)
            return nullptr;
        return &half.Comps[ScoreboardCompIndex];
    }
    LOG_CATCH("TimingTest", 1600)
    return nullptr;
}

int32_t ScoreboardEngine::elapsedSince(int32_t startTime)
{
    int32_t e = clock.TimeOfDayMs() - startTime;
    // A start at 86399000 read at 1000 gives -86398000, and adding a day makes it 2000 ms. One day
    // is added at most.
    if (e < 0)  // the count runs across midnight
        e += DayMs;
    return e;
}

void ScoreboardEngine::ResetScoreboardBoards()
{
    try {
        const int64_t now = clock.SteadyMs();
        for (int b = 1; b <= 2; ++b) {
            SBDisplayType& d = SBDisplays[b];
            d = SBDisplayType();
            // Ten x against ten wanted spaces makes every position differ, so makersStep writes
            // the whole board once after a reset.
            d.Sent = QString(10, 'x');
            d.ToSend = Spaces(10);
            d.LastSend = now;
            d.CurrentMode = ModeIdle;
        }
    }
    LOG_CATCH("TimingTest", 1601)
}

void ScoreboardEngine::feedCustomCompetitor(const QString& bib, int32_t time)
{
    int idx = 0;
    // An unknown bib leaves the previous competitor and time in place. Otherwise both values are
    // set even if the feed is not displaying a competitor, since the templates read them too.
    if (!FindCompetitorByBib(CurrentHalf(), bib, idx))
        return;
    ScoreboardCompIndex = idx;
    ScoreboardTime = time;
    if (CustomFeed->DisplayCompetitor() && ScoreboardCompetitor())
        CustomFeed->SendCompetitorOutput();
}

void ScoreboardEngine::ResultToScoreboard(int boardNum, const QString& bib, int place, int32_t t, int crs)
{
    try {
        SBDisplayType& d = SBDisplays[boardNum];
        // A result ends the count. Unless ScoreboardCountFrom sets a new start while results are
        // showing, the board goes blank once the queue is empty and the freeze time is over.
        d.RunningTime = 0;
        // With 20 texts waiting a further one is dropped, but the custom feed below still gets the
        // result.
        if (d.Queue.size() < QueueSize) {
            const QByteArray text = Formats.FinishText(boardNum, bib, place, t, crs);
            if (Formats.Options.Type == SBType::HL990)
                SendToScoreboard(text);
            d.Queue.append(text);
            d.CurrentMode = ModeShowing;
        }
        if (CustomFeed && CustomFeed->Active() && boardNum == 1)
            feedCustomCompetitor(bib, t);
    }
    LOG_CATCH("TimingTest", 1602)
}

void ScoreboardEngine::startCounting(int b)
{
    SBDisplayType& d = SBDisplays[b];
    const int type = Formats.Options.Type;
    if (type == SBType::SouthernCross || type == SBType::TwoSouthernCross)
        SendToScoreboard(ScoreboardFormats::SouthernCrossBibLine(b, CountingBib[b]));
    else if (isMakers()) {
        d.ToSend = ScoreboardFormats::MakersCountStartText(CountingBib[b]);
    }
}

void ScoreboardEngine::ScoreboardCountFrom(int boardNum, const QString& bib, int32_t startTime, int crs)
{
    try {
        SBDisplayType& d = SBDisplays[boardNum];
        // An idle board starts at once and a counting board restarts with the new bib. A board
        // showing results only notes the start and bib, and checkBoard begins that count after the
        // last result's freeze time.
        if (d.CurrentMode == ModeIdle)
            d.CurrentMode = ModeCounting;
        if (d.CurrentMode == ModeCounting) {
            CountingBib[boardNum] = bib;
            CountingRun = crs;
            d.RunningStart = clock.SteadyMs() + 2000;
            d.RunningTime = startTime;
            // With no last step recorded, the next check sends the running time without waiting a
            // second.
            d.LastAlgeSend.reset();
            startCounting(boardNum);
            if (Formats.Options.Type == SBType::Quorvane)
                SendToScoreboard(Formats.QuorvaneStopScrolling());
        } else if (d.CurrentMode == ModeShowing) {
            d.RunningTime = startTime;
            CountingBib[boardNum] = bib;
        }
    }
    LOG_CATCH("TimingTest", 1603)
}

void ScoreboardEngine::ClearScoreboardCount(int boardNum)
{
    try {
        SBDisplayType& d = SBDisplays[boardNum];
        d.RunningTime = 0;
        // Results on show are left to finish their freeze time; with RunningTime at 0, checkBoard
        // then blanks the board.
        if (d.CurrentMode == ModeCounting)
            BlankScoreboard(boardNum);
    }
    LOG_CATCH("TimingTest", 1604)
}

void ScoreboardEngine::ClearScoreboards()
{
    try {
        for (int b = 1; b <= NumberOfBoards(); ++b)
            BlankScoreboard(b);
    }
    LOG_CATCH("TimingTest", 1605)
}

void ScoreboardEngine::BlankScoreboard(int boardNum)
{
    try {
        SBDisplayType& d = SBDisplays[boardNum];
        if (isMakers())
            d.ToSend = Spaces(10);
        else if (isTextOutput())
            RTNMScoreboardString = ScoreboardFormats::TextOutputBlank();
        else
            for (const QByteArray& text : Formats.BlankTexts(boardNum))
                SendToScoreboard(text);
        if (CustomFeed && CustomFeed->Active() && boardNum == 1)
            CustomFeed->SendClearOutput();
        d.CurrentMode = ModeIdle;
    }
    LOG_CATCH("TimingTest", 1606)
}

void ScoreboardEngine::CheckScoreboard()
{
    for (int b = 1; b <= NumberOfBoards(); ++b) {
        // The try is inside the loop so that a failure on board 1 does not keep board 2 from its
        // step.
        try {
            checkBoard(b);
        }
        LOG_CATCH("TimingTest", 1607)
    }
}

void ScoreboardEngine::repeatTextOutput(int b)
{
    SBDisplayType& d = SBDisplays[b];
    const int64_t now = clock.SteadyMs();
    if (!RTNMScoreboardString.isEmpty() && (!d.LastAlgeSend || now - *d.LastAlgeSend > 1000)) {
        d.LastAlgeSend = now;
        SendToScoreboard(RTNMScoreboardString);
    }
}

void ScoreboardEngine::checkBoard(int b)
{
    SBDisplayType& d = SBDisplays[b];
    const int type = Formats.Options.Type;
    const int64_t now = clock.SteadyMs();
    switch (d.CurrentMode) {
    case ModeShowing:
        // The first text goes up at once. With a freeze of 10 s, a text put up at 5000 holds the
        // next one, the count or the blanking until a check later than 15000.
        if (!d.TimeOfLastDisplay || now - *d.TimeOfLastDisplay > int64_t(Settings.FreezeSeconds) * 1000) {
            if (!d.Queue.isEmpty()) {
                const QByteArray text = d.Queue.takeFirst();
                if (isMakers())
                    d.ToSend = QString::fromLatin1(text);
                else if (isTextOutput())
                    RTNMScoreboardString = text;
                else
                    SendToScoreboard(text);
                d.TimeOfLastDisplay = now;
            } else if (d.RunningTime != 0) {
                d.RunningStart = now + 2000;
                d.CurrentMode = ModeCounting;
                d.LastAlgeSend.reset();
                startCounting(b);
            } else {
                BlankScoreboard(b);
            }
        }
        if (isTextOutput())
            repeatTextOutput(b);
        break;
    case ModeCounting:
        if (type == SBType::SouthernCross || type == SBType::TwoSouthernCross) {
            // Sent once per count: clearing RunningStart keeps later checks from repeating it.
            if (d.RunningStart && now > *d.RunningStart) {
                SendToScoreboard(ScoreboardFormats::CountFrom(elapsedSince(d.RunningTime)));
                d.RunningStart.reset();
            }
        } else if (!(type == SBType::TagHeuer502 && Settings.Baud == 1200)) {
            runningStep(b);
        }
        // RunningStart stays set here, so the feed is repeated on every check, in whole seconds:
        // 12345 becomes 12000.
        if (b == 1 && d.RunningStart && now > *d.RunningStart && CustomFeed && CustomFeed->Active())
            feedCustomCompetitor(CountingBib[1], elapsedSince(d.RunningTime) / 1000 * 1000);
        break;
    case ModeIdle:
        if (isTextOutput())
            repeatTextOutput(b);
        break;
    default: break;
    }
    if (isMakers())
        makersStep(b);
}

void ScoreboardEngine::runningStep(int b)
{
    SBDisplayType& d = SBDisplays[b];
    const int64_t now = clock.SteadyMs();
    if (d.LastAlgeSend && now - *d.LastAlgeSend <= 1000)
        return;
    const int32_t e = elapsedSince(d.RunningTime);
    // With e = 61234 the shown second is 61000, so at steady 50000 the step is dated 49766 and the
    // next falls due after 50766, just as the second changes. Dating it at now would let the steps
    // drift.
    const int32_t shownSecond = e / 60000 * 60000 + (e % 60000) / 1000 * 1000;
    // The steady instant at which the shown whole second began.
    d.LastAlgeSend = now - (e - shownSecond);
    if (isMakers()) {
        d.ToSend = ScoreboardFormats::MakersRunningText(d.ToSend, e);
        return;
    }
    for (const QByteArray& text : Formats.RunningTexts(b, CountingBib[b], e, CountingRun))
        SendToScoreboard(text);
}

void ScoreboardEngine::makersStep(int b)
{
    SBDisplayType& d = SBDisplays[b];
    const int64_t now = clock.SteadyMs();
    // On 100 ms ticks a strict "more than 200 ms" would make it every 300 ms.
    if (now - d.LastSend < 200)
        return;
    const QString want = PadRight(d.ToSend, 10);
    QString& shown = d.Sent;
    if (shown.size() < 10)
        shown = PadRight(shown, 10);
    // One differing character goes out per call, position 10 first, so the end of the text is
    // updated before the rest. Ten changes need about 2 s.
    for (int p = 10; p >= 1; --p) {
        if (want[p - 1] != shown[p - 1]) {
            SendToScoreboard(ScoreboardFormats::MakersCharacterMessage(b, p, want[p - 1]));
            shown[p - 1] = want[p - 1];
            d.LastSend = now;
            return;
        }
    }
}

void ScoreboardEngine::SendToScoreboard(const QByteArray& s)
{
    try {
        if (Settings.SharesTimerLine) {
            if (Settings.TimerType == TimerTypePrintingBox) {
                if (PrintingTimerBoxLine) {
                    QByteArray line = "\n" + s.left(23);
                    // The line feed and at most 23 characters are filled to 24, so a 5-character
                    // text gets 18 spaces; the NUL makes 25.
                    line += QByteArray(24 - line.size(), ' ');
                    line += '\0';
                    PrintingTimerBoxLine(line);
                }
                // Returns even with no box connected, so the text is dropped.
                return;
            }
        }
        // The text goes out with more than its length free.
        if (PacedSerialLine* line = ScoreboardPacedLine())
            line->Send(s, static_cast<int>(s.size()));
    }
    LOG_CATCH("TimingTest", 1608)
}

PacedSerialLine* ScoreboardEngine::ScoreboardPacedLine()
{
    if (!Settings.SharesTimerLine)
        return &pacedScoreboard_;
    // On a shared line these two timer types have no paced line, and for the SRT1000
    // SendToScoreboard then sends nothing.
    if (Settings.TimerType == TimerTypePrintingBox || Settings.TimerType == TimerTypeSRT1000)
        return nullptr;
    return &pacedTimer_;
}

void ScoreboardEngine::SetPacedScheduler(PacedScheduler* scheduler)
{
    // Both lines get the scheduler, as the settings can switch between them later.
    pacedScoreboard_.SetScheduler(scheduler);
    pacedTimer_.SetScheduler(scheduler);
}
