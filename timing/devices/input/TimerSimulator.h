#pragma once
// The timer simulator: one button press is one impulse on a timer input,
// stamped with the computer's clock, exactly as if a TAG Heuer box had sent
// its time line on the 1st timer's port. The line is fed character by
// character into the raw data and the 1st timer's line parser, which decodes
// it under the 1st timer's current type and queues the impulse.
//
// Errors are logged with the unit "TimerSimulator".

#include <QString>
#include <QTime>
#include <functional>

// hh:mm:ss.mmm of the time and three more digits from the random number
// (0..998, leading zeros): 15 characters.
QString SimulatedTimeText(const QTime& time, int random);

// "T     00000 0" + n + " " + timeText + CR: for n = 1..8 a 31-character
// TAG Heuer time line (types 1, 2 and 15).
QString SimulatedImpulseLine(int n, const QString& timeText);

class TimerSimulator {
public:
    TimerSimulator();

    // The time part of a line, from Clock and Random.
    QString SimulatedTimeText() const;
    // Builds the line for input n and feeds it, character by character: to
    // RawData, then to the parser of timer 1 (type TimerIndex, buffer
    // InString).
    void SimulateImpulse(int n);

    // What the simulator uses; each has a working default.
    // The time of day (the computer's clock).
    std::function<QTime()> Clock;
    // A whole number 0..998 (a pseudo-random source).
    std::function<int()> Random;
    // One character for the 1st timer's raw data and, while the timing
    // set-up window shows, its raw-data view (default: the raw-data lines of
    // the race logs).
    std::function<void(QChar)> RawData;
    // The 1st timer's receive buffer (default: the program parser's
    // TimerInString1).
    std::function<QString&()> InString;
    // The 1st timer's type (default: TimerIndex of the working timing set-up).
    std::function<int()> TimerIndex;
};
