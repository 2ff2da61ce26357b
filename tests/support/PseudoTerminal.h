#pragma once
// A pseudo-terminal pair for the serial port tests: the master end plays the
// timer (the test writes into it and reads what the program sends), the
// program opens the slave end as a serial port.

#include <QByteArray>
#include <QString>
#include <functional>

struct PtyPair {
    int master = -1;
    int slave = -1;
    QString slavePath;

    // Opens a new pair with a non-blocking master end; false when none can be
    // had.
    bool Open();
    // Opens a new pair and makes its slave end the computer's only serial
    // port (number 65, the first extra path); false when none can be had.
    bool OpenAsOnlySerialPort();
    // Writes every byte into the master end, running the event loop while
    // the terminal's buffer is full.
    void Write(const QByteArray& bytes) const;
    // What the program has sent so far.
    QByteArray ReadMaster() const;
    void CloseMaster();
    void CloseAll();

    PtyPair() = default;
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;
    ~PtyPair() { CloseAll(); }
};

// Runs the event loop until done() holds (true) or ms milliseconds have
// passed (false).
bool WaitFor(const std::function<bool()>& done, int ms = 3000);
