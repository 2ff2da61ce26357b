/*
 * Pairs start and finish impulses with bibs and writes the resulting times into the race's
 * records. Poll takes impulses from the timing queue, the operator supplies bibs, and whichever
 * comes first waits in a PairingQueue until its counterpart arrives; AssignStart or AssignFinish
 * then fills the run, logs it and refreshes the lists the windows draw. Net times name their bib
 * and go past the queues. Show must run before Poll does anything, and busy_ holds Poll off while
 * an operator's action is in progress. Undo takes an assignment back and returns either the bib or
 * the time to the head of its queue.
 */
#include "timing/screens/logic/XcTimingEngine.h"

#include <QDateTime>

#include "core/ChangeStamps.h"
#include "core/CompetitorLists.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceLifecycle.h"
#include "core/RaceLogs.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/LiveResultQueue.h"
#include "scoring/Ranks.h"
#include "scoring/ResultTexts.h"
#include "scoring/RunTimes.h"
#include "timing/devices/input/TimingQueue.h"
#include "timing/screens/logic/ScreenBasics.h"
#include "timing/screens/logic/TimingSeams.h"

namespace {

// A net time's channel is this base plus the bib, so channel 1042 is bib 42. Channel 1000 itself
// is not above the base and is passed over.
constexpr int32_t NetTimeChannelBase = 1000;

}  // namespace

// ---------------------------------------------------------------- pairing queue

int PairingQueue::State() const
{
    // The head's kind speaks for the whole queue, because the engine never lets times and bibs
    // wait together: an arrival of the other kind takes the head instead of joining. Code that
    // adds entries must keep this true. 0 is empty, 1 means waiting times, 2 waiting bibs.
    if (entries_.empty())
        return 0;
    return entries_.front().IsTime ? 1 : 2;
}

void PairingQueue::PushTime(int32_t ms, const QString& source)
{
    Entry e;
    e.IsTime = true;
    e.TimeMs = ms;
    e.Source = source;
    entries_.push_back(e);
}

void PairingQueue::PushBib(const QString& bib, const QString& name)
{
    Entry e;
    e.Bib = bib;
    e.Name = name;
    entries_.push_back(e);
}

void PairingQueue::PutAtHead(const Entry& entry) { entries_.push_front(entry); }

// The queue must not be empty, since front() on an empty container is undefined. The engine's
// callers test State() first; RemoveHead is the variant that tolerates an empty queue.
PairingQueue::Entry PairingQueue::TakeHead()
{
    Entry e = entries_.front();
    entries_.pop_front();
    return e;
}

void PairingQueue::RemoveHead()
{
    if (!entries_.empty())
        entries_.pop_front();
}

void PairingQueue::RemoveNewest()
{
    if (!entries_.empty())
        entries_.pop_back();
}

bool PairingQueue::HoldsBib(const QString& bib) const
{
    // Both sides are trimmed and upper-cased, so "a7 " and "A7" count as the same bib. Waiting
    // times are passed over.
    const QString wanted = TrimText(bib).toUpper();
    for (const Entry& e : entries_)
        if (!e.IsTime && TrimText(e.Bib).toUpper() == wanted)
            return true;
    return false;
}

std::vector<QStringList> PairingQueue::Rows() const
{
    std::vector<QStringList> rows;
    const int n = Count();
    // Rows go from newest to oldest: three entries are listed as places 3, 2, 1. The head, which
    // is paired next, is therefore the bottom row, and this is why inserting at the bottom means
    // putting at the head.
    for (int k = n - 1; k >= 0; --k) {
        const Entry& e = entries_[static_cast<size_t>(k)];
        const QString place = QString::number(k + 1);
        if (e.IsTime)
            rows.push_back({place, XcTimeText(e.TimeMs), e.Source});
        else
            rows.push_back({place, e.Bib, e.Name});
    }
    return rows;
}

QString XcTimeText(int32_t ms) { return FormatMillisecondsThousandths(ms, 12); }

// ---------------------------------------------------------------- the engine

XcTimingEngine::XcTimingEngine(int lanes) : lanes_(lanes == 2 ? 2 : 1)
{
    for (auto& w : startWidths_)
        w = lanes_ == 2 ? std::vector<int>{40, 60, 120} : std::vector<int>{50, 80, 220};
}

// Searches both halves, not just the current one. The result points into the race's own records,
// so a write through it changes the race; each operation looks the bib up afresh, because a bib
// that was queued or listed earlier may be gone by now. An empty bib or no match gives a Found
// that tests false.
XcTimingEngine::Found XcTimingEngine::FindBib(const QString& bib)
{
    Found f;
    int index = 0;
    int sex = 0;
    if (TrimText(bib).isEmpty() || !FindBibInEitherSex(Race(), TrimText(bib), index, sex))
        return f;
    f.Competitor = &Race().Sexes[sex].Comps[index];
    f.Index = index;
    f.Sex = sex;
    return f;
}

bool XcTimingEngine::InAnyStartQueue(const QString& bib) const
{
    // The second lane's queue counts only with two lanes; a single-lane engine does not use it.
    return queues_[StartLane1].HoldsBib(bib) || (lanes_ == 2 && queues_[StartLane2].HoldsBib(bib));
}

