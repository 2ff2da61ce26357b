// What the dual-course pop-up offers and does, the DNF list and its undo,
// and the courses' display colours.

#include "core/ChangeStamps.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "core/RunRecords.h"
#include "timing/screens/logic/DualCourseSession.h"

namespace {

const QString Unit = QStringLiteral("DualCourse");

// The course (1 left, 2 right) and the grid of a pop-up source 1..6.
int CourseOfSource(int source) { return source >= 4 ? 2 : 1; }
// Sources 1 to 3 are the left lane's grids and 4 to 6 the right lane's, in the same order. Source
// 5 gives (5 - 1) % 3 = 1, the on-course grid, on course 2. Callers check the range first.
DualGrid GridOfSource(int source)
{
    switch ((source - 1) % 3) {
    case 0: return DualGrid::Start;
    case 1: return DualGrid::OnCourse;
    default: return DualGrid::Finished;
    }
}

}  // namespace

// ---------------------------------------------------------------- colours

DualColour DualColourOf(const QString& name)
{
    // Case does not matter. A name outside the four colours, an empty one included, falls through
    // to the button face.
    const QString upper = name.toUpper();
    if (upper == QStringLiteral("RED"))
        return DualColour::Red;
    if (upper == QStringLiteral("BLUE"))
        return DualColour::Blue;
    if (upper == QStringLiteral("GREEN"))
        return DualColour::Green;
    if (upper == QStringLiteral("YELLOW"))
        return DualColour::Yellow;
    return DualColour::ButtonFace;
}

bool DualCaptionBlack(DualColour colour) { return colour == DualColour::Yellow || colour == DualColour::ButtonFace; }

// ---------------------------------------------------------------- what the pop-up offers

DualPopUpItems DualCourseSession::PopUpItems(int source, int selectedRow, const QString& /*bib*/) const
{
    DualPopUpItems items;
    if (source < 1 || source > 6)
        return items;
    const DualGrid grid = GridOfSource(source);
    const DualCourseLane& lane = Lane(CourseOfSource(source));
    items.DNF = grid != DualGrid::Start;
    items.SwapWithStart = grid != DualGrid::Start;
    // The swap needs a last finisher to trade with, and a row that is already among the finishers
    // is not offered it.
    items.SwapWithFinisher = grid != DualGrid::Finished && !lane.Finished.isEmpty();
    if (grid == DualGrid::OnCourse) {
        // PlaceOfRow gives -1 for a row that holds no place, and both tests below then offer
        // nothing. With 5, 7 and 9 on course, a click on 7 offers that it passed 5 or was passed
        // by 9.
        const int place = PlaceOfRow(selectedRow);
        // The competitor who started just before (two rows lower) ...
        if (place > 0) {
            items.Passed = true;
            items.PassedCaption = QStringLiteral("&Passed bib ") + lane.OnCourse[place - 1];
        }
        // ... and the one who started just after (two rows higher).
        if (place >= 0 && place < 3 && !lane.OnCourse[place + 1].isEmpty()) {
            items.WasPassedBy = true;
            items.WasPassedByCaption = QStringLiteral("&Was passed by bib ") + lane.OnCourse[place + 1];
        }
    }
    return items;
}

// ---------------------------------------------------------------- what it does

void DualCourseSession::PopUpAction(int source, int selectedRow, const QString& bib, int action)
{
    if (source < 1 || source > 6)
        return;
    BusyScope busy(BusyDepth);
    const int course = CourseOfSource(source);
    try {
        // A click on an empty row does nothing to the lists, but the gate is still confirmed
        // below.
        if (!bib.isEmpty()) {
            switch (action) {
            case 1: PopUpDNF(course, bib); break;
            case 3: PopUpPass(course, selectedRow, bib, true); break;
            case 4: PopUpPass(course, selectedRow, bib, false); break;
            case 5: PopUpSwapWithStart(course, source, selectedRow, bib); break;
            case 6: PopUpSwapWithFinisher(course, source, selectedRow, bib); break;
            default: break;  // none, or Edit (not offered): the gate is confirmed only
            }
        }
    }
    LOG_CATCH(Unit, 201)
    // After any choice the gate is confirmed again; a bib the operator was
    // typing there may still ask to be created.
    StartGridExit(course, Lane(course).EditingStart);
    Redraw({true, true, true, true, true});
}

