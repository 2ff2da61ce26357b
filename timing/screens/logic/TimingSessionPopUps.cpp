// What the session does with the choice of a pop-up: the competitor action
// list, the DNF list's pop-up and the intermediate pop-up, and the editors
// they open, which write back only while no new timing data came in.

#include <utility>

#include "core/ChangeStamps.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceState.h"
#include "core/RunRecords.h"
#include "core/TextHelpers.h"
#include "scoring/AuditLines.h"
#include "scoring/LiveResultQueue.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "timing/screens/logic/PopUpRules.h"
#include "timing/screens/logic/TimingSeams.h"
#include "timing/screens/logic/TimingSession.h"

namespace {

const QString NoThirdRunFixText = QStringLiteral(
    "The automatic TOD correction form needs a Run 3 option.\r\rThe time-of-day editor will open so you can edit "
    "the third-run times directly.");

// The editors write back a whole record; when it came back with another bib
// the session's lists follow, so they never hold a bib nobody has.
void RenameInLists(TimingSession& session, const QString& from, const QString& to)
{
    // Lists are searched by the bib's display form, so both arguments must be in that form, as
    // WriteBackGuarded passes them.
    if (from == to)
        return;
    for (QString& b : session.OnCourse)
        if (b == from)
            b = to;
    for (QString& b : session.Finished)
        if (b == from)
            b = to;
    for (DNFListRow& row : session.DNFList)
        if (row.Bib == from)
            row.Bib = to;
    if (session.StartBibKeep == from)
        session.StartBibKeep = to;
    if (session.StartBibCell == from)
        session.StartBibCell = to;
}

// A run whose result a swap changed says so in its audit trail.
void AuditIfChanged(TimingSession& session, int slot, const QString& before)
{
    // Call this after the change, with the text taken before it; when the two are the same no line
    // is added, so a swap of equal results leaves the audit trail as it was.
    const QString now = RunResultWithDSQReason(session.Half().Comps[slot], session.RunNumber);
    if (now != before)
        AddAuditLineAt(session.RunOf(slot), now, session.Flavour.ElectronicSource(), session.Clock().Now());
}

void SwapRuns(TimingSession& session, int slotA, int slotB)
{
    // Both texts are read before the swap because they cannot be recovered from the records
    // afterwards.
    const QString beforeA = RunResultWithDSQReason(session.Half().Comps[slotA], session.RunNumber);
    const QString beforeB = RunResultWithDSQReason(session.Half().Comps[slotB], session.RunNumber);
    SwapRunTimingFields(session.RunOf(slotA), session.RunOf(slotB));
    AuditIfChanged(session, slotA, beforeA);
    AuditIfChanged(session, slotB, beforeB);
}

void QueueEntry(const TimingSession& session, const QString& bib, int slot, const QString& text)
{
    if (session.LiveResultsOn(bib))
        QueueLiveResult(u'C', slot, text, QString(), QString());
}

RedrawRequest Everything()
{
    RedrawRequest all;
    all.OnCourse = all.Finished = all.Leaders = all.Start = all.DNF = all.Buttons = true;
    return all;
}

}  // namespace

// ---------------------------------------------------------------- editors

// The editor's copy goes back only when the competitor's change stamp is the
// one it had when the editor opened: the poll runs while an editor is open,
// and a time stored meanwhile must not be overwritten by the older copy.
static void WriteBackGuarded(TimingSession& session, int slot, int64_t stampAtOpen,
                             const std::optional<CompetitorType>& edited)
{
    // No record means that the editor gave nothing back, and the competitor stays as it is, stamp
    // included.
    if (!edited)
        return;
    CompetitorType& comp = session.Half().Comps[slot];
    // The old bib has to be read before the write, since the write replaces the whole record and
    // the lists can be searched only by the old bib.
    const QString before = session.DisplayBib(comp.Bib);
    // A refused write drops the edit without a message: if the copy was taken at stamp 12 and a
    // stored time has moved it on, the editor's record is discarded.
    if (!WriteBackIfUnchanged(comp, stampAtOpen, *edited))
        return;
    // The new stamp makes any copy taken before this write out of date in turn.
    StampCompetitorChange(comp);
    RenameInLists(session, before, session.DisplayBib(comp.Bib));
}

