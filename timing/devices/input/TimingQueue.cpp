#include "timing/devices/input/TimingQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstring>
#include <limits>
#include <new>

#include "core/CoreHooks.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Prompt.h"
#include "core/RaceLogs.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "scoring/SpeedTraps.h"
#include "timing/devices/input/TimingSetup.h"

namespace {

const QString Unit = QStringLiteral("TimingTest");
const QString IgnoredAction = QStringLiteral("Ignored (delay)");

constexpr int FilteredChannels = 16;

// A channel that gets a row: 1..16, or a net time (1000 and above).
bool IsQueuedChannel(int64_t channel)
{
    return (channel >= 1 && channel <= FilteredChannels) || channel >= NetTimeChannelBase;
}

bool IsNetDnf(int64_t channel, int64_t microTime) { return channel > NetTimeChannelBase && microTime == -1; }

// FormatMicroseconds gives a text from 1 µs up to, not including, this.
constexpr int64_t MicroTimeShownBelow = 2147483647000LL;

// The actions the queue writes itself, shared: a row's copy allocates nothing.
const QString& SpeedAction(int trap, bool isStart)
{
    static const QString actions[3][2] = {
        {QStringLiteral("Speed 1 End"), QStringLiteral("Speed 1 Start")},
        {QStringLiteral("Speed 2 End"), QStringLiteral("Speed 2 Start")},
        {QStringLiteral("Speed 3 End"), QStringLiteral("Speed 3 Start")},
    };
    return actions[trap - 1][isStart ? 1 : 0];
}

QString FromTimerText(int64_t channel, int64_t microTime)
{
    if (IsNetDnf(channel, microTime))
        return QStringLiteral("DNF");
    return TrimText(FormatMicroseconds(microTime, 15));
}

// "hh:nn:ss" of a time of day in ms.
QString ClockText(int32_t ms)
{
    const int32_t seconds = ms / 1000;
    return ZeroPadInt(seconds / 3600, 2) + QLatin1Char(':') + ZeroPadInt(seconds / 60 % 60, 2) + QLatin1Char(':') +
           ZeroPadInt(seconds % 60, 2);
}

[[noreturn]] void ThrowRangeError() { throw ERangeError("Range check error"); }

// Inline on the poll's path; the throw stays out of it.
inline int32_t ToInt32(int64_t value)
{
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) [[unlikely]]
        ThrowRangeError();
    return static_cast<int32_t>(value);
}

// The ignored impulse goes to the timing log while the screen it would have
// reached shows.
bool LogIgnoredImpulse(bool dual)
{
    if (!Defaults().Options.IncludeIgnoredTimesInLog)
        return false;
    if (!dual)
        return IsTimingScreenShowing();
    const TimingScreenQuery& screens = TimingScreens();
    return screens.Exists(TimingScreen::DualCourse) && screens.Showing(TimingScreen::DualCourse);
}

}  // namespace

// ---------------------------------------------------------------- channel names

QString InputFunctionName(int64_t channel)
{
    static const char* const names[] = {"Start", "Finish", "Int 1", "Int 2",  "Int 3", "Int 4",
                                        "Int 5", "Int 6",  "HT St", "HT Fin", "B St",  "B Fin"};
    if (channel < 1 || channel > 12)
        return QString();
    return QString::fromLatin1(names[channel - 1]);
}

QString DualInputFunctionName(int64_t channel)
{
    static const char* const names[] = {"Left Start", "Left Finish", "Right Start", "Right Finish"};
    if (channel < 1 || channel > 4)
        return QString();
    return QString::fromLatin1(names[channel - 1]);
}

// ---------------------------------------------------------------- rows

QString TimingQueueRow::Input() const
{
    if (Grid == TimingQueueGrid::Speed)
        return QString::number(Channel);
    if (Channel >= NetTimeChannelBase)
        return QLatin1Char('E') + QString::number(Channel - NetTimeChannelBase);
    return PadRight(Grid == TimingQueueGrid::Dual ? DualInputFunctionName(Channel) : InputFunctionName(Channel), 15) +
           QString::number(Channel);
}