QString XcTimingEngine::PrinterLine(const CompetitorType& c)
{
    return PadRight(c.Bib, 3) + PadRight(c.Name, 17) + PadLeft(c.Team, 4);
}

void XcTimingEngine::WriteLog(const QString& text) { AddToTimingLog(text, true); }

void XcTimingEngine::Changed()
{
    // The column widths are settled before the window is told to redraw. quiet_ holds back the
    // callback alone, so the widths stay up to date during a bulk load.
    UpdateQueueDisplay();
    if (OnChanged && quiet_ == 0)
        OnChanged();
}

QString XcTimingEngine::ClockText()
{
    return ClockTextOf(TimingScreenClock().Now().time()) + QStringLiteral("      ");
}

// ------------------------------------------------ lifecycle

void XcTimingEngine::Show(const QString& timerTypeText)
{
    // While busy_ is above 0 Poll returns at once, so impulses stay in the timing queue and cannot
    // change the pairing queues halfway through an operation or under an open prompt.
    BusyScope busy(busy_);
    try {
        if (timerTypeText == QLatin1String("ALGE TdC4000"))
            Prompt().Information(NetTimeTimerNotice());
        for (PairingQueue& q : queues_)
            q.Clear();
        for (auto& w : startWidths_)
            w = lanes_ == 2 ? std::vector<int>{40, 60, 120} : std::vector<int>{50, 80, 220};
        startDone_.clear();
        finishDoneBibs_.clear();
        finishDone_.clear();
        leaders_.clear();
        loggedUnknown_.clear();

        WriteLog(QString());
        if (lanes_ == 2)
            WriteLog(QStringLiteral("Starting XC Timing Session, Run ") + QString::number(RunNumber));
        else
            WriteLog(QStringLiteral("Starting XC Timing Session, Run ") + QString::number(RunNumber) +
                     QStringLiteral(", ") + SexTitle());
        WriteLog(QString());

        // Impulses queued before the opening are never used.
        TimeSequence = TimingQueue().TimeSequence();
        // 0 means no time received yet, which turns off Duplicate and its buttons until the first
        // impulse of this session.
        lastTime_ = {0, 0, 0};
        showing_ = true;
        RefreshLeaders();
    }
    LOG_CATCH(UnitName(), 1)
    Changed();
}

bool XcTimingEngine::CloseQuery()
{
    BusyScope busy(busy_);
    try {
        // Each queue that still holds entries adds a line to the question; with all queues empty
        // the window closes unasked. After an exception the answer is also true, so an error here
        // cannot keep the window open.
        QString lines;
        if (lanes_ == 2) {
            if (!queues_[StartLane1].Empty() || !queues_[StartLane2].Empty())
                lines += QStringLiteral("- The start queues aren't empty\r");
        } else if (!queues_[StartLane1].Empty()) {
            lines += QStringLiteral("- The start queue is not empty\r");
        }
        if (!queues_[Finish].Empty())
            lines += QStringLiteral("- The finish queue is not empty\r");
        if (lines.isEmpty())
            return true;
        return Prompt().Confirm(QStringLiteral("Data may be lost!\r\r") + lines + QStringLiteral("\r\r") +
                                QStringLiteral("Are you sure you want to close?"));
    }
    LOG_CATCH(UnitName(), 2)
    return true;
}

void XcTimingEngine::Close() { showing_ = false; }

// ------------------------------------------------ the poll

void XcTimingEngine::Poll()
{
    if (!showing_ || busy_ > 0)
        return;
    try {
        int32_t channel = 0;
        int64_t microTime = 0;
        int32_t pcTime = 0;
        bool any = false;
        // showing_ and busy_ are tested again before each impulse, so the loop stops between two
        // impulses once the session is closed or an operation has begun. What is left waits for a
        // later poll.
        while (showing_ && busy_ == 0 && TimingQueue().TimeAvailable(TimeSequence, channel, microTime, pcTime)) {
            any = true;
            // The division drops what is below a millisecond. A full day is 86,400,000 ms, so a
            // time of day fits in 32 bits. A net time of -1000 us becomes -1, the value
            // NetTimeReceived takes as DNF.
            const auto ms = static_cast<int32_t>(microTime / 1000);
            if (channel == 1)
                TimeReceived(StartLane1, TimeSequence, ms);
            else if (channel == 2)
                TimeReceived(Finish, TimeSequence, ms);
            else if (channel == 3 && lanes_ == 2)
                TimeReceived(StartLane2, TimeSequence, ms);
            else if (channel > NetTimeChannelBase)
                NetTimeReceived(channel - NetTimeChannelBase, ms);
            // Any other channel is passed over.
        }
        // TimeReceived reports its own changes, but NetTimeReceived does not, so without this call
        // a net time would not reach the window.
        if (any)
            Changed();
    }
    LOG_CATCH(UnitName(), 3)
}

// ------------------------------------------------ operations

