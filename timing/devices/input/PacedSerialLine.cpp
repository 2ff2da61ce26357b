/*
 * Passes texts and writers to a serial line at once, or queues them while a pause runs. Send and
 * Do both go through queueOrWrite, which looks at pausing_. Pause starts run, which empties the
 * queue up to the next pause item and leaves the rest to the scheduler's callback.
 */
#include "timing/devices/input/PacedSerialLine.h"

#include <QTimer>

#include "core/ErrorLog.h"
#include "timing/devices/input/SerialLineOut.h"

namespace {

class TimerScheduler : public PacedScheduler {
public:
    void After(int ms, std::function<void()> then) override
    {
        QTimer::singleShot(ms, Qt::PreciseTimer, std::move(then));
    }
};

}  // namespace

PacedScheduler& DefaultPacedScheduler()
{
    static TimerScheduler scheduler;
    return scheduler;
}

PacedSerialLine::PacedSerialLine(SerialLineOut* line, PacedScheduler* scheduler)
    : line_(line), scheduler_(scheduler), self_(std::make_shared<PacedSerialLine*>(this))
{
}

PacedSerialLine::~PacedSerialLine() = default;

// Waiting items go to the new line, because line_ is read when an item is written, not when it is
// queued.
void PacedSerialLine::SetLine(SerialLineOut* line) { line_ = line; }

void PacedSerialLine::SetScheduler(PacedScheduler* scheduler) { scheduler_ = scheduler; }

void PacedSerialLine::Send(const QByteArray& text, int moreThanFree)
{
    Item item;
    // The text is captured by value since it may wait. The room test is strict: with moreThanFree
    // 10, 10 free bytes drop the text and 11 let it out.
    item.Writer = [text, moreThanFree](SerialLineOut* line) {
        if (line && line->IsOpen() && line->FreeWriteSpace() > moreThanFree)
            line->WriteText(text);
    };
    queueOrWrite(std::move(item));
}

void PacedSerialLine::Do(std::function<void(SerialLineOut*)> writer)
{
    Item item;
    item.Writer = std::move(writer);
    queueOrWrite(std::move(item));
}

void PacedSerialLine::queueOrWrite(Item item)
{
    if (pausing_)
        items_.push_back(std::move(item));
    else
        write(item);
}

void PacedSerialLine::Pause(int ms)
{
    Item item;
    item.IsPause = true;
    item.PauseMs = ms;
    items_.push_back(item);
    if (!pausing_)
        run();
}

void PacedSerialLine::write(const Item& item)
{
    try {
        if (item.Writer)
            item.Writer(line_);
    }
    LOG_CATCH("SerialPorts", 10421)
}

void PacedSerialLine::run()
{
    while (!items_.empty()) {
        // Taken off the queue before it runs, so a writer that calls Clear or queues more cannot
        // invalidate it.
        const Item item = items_.front();
        items_.pop_front();
        if (!item.IsPause) {
            write(item);
            continue;
        }
        // Set before After is called: a scheduler that ran the callback at once would otherwise
        // have its reset overwritten and the queue would stay stuck.
        pausing_ = true;
        std::weak_ptr<PacedSerialLine*> weak = self_;
        PacedScheduler& scheduler = scheduler_ ? *scheduler_ : DefaultPacedScheduler();
        scheduler.After(item.PauseMs, [weak] {
            if (auto self = weak.lock()) {
                (*self)->pausing_ = false;
                (*self)->run();
            }
        });
        return;
    }
}