void TimingSession::OpenTODEditor(const QString& bib)
{
    try {
        int slot = 0;
        if (!FindSlot(bib, slot))
            return;
        // This must be a real copy, not a reference. The stamp handed to WriteBackGuarded is read
        // from it after the editor closes, and through a reference it would be the live stamp and
        // match every time.
        const CompetitorType copy = Half().Comps[slot];
        const std::optional<CompetitorType> edited = TimingEditors().EditTimeOfDay(copy);
        WriteBackGuarded(*this, slot, copy.ChangeStamp, edited);
        Redraw(Everything());
    }
    LOG_CATCH(Flavour.UnitName(), 1401)
}

void TimingSession::OpenTODFix(const QString& bib)
{
    try {
        // Run 3 is passed on to the time-of-day editor, which does its own lookup, guarded write
        // and redraw, so nothing else is left to do here.
        if (RunNumber == 3) {
            Prompt().Information(NoThirdRunFixText);
            OpenTODEditor(bib);
            return;
        }
        int slot = 0;
        if (!FindSlot(bib, slot))
            return;
        const CompetitorType copy = Half().Comps[slot];
        const std::optional<CompetitorType> fixed = TimingEditors().FixImpulse(copy, slot, RunNumber);
        WriteBackGuarded(*this, slot, copy.ChangeStamp, fixed);
        Redraw(Everything());
    }
    LOG_CATCH(Flavour.UnitName(), 1402)
}

// Returns whether the editor gave a record back and asked for the
// time-of-day editor next.
static bool EditCompetitorGuarded(TimingSession& session, int slot)
{
    const CompetitorType copy = session.Half().Comps[slot];
    bool wantTODEdit = false;
    const std::optional<CompetitorType> edited = TimingEditors().EditCompetitor(copy, slot, wantTODEdit);
    WriteBackGuarded(session, slot, copy.ChangeStamp, edited);
    // The wish for the time-of-day editor counts even when the write was refused, because only the
    // presence of a record is tested, not whether it was stored.
    return edited && wantTODEdit;
}

// ---------------------------------------------------------------- the competitor pop-up

