/*
 * Decides what the timing screen's pop-ups offer for a clicked bib: captions, which entries are
 * enabled and, for some, whether they show. Each builder fills a plain structure from the
 * session's current lists and run data and from the editors that are available, and leaves the
 * session unchanged. The result is a snapshot, so it has to be built again when the lists change.
 * Two helpers stand apart: one links an intermediate to a speed trap through the timer mapping,
 * the other limits how far a pop-up can be moved.
 */
#include "timing/screens/logic/PopUpRules.h"

#include <algorithm>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/SpeedTraps.h"
#include "timing/devices/input/InputMapping.h"
#include "timing/devices/input/TimingSetup.h"
#include "timing/screens/logic/TimingSeams.h"
#include "timing/screens/logic/TimingSession.h"

namespace {

PopUpEntry Entry(const QString& caption, bool enabled = true)
{
    PopUpEntry e;
    e.Caption = caption;
    e.Enabled = enabled;
    return e;
}

// The editor an entry opens: the impulse fix has no third run, the
// time-of-day editor stands in for it there.
TimingEditor TODFixEditor(const TimingSession& session)
{
    return session.RunNumber == 3 ? TimingEditor::TimeOfDay : TimingEditor::ImpulseFix;
}

// The on-course grid has rows 0..8; competitors sit in the odd ones.
constexpr int OnCourseGridRows = 9;

}  // namespace

CompetitorPopUpEntries CompetitorPopUpFor(const TimingSession& session, int gridKind, int selectedRow,
                                          const QString& bib)
{
    const TimingEditorLauncher& editors = TimingEditors();
    CompetitorPopUpEntries p;
    p.Caption = QStringLiteral("Bib - ") + bib;
    // Grid kind 2 is the on-course grid, the one kind for which selectedRow is read. Kind 1 gets
    // no DNF and no swap with the start.
    p.DNF = Entry("DN&F", gridKind != 1);
    p.Edit = Entry("&Edit", editors.Available(TimingEditor::Competitor));
    p.PassedBib = Entry("&Passed bib . . .", false);
    p.PassedBy = Entry("&Was passed by bib . . .", false);
    if (gridKind == 2) {
        if (selectedRow < 0 || selectedRow >= OnCourseGridRows) {
            LogError(session.Flavour.UnitName(), 1101, QStringLiteral("Row index out of bounds"));
        } else {
            // Neighbouring competitors are two rows apart. From row 3, row 5 supplies the bib that
            // was passed and row 1 the bib that passed this one; from row 7, row 9 is outside the
            // grid, so the passed entry stays disabled with its dotted caption.
            if (selectedRow + 2 < OnCourseGridRows) {
                const QString other = session.OnCourseBibAtRow(selectedRow + 2);
                if (!other.isEmpty())
                    p.PassedBib = Entry(QStringLiteral("&Passed bib ") + other);
            }
            if (selectedRow - 2 >= 0) {
                const QString other = session.OnCourseBibAtRow(selectedRow - 2);
                if (!other.isEmpty())
                    p.PassedBy = Entry(QStringLiteral("&Was passed by bib ") + other);
            }
        }
    }
    p.SwapWithStart = Entry("Swap with &Start", gridKind == 2 || gridKind == 3);
    // The emptiness test must come first, because front() on an empty list is undefined. A blank
    // first entry counts as no finisher.
    const bool finisherThere = !session.Finished.isEmpty() && !session.Finished.front().isEmpty();
    p.SwapWithFinisher = Entry("Swap with F&inisher", (gridKind == 1 || gridKind == 2) && finisherThere);
    // Sending to the Dak board or the CODI overlay is offered only with the
    // opener's Dak box.
    p.ToDak = Entry("To &Dak");
    p.ToCodi = Entry("To CODI");
    p.ToDak.Visible = p.ToCodi.Visible = session.DakBoxVisible;
    p.WidenDNFAndEdit = !session.DakBoxVisible;
    p.TODEdit = Entry("&TOD Edit", editors.Available(TimingEditor::TimeOfDay));
    p.TODFix = Entry("TOD Fi&x", editors.Available(TODFixEditor(session)));
    p.Cancel = Entry("&Cancel");
    return p;
}

DNFPopUpEntries DNFPopUpFor(const TimingSession& session, const QString& bib)
{
    const TimingEditorLauncher& editors = TimingEditors();
    DNFPopUpEntries p;
    // The last on-course place decides whether there is room; the other places are not looked at.
    p.Caption = QStringLiteral("Bib - ") + bib;
    // Back on course only while there is room.
    p.UndoDNF = Entry("&Undo DNF (put back on course)", session.OnCourse[3].isEmpty());
    p.Edit = Entry("&Edit", editors.Available(TimingEditor::Competitor));
    p.TODEdit = Entry("&TOD Edit", editors.Available(TimingEditor::TimeOfDay));
    p.TODFix = Entry("TOD &Fix", editors.Available(TODFixEditor(session)));
    p.Cancel = Entry("&Cancel");
    return p;
}

