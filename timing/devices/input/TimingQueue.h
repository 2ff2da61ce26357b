#pragma once
// The timing event queue: every decoded timing impulse, whatever timer it
// came from, enters through AddTime and waits here for the timing screens.
//
// Three grids hold the events: the times grid (single-course channels and
// net times), the dual grid (dual-course channels) and the speed grid
// (speed-trap impulses). Rows are never removed while the program runs; the
// queue is reset once at start-up. An event is unused while its Action is
// empty; a screen makes it used by writing an Action, the input delay filter
// by writing "Ignored (delay)".
//
// A screen keeps the last sequence number it has seen and asks for the next
// unused event after it (TimeAvailable, DualTimeAvailable). Rows are held by
// sequence number, so that number is the reader's cursor: a poll looks at the
// rows after it only, and costs the same after a long day as at its start.
//
// Every grid is also a table model (five columns "Seq #", "Input",
// "From Timer", "Action", "System Time") that the timing set-up window shows.
//
// All writers and readers run on the user-interface thread; nothing locks.
// No routine raises: a failure is logged (unit "TimingTest") and the routine
// stops where it failed.

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "core/FixedArray.h"

struct TimingDataType;

// ---------------------------------------------------------------- channel names
// "Start", "Finish", "Int 1".."Int 6", "HT St", "HT Fin", "B St", "B Fin" for
// channels 1..12; empty for any other number.
QString InputFunctionName(int64_t channel);
// "Left Start", "Left Finish", "Right Start", "Right Finish" for 1..4; empty
// for any other number.
QString DualInputFunctionName(int64_t channel);

// ---------------------------------------------------------------- rows and grids
// The grid a row belongs to; it decides the row's Input text.
enum class TimingQueueGrid : uint8_t { Times, Dual, Speed };

// One event row: the values queued. The cell texts are formed from them when
// asked for, so writing a row allocates nothing (a timer line waits while its
// row is written).
struct TimingQueueRow {
    int32_t Seq = 0;             // Seq #: the sequence number (speed grid: the row number)
    int32_t SystemTimeMs = 0;    // the computer's clock when queued, ms since midnight (whole seconds)
    int64_t Channel = 0;         // the channel queued (speed grid: the timer input)
    int64_t MicroTime = 0;       // the time queued in microseconds; -1 = net-time DNF
    int64_t InputNum = 0;        // the timer input the impulse came on (1000 + bib for a net time); 0 unknown
    QString Action;              // empty while unused; the queue's own actions are shared texts
    TimingQueueGrid Grid = TimingQueueGrid::Times;  // set by the grid the row is appended to
    bool HasSystemTime = false;  // whether the System Time was written
    bool ShowsTime = false;      // whether FromTimer() is not empty; set with Grid

    // "Finish         2", "E42"; speed grid: the input number.
    QString Input() const;
    // "10:00:00.000000" trimmed, "DNF", or empty for a time the grid shows
    // empty.
    QString FromTimer() const;
    // "hh:nn:ss" of SystemTimeMs; empty until it is written.
    QString SystemTime() const;
    // Whether FromTimer() of those values is not empty, without forming it.
    static bool FromTimerShown(int64_t channel, int64_t microTime);
};

// The rows of a grid in blocks that never move: an append never copies the
// rows held, however many there are, and a reference to a row stays good
// until the grid is cleared. A block is only room: each row is made in it
// when it is appended. One spare block is kept ready, every page of it
// written once, so the append that needs a new block takes memory the system
// has already handed over; PrepareSpare makes the next spare away from the
// line's path. Without a spare an append allocates its block itself.
class TimingQueueRows {
public:
    TimingQueueRows();
    ~TimingQueueRows();
    TimingQueueRows(const TimingQueueRows&) = delete;
    TimingQueueRows& operator=(const TimingQueueRows&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    TimingQueueRow& operator[](std::size_t i) { return blocks_[i >> BlockBits].get()[i & BlockMask]; }
    const TimingQueueRow& operator[](std::size_t i) const { return blocks_[i >> BlockBits].get()[i & BlockMask]; }
    void push_back(const TimingQueueRow& row);
    // Destroys the rows and frees their blocks; the spare is kept.
    void clear();

    bool HasSpare() const { return spare_ != nullptr; }
    // Allocates the spare block and writes every page of it (nothing when
    // one is ready).
    void PrepareSpare();

    static constexpr std::size_t BlockSize = std::size_t{1} << 8;

private:
    struct FreeBlock {
        void operator()(TimingQueueRow* block) const;
    };
    using Block = std::unique_ptr<TimingQueueRow, FreeBlock>;
    static Block NewBlock();
    static constexpr std::size_t BlockBits = 8;
    static constexpr std::size_t BlockMask = BlockSize - 1;
    std::vector<Block> blocks_;
    Block spare_;
    std::size_t size_ = 0;
};

// One grid of the queue. A fresh grid shows one empty data row; the first
// event fills it, every later event is a new row at the bottom.
class TimingQueueModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { SeqColumn = 0, InputColumn, FromTimerColumn, ActionColumn, SystemTimeColumn, ColumnCount };