QString TimingQueueRow::FromTimer() const { return FromTimerText(Channel, MicroTime); }

QString TimingQueueRow::SystemTime() const { return HasSystemTime ? ClockText(SystemTimeMs) : QString(); }

bool TimingQueueRow::FromTimerShown(int64_t channel, int64_t microTime)
{
    return IsNetDnf(channel, microTime) || (microTime > 0 && microTime < MicroTimeShownBelow);
}

// Room for the block pointers of a long day (a million rows), so that even
// the small list of blocks is not moved while a line waits.
TimingQueueRows::TimingQueueRows()
{
    blocks_.reserve(4096);
    PrepareSpare();
}

TimingQueueRows::~TimingQueueRows() { clear(); }

void TimingQueueRows::FreeBlock::operator()(TimingQueueRow* block) const
{
    ::operator delete(static_cast<void*>(block), std::align_val_t{alignof(TimingQueueRow)});
}

TimingQueueRows::Block TimingQueueRows::NewBlock()
{
    void* room = ::operator new(BlockSize * sizeof(TimingQueueRow), std::align_val_t{alignof(TimingQueueRow)});
    return Block(static_cast<TimingQueueRow*>(room));
}

void TimingQueueRows::PrepareSpare()
{
    if (spare_)
        return;
    Block block = NewBlock();
    // Writing the block makes the system back every page of it now, not when
    // a row is first written there.
    std::memset(static_cast<void*>(block.get()), 0, BlockSize * sizeof(TimingQueueRow));
    spare_ = std::move(block);
}

void TimingQueueRows::push_back(const TimingQueueRow& row)
{
    if (size_ == blocks_.size() * BlockSize)
        blocks_.push_back(spare_ ? std::move(spare_) : NewBlock());
    new (&blocks_[size_ >> BlockBits].get()[size_ & BlockMask]) TimingQueueRow(row);
    ++size_;
}

void TimingQueueRows::clear()
{
    for (std::size_t i = 0; i < size_; ++i)
        (*this)[i].~TimingQueueRow();
    size_ = 0;
    blocks_.clear();
}

// ---------------------------------------------------------------- model

TimingQueueModel::TimingQueueModel(QObject* parent) : QAbstractTableModel(parent) {}

TimingQueueModel::TimingQueueModel(TimingQueueGrid grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

int TimingQueueModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return rows_.empty() ? 1 : static_cast<int>(rows_.size());
}

int TimingQueueModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TimingQueueModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 || index.row() >= static_cast<int>(rows_.size()))
        return QVariant();
    const TimingQueueRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case SeqColumn: return QString::number(row.Seq);
    case InputColumn: return row.Input();
    case FromTimerColumn: return row.FromTimer();
    case ActionColumn: return row.Action;
    case SystemTimeColumn: return row.SystemTime();
    default: return QVariant();
    }
}

QVariant TimingQueueModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    static const char* const headers[] = {"Seq #", "Input", "From Timer", "Action", "System Time"};
    if (section < 0 || section >= ColumnCount)
        return QVariant();
    return QString::fromLatin1(headers[section]);
}

const TimingQueueRow& TimingQueueModel::Row(int n) const
{
    if (n < 1 || n > static_cast<int>(rows_.size()))
        throw ERangeError("Range check error");
    return rows_[static_cast<std::size_t>(n - 1)];
}

void TimingQueueModel::Stamp(TimingQueueRow& row) const
{
    row.Grid = grid_;
    row.ShowsTime = TimingQueueRow::FromTimerShown(row.Channel, row.MicroTime);
}