void TimingSession::CompetitorPopUpAction(int gridKind, int selectedRow, const QString& bib, int action)
{
    // gridKind tells where the click was: 1 is the start, 2 the on-course grid and 3 the finished
    // grid. A case that cannot be carried out ends in break, so the start row is still committed
    // and everything redrawn; only an empty bib leaves without that.
    if (bib.isEmpty())
        return;
    try {
        int slot = 0;
        // Looked up once for all actions. A DNF is accepted for a bib without a competitor, which
        // then touches only the lists, the log and the displays; what needs a record is guarded by
        // found.
        const bool found = FindSlot(bib, slot);
        switch (action) {
        case 1: {  // DNF
            AddToDNFList(bib);
            WriteLog(PaddedBib(bib) + QStringLiteral(" DNF run %1").arg(RunNumber));
            RemoveFromCourse(bib);
            RemoveFromFinished(bib);
            TimingScreenOutputs& out = TimingOutputs();
            if (out.DSTimingShowing())
                out.DSAddToQueue(bib);
            UpdateScoreboardCount();
            if (found && out.TimerHasPrinter()) {
                const CompetitorType& comp = Half().Comps[slot];
                out.SendToPrinter(PadRight(comp.Bib, 3) + PadRight(comp.Name, 17) + PadLeft(comp.Team, 4));
                out.SendToPrinter(QStringLiteral("   ") + OrdinalText(QString::number(RunNumber)) +
                                  QStringLiteral(" Run   DNF"));
                out.SendToPrinter(QString());
            }
            // CodiSelectCompetitor takes the first bib on course, so it has to run after
            // RemoveFromCourse, or it would choose this competitor again.
            if (DakBoxVisible && bib == BibToCodi)
                CodiSelectCompetitor();
            if (!found)
                break;
            CompetitorType& comp = Half().Comps[slot];
            QueueEntry(*this, bib, slot, QStringLiteral("R%1").arg(RunNumber));
            TimeType& run = RunOf(slot);
            AddAuditLineAt(run, RunResultWithDSQReason(comp, RunNumber),
                           PracticeMode ? Flavour.PracticeSource() : Flavour.ElectronicSource(), Clock().Now());
            // The time of day from which DakSendCompetitor measures its hold for a DNF.
            run.SystemDNF = Clock().TimeOfDayMs();
            if (out.VideoOutputActive())
                out.SendSerialEvent(slot, RunNumber, QStringLiteral("DNF"));
            if (!IsForerunnerCode(comp.Bib) && FisLiveOn())
                FisLive().DNF(comp.Bib, false);
            break;
        }
        case 2:  // Edit
            if (!found)
                break;
            // The edit may have changed the bib, so it is read again from the slot, here and for
            // the queue entry; the bib passed in might no longer be found.
            if (EditCompetitorGuarded(*this, slot))
                OpenTODEditor(DisplayBib(Half().Comps[slot].Bib));
            QueueEntry(*this, DisplayBib(Half().Comps[slot].Bib), slot, QStringLiteral("A"));
            StampCompetitorChange(Half().Comps[slot]);
            break;
        case 3:    // passed bib: the overtaker is now the next of the two to finish
        case 4: {  // was passed by bib
            // Entries on course are two grid rows apart, so with row 3 selected the other one is
            // on row 5 or row 1. A row outside the course gives a negative index, and an empty
            // place has nobody to change with; in both cases nothing happens.
            const int other = selectedRow + (action == 3 ? 2 : -2);
            const int here = OnCourseIndexOfRow(selectedRow);
            const int there = OnCourseIndexOfRow(other);
            if (gridKind != 2 || here < 0 || there < 0 || OnCourse[there].isEmpty())
                break;
            const QString otherBib = OnCourse[there];
            WriteLog(PaddedBib(bib) +
                     (action == 3 ? QStringLiteral(" passed bib ") : QStringLiteral(" was passed by bib ")) + otherBib);
            // Only the two places are exchanged. The run records stay untouched, as the order on
            // course decides who is next to finish.
            OnCourse[here] = otherBib;
            OnCourse[there] = bib;
            UpdateScoreboardCount();
            break;
        }
        case 5: {  // swap with start
            // A copy is needed, because CommitStartBib follows with another bib in the start cell
            // while the starter is still wanted for the queue entry.
            const QString starter = StartBibKeep;
            int starterSlot = 0;
            if (!found || starter.isEmpty() || !FindSlot(starter, starterSlot) || starterSlot == slot)
                break;
            // The starter takes the clicked place first. A row that is not valid leaves at this
            // point, before any timing has been swapped, so the lists and the records cannot end
            // up half changed.
            if (gridKind == 2) {
                const int here = OnCourseIndexOfRow(selectedRow);
                if (here < 0)
                    break;
                OnCourse[here] = starter;
            } else if (gridKind == 3) {
                if (selectedRow < 0 || selectedRow >= Finished.size())
                    break;
                Finished[selectedRow] = starter;
            } else {
                break;
            }
            WriteLog(QStringLiteral("Starter, bib ") + starter + QStringLiteral(" swapped with bib ") + bib);
            // The times belong to the place and not to the bib: whatever was recorded for the
            // clicked competitor now goes to the starter, who takes that place, and the other way
            // round.
            SwapRuns(*this, slot, starterSlot);
            StartBibCell = bib;
            CommitStartBib();
            UpdateScoreboardCount();
            QueueEntry(*this, bib, slot, QStringLiteral("A"));
            QueueEntry(*this, starter, starterSlot, QStringLiteral("A"));
            StampCompetitorChange(Half().Comps[slot]);
            StampCompetitorChange(Half().Comps[starterSlot]);
            break;
        }
        case 6: {  // swap with finisher
            if (Finished.isEmpty() || Finished.front().isEmpty())
                break;
            // Row 0 holds the newest finisher. It is copied because Finished.front() is
            // overwritten below, while the log, the start cell and the queue entries need the old
            // bib.
            const QString finisher = Finished.front();
            int finisherSlot = 0;
            if (!found || !FindSlot(finisher, finisherSlot) || finisherSlot == slot)
                break;
            // From the start the complete timing of the two is exchanged and the former finisher
            // moves into the start. From the course both have really started, so only the finish
            // moves and each keeps its own start and intermediates.
            if (gridKind == 1) {
                WriteLog(QStringLiteral("Finisher, bib ") + finisher + QStringLiteral(" swapped with bib ") + bib);
                SwapRuns(*this, slot, finisherSlot);
                StartBibCell = finisher;
                CommitStartBib();
            } else if (gridKind == 2) {
                const int here = OnCourseIndexOfRow(selectedRow);
                if (here < 0)
                    break;
                WriteLog(QStringLiteral("Finisher, bib ") + finisher + QStringLiteral(" swapped with bib ") + bib);
                // The clicked competitor takes the finish; the former
                // finisher goes back on course without one.
                CompetitorType& a = Half().Comps[slot];
                CompetitorType& b = Half().Comps[finisherSlot];
                // Read before the fields below change, as AuditIfChanged compares against them;
                // the order of the copies also matters, since the other run's finish is cleared
                // right after it has been taken over.
                const QString beforeA = RunResultWithDSQReason(a, RunNumber);
                const QString beforeB = RunResultWithDSQReason(b, RunNumber);
                TimeType& runA = RunOf(slot);
                TimeType& runB = RunOf(finisherSlot);
                runA.MicroFinish = runB.MicroFinish;
                runA.FinishSequence = runB.FinishSequence;
                runA.Alt1Fini = runB.Alt1Fini;
                runA.Alt2Fini = runB.Alt2Fini;
                // A status of 4 is kept when the finish arrives; any other becomes 1, the status
                // that the Dak hold and the TOD fix treat as finished.
                if (runA.Status != 4)
                    runA.Status = 1;
                runB.MicroFinish = 0;
                runB.FinishSequence = 0;
                runB.Alt1Fini = 0;
                runB.Alt2Fini = 0;
                runB.Status = 2;
                AuditIfChanged(*this, slot, beforeA);
                AuditIfChanged(*this, finisherSlot, beforeB);
                OnCourse[here] = finisher;
            } else {
                break;
            }
            Finished.front() = bib;
            UpdateScoreboardCount();
            QueueEntry(*this, bib, slot, QStringLiteral("A"));
            QueueEntry(*this, finisher, finisherSlot, QStringLiteral("A"));
            StampCompetitorChange(Half().Comps[slot]);
            StampCompetitorChange(Half().Comps[finisherSlot]);
            break;
        }
        case 7:  // to Dak
            BibToDak = bib;
            // The stored difference was worked out for the bib shown before and must not appear
            // beside this one.
            DakDiffString.clear();
            break;
        case 8: {  // to CODI
            BibToCodi = bib;
            TimingScreenOutputs& out = TimingOutputs();
            out.CodiReset();
            // The clock starts only for someone on course at the clicked row. From any other grid
            // the competitor is selected with the overlay reset and no time counting.
            if (gridKind == 2 && found && OnCourseBibAtRow(selectedRow) == bib) {
                const int64_t elapsed = CodiElapsedMs(slot);
                if (elapsed > 0)
                    out.CodiCountFrom(static_cast<int32_t>(elapsed));
            }
            break;
        }
        case 9:  // TOD edit
            if (!found)
                break;
            OpenTODEditor(bib);
            QueueEntry(*this, bib, slot, QStringLiteral("A"));
            StampCompetitorChange(Half().Comps[slot]);
            break;
        case 10:  // TOD fix
            if (!found)
                break;
            OpenTODFix(bib);
            // The status is read after the fix, which may just have supplied the finish. Such a
            // competitor no longer waits on course and goes to row 0 of the finished list;
            // removing the bib there first prevents it from being listed twice.
            if (gridKind == 2 && RunOf(slot).Status == 1) {
                RemoveFromCourse(bib);
                RemoveFromFinished(bib);
                AddToFinished(bib, 0);
            }
            QueueEntry(*this, bib, slot, QStringLiteral("A"));
            StampCompetitorChange(Half().Comps[slot]);
            break;
        default: break;
        }
    }
    LOG_CATCH(Flavour.UnitName(), 1403)
    try {
        // Whatever was chosen, the start row is committed again; an unchanged
        // bib sends nothing.
        CommitStartBib();
        Redraw(Everything());
    }
    LOG_CATCH(Flavour.UnitName(), 1404)
}

