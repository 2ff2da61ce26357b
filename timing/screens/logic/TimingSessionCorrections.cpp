// The operator's corrections of the session (false start, false finish and
// their undo), the practice impulses, and the impulses that only add to a
// run on course: intermediates, hand timing and System B.

#include <cstdlib>

#include "core/ChangeStamps.h"
#include "core/ErrorLog.h"
#include "core/RaceState.h"
#include "core/TimeTexts.h"
#include "core/UndoStacks.h"
#include "scoring/LiveResultQueue.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/screens/logic/ScreenOutputTexts.h"
#include "timing/screens/logic/TimingSeams.h"
#include "timing/screens/logic/TimingSession.h"

namespace {

QString TimeText(int64_t micro) { return FormatMicroseconds(micro, 15); }

// Writes an action into the queue row of a sequence the run stored, but only
// when that row still holds the run's time: the queue starts again at 1 with
// each program run, so a sequence kept from an earlier one may name a row
// of another impulse.
// The queue row of that sequence when it holds the run's own impulse, else 0.
int32_t OwnQueueRow(int32_t sequence, int64_t runTime)
{
    if (sequence <= 0)
        return 0;
    TimingQueueModel& grid = TimingQueue().TimesGrid();
    if (sequence > grid.EventCount() || grid.Row(sequence).MicroTime != runTime)
        return 0;
    return sequence;
}

// The topmost occupied on-course place (the latest starter), or -1.
int LatestStarterIndex(const std::array<QString, 4>& onCourse)
{
    for (int i = 3; i >= 0; --i)
        if (!onCourse[i].isEmpty())
            return i;
    return -1;
}

// Backup impulses are kept within this distance of the start or finish they
// belong to.
constexpr int64_t BackupWindowMicro = 2000000;

bool WithinBackupWindow(int64_t backup, int64_t timed) { return std::llabs(backup - timed) < BackupWindowMicro; }

}  // namespace

// ---------------------------------------------------------------- false start and finish

void TimingSession::FalseStartButtonClick()
{
    try {
        if (OnCourse[0].isEmpty())
            return;
        const int index = LatestStarterIndex(OnCourse);
        const QString bib = OnCourse[index];
        int slot = 0;
        if (!FindSlot(bib, slot))
            return;
        CompetitorType& comp = Half().Comps[slot];
        TimeType& run = RunOf(slot);
        // A sequence that names another impulse's row is neither marked nor
        // given back by the undo.
        const int32_t own = OwnQueueRow(run.StartSequence, run.MicroStart);
        PushUndo(UndoFSStack(), run.SystemStart, run.MicroStart, comp.Bib, own);
        SetTimeAction(own, QStringLiteral("False Start"));
        run.MicroStart = 0;
        run.Alt1Start = 0;
        run.Alt2Start = 0;

        // Back to the start: the competitor waiting there goes behind it.
        OnCourse[index].clear();
        StartBibCell = DisplayBib(comp.Bib);
        CommitStartBib();
        WriteLog(PaddedBib(bib) + QStringLiteral(" false start"));
        UpdateScoreboardCount();
        if (LiveResultsOn(bib))
            QueueLiveResult(u'C', slot, QStringLiteral("A"), QString(), QString());
        StampCompetitorChange(comp);
        RedrawRequest what;
        what.OnCourse = what.Start = what.Buttons = true;
        Redraw(what);
    }
    LOG_CATCH(Flavour.UnitName(), 1301)
}

void TimingSession::FalseFinishButtonClick()
{
    try {
        if (Finished.isEmpty() || Finished.front().isEmpty())
            return;
        const QString bib = Finished.front();
        if (!OnCourse[3].isEmpty()) {
            // Putting it back would push the latest starter off the course,
            // and its finish would then go to a later one.
            WriteLog(PaddedBib(bib) + QStringLiteral(" false finish refused (four on course, bib ") + OnCourse[3] +
                     QStringLiteral(" would be dropped)"));
            return;
        }
        OnCourse[3] = OnCourse[2];
        OnCourse[2] = OnCourse[1];
        OnCourse[1] = OnCourse[0];
        OnCourse[0] = bib;
        RedrawRequest what;
        what.OnCourse = what.Finished = what.Leaders = what.Buttons = true;
        int slot = 0;
        if (!FindSlot(bib, slot)) {
            Redraw(what);
            return;
        }
        CompetitorType& comp = Half().Comps[slot];
        TimeType& run = RunOf(slot);
        const int32_t own = OwnQueueRow(run.FinishSequence, run.MicroFinish);
        PushUndo(UndoFFStack(), 0, run.MicroFinish, comp.Bib, own);
        SetTimeAction(own, QStringLiteral("False Finish"));
        run.MicroFinish = 0;
        run.Alt1Fini = 0;
        run.Alt2Fini = 0;
        // A disqualification is not a finish: it stays, and the undo's
        // finish keeps it too.
        if (run.Status != 4)
            run.Status = 0;
        if (!IsForerunnerCode(comp.Bib) && FisLiveOn())
            FisLive().ClearTime(comp.Bib, 0);
        RemoveFromFinished(bib);
        WriteLog(PaddedBib(bib) + QStringLiteral(" false finish"));
        UpdateScoreboardCount();
        if (LiveResultsOn(bib))
            QueueLiveResult(u'C', slot, QStringLiteral("A%1").arg(RunNumber), QString(), QString());
        StampCompetitorChange(comp);
        Redraw(what);
    }
    LOG_CATCH(Flavour.UnitName(), 1302)
}