void XcTimingEngine::TimeReceived(Queue queue, int32_t sequence, int32_t ms, const QString& source)
{
    try {
        if (queue == StartLane2 && lanes_ != 2)
            return;
        // Noted before pairing, so Duplicate can repeat the time whether it was paired or is still
        // waiting.
        lastTime_[queue] = ms;
        const QString t = XcTimeText(ms);
        // Sequence 0 stands for a time that did not come from the timing queue: Duplicate and
        // KeyboardImpulse pass it to leave out the "received" line.
        if (sequence != 0) {
            if (queue == StartLane1)
                WriteLog(QStringLiteral("Start received  ") + t);
            else if (queue == StartLane2)
                WriteLog(QStringLiteral("Start2 received  ") + t);
            else
                WriteLog(QStringLiteral("Finish received  ") + t);
        }
        PairingQueue& q = queues_[queue];
        // If bibs are waiting, the longest-waiting one takes this time; otherwise the time joins
        // the queue. The head is removed before the assignment, so an assignment that fails does
        // not leave the bib waiting.
        if (q.State() == 2) {
            const PairingQueue::Entry head = q.TakeHead();
            if (queue == Finish)
                AssignFinish(ms, head.Bib);
            else
                AssignStart(queue, ms, head.Bib);
        } else {
            q.PushTime(ms, source);
        }
    }
    LOG_CATCH(UnitName(), 10)
    Changed();
}

void XcTimingEngine::BibEntered(Queue queue, const QString& bib) { BibEnteredCounting(queue, bib, nullptr); }

// With a null skipped, a bib that is already waiting raises a beep and a warning. With a counter
// it is only counted, so that a bulk load can report all of them in one message.
void XcTimingEngine::BibEnteredCounting(Queue queue, const QString& bib, int* skipped)
{
    BusyScope busy(busy_);
    try {
        if (queue == StartLane2 && lanes_ != 2)
            return;
        const QString trimmed = TrimText(bib);
        const Found f = FindBib(trimmed);
        if (!f)
            return;
        PairingQueue& q = queues_[queue];
        // A bib waiting in either start lane is never started from the
        // other one as well, not even by a time waiting there.
        if (IsStart(queue) ? InAnyStartQueue(trimmed) : q.HoldsBib(trimmed)) {
            if (skipped) {
                ++*skipped;
            } else {
                Prompt().Beep();
                Prompt().Warning(trimmed + QStringLiteral("\r\r") +
                                 (IsStart(queue) ? QStringLiteral("This bib is already in the start queue!")
                                                 : QStringLiteral("This bib is already in the finish queue!")));
            }
        } else if (q.State() == 1) {
            const PairingQueue::Entry head = q.TakeHead();
            if (queue == Finish)
                AssignFinish(head.TimeMs, trimmed);
            else
                AssignStart(queue, head.TimeMs, trimmed);
        } else {
            q.PushBib(trimmed, f.Competitor->Name);
        }
    }
    LOG_CATCH(UnitName(), 11)
    Changed();
}

// A bib that is not found is handed to ResolveRunSlot for the current half and run. If that yields
// a slot, the bib is searched again, because callers need the competitor and half that FindBib
// supplies; slot 0 means the entry is dropped.
bool XcTimingEngine::ResolveTyped(const QString& bib, Found& found)
{
    found = FindBib(bib);
    if (found)
        return true;
    int slot = 0;
    ResolveRunSlot(CurrentHalf(), bib, slot, RunNumber);
    if (slot == 0)
        return false;
    found = FindBib(bib);
    return static_cast<bool>(found);
}

QString XcTimingEngine::ResultText(const CompetitorType& c) const
{
    // A run kept DNF by a finish that is not after its start has no time to show.
    const QString text = XCRunResultText(c, RunNumber);
    // The range of RunNumber is tested before it is used as an index into Time.
    if (text.isEmpty() && RunNumber >= 1 && RunNumber <= 3 && c.Time[RunNumber].Status == 2)
        return QStringLiteral("DNF");
    return text;
}

bool XcTimingEngine::ConfirmRestart(const CompetitorType& c, const QString& bib) const
{
    const TimeType& run = c.Time[RunNumber];
    // A run with neither a start nor a finish has nothing to lose, so the operator is not asked.
    if (run.MicroStart == 0 && run.MicroFinish == 0)
        return true;
    return Prompt().Confirm(bib + QStringLiteral("\r\rThis competitor already has a start or finish time in this "
                                                 "run.\rA new start replaces them.\r\rStart this bib again?"));
}

void XcTimingEngine::KeyBib(Queue queue, const QString& text)
{
    BusyScope busy(busy_);
    try {
        const QString bib = TrimText(text);
        if (bib.isEmpty())
            return;
        Found f;
        if (!ResolveTyped(bib, f))
            return;
        // A start keyed for a run that has a start or a finish overwrites
        // them when it is paired: only on the operator's word.
        if (IsStart(queue) && !InAnyStartQueue(bib) && !ConfirmRestart(*f.Competitor, bib))
            return;
        BibEntered(queue, bib);
    }
    LOG_CATCH(UnitName(), 12)
}