// ---------------------------------------------------------------- the DNF list's pop-up

void TimingSession::DNFPopUpAction(const QString& bib, int action)
{
    if (bib.isEmpty())
        return;
    try {
        int slot = 0;
        if (!FindSlot(bib, slot))
            return;
        // Forerunners use the slots above NumberComps; the edit actions below leave them in the
        // DNF list whatever their status.
        const bool forerunner = slot > Half().NumberComps;
        switch (action) {
        case 1: {  // undo DNF
            // There are four places on course and the last one must be free, because the insertion
            // below moves entries one place down. The check also stops the undo for someone who
            // had finished.
            if (!OnCourse[3].isEmpty())
                break;
            TimeType& run = RunOf(slot);
            // Without a start time there is neither a result to restore nor a place in the start
            // order.
            if (run.MicroStart == 0)
                break;
            WriteLog(PaddedBib(bib) + QStringLiteral(" undo DNF"));
            if (run.MicroFinish > run.MicroStart) {
                // It had finished: its time comes back, and it must not wait
                // on course for someone else's finish.
                run.Status = 1;
                RemoveFromDNFList(bib);
                RemoveFromFinished(bib);
                AddToFinished(bib, 0);
            } else {
                // Back among those on course in start order.
                int insert = 0;
                // Stops at the first free place or at the first competitor who started later. With
                // starts of 100 and 300 on course and 200 coming back, the result is place 1. A
                // bib without a competitor cannot be compared and is stepped over; place 3 is the
                // last resort.
                while (insert < 3) {
                    int other = 0;
                    if (OnCourse[insert].isEmpty() ||
                        (FindSlot(OnCourse[insert], other) && RunOf(other).MicroStart > run.MicroStart))
                        break;
                    ++insert;
                }
                // Working from the back copies each entry before its place is overwritten. Place 3
                // was found empty above, so nobody is pushed off the course.
                for (int i = 2; i >= insert; --i)
                    OnCourse[i + 1] = OnCourse[i];
                OnCourse[insert] = bib;
                // The status goes back to 0 so that the run no longer counts as a DNF, for example
                // in the Dak line, which leaves out differences for status 2.
                run.Status = 0;
                RemoveFromDNFList(bib);
            }
            QueueEntry(*this, bib, slot, QStringLiteral("A%1").arg(RunNumber));
            break;
        }
        case 2:  // edit
        case 9:  // TOD edit
            if (action == 2)
                EditCompetitorGuarded(*this, slot);
            else
                OpenTODEditor(bib);
            QueueEntry(*this, DisplayBib(Half().Comps[slot].Bib), slot, QStringLiteral("A"));
            // The entry leaves the list only if the edit ended the DNF. The bib is read again
            // because the list was already renamed when the editor's record was written back.
            if (!forerunner && RunOf(slot).Status != 2)
                RemoveFromDNFList(DisplayBib(Half().Comps[slot].Bib));
            StampCompetitorChange(Half().Comps[slot]);
            break;
        case 10:  // TOD fix
            OpenTODFix(bib);
            // A fix that produced a finish moves the competitor from the DNF list to the top of
            // the finished list; with any other status the entry stays.
            if (RunOf(slot).Status == 1) {
                RemoveFromDNFList(bib);
                AddToFinished(bib, 0);
            }
            QueueEntry(*this, bib, slot, QStringLiteral("A"));
            StampCompetitorChange(Half().Comps[slot]);
            break;
        default: break;
        }
        Redraw(Everything());
    }
    LOG_CATCH(Flavour.UnitName(), 1405)
}

