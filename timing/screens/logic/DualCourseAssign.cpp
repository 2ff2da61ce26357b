// Starts and finishes of the dual-course screen, the minimum time, the
// scoreboard's running times, the printer and live-results outputs, and the
// false start and false finish buttons with their undo.

#include <limits>

#include "core/ChangeStamps.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "core/UndoStacks.h"
#include "scoring/LiveResultQueue.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/devices/output/ScoreboardCallers.h"
#include "timing/screens/logic/DualCourseSession.h"
#include "timing/screens/logic/MinimumTimeText.h"
#include "timing/screens/logic/ScreenScoreboard.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

const QString Unit = QStringLiteral("DualCourse");

// Used in the undo messages, while CourseName gives Blue or Red for the same lanes: course 1 is
// Left and Blue, course 2 is Right and Red.
QString SideName(int course) { return course == 2 ? QStringLiteral("Right") : QStringLiteral("Left"); }

DualRedraw Everything() { return {true, true, true, true, true}; }


}  // namespace

// The false start buttons use this pair and the false finish buttons the next, one stack per
// course, so an undo on one course cannot take back the other's entry.
UndoStackType& DualCourseSession::FSStack(int course) { return course == 2 ? RightUndoFSStack() : LeftUndoFSStack(); }
UndoStackType& DualCourseSession::FFStack(int course) { return course == 2 ? RightUndoFFStack() : LeftUndoFFStack(); }

// Slots above NumberComps are left out, so a forerunner in a top slot is not sent. The callers
// send A plus the course for a run under way, R plus the course for a finish or a DNF, and a bare
// A for a competitor whose run was taken back.
void DualCourseSession::QueueLive(int slot, const QString& text) const
{
    if (LiveResultsOn() && slot >= 1 && slot <= Half().NumberComps)
        QueueLiveResult(QLatin1Char('C'), slot, text, QString(), QString());
}

// ---------------------------------------------------------------- starts

void DualCourseSession::StartReceived(int course, int32_t sequence, int32_t systemMs, int64_t microTime)
{
    BusyScope busy(BusyDepth);
    try {
        DualCourseLane& lane = Lane(course);
        const QString name = CourseName(course);
        const QString t = FormatMicroseconds(microTime, 15);
        // The places fill from 0, the earliest starter, to 3 without gaps, so a bib in the last
        // one means the course is full.
        if (!lane.OnCourse[3].isEmpty()) {
            WriteLog(name + QStringLiteral(" Start ") + t + QStringLiteral(" not assigned, too many on course"));
            return;
        }
        int slot = 0;
        // StartBibKeep is the confirmed bib at the gate. StartCell may hold half-typed text, so
        // the impulse is not assigned from it.
        if (!FindOrMakeForerunner(lane.StartBibKeep, slot, course)) {
            WriteLog(name + QStringLiteral(" Start ") + t + QStringLiteral(" not assigned (no competitor at start)"));
            return;
        }
        CompetitorType& c = Half().Comps[slot];
        const QString bib = c.Bib;
        WriteLog(name + QStringLiteral(" Start ") + t + QStringLiteral(" bib ") + PadRight(bib, 4));

        // The gate moves on; the engine's own confirmation never asks.
        lane.StartCell = NextStarter(bib);
        // Copies the next starter into StartBibKeep, which the next start impulse reads. If that
        // bib cannot be resolved, the gate keeps the bib it had.
        StartGridExit(course, false);

        // The course number doubles as the run index: a time on the left course is stored as run
        // 1, one on the right as run 2.
        TimeType& run = c.Time[course];
        // The status is 0 from the start on, 1 after a finish and 2 after a DNF; 4 is shown as
        // DSQ.
        run.Status = 0;
        run.MicroStart = microTime;
        run.SystemStart = systemMs;
        // A competitor who starts again is no longer a DNF on this course, so the row goes too.
        RemoveFromTrash(CourseLetter(course), bib);
        TimingQueue().SetTimeActionDual(sequence, name + QStringLiteral(" St to ") + bib);

        // One row per bib: a restart of a bib still on course leaves its old row.
        RemoveFromCourse(course, bib);
        // Takes the first free place, or the fourth, which the check at the top found empty. A
        // restart of 5 with 5 and 7 on course first leaves 7 alone in place 0, then puts 5 behind
        // it in place 1.
        int place = 3;
        for (int p = 0; p < 3; ++p) {
            if (lane.OnCourse[p].isEmpty()) {
                place = p;
                break;
            }
        }
        lane.OnCourse[place] = bib;

        StampCompetitorChange(c);
        UpdateRunningTimes();
        QueueLive(slot, QStringLiteral("A") + QString::number(course));
    }
    LOG_CATCH(Unit, 101)
    Redraw(Everything());
}