void XcTimingEngine::AssignStart(Queue lane, int32_t ms, const QString& bib)
{
    try {
        const QString t = XcTimeText(ms);
        const Found f = FindBib(bib);
        // The time has already left its queue at this point, so this log line is what remains of
        // it when the bib no longer exists.
        if (!f) {
            WriteLog((lane == StartLane2 ? QStringLiteral("Start2 ") : QStringLiteral("Start  ")) + t +
                     QStringLiteral(" not assigned to Bib ") + bib + QStringLiteral(" (bib not found)"));
            return;
        }
        CompetitorType& c = *f.Competitor;
        StartDone row;
        row.Bib = bib;
        row.TimeMs = ms;
        row.Name = c.Name;
        row.Lane = lane == StartLane2 ? 2 : 1;
        // The newest assignment goes to the front, which FindLaneStart relies on to find a lane's
        // latest start. The list is cut to DoneRows, so older starts can no longer be undone from
        // here.
        startDone_.push_front(row);
        while (static_cast<int>(startDone_.size()) > DoneRows)
            startDone_.pop_back();

        TimeType& run = c.Time[RunNumber];
        // A started run counts as DNF (2) until a finish turns it into TIME (1). The old finish is
        // cleared because it belongs to the start being replaced.
        run.Status = 2;
        // Widening comes before the multiplication: 36,000,123 ms times 1000 does not fit in 32
        // bits.
        run.MicroStart = int64_t{ms} * 1000;
        run.MicroFinish = 0;
        // The stamp follows the change to the run. It tells a holder of an earlier copy, such as
        // the TOD fix, that the record has moved on and must not be overwritten.
        StampCompetitorChange(c);

        WriteLog((lane == StartLane2 ? QStringLiteral("Start2 ") : QStringLiteral("Start  ")) + t +
                 QStringLiteral(" assigned to Bib ") + bib);
        TimingScreenOutputs& out = TimingOutputs();
        if (out.TimerHasPrinter()) {
            out.SendToPrinter(PrinterLine(c));
            out.SendToPrinter(QStringLiteral("Assign St ") + t);
            out.SendToPrinter(QString());
        }
    }
    LOG_CATCH(UnitName(), 13)
}

void XcTimingEngine::AssignFinish(int32_t ms, const QString& bib)
{
    try {
        const QString t = XcTimeText(ms);
        const Found f = FindBib(bib);
        if (!f) {
            WriteLog(QStringLiteral("Finish ") + t + QStringLiteral(" not assigned to Bib ") + bib +
                     QStringLiteral(" (bib not found)"));
            return;
        }
        CompetitorType& c = *f.Competitor;
        TimeType& run = c.Time[RunNumber];
        // The finish is stored even when the run has no start or the status stays. With a start at
        // 36,000,000 ms, a finish at 37,234,000 ms sets TIME, while one at exactly 36,000,000 ms
        // is logged and leaves the status as it was.
        run.MicroFinish = int64_t{ms} * 1000;
        // TIME only for a finish after the start; a disqualification stays.
        if (run.Status != 4 && run.MicroStart != 0) {
            if (run.MicroFinish > run.MicroStart)
                run.Status = 1;
            else
                WriteLog(QStringLiteral("Finish ") + t + QStringLiteral(" for Bib ") + bib +
                         QStringLiteral(" is not after its start ") +
                         XcTimeText(static_cast<int32_t>(run.MicroStart / 1000)) + QStringLiteral(", status kept"));
        }
        StampCompetitorChange(c);

        // The bib is listed after the run has been written, because RefreshFinished and
        // RefreshLeaders read results and ranks back from the race records.
        finishDoneBibs_.push_front(bib);
        while (static_cast<int>(finishDoneBibs_.size()) > DoneRows)
            finishDoneBibs_.pop_back();
        RefreshFinished();
        RefreshLeaders();

        TimingScreenOutputs& out = TimingOutputs();
        if (out.TimerHasPrinter()) {
            out.SendToPrinter(PrinterLine(c));
            out.SendToPrinter(QStringLiteral("Assign Fin ") + t);
        }
        const QString r = ResultText(c);
        if (run.Status == 1) {
            // The rank is asked for only in a run with status TIME and is worked out within the
            // competitor's own half, which need not be the current one.
            const int rank = RankInRunOfHalf(Race().Sexes[f.Sex], c, f.Index, RunNumber);
            const QString k = QString::number(rank);
            WriteLog(QStringLiteral("Finish ") + t + QStringLiteral(" assigned to Bib ") + bib +
                     QStringLiteral(" elapsed of ") + r + QStringLiteral(" (") + k + QStringLiteral(")"));
            out.SendToPrinter(QStringLiteral("Elapsed of ") + r + QStringLiteral(" (") + k + QStringLiteral(")"));
            if (lanes_ == 1)
                out.ResultToScoreboard(1, bib, rank, GetRunTime(c, RunNumber), 0);
        } else {
            WriteLog(QStringLiteral("Finish ") + t + QStringLiteral(" assigned to Bib ") + bib +
                     QStringLiteral(" elapsed of ") + r);
            out.SendToPrinter(QStringLiteral("Elapsed of ") + r);
        }
        out.SendToPrinter(QString());
        // Live entries name slots of the current half; the other half's
        // results go with that half's own full upload.
        if (lanes_ == 1 && f.Sex == Race().CurrentSex && Race().Sexes[f.Sex].NonComp.RTData.RTRaceID != 0)
            QueueLiveResult(QLatin1Char('C'), f.Index, QStringLiteral("R") + QString::number(RunNumber), QString(),
                            QString());
    }
    LOG_CATCH(UnitName(), 14)
}

