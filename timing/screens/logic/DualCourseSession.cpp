/*
 * Keeps the state of the dual-course timing screen: two lanes, each with a bib at the gate, four
 * places on course and a list of finishers, plus one shared DNF list. Show resets it and notes
 * where the timing queue stands. Tick then takes the impulses that follow, and Dispatch hands them
 * to the start or finish handler of their course. The handlers change the lanes through the grid
 * helpers here, RowText turns a bib into cells, and OnRedraw tells the screen what to draw again.
 * Close refuses while the timer runs with someone on course.
 */
#include "timing/screens/logic/DualCourseSession.h"

#include <QTime>

#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceLogs.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/RunRecords.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "core/UndoStacks.h"
#include "scoring/ResultTexts.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/input/TimingSetup.h"
#include "timing/screens/logic/TimingRows.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

const QString Unit = QStringLiteral("DualCourse");

// Not owned: set from outside and cleared by the session's destructor.
DualCourseSession* active = nullptr;


}  // namespace

DualCourseSession* ActiveDualCourseSession() { return active; }
void SetActiveDualCourseSession(DualCourseSession* session) { active = session; }

DualCourseSession::DualCourseSession() { Right.Course = 2; }

DualCourseSession::~DualCourseSession()
{
    // Keeps a destroyed session from staying behind as the active one. If another session has been
    // made active meanwhile, it is left in place.
    if (active == this)
        active = nullptr;
}

// Any number other than 2 means the left lane, here and in the naming helpers below.
DualCourseLane& DualCourseSession::Lane(int course) { return course == 2 ? Right : Left; }
const DualCourseLane& DualCourseSession::Lane(int course) const { return course == 2 ? Right : Left; }

QString DualCourseSession::CourseName(int course)
{
    return course == 2 ? QStringLiteral("Red") : QStringLiteral("Blue");
}

QString DualCourseSession::CourseLetter(int course) { return course == 2 ? QStringLiteral("R") : QStringLiteral("L"); }

// ---------------------------------------------------------------- helpers

SexType& DualCourseSession::Half() const { return CurrentHalf(); }

TimeType& DualCourseSession::RunOf(int slot, int course) const { return Half().Comps[slot].Time[course]; }

bool DualCourseSession::FindSlot(const QString& bib, int& slot) const
{
    return FindCompetitorByBib(Half(), bib, slot);
}

// Finds the bib or, for a forerunner code, makes an entry for it. Any other unknown bib fails here
// without a question, which is why the impulse handlers can call it.
bool DualCourseSession::FindOrMakeForerunner(const QString& bib, int& slot, int run)
{
    if (FindSlot(bib, slot))
        return true;
    // Cleared so that 0 tells the caller there is no competitor, whatever the search left in it.
    slot = 0;
    if (!IsForerunnerCode(bib))
        return false;
    // A forerunner code takes a free top slot without a question.
    ResolveRunSlot(Half(), bib, slot, run);
    return slot != 0;
}

void DualCourseSession::WriteLog(const QString& text) { AddToTimingLog(text, true); }

bool DualCourseSession::LiveResultsOn() const { return Half().NonComp.RTData.RTRaceID != 0; }

void DualCourseSession::Redraw(const DualRedraw& what)
{
    if (OnRedraw)
        OnRedraw(what);
}

TimingClock& DualCourseSession::Clock() const { return TimingScreenClock(); }


// ---------------------------------------------------------------- show and close