    explicit TimingQueueModel(QObject* parent = nullptr);
    // The grid the model is: the rows appended to it belong to it.
    explicit TimingQueueModel(TimingQueueGrid grid, QObject* parent = nullptr);

    // Model rows: the events, or the single empty row of a fresh grid.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The cell texts (display role).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // "Seq #", "Input", "From Timer", "Action", "System Time".
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Events held (0 for a fresh grid).
    int EventCount() const { return static_cast<int>(rows_.size()); }
    // Event n (1-based, the grid's data row n); throws ERangeError outside
    // 1..EventCount(). In the times and dual grids row n holds sequence n.
    const TimingQueueRow& Row(int n) const;
    // Grows by one on every written row and every changed Action.
    quint64 Revision() const { return revision_; }
    // Whether the block for the rows after the current block is ready.
    bool SpareReady() const { return rows_.HasSpare(); }

    // Writers (the queue).
    // Appends an event row (filling the empty row of a fresh grid); the row
    // takes this grid as its Grid. When it used up the spare block, the next
    // one is prepared when the event loop next runs.
    int AppendRow(const TimingQueueRow& row);
    void SetAction(int n, const QString& action);
    // The System Time of row n: ms since midnight, shown "hh:nn:ss".
    void SetSystemTime(int n, int32_t ms);
    // Back to a fresh grid.
    void Clear();

signals:
    // An event row was written or changed: model row (0-based), so the
    // window can select it and scroll to it.
    void RowWritten(int modelRow);

private:
    // The row's Grid and ShowsTime, from this grid and the row's values.
    void Stamp(TimingQueueRow& row) const;

    TimingQueueRows rows_;
    quint64 revision_ = 0;
    TimingQueueGrid grid_ = TimingQueueGrid::Times;
    bool sparePosted_ = false;
};

// ---------------------------------------------------------------- the queue
class TimingEventQueue {
public:
    TimingEventQueue();

    // Start-up reset: fresh grids, both sequence counters 0, and no channel
    // with an accepted impulse yet (the first impulse of every channel passes
    // the delay filter, whatever its time of day).
    void Reset();

    // Queues one impulse. Channel: single-course channel (0 none, 1..16, or
    // 1000 + bib for a net time); DualChannel: dual channel (0 none, 1..4, or
    // 1000 + bib); MicroTime: time of day in microseconds (net time: the run
    // time, -1 did not finish); InputNum: timer input 1..16, or 1000 + bib.
    void AddTime(int64_t Channel, int64_t DualChannel, int64_t MicroTime, int64_t InputNum);

    // Checks a timer input against speed traps 1..3 (STStart / STEnd of the
    // timing set-up): a matching impulse gets a speed-grid row and goes to
    // the single-course or three-run screen showing.
    void CheckTimeForSpeedTrap(int64_t Channel, int64_t MicroTime);

    // The next unused event after TSequence. TSequence: in, the last sequence
    // number seen; out, the number of the event returned, or moved on past
    // used events when none is returned. Channel: 1..16 or 1000 + bib.
    // MicroTime: microseconds, -1000 for a net-time DNF, 0 for a time the
    // grid shows empty. STime: the row's System Time in ms since midnight.
    // The outs other than TSequence are written only when true is returned.
    bool TimeAvailable(int32_t& TSequence, int32_t& Channel, int64_t& MicroTime, int32_t& STime);
    // The same on the dual grid (channels 1 left start, 2 left finish,
    // 3 right start, 4 right finish).
    bool DualTimeAvailable(int32_t& TSequence, int32_t& Channel, int64_t& MicroTime, int32_t& STime);