void XcTimingEngine::NetTimeReceived(int32_t bibNumber, int32_t ms)
{
    try {
        const QString bib = QString::number(bibNumber);
        const Found f = FindBib(bib);
        const QString padded = QStringLiteral("Bib ") + PadRight(bib, 4);
        if (!f) {
            WriteLog(QStringLiteral("Bib ") + bib + QStringLiteral(" net time not assigned (bib not found)"));
            return;
        }
        CompetitorType& c = *f.Competitor;
        // -1 is the mark for DNF, not an elapsed time, so it must be caught before SetRunElapsed.
        if (ms == -1) {
            SetRunStatus(c, RunNumber, 2);
            WriteLog(padded + QStringLiteral(" DNF run ") + QString::number(RunNumber));
        } else {
            SetRunElapsed(c, RunNumber, ms);
            SetRunStatus(c, RunNumber, 1);
            WriteLog(padded + QStringLiteral(" elapsed ") + FormatMilliseconds(ms, 8) + QStringLiteral(" run ") +
                     QString::number(RunNumber));
        }
        StampCompetitorChange(c);
        // The net time joins the same list as paired finishes, so it appears in the finish grid
        // and UndoFinish can take it back.
        finishDoneBibs_.push_front(c.Bib);
        while (static_cast<int>(finishDoneBibs_.size()) > DoneRows)
            finishDoneBibs_.pop_back();
        RefreshFinished();
        RefreshLeaders();
    }
    LOG_CATCH(UnitName(), 15)
}

void XcTimingEngine::RemoveNewest(Queue queue)
{
    // The newest entry is the top row of the grid and the head the bottom one. An entry removed
    // here or in RemoveHead is dropped without being assigned or logged.
    queues_[queue].RemoveNewest();
    Changed();
}

void XcTimingEngine::RemoveHead(Queue queue)
{
    queues_[queue].RemoveHead();
    Changed();
}

void XcTimingEngine::InsertBottom(Queue queue)
{
    BusyScope busy(busy_);
    try {
        if (queue == StartLane2 && lanes_ != 2)
            return;
        // Allowed only while bibs are waiting. A bib put ahead of waiting times would mix the two
        // kinds, and an empty queue is served by keying the bib normally.
        if (queues_[queue].State() != 2)
            return;
        QString prompt = QStringLiteral("Give bib that is next to finish:");
        if (queue == StartLane1)
            prompt = QStringLiteral("Give bib that is next to start:");
        else if (queue == StartLane2)
            prompt = QStringLiteral("Give bib that is next to start in Start2:");
        QString value;
        if (!Prompt().InputQuery(QStringLiteral("Insert bib at bottom of queue"), prompt, value))
            return;
        const QString bib = TrimText(value);
        if (bib.isEmpty())
            return;
        Found f;
        if (!ResolveTyped(bib, f))
            return;
        if (IsStart(queue)) {
            // Both lanes are checked, so a bib waiting in one start lane cannot be inserted into
            // the other.
            if (InAnyStartQueue(bib)) {
                Prompt().Beep();
                Prompt().Warning(bib + QStringLiteral("\r\r") +
                                 QStringLiteral("This bib is already in the start queue!"));
                return;
            }
            if (!ConfirmRestart(*f.Competitor, bib))
                return;
        }
        PairingQueue::Entry e;
        e.Bib = bib;
        e.Name = f.Competitor->Name;
        // At the head, the bib takes the next impulse of this queue ahead of those already
        // waiting.
        queues_[queue].PutAtHead(e);
    }
    LOG_CATCH(UnitName(), 16)
    Changed();
}

void XcTimingEngine::Duplicate(Queue queue, bool plusTenth)
{
    try {
        if (queue == StartLane2 && lanes_ != 2)
            return;
        if (lastTime_[queue] == 0)
            return;
        // TimeReceived stores the result as the new last time, so repeated +0.1 steps add up: from
        // 36,000,000 ms the first gives 36,000,100 and the second 36,000,200.
        const int32_t ms = lastTime_[queue] + (plusTenth ? 100 : 0);
        const QString t = XcTimeText(ms);
        if (queue == Finish)
            WriteLog(QStringLiteral("Duplicate finish ") + t);
        else if (queue == StartLane1)
            WriteLog((plusTenth ? QStringLiteral("Duplicate start +0.1  ") : QStringLiteral("Duplicate start ")) + t);
        else
            WriteLog((plusTenth ? QStringLiteral("Duplicate start2 +0.1  ") : QStringLiteral("Duplicate start2 ")) + t);
        TimeReceived(queue, 0, ms);
    }
    LOG_CATCH(UnitName(), 17)
}

