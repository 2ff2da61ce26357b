#pragma once
// The timer simulator: one button press is one impulse on a timer input,
// stamped with the computer's clock, exactly as if a TAG Heuer box had sent
// its time line on the 1st timer's port. The line's bytes are fed into the
// simulator link of the timer controller (TimerPortController::SimulatorLink)
// and take the receive path of received bytes: the 1st timer's diagnostics,
// the cap of one receive event, the raw data (a CR shows as CR LF) and the
// 1st timer's line parser, which decodes the line under the 1st timer's
// current type and queues the impulse.
//
// Errors are logged with the unit "TimerSimulator".

#include <QString>
#include <QTime>
#include <functional>

class SimulatorTimerLink;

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
    // Builds the line for input n and feeds its bytes (Windows-1252) into
    // the link; without a link nothing is fed and the error is logged.
    void SimulateImpulse(int n);

    // What the simulator uses; Clock and Random have working defaults.
    // The time of day (the computer's clock).
    std::function<QTime()> Clock;
    // A whole number 0..998 (a pseudo-random source).
    std::function<int()> Random;
    // The 1st timer's simulator link (default: none).
    std::function<SimulatorTimerLink*()> Link;
};