// ---------------------------------------------------------------- the intermediate pop-up

void TimingSession::StampForIntervalPopUp(const QString& bib)
{
    try {
        int slot = 0;
        // Nothing but the stamp changes: an editor copy taken before this is then refused by the
        // guarded write.
        if (FindSlot(bib, slot))
            StampCompetitorChange(Half().Comps[slot]);
    }
    LOG_CATCH(Flavour.UnitName(), 1406)
}

void TimingSession::IntervalPopUpAction(const QString& bib, int action, int number)
{
    try {
        int slot = 0;
        if (bib.isEmpty() || !FindSlot(bib, slot))
            return;
        CompetitorType& comp = Half().Comps[slot];
        TimeType& run = RunOf(slot);
        const QString b = PaddedBib(bib);
        const QString ofRun = QStringLiteral(" run %1").arg(RunNumber);
        // Forerunners are kept out of the FIS live service, so no time of theirs has to be
        // withdrawn there.
        const bool toFisLive = !IsForerunnerCode(comp.Bib);
        // For actions 1 and 2 the number is an intermediate, for 3 and 4 a speed trap. An unknown
        // action returns before the stamp and the redraw, so it leaves open editors valid.
        switch (action) {
        case 1: {  // false intermediate
            // 0 means not passed, so a later impulse can still count as this intermediate, whereas
            // the -1 of the next action marks it as missed. The Dak line shows neither.
            run.MicroInterval[number] = 0;
            if (toFisLive && FisLiveOn())
                FisLive().ClearTime(comp.Bib, number);
            WriteLog(b + QStringLiteral(" false interval %1").arg(number) + ofRun);
            // Some intermediates have a speed trap attached, and 0 stands for none. Its times go
            // as well, because a speed must not outlive the intermediate it belongs to.
            if (const int trap = SpeedTrapForIntermediate(number); trap != 0) {
                run.MicroStartOfSpeed[trap] = 0;
                run.MicroEndOfSpeed[trap] = 0;
            }
            break;
        }
        case 2: {  // intermediate missed, or its undo
            const int trap = SpeedTrapForIntermediate(number);
            // The same menu entry works both ways: -1 goes back to 0, and any other value becomes
            // -1. The undo does not bring back a time that was there before the mark.
            if (run.MicroInterval[number] == -1) {
                run.MicroInterval[number] = 0;
                WriteLog(b + QStringLiteral(" undo missed interval %1").arg(number) + ofRun);
                if (trap != 0) {
                    run.MicroStartOfSpeed[trap] = 0;
                    run.MicroEndOfSpeed[trap] = 0;
                }
            } else {
                // A time published for it is taken back.
                if (run.MicroInterval[number] > 0 && toFisLive && FisLiveOn())
                    FisLive().ClearTime(comp.Bib, number);
                run.MicroInterval[number] = -1;
                WriteLog(b + QStringLiteral(" intermeditae %1 missed").arg(number) + ofRun);
                if (trap != 0) {
                    // The mark for a missed speed sits in the start field alone, the field that
                    // action 4 tests for its undo.
                    run.MicroStartOfSpeed[trap] = -1;
                    run.MicroEndOfSpeed[trap] = 0;
                }
            }
            break;
        }
        case 3:  // false speed
            run.MicroStartOfSpeed[number] = 0;
            run.MicroEndOfSpeed[number] = 0;
            WriteLog(b + QStringLiteral(" false speed %1").arg(number) + ofRun);
            break;
        case 4:  // speed missed, or its undo; the exit time stays
            if (run.MicroStartOfSpeed[number] == -1) {
                run.MicroStartOfSpeed[number] = 0;
                WriteLog(b + QStringLiteral(" undo missed speed %1").arg(number) + ofRun);
            } else {
                // Since the exit time is kept, undoing the mark returns the trap to an exit
                // without an entry; the entry time that was overwritten is not restored.
                run.MicroStartOfSpeed[number] = -1;
                WriteLog(b + QStringLiteral(" speed %1 missed").arg(number) + ofRun);
            }
            break;
        default: return;
        }
        // Reached only after one of the four actions, and it protects the change from an editor
        // that was opened earlier on the same competitor.
        StampCompetitorChange(comp);
        RedrawRequest what;
        what.OnCourse = true;
        Redraw(what);
    }
    LOG_CATCH(Flavour.UnitName(), 1407)
}