// Returns a one-based row, with 0 for no start in that lane. Both lanes share startDone_, newest
// first, so the first match is the lane's latest start.
int XcTimingEngine::FindLaneStart(Queue lane) const
{
    const int wanted = lane == StartLane2 ? 2 : 1;
    for (size_t i = 0; i < startDone_.size(); ++i)
        if (startDone_[i].Lane == wanted)
            return static_cast<int>(i) + 1;
    return 0;
}

void XcTimingEngine::UndoStart(Queue lane)
{
    BusyScope busy(busy_);
    try {
        const int row = FindLaneStart(lane);
        if (row == 0)
            return;
        // Copied, not referenced, because the row is erased at the end while its bib and time are
        // needed until then.
        const StartDone done = startDone_[static_cast<size_t>(row - 1)];
        const Found f = FindBib(done.Bib);
        // Clearing the start under an existing finish would leave a finish with nothing to measure
        // from, so the finish has to be undone first.
        if (f && f.Competitor->Time[RunNumber].MicroFinish != 0) {
            Prompt().Warning(done.Bib + QStringLiteral("\r\rThis competitor has finished already.\rUndo the finish "
                                                       "first."));
            return;
        }
        WriteLog(QStringLiteral("Start assignment to bib ") + done.Bib + QStringLiteral(" undone"));
        PairingQueue& q = queues_[lane];
        // With the bib gone nothing returns to the queue, but the row is still erased below so
        // that it does not block the undo of earlier starts.
        if (!f) {
            WriteLog(QStringLiteral("Bib ") + done.Bib + QStringLiteral(" no longer exists"));
        } else {
            TimeType& run = f.Competitor->Time[RunNumber];
            run.MicroStart = 0;
            run.Status = 0;
            StampCompetitorChange(*f.Competitor);
            PairingQueue::Entry e;
            // What goes back depends on what is waiting, to keep the queue to one kind: among bibs
            // the bib returns to the head, otherwise the time does, ready for the next bib keyed.
            if (q.State() == 2) {
                // A bib keyed again since waits once only.
                if (!InAnyStartQueue(done.Bib)) {
                    e.Bib = done.Bib;
                    e.Name = f.Competitor->Name;
                    q.PutAtHead(e);
                }
            } else {
                e.IsTime = true;
                e.TimeMs = done.TimeMs;
                q.PutAtHead(e);
            }
        }
        // row is one-based, so row 1 erases the first element.
        startDone_.erase(startDone_.begin() + (row - 1));
    }
    LOG_CATCH(UnitName(), 18)
    Changed();
}

void XcTimingEngine::UndoFinish()
{
    BusyScope busy(busy_);
    try {
        if (finishDoneBibs_.empty())
            return;
        const QString bib = finishDoneBibs_.front();
        WriteLog(QStringLiteral("Finsih assignment to bib ") + bib + QStringLiteral(" undone"));
        PairingQueue& q = queues_[Finish];
        const Found f = FindBib(bib);
        if (!f) {
            WriteLog(QStringLiteral("Bib ") + bib + QStringLiteral(" no longer exists"));
        } else {
            TimeType& run = f.Competitor->Time[RunNumber];
            PairingQueue::Entry e;
            // Only a finish time of day goes back as a waiting time: a net
            // time (start 1 us, finish the elapsed time) or a finish cleared
            // since is no time for the next bib.
            const bool timeOfDay = run.MicroFinish != 0 && run.MicroStart > 1;
            // As in UndoStart, the bib goes back when bibs are waiting, and otherwise the time.
            // The time has to be read from the run before MicroFinish is cleared below.
            if (q.State() == 2) {
                e.Bib = bib;
                e.Name = f.Competitor->Name;
                q.PutAtHead(e);
            } else if (timeOfDay) {
                e.IsTime = true;
                e.TimeMs = static_cast<int32_t>(run.MicroFinish / 1000);
                q.PutAtHead(e);
            }
            run.MicroFinish = 0;
            // The competitor is back to started without a finish, which is DNF (2); a
            // disqualification (4) survives the undo.
            if (run.Status != 4)
                run.Status = 2;
            StampCompetitorChange(*f.Competitor);
        }
        // Removed even when the bib no longer exists, so the next undo reaches the finish before
        // it. The grids are rebuilt afterwards from the shortened list.
        finishDoneBibs_.pop_front();
        RefreshFinished();
        RefreshLeaders();
    }
    LOG_CATCH(UnitName(), 19)
    Changed();
}

bool XcTimingEngine::KeyboardImpulse(QChar character)
{
    // Only the two-lane engine takes keyboard impulses. True means the character was one of the
    // three and has been dealt with, even if handling it raised an exception; false leaves it to
    // the caller.
    if (lanes_ != 2)
        return false;
    Queue queue;
    if (character == QLatin1Char('!'))
        queue = StartLane1;
    else if (character == QLatin1Char('@'))
        queue = Finish;
    else if (character == QLatin1Char('#'))
        queue = StartLane2;
    else
        return false;
    try {
        // The PC's time of day, fed as a duplicate is (no "received" line).
        TimeReceived(queue, 0, TimingScreenClock().TimeOfDayMs());
    }
    LOG_CATCH("XCTiming2Start", 20)
    return true;
}

