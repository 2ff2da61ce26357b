#pragma once
// A paced queue in front of one serial line. Some devices need a quiet gap
// between two commands (the CODI generator after its reset, the RTNM board
// after a screen code): the gap is a pause item in this queue, and while it
// runs nothing else goes out on the line; texts sent meanwhile wait in
// order behind it. Nothing ever blocks: the pause ends on a scheduler (a
// single-shot timer on the GUI thread in the program, a stepped fake in
// tests).
//
// Each text carries its own room test, made when it is written (not when it
// is queued): it goes out only when the line is open and has more than its
// number of bytes free, else it is dropped without notice, as every serial
// output of the program drops a text that does not fit.

#include <QByteArray>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class SerialLineOut;

// Runs `then` once, ms milliseconds from now, on the caller's thread.
class PacedScheduler {
public:
    virtual ~PacedScheduler() = default;
    virtual void After(int ms, std::function<void()> then) = 0;
};

// The program's scheduler: QTimer::singleShot (precise) on the GUI thread.
PacedScheduler& DefaultPacedScheduler();

class PacedSerialLine {
public:
    // line may be nullptr (nothing goes out) and may be changed later; the
    // scheduler nullptr uses DefaultPacedScheduler().
    explicit PacedSerialLine(SerialLineOut* line = nullptr, PacedScheduler* scheduler = nullptr);
    ~PacedSerialLine();
    PacedSerialLine(const PacedSerialLine&) = delete;
    PacedSerialLine& operator=(const PacedSerialLine&) = delete;

    void SetLine(SerialLineOut* line);
    SerialLineOut* Line() const { return line_; }
    void SetScheduler(PacedScheduler* scheduler);

    // Queues a text; it is written when everything before it has gone,
    // provided the line is open and has more than moreThanFree bytes free
    // at that moment.
    void Send(const QByteArray& text, int moreThanFree);
    // Queues a writer that runs when its turn comes with the line (nullptr
    // when there is none): for a command group with one room test.
    void Do(std::function<void(SerialLineOut*)> writer);
    // Queues a quiet gap of ms milliseconds.
    void Pause(int ms);

    // A pause is running.
    bool Pausing() const { return pausing_; }
    // Items waiting behind the running pause.
    int Waiting() const { return static_cast<int>(items_.size()); }
    // Forgets what waits (the line is closed or replaced); a running pause
    // still ends on its own.
    void Clear() { items_.clear(); }

private:
    struct Item {
        bool IsPause = false;
        int PauseMs = 0;
        std::function<void(SerialLineOut*)> Writer;
    };
    void queueOrWrite(Item item);
    void run();
    void write(const Item& item);

    SerialLineOut* line_ = nullptr;
    PacedScheduler* scheduler_ = nullptr;
    std::deque<Item> items_;
    bool pausing_ = false;
    // The pause's callback holds a weak copy, so a line destroyed during a
    // pause is never touched when the timer fires.
    std::shared_ptr<PacedSerialLine*> self_;
};