// ---------------------------------------------------------------- undo

void TimingSession::UndoFSButtonClick()
{
    try {
        UndoStackType& stack = UndoFSStack();
        if (stack.Count <= 0 || !OnCourse[3].isEmpty())
            return;
        int slot = 0;
        const bool atStart =
            !StartBibKeep.isEmpty() && FindSlot(StartBibKeep, slot) && Half().Comps[slot].Bib == stack.UndoBib[1];
        if (!atStart) {
            WriteLog(QStringLiteral("Undo false start not done: bib ") + DisplayBib(stack.UndoBib[1]) +
                     QStringLiteral(" is not at the start"));
            return;
        }
        WriteLog(QStringLiteral("Undo false start"));
        const int32_t sequence = stack.UndoSequence[1];
        const int32_t pcTime = static_cast<int32_t>(stack.UndoSystemStart[1]);
        const int64_t time = stack.UndoTime[1];
        // Used up whatever the start handler decides.
        PopUndo(stack);
        StartReceived(sequence, pcTime, time);
        RedrawRequest what;
        what.Buttons = true;
        Redraw(what);
    }
    LOG_CATCH(Flavour.UnitName(), 1303)
}

void TimingSession::UndoFFButtonClick()
{
    try {
        UndoStackType& stack = UndoFFStack();
        if (stack.Count <= 0)
            return;
        int slot = 0;
        const bool next =
            !OnCourse[0].isEmpty() && FindSlot(OnCourse[0], slot) && Half().Comps[slot].Bib == stack.UndoBib[1];
        if (!next) {
            WriteLog(QStringLiteral("Undo false finish not done: bib ") + DisplayBib(stack.UndoBib[1]) +
                     QStringLiteral(" is not the next to finish"));
            return;
        }
        WriteLog(QStringLiteral("Undo false finish"));
        const int32_t sequence = stack.UndoSequence[1];
        const int64_t time = stack.UndoTime[1];
        PopUndo(stack);
        FinishReceived(sequence, time);
        RedrawRequest what;
        what.Buttons = true;
        Redraw(what);
    }
    LOG_CATCH(Flavour.UnitName(), 1304)
}

// ---------------------------------------------------------------- practice

void TimingSession::PracticeStartButtonClick()
{
    try {
        const int64_t time = static_cast<int64_t>(Clock().TimeOfDayMs() / 1000) * 1000000;
        StartReceived(0, Clock().TimeOfDayMs(), time);
    }
    LOG_CATCH(Flavour.UnitName(), 1305)
}

void TimingSession::PracticeFinishButtonClick()
{
    try {
        const int64_t time = static_cast<int64_t>(Clock().TimeOfDayMs() / 1000) * 1000000;
        FinishReceived(0, time);
    }
    LOG_CATCH(Flavour.UnitName(), 1306)
}

// ---------------------------------------------------------------- intermediates

void TimingSession::IntermediateReceived(int32_t sequence, int n, int64_t microTime)
{
    try {
        SexType& half = Half();
        const int32_t minimumSeconds = half.NonComp.RunData[RunNumber].IntervalMinTime[n];
        QString bib;
        int slot = 0;
        for (const QString& candidate : OnCourse) {
            int s = 0;
            if (candidate.isEmpty() || !FindSlot(candidate, s))
                continue;
            const TimeType& run = RunOf(s);
            if (run.MicroInterval[n] != 0)
                continue;
            if (minimumSeconds != 0 &&
                (microTime - run.MicroStart) / 1000 <= static_cast<int64_t>(minimumSeconds) * 1000)
                continue;
            bib = candidate;
            slot = s;
            break;
        }
        if (bib.isEmpty()) {
            WriteLog(QStringLiteral("Intermediate %1 at ").arg(n) + TimeText(microTime) +
                     QStringLiteral(" not assigned"));
            SetTimeAction(sequence, QStringLiteral("Int %1 not used").arg(n));
            return;
        }

        CompetitorType& comp = half.Comps[slot];
        RunOf(slot).MicroInterval[n] = microTime;
        SetTimeAction(sequence, QStringLiteral("Int %1 to bib ").arg(n) + comp.Bib);
        WriteLog(PaddedBib(bib) + QStringLiteral(" intermediate %1 ").arg(n) + TimeText(microTime) +
                 QStringLiteral(" run %1").arg(RunNumber));
        WriteLog(PaddedBib(bib) + QStringLiteral(" split %1 ").arg(n) + RunResultText(comp, 10 * RunNumber + n));
        StampCompetitorChange(comp);

        const int code = Flavour.IntermediateResultCode(n);
        const int leaderCode = Flavour.CumulativeCode();
        if (DakBoxVisible && BibToCodi == bib)
            CodiIntermediateFreeze(slot, n);
        if (BibToDak == bib)
            DakDiffString = DifferenceFromWinnerString(slot, leaderCode, code);
        if (LiveResultsOn(bib))
            QueueLiveResult(u'C', slot, QStringLiteral("I%1").arg(RunNumber), QString(), QString());
        if (!IsForerunnerCode(comp.Bib) && FisLiveOn()) {
            FisLive().Intermediate(comp.Bib, FormatMilliseconds(GetRunTime(comp, code), 10).trimmed(),
                                   DifferenceFromWinnerString(slot, leaderCode, code),
                                   QString::number(RankInRun(comp, slot, code)), n, false, microTime);
        }
        RedrawRequest what;
        what.OnCourse = true;
        Redraw(what);
    }
    LOG_CATCH(Flavour.UnitName(), 1307)
}

