#pragma once
// The cross-country timing screens' engine, for one start lane ("Cross
// Country Timing") or two ("Cross Country Timing - Dual Start").
//
// The operator keys the bibs that start and finish into first-in-first-out
// queues; every start impulse is paired with the oldest bib waiting at its
// start lane and every finish impulse with the oldest bib waiting at the
// finish. Impulses that come before their bibs wait in the same queue and are
// paired with the bibs as they are keyed. Bibs are found in either race half,
// the current one first; a competitor of the other half is timed, ranked and
// reported in its own half. The current half does not change while a timing
// screen shows (the program refuses the switch).
//
// Everything runs on the user-interface thread. The windows only draw what
// the engine holds (grids as rows of texts, headers, widths, enabled flags)
// and pass the operator's actions on; every question goes through Prompt(),
// every output through the timing screens' seams.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <vector>

#include "core/RaceRecords.h"

// ---------------------------------------------------------------- pairing queue
// A queue of waiting times (ms of the day) or waiting bibs, never both. The
// head, paired next, is the oldest entry. As a grid the newest entry is row 1
// and the head the last row; column 0 counts 1 at the head.
class PairingQueue {
public:
    struct Entry {
        bool IsTime = false;
        int32_t TimeMs = 0;
        QString Bib;
        QString Name;
        QString Source;  // a time's origin when not the timer ("keyboard")
    };

    // 0 nothing, 1 times waiting, 2 bibs waiting.
    int State() const;
    int Count() const { return static_cast<int>(entries_.size()); }
    bool Empty() const { return entries_.empty(); }
    // Oldest first.
    const std::deque<Entry>& Entries() const { return entries_; }

    void PushTime(int32_t ms, const QString& source = QString());
    void PushBib(const QString& bib, const QString& name);
    // Puts an entry in front of the head (undo, "Ins Bottom").
    void PutAtHead(const Entry& entry);
    // Takes the head out (the queue must not be empty).
    Entry TakeHead();
    void RemoveHead();
    void RemoveNewest();
    void Clear() { entries_.clear(); }
    // Bibs wait and one equals the bib (trimmed, letter case ignored).
    bool HoldsBib(const QString& bib) const;

    // The grid's entry rows, row 1 first: place, bib or time text, name or
    // the time's source.
    std::vector<QStringList> Rows() const;

private:
    std::deque<Entry> entries_;
};

// The time text of the queues, grids and log lines: "h:mm:ss.ttt" right-aligned in 12.
QString XcTimeText(int32_t ms);

// ---------------------------------------------------------------- grids
struct XcGrid {
    QStringList Headers;
    std::vector<int> Widths;
    std::vector<QStringList> Rows;  // rows 1..n; each as many cells as headers
};

struct XcQueueButtons {
    bool RemoveTop = false;
    bool RemoveBottom = false;
    bool Undo = false;
    bool Dup = false;
    bool DupPlus = false;
    bool InsertBottom = false;
};

// ---------------------------------------------------------------- the engine
class XcTimingEngine {
public:
    // The three queues; a one-lane engine has no second start lane.
    enum Queue { StartLane1 = 0, StartLane2 = 1, Finish = 2 };

    static constexpr int DoneRows = 6;
    static constexpr int LeaderRows = 9;

    explicit XcTimingEngine(int lanes);

    int Lanes() const { return lanes_; }
    int RunNumber = 1;
    // The sequence of the last event taken from the timing event queue.
    int32_t TimeSequence = 0;
    bool Showing() const { return showing_; }

    // ------------------------------------------------ lifecycle
    // Opening: the notice for the net-time timer type, empty queues and
    // grids, the log's opening lines, impulses queued before now passed
    // over, the last times 0, the leaders.
    void Show(const QString& timerTypeText);
    // The close question when entries wait; true when the screen may close.
    bool CloseQuery();
    // The screen no longer takes impulses.
    void Close();

    // ------------------------------------------------ the poll
    // Every event waiting in the timing event queue: channels 1, 2 (and 3
    // with two lanes) and net times (1000 + bib); others are passed over.
    // Nothing happens while a question of the engine is open.
    void Poll();
    // The clock text of the status bar, "h:nn:ss am/pm      ".
    static QString ClockText();