// The bib may come from the on-course or the finished grid, so it is removed from both. AddToTrash
// sets the status but leaves the times, which TrashClick needs to put the competitor back.
void DualCourseSession::PopUpDNF(int course, const QString& bib)
{
    WriteLog(QStringLiteral("DNF bib ") + bib);
    AddToTrash(CourseLetter(course), bib);
    RemoveFromCourse(course, bib);
    RemoveFromFinished(course, bib);
    int slot = 0;
    if (FindSlot(bib, slot))
        QueueLive(slot, QStringLiteral("R") + QString::number(course));
    UpdateRunningTimes();
}

// Changes the order in which finishes will be assigned and leaves the times alone. With 5, 7 and 9
// on course, 7 passed 5 gives 7, 5, 9, and the next finish impulse goes to 7.
void DualCourseSession::PopUpPass(int course, int selectedRow, const QString& bib, bool passed)
{
    std::array<QString, 4>& places = Lane(course).OnCourse;
    const int place = PlaceOfRow(selectedRow);
    const int other = passed ? place - 1 : place + 1;
    // Covers a row without a place, a neighbour beyond either end, an empty neighbour, and a row
    // that no longer holds the clicked bib.
    if (place < 0 || other < 0 || other > 3 || places[place] != bib || places[other].isEmpty())
        return;
    WriteLog(QStringLiteral("Bib ") + bib + (passed ? QStringLiteral(" passed bib ") : QStringLiteral(" was passed by bib ")) +
             places[other]);
    std::swap(places[place], places[other]);
    UpdateRunningTimes();
}

// Corrects a start that was given to the wrong competitor: the one at the gate takes over the
// clicked run and its row, and the clicked one goes back to the gate.
void DualCourseSession::PopUpSwapWithStart(int course, int source, int selectedRow, const QString& bib)
{
    DualCourseLane& lane = Lane(course);
    const QString starter = lane.StartBibKeep;
    int clicked = 0, waiting = 0;
    if (!FindSlot(bib, clicked) || !FindSlot(starter, waiting) || clicked == waiting)
        return;
    const DualGrid grid = GridOfSource(source);
    // The clicked row must still hold the bib (the lists move under a
    // pop-up only through the engine, but a stale row is never written).
    if (grid == DualGrid::OnCourse) {
        const int place = PlaceOfRow(selectedRow);
        if (place < 0 || lane.OnCourse[place] != bib)
            return;
        lane.OnCourse[place] = Half().Comps[waiting].Bib;
    } else if (grid == DualGrid::Finished) {
        // Grid rows count from 1 and the list from 0. The bounds are tested first so that a stale
        // row cannot index past the end.
        if (selectedRow < 1 || selectedRow > lane.Finished.size() || lane.Finished[selectedRow - 1] != bib)
            return;
        lane.Finished[selectedRow - 1] = Half().Comps[waiting].Bib;
    } else {
        return;
    }
    WriteLog(QStringLiteral("Starter, bib ") + starter + QStringLiteral(" swapped with bib ") + bib);
    CompetitorType& from = Half().Comps[clicked];
    CompetitorType& to = Half().Comps[waiting];
    // A move, not an exchange: the clicked competitor goes back to the gate to start afresh and
    // must not take over fields of the other run.
    MoveRunTimingFields(from.Time[course], to.Time[course]);
    // Fills the cell alone. PopUpAction confirms the gate after the action, and that brings
    // StartBibKeep into line.
    lane.StartCell = from.Bib;
    StampCompetitorChange(from);
    StampCompetitorChange(to);
    UpdateRunningTimes();
    QueueLive(clicked, QStringLiteral("A"));
    QueueLive(waiting, QStringLiteral("A") + QString::number(course));
}