// ---------------------------------------------------------------- hand timing and System B

namespace {

struct BackupKind {
    const char* Name;  // "Hand Timing", "System B"
    int64_t TimeType::*Start;
    int64_t TimeType::*Finish;
};
constexpr BackupKind HandTiming{"Hand Timing", &TimeType::Alt1Start, &TimeType::Alt1Fini};
constexpr BackupKind SystemB{"System B", &TimeType::Alt2Start, &TimeType::Alt2Fini};

// A backup impulse is stored once per run: a second one is logged and left.
void StoreBackup(TimingSession& session, const BackupKind& kind, bool finish, const QString& bib, int slot,
                 int64_t microTime)
{
    int64_t& field = session.RunOf(slot).*(finish ? kind.Finish : kind.Start);
    const QString what = QString::fromUtf8(kind.Name) + (finish ? QStringLiteral(" Finish") : QStringLiteral(" Start"));
    if (field != 0) {
        session.WriteLog(session.PaddedBib(bib) + QLatin1Char(' ') + what + QStringLiteral(" not assigned ") +
                         TimeText(microTime));
        return;
    }
    field = microTime;
    session.WriteLog(session.PaddedBib(bib) + QLatin1Char(' ') + what + QStringLiteral(" assigned ") +
                     TimeText(microTime) + QStringLiteral(" run %1").arg(session.RunNumber));
}

void BackupStartReceived(TimingSession& session, const BackupKind& kind, int64_t microTime)
{
    // The latest starter when the impulse is close to its start, else the
    // competitor waiting at the start.
    const int index = LatestStarterIndex(session.OnCourse);
    int slot = 0;
    if (index >= 0 && session.FindSlot(session.OnCourse[index], slot) &&
        WithinBackupWindow(microTime, session.RunOf(slot).MicroStart)) {
        StoreBackup(session, kind, false, session.OnCourse[index], slot, microTime);
        return;
    }
    const QString waiting = session.StartBibKeep;
    if (!waiting.isEmpty() && session.FindOrMakeForerunner(waiting, slot)) {
        StoreBackup(session, kind, false, waiting, slot, microTime);
        return;
    }
    session.WriteLog(QString::fromUtf8(kind.Name) + QStringLiteral(" Start ") + TimeText(microTime) +
                     QStringLiteral(" not assigned"));
}

void BackupFinishReceived(TimingSession& session, const BackupKind& kind, int64_t microTime)
{
    // The latest finisher when the impulse is close to its finish, else the
    // next to finish.
    int slot = 0;
    if (!session.Finished.isEmpty() && !session.Finished.front().isEmpty() &&
        session.FindSlot(session.Finished.front(), slot) &&
        WithinBackupWindow(microTime, session.RunOf(slot).MicroFinish)) {
        StoreBackup(session, kind, true, session.Finished.front(), slot, microTime);
        return;
    }
    if (!session.OnCourse[0].isEmpty() && session.FindSlot(session.OnCourse[0], slot)) {
        StoreBackup(session, kind, true, session.OnCourse[0], slot, microTime);
        return;
    }
    session.WriteLog(QString::fromUtf8(kind.Name) + QStringLiteral(" Finish ") + TimeText(microTime) +
                     QStringLiteral(" not assigned"));
}

}  // namespace

void TimingSession::HandStartReceived(int32_t /*sequence*/, int32_t /*pcTimeMs*/, int64_t microTime)
{
    try {
        BackupStartReceived(*this, HandTiming, microTime);
    }
    LOG_CATCH(Flavour.UnitName(), 1308)
}

void TimingSession::HandFinishReceived(int64_t microTime)
{
    try {
        BackupFinishReceived(*this, HandTiming, microTime);
    }
    LOG_CATCH(Flavour.UnitName(), 1309)
}

void TimingSession::SystemBStartReceived(int32_t /*sequence*/, int32_t /*pcTimeMs*/, int64_t microTime)
{
    try {
        BackupStartReceived(*this, SystemB, microTime);
    }
    LOG_CATCH(Flavour.UnitName(), 1310)
}

void TimingSession::SystemBFinishReceived(int64_t microTime)
{
    try {
        BackupFinishReceived(*this, SystemB, microTime);
    }
    LOG_CATCH(Flavour.UnitName(), 1311)
}