void DualCourseSession::Show()
{
    BusyScope busy(BusyDepth);
    try {
        ClearUndoStack(LeftUndoFSStack());
        ClearUndoStack(LeftUndoFFStack());
        ClearUndoStack(RightUndoFSStack());
        ClearUndoStack(RightUndoFFStack());

        const TimingDataType& saved = Defaults().TimingData;
        if (saved.SerialLAN == 0 && TimerTypeText(1, saved.TimerIndex) == QStringLiteral("ALGE TdC4000"))
            Prompt().Information(NetTimeTimerNotice());

        // The minimum time lasts one showing of the screen.
        MinimumTime = 0;
        ShowMinimumTime();
        for (DualCourseLane* lane : {&Left, &Right}) {
            lane->OnCourse = {};
            lane->Finished.clear();
            lane->EditingStart = false;
        }
        Trash.clear();
        loggedUnknown_.clear();
        Tag = 0;

        // The first forerunners wait at the gates; their slots are made now.
        Left.StartCell = QStringLiteral("FA");
        Right.StartCell = QStringLiteral("FB");
        // Set directly as well as in the cell, since a start impulse is assigned from
        // StartBibKeep.
        Left.StartBibKeep = Left.StartCell;
        Right.StartBibKeep = Right.StartCell;
        int slot = 0;
        FindOrMakeForerunner(Left.StartBibKeep, slot, 1);
        FindOrMakeForerunner(Right.StartBibKeep, slot, 1);
        ActiveCourse = 1;

        const QDateTime now = Clock().Now();
        WriteLog(QString());
        WriteLog(now.date().toString(QStringLiteral("M/d/yyyy")) + QLatin1Char(' ') + ClockTextOf(now.time()) +
                 QStringLiteral(" Starting Timing - Dual Course"));
        WriteLog(QString());

        // Impulses queued before the show are never assigned.
        TimeSequence = TimingQueue().TimeSequenceDual();

        Showing = true;
        TimerRunning = true;
        // Drops pauses left over from an earlier showing, so a late RestartPoll cannot change the
        // timer.
        pollPauses_ = 0;
        RTMessageEnabled = LiveResultsOn();
        ClockText = ClockTextOf(Clock().Now().time()) + QStringLiteral("      ");
    }
    LOG_CATCH(Unit, 1)
    Redraw({true, true, true, true, true});
}

bool DualCourseSession::Close()
{
    try {
        // The places have no gaps, so an empty place 0 means that nobody is on that course.
        if (TimerRunning && (!Left.OnCourse[0].isEmpty() || !Right.OnCourse[0].isEmpty())) {
            Prompt().Error(QStringLiteral("There are still competitors on course\r\rYou cannot exit the timing screen "
                                          "until the course is cleared"));
            return false;
        }
        TimerRunning = false;
        Showing = false;
        // The forerunners leave the top slots; a regular competitor is never
        // touched. Their times stay in the timing log only.
        SexType& half = Half();
        // Walks down from the top slot and stops at the first bib that is not a forerunner code,
        // or at the last regular competitor, whichever comes first.
        for (int s = MaxCompetitors; s >= FirstForerunnerSlot && s > half.NumberComps; --s) {
            CompetitorType& entry = half.Comps[s];
            if (!IsForerunnerCode(entry.Bib))
                break;
            ClearCompetitor(entry);
        }
    }
    LOG_CATCH(Unit, 2)
    return true;
}

// ---------------------------------------------------------------- the poll

void DualCourseSession::Tick()
{
    // Skips the poll while another action is at work on the lanes. Impulses stay in the queue and
    // are picked up by a later tick.
    if (Busy() || !Showing || !TimerRunning)
        return;
    BusyScope busy(BusyDepth);
    DualRedraw what;
    what.OnCourse = true;
    try {
        ClockText = ClockTextOf(Clock().Now().time()) + QStringLiteral("      ");
        int32_t channel = 0;
        int64_t microTime = 0;
        int32_t systemMs = 0;
        // Takes all waiting impulses in one tick, in queue order, so that a start is in place
        // before the finish behind it is assigned.
        while (TimingQueue().DualTimeAvailable(TimeSequence, channel, microTime, systemMs)) {
            Dispatch(TimeSequence, channel, microTime, systemMs);
            Tag = 2;
            what.Start = what.Trash = what.Buttons = true;
        }
        // Tag spaces out the redraws of the finished list. In quiet ticks it runs 2, 1, 0 and
        // round again, so the list is redrawn on one tick in three; an impulse sets it to 2, which
        // redraws the list in the same tick.
        if (Tag == 2)
            what.Finished = true;
        if (Tag <= 0)
            Tag = 3;
        --Tag;
    }
    LOG_CATCH(Unit, 3)
    Redraw(what);
}