int TimingQueueModel::AppendRow(const TimingQueueRow& row)
{
    if (rows_.empty()) {
        // The empty data row of a fresh grid takes the first event.
        rows_.push_back(row);
        Stamp(rows_[0]);
        emit dataChanged(index(0, 0), index(0, ColumnCount - 1));
    } else {
        const int at = static_cast<int>(rows_.size());
        beginInsertRows(QModelIndex(), at, at);
        rows_.push_back(row);
        Stamp(rows_[rows_.size() - 1]);
        endInsertRows();
    }
    ++revision_;
    // Timer lines reach the queue from the event loop, so it runs between
    // two lines: the next spare block is made then, off the line's path.
    // Without an application nothing would run it; the append that needs a
    // block then allocates it.
    if (!rows_.HasSpare() && !sparePosted_ && QCoreApplication::instance()) {
        sparePosted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                sparePosted_ = false;
                rows_.PrepareSpare();
            },
            Qt::QueuedConnection);
    }
    const int n = static_cast<int>(rows_.size());
    emit RowWritten(n - 1);
    return n;
}

void TimingQueueModel::SetAction(int n, const QString& action)
{
    if (n < 1 || n > static_cast<int>(rows_.size()))
        throw ERangeError("Range check error");
    rows_[static_cast<std::size_t>(n - 1)].Action = action;
    ++revision_;
    emit dataChanged(index(n - 1, ActionColumn), index(n - 1, ActionColumn));
    emit RowWritten(n - 1);
}

void TimingQueueModel::SetSystemTime(int n, int32_t ms)
{
    if (n < 1 || n > static_cast<int>(rows_.size()))
        throw ERangeError("Range check error");
    TimingQueueRow& row = rows_[static_cast<std::size_t>(n - 1)];
    row.SystemTimeMs = ms;
    row.HasSystemTime = true;
    ++revision_;
    emit dataChanged(index(n - 1, SystemTimeColumn), index(n - 1, SystemTimeColumn));
    emit RowWritten(n - 1);
}

void TimingQueueModel::Clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
    ++revision_;
}

// ---------------------------------------------------------------- queue

TimingEventQueue::TimingEventQueue()
    : times_(TimingQueueGrid::Times), dual_(TimingQueueGrid::Dual), speed_(TimingQueueGrid::Speed)
{
    Reset();
}

void TimingEventQueue::Reset()
{
    times_.Clear();
    dual_.Clear();
    speed_.Clear();
    timeSequence_ = 0;
    timeSequenceDual_ = 0;
    for (ChannelFilter* f : {&filter_, &filterDual_}) {
        f->LastTimeReceived.Fill(0);
        f->Accepted.Fill(false);
    }
}

const TimingDataType& TimingEventQueue::Data() const { return timingData_ ? *timingData_ : WorkingTimingData(); }

int32_t TimingEventQueue::NowMs() const { return clock_ ? clock_() : CurrentTimeOfDayMs(); }

// One row of the times grid (dual false) or the dual grid (dual true). Each
// step writes its cells before the next may fail, so a failure leaves the row
// as far as it got.
void TimingEventQueue::WriteRow(bool dual, int64_t channel, int64_t microTime, int64_t inputNum)
{
    TimingQueueModel& grid = dual ? dual_ : times_;
    int32_t& sequence = dual ? timeSequenceDual_ : timeSequence_;
    ChannelFilter& filter = dual ? filterDual_ : filter_;

    if (sequence == std::numeric_limits<int32_t>::max())
        throw ERangeError("Range check error");
    TimingQueueRow row;
    row.Seq = sequence + 1;
    row.Channel = channel;
    row.MicroTime = microTime;
    row.InputNum = inputNum;
    // Row n of the grid always holds sequence number n: the number and the
    // row are written together.
    const int n = grid.AppendRow(row);
    sequence = row.Seq;

    if (channel <= FilteredChannels) {
        const int32_t t = ToInt32(microTime / 1000);
        // The start delay guards the (left) start; every other channel, the
        // right start included, uses the finish delay.
        const int64_t delay = InputDelayElement(Data(), channel == 1 ? 1 : 2);
        const int64_t last = filter.LastTimeReceived[channel];
        // Until a channel has accepted an impulse there is nothing to guard:
        // a timer zeroed to 00:00:00 gives its first impulse at once.
        if (filter.Accepted[channel] && last <= t && t < last + delay) {
            grid.SetAction(n, IgnoredAction);
            if (LogIgnoredImpulse(dual))
                AddToLog(QStringLiteral("Input ") + QString::number(channel) + QStringLiteral(" ignored ") +
                             FormatMicroseconds(microTime, 15),
                         true);
        } else {
            filter.LastTimeReceived[channel] = t;
            filter.Accepted[channel] = true;
        }
    }

    const int32_t now = NowMs();
    grid.SetSystemTime(n, now / 1000 * 1000);
}