void XcTimingEngine::LoadHalf(int sex, int laneOption, int& skipped)
{
    if (sex != 1 && sex != 2)
        return;
    const SexType& half = Race().Sexes[sex];
    // The bibs first: pairing may change the half's records meanwhile.
    QStringList bibs;
    // Slots count from 1. A competitor who already has a start in this run is left out, so loading
    // again does not put started bibs back in a queue.
    for (int i = 1; i <= half.NumberComps; ++i)
        if (half.Comps[i].Time[RunNumber].MicroStart == 0)
            bibs << half.Comps[i].Bib;
    for (const QString& bib : bibs) {
        Queue lane = StartLane1;
        if (lanes_ == 2) {
            const bool odd = StrToInt64Safe(bib) % 2 != 0;
            // Option 0 sends odd bibs to lane 1 and even ones to lane 2; any other option swaps
            // them. Bib 7 under option 0 compares true with true and gets lane 1, bib 8 compares
            // false with true and gets lane 2.
            lane = (odd == (laneOption == 0)) ? StartLane1 : StartLane2;
        }
        BibEnteredCounting(lane, bib, &skipped);
    }
}

void XcTimingEngine::LoadStartQueues(int order, int laneOption)
{
    BusyScope busy(busy_);
    try {
        const int current = Race().CurrentSex;
        const int other = OtherSexOf(current);
        int skipped = 0;
        // One redraw when all are loaded, not one per bib.
        BusyScope quiet(quiet_);
        // Order 1 loads the other half before the current one, order 0 the current half before the
        // other, and any other value the current half alone. The order of loading is the order in
        // which bibs are paired.
        if (order == 1) {
            LoadHalf(other, laneOption, skipped);
            LoadHalf(current, laneOption, skipped);
        } else {
            LoadHalf(current, laneOption, skipped);
            if (order == 0)
                LoadHalf(other, laneOption, skipped);
        }
        if (skipped > 0) {
            // quiet_ is lowered by hand for one redraw, so the windows show the loaded queues
            // behind the message. It must be raised again, because the end of the scope lowers it
            // once more.
            --quiet_;
            Changed();
            ++quiet_;
            Prompt().Information(QString::number(skipped) + QLatin1Char(' ') + PluralS(QStringLiteral("bib"), skipped) +
                                 (skipped == 1 ? QStringLiteral(" was") : QStringLiteral(" were")) +
                                 QStringLiteral(" waiting in the start queue already and not loaded again."));
        }
    }
    LOG_CATCH(UnitName(), 21)
    Changed();
}

// ------------------------------------------------ what the windows draw

void XcTimingEngine::UpdateQueueDisplay()
{
    if (lanes_ != 2)
        return;
    // The lane number indexes both queues_ and startWidths_. An empty queue keeps the widths it
    // last had, and the first column keeps its width in either state.
    for (int lane = 0; lane < 2; ++lane) {
        const int state = queues_[lane].State();
        if (state == 2)
            startWidths_[lane] = {startWidths_[lane][0], 25, 140};
        else if (state == 1)
            startWidths_[lane] = {startWidths_[lane][0], 70, 100};
    }
}

XcGrid XcTimingEngine::QueueGrid(Queue queue) const
{
    XcGrid g;
    const PairingQueue& q = queues_[queue];
    // The two-lane widths and headings apply to start queues only; the finish queue looks the same
    // in both kinds of engine.
    const bool twoLaneStart = lanes_ == 2 && queue != Finish;
    g.Widths = twoLaneStart ? startWidths_[queue] : std::vector<int>{50, 80, 220};
    const int n = q.Count();
    switch (q.State()) {
    case 0:
        g.Headers = {twoLaneStart ? (queue == StartLane1 ? QStringLiteral("Start") : QStringLiteral("Start2"))
                                  : QStringLiteral("empty"),
                     QString(), QString()};
        break;
    case 1:
        g.Headers = {QString::number(n) + PluralS(QStringLiteral(" Time"), n),
                     queue == Finish ? QStringLiteral("Finish Time") : QStringLiteral("Start Time"), QString()};
        break;
    default:
        g.Headers = {QString::number(n) + PluralS(QStringLiteral(" Comp"), n),
                     twoLaneStart ? QStringLiteral(" Bib") : QStringLiteral("  Bib"), QStringLiteral("  Name")};
        break;
    }
    g.Rows = q.Rows();
    return g;
}

XcGrid XcTimingEngine::StartDoneGrid() const
{
    XcGrid g;
    if (lanes_ == 2) {
        g.Headers = {QStringLiteral("Bib"), QStringLiteral("Start Time"), QStringLiteral("   Name"),
                     QStringLiteral("Start")};
        g.Widths = {50, 80, 170, 50};
    } else {
        g.Headers = {QStringLiteral("Bib"), QStringLiteral("Start Time"), QStringLiteral("   Name")};
        g.Widths = {50, 80, 220};
    }
    // The grid always has DoneRows rows, with blank ones after the last start, so its size does
    // not change as starts come in.
    for (int i = 0; i < DoneRows; ++i) {
        QStringList row;
        if (i < static_cast<int>(startDone_.size())) {
            const StartDone& d = startDone_[static_cast<size_t>(i)];
            row = {d.Bib, XcTimeText(d.TimeMs), d.Name};
            if (lanes_ == 2)
                row << (d.Lane == 2 ? QStringLiteral("  2") : QStringLiteral("  1"));
        } else {
            for (int c = 0; c < g.Headers.size(); ++c)
                row << QString();
        }
        g.Rows.push_back(row);
    }
    return g;
}