// ---------------------------------------------------------------- finishes

void DualCourseSession::FinishReceived(int course, int32_t sequence, int64_t microTime)
{
    BusyScope busy(BusyDepth);
    try {
        DualCourseLane& lane = Lane(course);
        const QString name = CourseName(course);
        const QString t = FormatMicroseconds(microTime, 15);
        // A finish impulse carries no bib, so it goes to the earliest starter. When someone was
        // overtaken, the operator reorders the places with the pop-up's passed items first.
        const QString earliest = lane.OnCourse[0];
        if (earliest.isEmpty()) {
            WriteLog(name + QStringLiteral(" Finish at ") + t + QStringLiteral(" not assigned, nobody on course"));
            return;
        }
        int slot = 0;
        if (!FindSlot(earliest, slot)) {
            // Deleted or renamed while on course: the next finish goes to the
            // next starter.
            WriteLog(name + QStringLiteral(" Finish at ") + t + QStringLiteral(" not assigned (bib ") + earliest +
                     QStringLiteral(" not found)"));
            RemoveFromCourse(course, earliest);
            UpdateRunningTimes();
            return;
        }
        CompetitorType& c = Half().Comps[slot];
        TimeType& run = c.Time[course];

        // Impulse times are in microseconds and the minimum in milliseconds, with 0 for no check.
        // With a minimum of 20000, a start at 10000000 and an impulse at 29500000 give 19500, so
        // the impulse is ignored. The competitor stays on course and a later impulse can still
        // finish the run.
        if (MinimumTime != 0 && (microTime - run.MicroStart) / 1000 < MinimumTime) {
            const QString minimum = TrimText(FormatMilliseconds(MinimumTime, 12));
            if (course == 1)
                WriteLog(QStringLiteral("BlueFin ") + t + QStringLiteral(" ignored, ") +
                         QStringLiteral(" less than minimum of ") + minimum);
            else
                WriteLog(QStringLiteral("Red Fin ") + t + QStringLiteral(" ignored, elapsed (") +
                         TrimText(FormatMicroseconds(microTime - run.MicroStart, 15)) +
                         QStringLiteral(") less than minimum of ") + minimum);
            return;
        }

        const QString bib = c.Bib;
        run.MicroFinish = microTime;
        TimingQueue().SetTimeActionDual(sequence, name + QStringLiteral(" Fin to ") + bib);
        // A DSQ given while the competitor was on course survives the finish.
        if (run.Status != 4)
            run.Status = 1;
        RemoveFromCourse(course, earliest);
        // The lane's text and the bib in the competitor's record are both removed, in case they
        // differ, so that a second finish does not leave two rows.
        RemoveFromFinished(course, earliest);
        RemoveFromFinished(course, bib);
        // Row 1 puts the newest finisher first. The false finish button and the pop-up's swap rely
        // on that when they take the first entry as the last finisher.
        AddToFinished(course, bib, 1);
        WriteLog(name + QStringLiteral(" Fin ") + t + QStringLiteral(" bib ") + PadRight(bib, 4));
        WriteLog(name + QStringLiteral(" Elapsed bib ") + bib + QLatin1Char(' ') +
                 FormatMilliseconds(GetRunTime(c, course), 12));
        StampCompetitorChange(c);

        TimingScreenOutputs& out = TimingOutputs();
        if (out.TimerHasPrinter()) {
            out.SendToPrinter(PadRight(bib, 4) + PadRight(c.Name, 20));
            // The run just finished is printed in any case, the other run and the total only when
            // they have a time. A first finish on course 2 with no time for run 1 thus prints no
            // line for the 1st run.
            if (course == 1 || GetRunTime(c, 1) != 0)
                out.SendToPrinter(QStringLiteral("   1st Run") + RunResultWithRankText(c, 1));
            if (course == 2 || GetRunTime(c, 2) != 0)
                out.SendToPrinter(QStringLiteral("   2nd Run") + RunResultWithRankText(c, 2));
            if (GetRunTime(c, 9999) != 0)
                out.SendToPrinter(QString(10, QLatin1Char(' ')) + RunResultWithRankText(c, 9999));
            out.SendToPrinter(QString());
        }

        ScreenScoreboard boards(out);
        DualCourseFinishToScoreboard(boards, c, slot, bib, course == 2);

        // Comes after the finisher has left the places, so the scoreboard's running time goes over
        // to the next competitor on course.
        UpdateRunningTimes();
        QueueLive(slot, QStringLiteral("R") + QString::number(course));
    }
    LOG_CATCH(Unit, 102)
    Redraw(Everything());
}