void TimingEventQueue::AddTime(int64_t Channel, int64_t DualChannel, int64_t MicroTime, int64_t InputNum)
{
    try {
        // While the single-course or three-run screen times a race, its start
        // and finish impulses are theirs, never a speed trap's.
        if (!((Channel == 1 || Channel == 2) && IsTimingScreenShowing()))
            CheckTimeForSpeedTrap(InputNum, MicroTime);
        if (IsQueuedChannel(Channel))
            WriteRow(false, Channel, MicroTime, InputNum);
        if (IsQueuedChannel(DualChannel))
            WriteRow(true, DualChannel, MicroTime, InputNum);
    }
    LOG_CATCH(Unit, 10301)
}

void TimingEventQueue::CheckTimeForSpeedTrap(int64_t Channel, int64_t MicroTime)
{
    try {
        const TimingDataType& data = Data();
        for (int n = 1; n <= 3; ++n) {
            // A trap cell of 0 is not used and matches no input.
            const bool isStart = data.STStart[n] != 0 && data.STStart[n] == Channel;
            const bool isEnd = !isStart && data.STEnd[n] != 0 && data.STEnd[n] == Channel;
            if (!isStart && !isEnd)
                continue;
            TimingQueueRow row;
            row.Seq = speed_.EventCount() + 1;
            row.Channel = Channel;
            row.MicroTime = MicroTime;
            row.Action = SpeedAction(n, isStart);
            const int32_t now = NowMs();
            row.SystemTimeMs = now / 1000 * 1000;
            row.HasSystemTime = true;
            speed_.AppendRow(row);

            if (IsTimingScreenShowing() && CurrentHalf().NonComp.Header.STData.STNumSTs >= n) {
                SpeedTrapReceiver* receiver = SpeedTrapReceiverOf(
                    IsThreeRunTimingShowing() ? TimingScreen::ThreeRun : TimingScreen::SingleCourse);
                if (receiver) {
                    if (isStart)
                        receiver->SpeedTrapStartReceived(n, MicroTime);
                    else
                        receiver->SpeedTrapEndReceived(n, MicroTime);
                }
            }
        }
    }
    LOG_CATCH(Unit, 10302)
}

bool TimingEventQueue::Available(bool dual, int32_t& TSequence, int32_t& Channel, int64_t& MicroTime, int32_t& STime)
{
    const TimingQueueModel& grid = dual ? dual_ : times_;
    const int32_t last = dual ? timeSequenceDual_ : timeSequence_;
    // Row n holds sequence n, so the first row after TSequence is found
    // directly; only used rows after it are passed over, once.
    int n = TSequence < 0 ? 1 : TSequence + 1;
    TSequence = n;
    const TimingQueueRow* used = &grid.Row(n);
    while (!used->Action.isEmpty()) {
        if (n >= last)
            return false;
        ++n;
        TSequence = n;
        used = &grid.Row(n);
    }
    const TimingQueueRow& row = *used;
    const int32_t channel = ToInt32(row.Channel);
    int64_t micro = 0;
    if (IsNetDnf(row.Channel, row.MicroTime))
        micro = -1000;
    else if (row.ShowsTime)
        micro = row.MicroTime;  // the grid shows the time to the microsecond
    Channel = channel;
    MicroTime = micro;
    STime = row.SystemTimeMs;
    return true;
}

bool TimingEventQueue::TimeAvailable(int32_t& TSequence, int32_t& Channel, int64_t& MicroTime, int32_t& STime)
{
    try {
        // Nothing new, the answer of most polls, before any call.
        if (TSequence >= timeSequence_ || timeSequence_ < 1)
            return false;
        return Available(false, TSequence, Channel, MicroTime, STime);
    }
    LOG_CATCH(Unit, 10303)
    return false;
}