void DualCourseSession::Dispatch(int32_t sequence, int32_t channel, int64_t microTime, int32_t systemMs)
{
    try {
        // With simultaneous starts, one impulse from either gate starts both lanes with the same
        // time, the lane of the impulse first.
        const bool together = WorkingTimingData().DualSimultaneousStart;
        switch (channel) {
        case 1:
            StartReceived(1, sequence, systemMs, microTime);
            if (together)
                StartReceived(2, sequence, systemMs, microTime);
            break;
        case 2: FinishReceived(1, sequence, microTime); break;
        case 3:
            StartReceived(2, sequence, systemMs, microTime);
            if (together)
                StartReceived(1, sequence, systemMs, microTime);
            break;
        case 4: FinishReceived(2, sequence, microTime); break;
        default:
            // Other channels, net times included (they name no course), are
            // passed over.
            break;
        }
    }
    LOG_CATCH(Unit, 4)
}

void DualCourseSession::SecondTick()
{
    try {
        if (!Showing)
            return;
        // The buttons are redrawn afterwards, as the stacks decide which undos are on offer.
        TickUndoStack(LeftUndoFSStack());
        TickUndoStack(LeftUndoFFStack());
        TickUndoStack(RightUndoFSStack());
        TickUndoStack(RightUndoFFStack());
    }
    LOG_CATCH(Unit, 5)
    DualRedraw what;
    what.Buttons = true;
    Redraw(what);
}

void DualCourseSession::StopPoll()
{
    // Pauses can nest, and the first one records whether the poll was running. A second pause
    // would otherwise record the stopped state and the poll would not come back.
    if (pollPauses_++ == 0)
        pollRanBeforePause_ = TimerRunning;
    TimerRunning = false;
}

void DualCourseSession::RestartPoll()
{
    // A restart without a pause is ignored, and with two pauses open the first restart just counts
    // down.
    if (pollPauses_ == 0 || --pollPauses_ > 0)
        return;
    // Showing is tested as well, so a screen closed during the pause does not start polling again.
    TimerRunning = pollRanBeforePause_ && Showing;
}

// ---------------------------------------------------------------- the gates

QString DualCourseSession::NextStarter(const QString& bib) const
{
    try {
        // Forerunners alternate between the courses: FA, FC, ... on one and
        // FB, FD, ... on the other; the end of the letters wraps by parity.
        if (bib.size() == 2 && bib[0] == QLatin1Char('F') && bib[1] >= QLatin1Char('A') && bib[1] <= QLatin1Char('Y')) {
            const char16_t letter = bib[1].unicode();
            // Steps of two keep each course on its own letters: FC leads to FE, FV to FX and then
            // FB, FW to FY and then FA. FZ is not reached this way.
            if (letter == u'X')
                return QStringLiteral("FB");
            if (letter == u'Y')
                return QStringLiteral("FA");
            return QStringLiteral("F") + QChar(char16_t(letter + 2));
        }
        const SexType& half = Half();
        int s = 0;
        if (!FindSlot(bib, s))
            return QStringLiteral("FA");
        // Two slots on, because the slot between belongs to the other course. With 5 competitors,
        // slot 4 goes by 5 to 1, and slot 5 by 1 to 2.
        for (int step = 0; step < 2; ++step)
            s = s + 1 > half.NumberComps ? 1 : s + 1;
        return half.Comps[s].Bib;
    }
    LOG_CATCH(Unit, 6)
    return QStringLiteral("FA");
}