XcGrid XcTimingEngine::FinishDoneGrid() const
{
    XcGrid g;
    g.Headers = {QStringLiteral("Bib"), QStringLiteral("Elapsed"), QStringLiteral("   Name")};
    g.Widths = {50, 80, 220};
    for (int i = 0; i < DoneRows; ++i) {
        // finishDone_ is drawn as RefreshFinished last left it; a change to a run shows here only
        // after another refresh.
        if (i < static_cast<int>(finishDone_.size())) {
            const ResultRow& r = finishDone_[static_cast<size_t>(i)];
            g.Rows.push_back({r.Bib, r.Result, r.Name});
        } else {
            g.Rows.push_back({QString(), QString(), QString()});
        }
    }
    return g;
}

XcGrid XcTimingEngine::LeadersGrid() const
{
    XcGrid g;
    g.Headers = {QStringLiteral("Bib"), QStringLiteral("Elapsed"), QStringLiteral("   Name")};
    g.Widths = {50, 80, 220};
    for (int i = 0; i < LeaderRows; ++i) {
        if (i < static_cast<int>(leaders_.size())) {
            const ResultRow& r = leaders_[static_cast<size_t>(i)];
            g.Rows.push_back({r.Bib, r.Result, r.Name});
        } else {
            g.Rows.push_back({QString(), QString(), QString()});
        }
    }
    return g;
}

XcQueueButtons XcTimingEngine::Buttons(Queue queue) const
{
    XcQueueButtons b;
    if (queue == StartLane2 && lanes_ != 2)
        return b;
    // The conditions follow the operations' own tests: Duplicate needs a last time, InsertBottom
    // waiting bibs, UndoStart a listed start in that lane. If an operation's test changes, its
    // button has to change with it.
    const PairingQueue& q = queues_[queue];
    b.RemoveTop = b.RemoveBottom = !q.Empty();
    b.Dup = b.DupPlus = lastTime_[queue] != 0;
    b.InsertBottom = q.State() == 2;
    b.Undo = queue == Finish ? !finishDoneBibs_.empty() : FindLaneStart(queue) != 0;
    return b;
}

void XcTimingEngine::RefreshFinished()
{
    try {
        // The rows are rebuilt from the bibs rather than kept, because a later finish can change
        // the rank of an earlier one.
        finishDone_.clear();
        for (const QString& bib : finishDoneBibs_) {
            ResultRow row;
            row.Bib = bib;
            const Found f = FindBib(bib);
            if (f) {
                const CompetitorType& c = *f.Competitor;
                row.Result = ResultText(c);
                if (c.Time[RunNumber].Status == 1)
                    row.Result += QStringLiteral(" (") +
                                  QString::number(RankInRunOfHalf(Race().Sexes[f.Sex], c, f.Index, RunNumber)) +
                                  QStringLiteral(")");
                row.Name = c.Name;
            } else if (loggedUnknown_.insert(bib.toUpper()).second) {
                WriteLog(QStringLiteral("Bib ") + bib + QStringLiteral(" not found, its finish row is left empty"));
            }
            finishDone_.push_back(row);
        }
    }
    LOG_CATCH(UnitName(), 22)
}

void XcTimingEngine::RefreshLeaders()
{
    try {
        leaders_.clear();
        const SexType& half = CurrentHalf();
        // Run 1 is listed by code 1 and any other run by code 3. The same code goes to the time,
        // the text and the rank, so the three agree with each other.
        const int code = RunNumber == 1 ? 1 : 3;
        // The competitors listed already; the race's own fields stay untouched.
        std::vector<bool> listed(static_cast<size_t>(half.NumberComps) + 1, false);
        for (int row = 0; row < LeaderRows; ++row) {
            int best = 0;
            int bestTime = 0;
            for (int i = 1; i <= half.NumberComps; ++i) {
                if (listed[static_cast<size_t>(i)])
                    continue;
                const int t = GetRunTime(half.Comps[i], code);
                // Times of 0 or less do not count. The strict comparison lets the lower slot win a
                // tie: with 0, 61000, 60500 and 60500 in slots 1 to 4, the passes pick slots 3, 4
                // and 2.
                if (t > 0 && (best == 0 || t < bestTime)) {
                    best = i;
                    bestTime = t;
                }
            }
            // Nobody with a time is left to list, so further passes would find nothing;
            // LeadersGrid fills the remaining rows with blanks.
            if (best == 0)
                break;
            listed[static_cast<size_t>(best)] = true;
            const CompetitorType& c = half.Comps[best];
            leaders_.push_back({c.Bib,
                                XCRunResultText(c, code) + QStringLiteral(" (") +
                                    QString::number(RankInRunOfHalf(half, c, best, code)) + QStringLiteral(")"),
                                c.Name});
        }
    }
    LOG_CATCH(UnitName(), 23)
}