bool TimingEventQueue::DualTimeAvailable(int32_t& TSequence, int32_t& Channel, int64_t& MicroTime, int32_t& STime)
{
    try {
        if (TSequence >= timeSequenceDual_ || timeSequenceDual_ < 1)
            return false;
        return Available(true, TSequence, Channel, MicroTime, STime);
    }
    LOG_CATCH(Unit, 10304)
    return false;
}

void TimingEventQueue::SetTimeAction(int32_t TimeSequence, const QString& s)
{
    try {
        if (TimeSequence >= 1 && TimeSequence <= times_.EventCount())
            times_.SetAction(TimeSequence, s);
    }
    LOG_CATCH(Unit, 10305)
}

void TimingEventQueue::SetTimeActionDual(int32_t TimeSequence, const QString& s)
{
    try {
        if (TimeSequence >= 1 && TimeSequence <= dual_.EventCount())
            dual_.SetAction(TimeSequence, s);
    }
    LOG_CATCH(Unit, 10306)
}

int64_t TimingEventQueue::TimeInput(int32_t TimeSequence) const
{
    if (TimeSequence < 1 || TimeSequence > times_.EventCount())
        return 0;
    return times_.Row(TimeSequence).InputNum;
}

// ---------------------------------------------------------------- the program's queue

TimingEventQueue& TimingQueue()
{
    static TimingEventQueue queue;
    return queue;
}

void ResetTimingQueue()
{
    TimingEventQueue& queue = TimingQueue();
    queue.Reset();
    queue.SetTimingData(nullptr);
    queue.SetClock({});
}

void AddTime(int64_t Channel, int64_t DualChannel, int64_t MicroTime, int64_t InputNum)
{
    TimingQueue().AddTime(Channel, DualChannel, MicroTime, InputNum);
}

void CheckTimeForSpeedTrap(int64_t Channel, int64_t MicroTime)
{
    TimingQueue().CheckTimeForSpeedTrap(Channel, MicroTime);
}

bool TimeAvailable(int32_t& TSequence, int32_t& Channel, int64_t& MicroTime, int32_t& STime)
{
    return TimingQueue().TimeAvailable(TSequence, Channel, MicroTime, STime);
}

bool DualTimeAvailable(int32_t& TSequence, int32_t& Channel, int64_t& MicroTime, int32_t& STime)
{
    return TimingQueue().DualTimeAvailable(TSequence, Channel, MicroTime, STime);
}

void SetTimeAction(int32_t TimeSequence, const QString& s) { TimingQueue().SetTimeAction(TimeSequence, s); }

void SetTimeActionDual(int32_t TimeSequence, const QString& s) { TimingQueue().SetTimeActionDual(TimeSequence, s); }

// ---------------------------------------------------------------- delay edits

bool DelayEditKeyAccepted(QChar key)
{
    const char16_t c = key.unicode();
    return c == 8 || c == 9 || c == u'.' || (c >= u'0' && c <= u'9');
}

QString DelayEditExitText(const QString& text)
{
    try {
        const int32_t v = StrToHundredths(text);
        if (v >= 1 && v <= 5999)
            return RemoveSpaces(FormatMilliseconds(v * 10, 11));
        Prompt().Beep();
        Prompt().Error(text + QStringLiteral("\r\rMust be within the range 0.01 to 59.99 seconds"));
        return QStringLiteral("2.50");
    }
    LOG_CATCH(Unit, 10307)
    return QStringLiteral("2.50");
}

void ApplyDelayEdits(TimingDataType& data, const QString& startText, const QString& finishText)
{
    try {
        const int32_t start = ToInt32(int64_t{StrToHundredths(startText)} * 10);
        const int32_t finish = ToInt32(int64_t{StrToHundredths(finishText)} * 10);
        InputDelayElement(data, 1) = start;
        InputDelayElement(data, 2) = finish;
    }
    LOG_CATCH(Unit, 10308)
}

QString DelayEditText(int32_t delayMs)
{
    try {
        return RemoveSpaces(FormatMilliseconds(delayMs == 0 ? 2500 : delayMs, 11));
    }
    LOG_CATCH(Unit, 10309)
    return QString();
}