// Changes the key in place, so a lower-case letter reaches the cell as a capital. Backspace, tab,
// digits and the letters A to Z are accepted; for other keys the result is false.
bool DualCourseSession::FilterStartKey(QChar& key)
{
    if (key >= QLatin1Char('a') && key <= QLatin1Char('z'))
        key = key.toUpper();
    return key == QLatin1Char('\b') || key == QLatin1Char('\t') ||
           (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || (key >= QLatin1Char('A') && key <= QLatin1Char('Z'));
}

void DualCourseSession::BeginStartEdit(int course)
{
    Lane(course).EditingStart = true;
    DualRedraw what;
    what.Start = what.Buttons = true;
    Redraw(what);
}

// Confirms what stands in the gate's cell. A bib that resolves to a slot becomes StartBibKeep;
// otherwise the cell returns to the last confirmed bib. With 12 confirmed and an unknown 99 typed
// that the operator does not create, the cell shows 12 again.
void DualCourseSession::StartGridExit(int course, bool typed)
{
    BusyScope busy(BusyDepth);
    DualCourseLane& lane = Lane(course);
    try {
        // PopUpAction passes this flag as typed; it arrives by value, so clearing it here does not
        // change the choice below.
        lane.EditingStart = false;
        const QString bib = TrimText(lane.StartCell).toUpper();
        int slot = 0;
        if (!bib.isEmpty()) {
            // Only the operator's own bib may ask whether to create it.
            if (!FindOrMakeForerunner(bib, slot, course) && typed)
                ResolveRunSlot(Half(), bib, slot, course);
        }
        if (slot != 0)
            lane.StartBibKeep = bib;
        lane.StartCell = lane.StartBibKeep;
    }
    LOG_CATCH(Unit, 7)
    DualRedraw what;
    what.Start = what.Buttons = true;
    Redraw(what);
}

void DualCourseSession::StartGridEnter(int course)
{
    StartGridExit(course, true);
    // The next entry goes to the other gate, so the operator can fill both in turn.
    ActiveCourse = course == 1 ? 2 : 1;
}

// ---------------------------------------------------------------- grid operations

int DualCourseSession::PlaceOfRow(int gridRow)
{
    // Looks the row up in the table of rows that hold places. Other rows give -1, which callers
    // must test before they index.
    for (int p = 0; p < 4; ++p)
        if (DualOnCourseRows[p] == gridRow)
            return p;
    return -1;
}

// Closes the gap, as the rest of the code relies on the places being filled from 0. Taking 7 out
// of 5, 7, 9 leaves 5, 9. A bib that is not there changes nothing.
void DualCourseSession::RemoveFromCourse(int course, const QString& bib)
{
    std::array<QString, 4>& places = Lane(course).OnCourse;
    for (int p = 0; p < 4; ++p) {
        if (places[p] != bib)
            continue;
        // The later starters move one place towards row 7.
        for (int q = p; q < 3; ++q)
            places[q] = places[q + 1];
        // The shift leaves the last bib in two places, or leaves the bib itself when it was in the
        // fourth, so the last place is emptied.
        places[3].clear();
        return;
    }
}

void DualCourseSession::AddToFinished(int course, const QString& bib, int row)
{
    QStringList& finished = Lane(course).Finished;
    if (row < 1 || row > DualFinishedMax + 1)
        return;
    // A row beyond the end of a short list appends. If the list then exceeds DualFinishedMax, the
    // entries at the bottom, the oldest, drop off.
    const int at = std::min<int>(row - 1, finished.size());
    finished.insert(at, bib);
    while (finished.size() > DualFinishedMax)
        finished.removeLast();
}

void DualCourseSession::RemoveFromFinished(int course, const QString& bib)
{
    QStringList& finished = Lane(course).Finished;
    const qsizetype at = finished.indexOf(bib);
    if (at >= 0)
        finished.removeAt(at);
}

void DualCourseSession::RemoveFromTrash(const QString& letter, const QString& bib)
{
    for (auto it = Trash.begin(); it != Trash.end(); ++it) {
        // The same bib can be a DNF on both courses, so the letter has to match too.
        if (it->Course == letter && it->Bib == bib) {
            Trash.erase(it);
            return;
        }
    }
}

// Remembers the slot where a bib was last found, which spares a search on each redraw. The
// remembered slot counts only if it still holds that bib; otherwise the search runs again.
bool DualCourseSession::RowSlot(const QString& bib, int& slot) const
{
    const SexType& half = Half();
    const auto known = lastSlots_.constFind(bib);
    if (known != lastSlots_.constEnd()) {
        const int s = *known;
        // The slot must lie among the regular competitors or in the forerunners' top range, as a
        // slot between the two is not in use.
        if (s >= 1 && s <= MaxCompetitors && (s <= half.NumberComps || s >= FirstForerunnerSlot) &&
            half.Comps[s].Bib.compare(bib, Qt::CaseInsensitive) == 0) {
            slot = s;
            return true;
        }
    }
    if (!FindSlot(bib, slot)) {
        lastSlots_.remove(bib);
        return false;
    }
    lastSlots_.insert(bib, slot);
    return true;
}

// Rebuilt when the change stamp, the half or its count of competitors differs from the last build.
// Code that alters a time or status must therefore call StampCompetitorChange, or the rows go on
// showing old ranks.
RankCache& DualCourseSession::Ranks() const
{
    const SexType& half = Half();
    const int64_t stamp = LastChangeStamp();
    if (!ranks_ || stamp != ranksStamp_ || &half != ranksHalf_ || half.NumberComps != ranksCount_) {
        ranks_ = std::make_unique<RankCache>();
        ranks_->Expect({1, 2, 3});
        ranksStamp_ = stamp;
        ranksHalf_ = &half;
        ranksCount_ = half.NumberComps;
    }
    return *ranks_;
}

DualRowText DualCourseSession::RowText(int course, DualGrid grid, const QString& bib) const
{
    DualRowText out;
    try {
        if (bib.isEmpty())
            return out;
        int slot = 0;
        if (!RowSlot(bib, slot)) {
            // A deleted or renamed bib: shown as it is, never created.
            out.Cells[0] = bib;
            // Rows are drawn again and again, so an unknown bib is logged once. It is forgotten
            // when the bib is found, and a later loss is logged anew.
            if (!loggedUnknown_.contains(bib)) {
                loggedUnknown_.insert(bib);
                LogError(Unit, 8, QStringLiteral("Bib not found for its row: ") + bib);
            }
            return out;
        }
        loggedUnknown_.remove(bib);
        const CompetitorType& c = Half().Comps[slot];
        out.Known = true;
        out.Cells[0] = c.Bib;
        out.Cells[1] = c.Name;
        if (grid == DualGrid::OnCourse) {
            const TimeType& run = c.Time[course];
            // Measured from the system clock's start time, as the screen clock is the same kind of
            // time; the impulse time is not used here.
            const int32_t seconds = (Clock().TimeOfDayMs() - run.SystemStart) / 1000;
            // In the first second, or when the clock is behind the start, there is no time to show
            // yet, and the flag marks the run columns to be kept.
            if (seconds <= 0) {
                out.KeepRunColumns = true;
                return out;
            }
            // A start at 36000000 and a clock at 36075400 give 75 seconds, shown in the
            // whole-seconds format; up to 59 it is a plain number.
            QString running = seconds > 59 ? FormatWholeSeconds(seconds, 8) : IntRight(seconds, 8);
            if (run.Status == 4)
                running = TrimText(running) + QStringLiteral(" DSQ");
            // The running time stands in the column of its own course, and the other column shows
            // the result of the other run.
            if (course == 1) {
                out.Cells[2] = running;
                out.Cells[3] = Ranks().ResultWithRank(c, slot, 2);
            } else {
                out.Cells[2] = Ranks().ResultWithRank(c, slot, 1);
                out.Cells[3] = running;
            }
            return out;
        }
        RankCache& ranks = Ranks();
        out.Cells[2] = ranks.ResultWithRank(c, slot, 1);
        out.Cells[3] = ranks.ResultWithRank(c, slot, 2);
        out.Cells[4] = ranks.ResultWithRank(c, slot, 3);
    }
    LOG_CATCH(Unit, 9)
    return out;
}