// Shows the earliest starter of each course, since that is the one the next finish belongs to. It
// reads place 0, so callers run it after they have rearranged the places.
void DualCourseSession::UpdateRunningTimes()
{
    try {
        ScreenScoreboard boards(TimingOutputs());
        for (int course = 1; course <= 2; ++course) {
            const QString& bib = Lane(course).OnCourse[0];
            int slot = 0;
            // The condition groups as non-empty and found, so FindSlot has set the slot before
            // Comps is indexed. An empty course or an unknown bib passes a null competitor.
            const CompetitorType* c = !bib.isEmpty() && FindSlot(bib, slot) ? &Half().Comps[slot] : nullptr;
            DualCourseCountToScoreboard(boards, course == 2, bib, c);
        }
    }
    LOG_CATCH(Unit, 103)
}

// ---------------------------------------------------------------- minimum time

bool DualCourseSession::SetMinimumTimeText(const QString& text)
{
    bool stored = false;
    try {
        int32_t ms = 0;
        // Text that cannot be read leaves the old minimum in force and the result false; the
        // caption is rebuilt in both cases.
        if (ReadMinimumTimeText(text, ms, Unit, 104)) {
            MinimumTime = ms;
            stored = true;
        }
    }
    LOG_CATCH(Unit, 105)
    ShowMinimumTime();
    DualRedraw what;
    what.Buttons = true;
    Redraw(what);
    return stored;
}

// The caption drops the fraction while the check in FinishReceived uses the full value: 45500
// reads as 45 seconds but still holds back a run of 45.2.
void DualCourseSession::ShowMinimumTime()
{
    MinimumTimeText = MinimumTime == 0
                          ? QStringLiteral("Minimum Time: none")
                          : QStringLiteral("Minimum Time: ") + FormatWholeSeconds(MinimumTime / 1000, 5);
}

// ---------------------------------------------------------------- false start and finish

bool DualCourseSession::FalseStartEnabled(int course) const { return !Lane(course).OnCourse[0].isEmpty(); }

// The same two conditions that FalseFinishButtonClick tests: someone to put back and a free fourth
// place to make room.
bool DualCourseSession::FalseFinishEnabled(int course) const
{
    const DualCourseLane& lane = Lane(course);
    return !lane.Finished.isEmpty() && lane.OnCourse[3].isEmpty();
}

void DualCourseSession::FalseStartButtonClick(int course)
{
    if (Busy())
        return;
    DualCourseLane& lane = Lane(course);
    if (lane.OnCourse[0].isEmpty())
        return;
    BusyScope busy(BusyDepth);
    try {
        // The latest starter goes back to the gate.
        int place = 0;
        // Searches from the latest place down and stops at 1, because place 0 is known to be taken
        // and is the default. With 5, 7 and 9 on course it finds place 2, so 9 goes back.
        for (int p = 3; p >= 1; --p) {
            if (!lane.OnCourse[p].isEmpty()) {
                place = p;
                break;
            }
        }
        const QString bib = lane.OnCourse[place];
        int slot = 0;
        if (FindSlot(bib, slot)) {
            CompetitorType& c = Half().Comps[slot];
            TimeType& run = c.Time[course];
            // Saved before the fields are cleared below, as the undo replays the start from both
            // the system and the impulse time.
            PushUndo(FSStack(course), run.SystemStart, run.MicroStart, c.Bib, 0);
            // Only what the start wrote: DSQ details, gate, published start
            // and the audit lines stay.
            run.Status = 0;
            run.MicroStart = 0;
            run.MicroFinish = 0;
            run.SystemStart = 0;
            // This is the last place in use, so clearing it leaves no gap and nothing has to move
            // up.
            lane.OnCourse[place].clear();
            // Confirming the cell puts the bib back in StartBibKeep, which UndoFSButtonClick
            // compares before it gives the start back.
            lane.StartCell = bib;
            StartGridExit(course, false);
            WriteLog(QStringLiteral("False start,  bib ") + bib);
            StampCompetitorChange(c);
            UpdateRunningTimes();
            QueueLive(slot, QStringLiteral("A"));
        }
    }
    LOG_CATCH(Unit, 106)
    Redraw(Everything());
}