IntervalPopUpEntries IntervalPopUpFor(const TimingSession& session, const QString& bib)
{
    static const char* const missedCaptions[6] = {"&Int 1 missed", "I&nt 2 missed", "In&t 3 missed",
                                                  "Int 4 missed",  "Int 5 missed",  "Int 6 missed"};
    const SexType& half = session.Half();
    // These counts come from the half's header, not from the run, so the entries are first enabled
    // by what is configured and then narrowed by what the competitor's run holds.
    const int n = half.NonComp.Header.NumIntervals;
    const int s = half.NonComp.Header.STData.STNumSTs;

    IntervalPopUpEntries p;
    p.Caption = QStringLiteral("Bib - ") + bib + QStringLiteral(" Intervals");
    for (int k = 1; k <= 6; ++k) {
        p.FalseInt[k - 1] = Entry(QStringLiteral("False Int &%1").arg(k), k <= n);
        p.IntMissed[k - 1] = Entry(QString::fromUtf8(missedCaptions[k - 1]), k <= n);
    }
    for (int i = 1; i <= 3; ++i) {
        p.FalseSpeed[i - 1] = Entry(QStringLiteral("False Speed %1").arg(i), i <= s);
        p.SpeedMissed[i - 1] = Entry(QStringLiteral("Speed %1 missed").arg(i), i <= s);
    }
    p.Cancel = Entry("&Cancel");

    int slot = 0;
    // Without a slot there is no run to read, so the entries keep the state given by the
    // configured counts alone.
    if (!session.FindSlot(bib, slot))
        return p;
    const TimeType& run = session.RunOf(slot);
    // The bound of 6 keeps k - 1 inside the entry arrays even if the header holds a larger count.
    // The run's own arrays are read from index 1.
    for (int k = 1; k <= std::min(n, 6); ++k) {
        p.FalseInt[k - 1].Enabled = run.MicroInterval[k] != 0;
        // The value -1 marks an intermediate as missed, so its entry turns into the undo. Being
        // nonzero, it also leaves the "False Int" entry enabled.
        if (run.MicroInterval[k] == -1)
            p.IntMissed[k - 1].Caption = QStringLiteral("undo ") + QString::fromUtf8(missedCaptions[k - 1]);
    }
    for (int i = 1; i <= std::min(s, 3); ++i) {
        // A false speed can be chosen only when a speed above zero comes out of the run; the
        // missed mark is read separately, from the trap's start time.
        p.FalseSpeed[i - 1].Enabled = SpeedTrapSpeed(run, i) > 0;
        if (run.MicroStartOfSpeed[i] == -1)
            p.SpeedMissed[i - 1].Caption = QStringLiteral("undo Speed %1 missed").arg(i);
    }
    return p;
}

// Finds the speed trap whose start shares a timer input with intermediate k, or returns 0 if there
// is none. It goes in two steps, from k to an input of timer 1 and from that input to a trap.
int SpeedTrapForIntermediate(int k)
{
    const int traps = std::min(CurrentHalf().NonComp.Header.STData.STNumSTs, 3);
    if (traps < 1 || k < 1 || k > 6)
        return 0;
    const TimingDataType& data = WorkingTimingData();
    const int inputs = std::min(InputsOfMappedTimer(1, data).NumInputs, 16);
    int input = 0;
    // Intermediate k is mapped as k + 2, so k = 1 looks for the value 3. The loop stops at the
    // first match, so the lowest input wins.
    for (int i = 1; i <= inputs && input == 0; ++i)
        if (data.TimerMapping[1][i] == k + 2)
            input = i;
    // Leaving here keeps an unmapped intermediate from matching a trap whose start input is 0.
    if (input == 0)
        return 0;
    int trap = 0;
    // There is no early exit, so if two traps start on the same input the higher-numbered one is
    // returned.
    for (int j = 1; j <= traps; ++j)
        if (data.STStart[j] == input)
            trap = j;
    return trap;
}

QPoint ClampPopUpPosition(const QPoint& opened, const QPoint& moved)
{
    // The range is measured from where the pop-up opened, not from its last position, so repeated
    // moves cannot add up. Opened at (500, 300), it stays within x 100 to 900 and y 100 to 700,
    // with more room downwards than upwards.
    return {std::clamp(moved.x(), opened.x() - 400, opened.x() + 400),
            std::clamp(moved.y(), opened.y() - 200, opened.y() + 400)};
}