    // ------------------------------------------------ operations
    // A time for a queue: sequence 0 for a duplicate or a keyboard impulse
    // (no "received" line); source names a time's origin when not the timer.
    void TimeReceived(Queue queue, int32_t sequence, int32_t ms, const QString& source = QString());
    // A bib for a queue: paired with the oldest waiting time, or queued.
    void BibEntered(Queue queue, const QString& bib);
    // A bib typed into a queue's edit and entered: unknown bibs may be
    // created (the question), a start over an existing start or finish is
    // asked first; then BibEntered.
    void KeyBib(Queue queue, const QString& text);
    void AssignStart(Queue lane, int32_t ms, const QString& bib);
    void AssignFinish(int32_t ms, const QString& bib);
    void NetTimeReceived(int32_t bibNumber, int32_t ms);

    // "Remove Top" (the newest entry) and "Remove Bottom" (the head).
    void RemoveNewest(Queue queue);
    void RemoveHead(Queue queue);
    // "Ins Bottom": asks for a bib and puts it at the head (while bibs wait).
    void InsertBottom(Queue queue);
    // "Dup" / "Dup +0.1": the queue's last time fed again (+100 ms).
    void Duplicate(Queue queue, bool plusTenth);
    // "Undo Assignment".
    void UndoStart(Queue lane);
    void UndoFinish();
    // The newest start-done row (1-based) of the lane; 0 when none shows.
    int FindLaneStart(Queue lane) const;
    // A character typed in a bib edit of the two-lane screen: "!" a lane-1
    // start, "@" a finish, "#" a lane-2 start at the computer's time of day.
    // True when the character was such an impulse (it is not typed).
    bool KeyboardImpulse(QChar character);

    // "Load Start....": order 0 this half then the other, 1 the other first,
    // 2 this half only; laneOption 0 odd bibs in lane 1 and even in lane 2,
    // 1 the other way round (two lanes only). Bibs already waiting are
    // skipped and counted in one message.
    void LoadStartQueues(int order, int laneOption);

    // ------------------------------------------------ what the windows draw
    const PairingQueue& QueueOf(Queue queue) const { return queues_[queue]; }
    int32_t LastTime(Queue queue) const { return lastTime_[queue]; }
    XcGrid QueueGrid(Queue queue) const;
    XcGrid StartDoneGrid() const;
    XcGrid FinishDoneGrid() const;
    XcGrid LeadersGrid() const;
    XcQueueButtons Buttons(Queue queue) const;

    void RefreshFinished();
    void RefreshLeaders();

    // Called after every change the windows must draw.
    std::function<void()> OnChanged;

private:
    struct StartDone {
        QString Bib;
        int32_t TimeMs = 0;
        QString Name;
        int Lane = 1;
    };
    struct ResultRow {
        QString Bib;
        QString Result;
        QString Name;
    };
    struct Found {
        CompetitorType* Competitor = nullptr;
        int Index = 0;
        int Sex = 0;
        explicit operator bool() const { return Competitor != nullptr; }
    };

    static Found FindBib(const QString& bib);
    bool IsStart(Queue queue) const { return queue != Finish; }
    bool InAnyStartQueue(const QString& bib) const;
    // The bib, name and team line of the printer.
    static QString PrinterLine(const CompetitorType& c);
    void WriteLog(const QString& text);
    void Changed();
    void UpdateQueueDisplay();
    void BibEnteredCounting(Queue queue, const QString& bib, int* skipped);
    void LoadHalf(int sex, int laneOption, int& skipped);
    bool ResolveTyped(const QString& bib, Found& found);
    // The run's result text; "DNF" for a run kept DNF with a finish.
    QString ResultText(const CompetitorType& c) const;
    // Asked before a start is keyed for a run that has a start or finish.
    bool ConfirmRestart(const CompetitorType& c, const QString& bib) const;
    QString UnitName() const { return lanes_ == 2 ? QStringLiteral("XCTiming2Start") : QStringLiteral("XCTiming"); }

    int lanes_;
    bool showing_ = false;
    int busy_ = 0;
    int quiet_ = 0;  // changes drawn once at the end
    std::array<PairingQueue, 3> queues_;
    std::array<int32_t, 3> lastTime_{0, 0, 0};
    std::array<std::vector<int>, 2> startWidths_;
    std::deque<StartDone> startDone_;
    std::deque<QString> finishDoneBibs_;
    std::vector<ResultRow> finishDone_;
    std::vector<ResultRow> leaders_;
    std::set<QString> loggedUnknown_;
};