void DualCourseSession::FalseFinishButtonClick(int course)
{
    if (Busy())
        return;
    DualCourseLane& lane = Lane(course);
    // Four on course leave no room to put the finisher back.
    if (lane.Finished.isEmpty() || !lane.OnCourse[3].isEmpty())
        return;
    BusyScope busy(BusyDepth);
    try {
        const QString bib = lane.Finished.first();
        // Moves everyone one place back so that the finisher is again the next to finish: 7 and 9
        // on course with 5 put back become 5, 7, 9. The fourth place is empty, so no bib is lost.
        for (int p = 3; p >= 1; --p)
            lane.OnCourse[p] = lane.OnCourse[p - 1];
        lane.OnCourse[0] = bib;
        lane.Finished.removeFirst();
        int slot = 0;
        if (FindSlot(bib, slot)) {
            CompetitorType& c = Half().Comps[slot];
            TimeType& run = c.Time[course];
            // The start time is saved as 0 because the start stays on the run; when the undo
            // replays the finish, the elapsed time comes out the same.
            PushUndo(FFStack(course), 0, run.MicroFinish, c.Bib, 0);
            run.MicroFinish = 0;
            run.Status = 0;
            WriteLog(QStringLiteral("False finish, bib ") + bib);
            StampCompetitorChange(c);
            UpdateRunningTimes();
            QueueLive(slot, QStringLiteral("A") + QString::number(course));
        }
    }
    LOG_CATCH(Unit, 107)
    Redraw(Everything());
}

void DualCourseSession::UndoFSButtonClick(int course)
{
    if (Busy())
        return;
    BusyScope busy(BusyDepth);
    try {
        UndoStackType& stack = FSStack(course);
        DualCourseLane& lane = Lane(course);
        // A full course would make StartReceived drop the start after the entry had already left
        // the stack.
        if (stack.Count == 0 || !lane.OnCourse[3].isEmpty())
            return;
        const QString bib = stack.UndoBib[1];
        // The start goes back only to the competitor it was taken from.
        if (lane.StartBibKeep.compare(bib, Qt::CaseInsensitive) != 0) {
            WriteLog(SideName(course) + QStringLiteral(" Undo false start not applied, bib ") + bib +
                     QStringLiteral(" is not at the start"));
            return;
        }
        WriteLog(SideName(course) + QStringLiteral(" Undo false start"));
        // The entry is copied out before PopUndo changes the stack.
        const int32_t systemStart = static_cast<int32_t>(stack.UndoSystemStart[1]);
        const int64_t time = stack.UndoTime[1];
        PopUndo(stack);
        // Replays the start as if the impulse had just come in, so the gate, the places and the
        // live results follow the normal path. StartReceived assigns it to StartBibKeep, which is
        // why the bib was compared first.
        StartReceived(course, 0, systemStart, time);
    }
    LOG_CATCH(Unit, 108)
    Redraw(Everything());
}

void DualCourseSession::UndoFFButtonClick(int course)
{
    if (Busy())
        return;
    BusyScope busy(BusyDepth);
    try {
        UndoStackType& stack = FFStack(course);
        if (stack.Count == 0)
            return;
        const QString bib = stack.UndoBib[1];
        // The finish goes back only while its competitor is the next to finish.
        if (Lane(course).OnCourse[0].compare(bib, Qt::CaseInsensitive) != 0) {
            WriteLog(SideName(course) + QStringLiteral(" Undo false finish not applied, bib ") + bib +
                     QStringLiteral(" is not the next to finish"));
            return;
        }
        WriteLog(SideName(course) + QStringLiteral(" Undo false finish"));
        const int64_t time = stack.UndoTime[1];
        PopUndo(stack);
        // FinishReceived assigns to place 0, the place compared above, and moves the competitor
        // back to the top of the finishers.
        FinishReceived(course, 0, time);
    }
    LOG_CATCH(Unit, 109)
    Redraw(Everything());
}