// Corrects a finish that was given to the wrong competitor. The last finisher trades roles with
// the clicked bib, which must be waiting at the gate or still on course.
void DualCourseSession::PopUpSwapWithFinisher(int course, int source, int selectedRow, const QString& bib)
{
    DualCourseLane& lane = Lane(course);
    if (lane.Finished.isEmpty())
        return;
    const QString finisher = lane.Finished.first();
    int clicked = 0, last = 0;
    if (!FindSlot(bib, clicked) || !FindSlot(finisher, last) || clicked == last)
        return;
    const DualGrid grid = GridOfSource(source);
    CompetitorType& c = Half().Comps[clicked];
    CompetitorType& f = Half().Comps[last];
    if (grid == DualGrid::Start) {
        if (lane.StartBibKeep != bib)
            return;
        WriteLog(QStringLiteral("Finisher, bib ") + finisher + QStringLiteral(" swapped with bib ") + bib);
        // The one at the gate has no run under way here, so the whole run moves over and the
        // finisher becomes the starter.
        MoveRunTimingFields(f.Time[course], c.Time[course]);
        lane.StartCell = f.Bib;
    } else if (grid == DualGrid::OnCourse) {
        const int place = PlaceOfRow(selectedRow);
        if (place < 0 || lane.OnCourse[place] != bib)
            return;
        WriteLog(QStringLiteral("Finisher, bib ") + finisher + QStringLiteral(" swapped with bib ") + bib);
        // Both have started, so the timing is exchanged: the clicked competitor gets the finished
        // run, and the finisher takes the open run with its place. The start times travel with the
        // places and the start order is kept.
        SwapRunTimingFields(f.Time[course], c.Time[course]);
        lane.OnCourse[place] = f.Bib;
    } else {
        return;
    }
    // Both branches end here. Entry 0 is still the finisher read at the top, as nothing above
    // changes the list.
    lane.Finished[0] = c.Bib;
    StampCompetitorChange(c);
    StampCompetitorChange(f);
    UpdateRunningTimes();
    QueueLive(clicked, QStringLiteral("A"));
    QueueLive(last, QStringLiteral("A") + QString::number(course));
}

// ---------------------------------------------------------------- the DNF list

void DualCourseSession::AddToTrash(const QString& letter, const QString& bib)
{
    try {
        int slot = 0;
        if (!FindSlot(bib, slot))
            return;
        CompetitorType& c = Half().Comps[slot];
        // Reverses CourseLetter, with any letter other than R taken as the left course.
        const int course = letter == QStringLiteral("R") ? 2 : 1;
        c.Time[course].Status = 2;
        // The newest DNF goes on top. The bib and name are copies, so a later rename does not
        // reach the row.
        Trash.insert(Trash.begin(), DualTrashRow{letter, c.Bib, c.Name});
        StampCompetitorChange(c);
    }
    LOG_CATCH(Unit, 202)
}

void DualCourseSession::TrashClick(int row)
{
    if (Busy() || row < 1 || row > static_cast<int>(Trash.size()))
        return;
    BusyScope busy(BusyDepth);
    try {
        // A copy, because RemoveFromTrash below erases the row that a reference would point into.
        const DualTrashRow entry = Trash[static_cast<std::size_t>(row - 1)];
        const int course = entry.Course == QStringLiteral("R") ? 2 : 1;
        std::array<QString, 4>& places = Lane(course).OnCourse;
        if (!places[3].isEmpty() || entry.Bib.isEmpty())
            return;
        if (!Prompt().Confirm(QStringLiteral("Bib ") + entry.Bib + QStringLiteral("\r\r") +
                              QStringLiteral("Undo DNF and put back on course ?")))
            return;
        int slot = 0;
        if (!FindSlot(entry.Bib, slot))
            return;
        CompetitorType& c = Half().Comps[slot];
        TimeType& run = c.Time[course];
        // Without a start time there is nothing to sort the competitor by among those on course.
        if (run.MicroStart == 0)
            return;
        // Back in start order: before the first on course who started later.
        int place = 0;
        // Stops at the first free place or the first later starter. With starts at 100 and 300 on
        // course and one of 200 coming back, it stops at place 1 and the 300 moves to place 2. A
        // bib that is not found is stepped over.
        for (; place < 4; ++place) {
            if (places[place].isEmpty())
                break;
            int other = 0;
            if (FindSlot(places[place], other) && RunOf(other, course).MicroStart > run.MicroStart)
                break;
        }
        if (place > 3)
            return;
        // Runs from the end so that no bib is overwritten before it has moved; the fourth place
        // was found empty above.
        for (int p = 3; p > place; --p)
            places[p] = places[p - 1];
        places[place] = c.Bib;
        WriteLog(QStringLiteral("Undo DNF bib ") + c.Bib);
        run.Status = 0;
        RemoveFromTrash(entry.Course, entry.Bib);
        StampCompetitorChange(c);
    }
    LOG_CATCH(Unit, 203)
    Redraw({true, true, true, true, true});
}