    // Writes the Action of the event with that sequence number (no such
    // event: nothing happens).
    void SetTimeAction(int32_t TimeSequence, const QString& s);
    void SetTimeActionDual(int32_t TimeSequence, const QString& s);

    // The timer input of the times-grid event with that sequence number, so a
    // screen can run the speed-trap check on the input an assigned start or
    // finish came on; 0 when there is no such event.
    int64_t TimeInput(int32_t TimeSequence) const;

    // The sequence numbers of the newest events; a screen copies the one it
    // polls when it is shown.
    int32_t TimeSequence() const { return timeSequence_; }
    int32_t TimeSequenceDual() const { return timeSequenceDual_; }

    TimingQueueModel& TimesGrid() { return times_; }
    TimingQueueModel& DualGrid() { return dual_; }
    TimingQueueModel& SpeedGrid() { return speed_; }

    // The timing set-up the filter and the speed traps read; the working copy
    // of the timing set-up window unless another is set (nullptr: back to it).
    void SetTimingData(const TimingDataType* data) { timingData_ = data; }
    // The clock of the System Time column, ms since midnight; empty: the
    // computer's clock.
    void SetClock(std::function<int32_t()> clock) { clock_ = std::move(clock); }

private:
    struct ChannelFilter {
        // Last accepted time per channel 1..16 in ms; 0 after a reset.
        FixedArray<int32_t, 16> LastTimeReceived;
        // Whether the channel accepted an impulse since the reset.
        FixedArray<bool, 16> Accepted;
    };

    const TimingDataType& Data() const;
    int32_t NowMs() const;
    void WriteRow(bool dual, int64_t channel, int64_t microTime, int64_t inputNum);
    // The walk of TimeAvailable / DualTimeAvailable once a newer event exists.
    bool Available(bool dual, int32_t& TSequence, int32_t& Channel, int64_t& MicroTime, int32_t& STime);

    TimingQueueModel times_;
    TimingQueueModel dual_;
    TimingQueueModel speed_;
    int32_t timeSequence_ = 0;
    int32_t timeSequenceDual_ = 0;
    ChannelFilter filter_;
    ChannelFilter filterDual_;
    const TimingDataType* timingData_ = nullptr;
    std::function<int32_t()> clock_;
};

// The queue of the program.
TimingEventQueue& TimingQueue();
// Start-up state of the program's queue (also for tests): Reset, the working
// timing set-up and the computer's clock.
void ResetTimingQueue();

// The program's queue: the timer parsers add to it, the timing screens read it.
void AddTime(int64_t Channel, int64_t DualChannel, int64_t MicroTime, int64_t InputNum);
void CheckTimeForSpeedTrap(int64_t Channel, int64_t MicroTime);
bool TimeAvailable(int32_t& TSequence, int32_t& Channel, int64_t& MicroTime, int32_t& STime);
bool DualTimeAvailable(int32_t& TSequence, int32_t& Channel, int64_t& MicroTime, int32_t& STime);
void SetTimeAction(int32_t TimeSequence, const QString& s);
void SetTimeActionDual(int32_t TimeSequence, const QString& s);

// ---------------------------------------------------------------- delay edits
// The start and finish delay edits of the timing set-up window (seconds with
// up to two decimals).
// Typing: only backspace, tab, "." and the digits are accepted.
bool DelayEditKeyAccepted(QChar key);
// Leaving an edit: its new text. 0.01..59.99 s is rewritten in normal form
// ("2.50"); anything else beeps, shows the error with the edit's text and
// gives "2.50".
QString DelayEditExitText(const QString& text);
// Both delays from both edits: InputDelay element 1 (start) and element 2
// (finish) in ms.
void ApplyDelayEdits(TimingDataType& data, const QString& startText, const QString& finishText);
// The text an edit shows for a delay in ms; 0 shows as 2500.
QString DelayEditText(int32_t delayMs);
