#pragma once
// The timing set-up window: owns the timing set-up in use and, once built, every
// timer connection and the timing event queue.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>
#include <QString>
#include <QStringList>

#include "core/Defaults.h"

class TTimingTestForm : public QDialog {
    Q_OBJECT

public:
    explicit TTimingTestForm(QWidget* parent = nullptr);
    ~TTimingTestForm() override;

    // The timing set-up in use, copied from Defaults().TimingData at start-up.
    TimingDataType TimingData;

    // Item lists of the port selectors (port numbers as text, "none" first),
    // filled by the main window at start-up: timer 1, timer 2, scoreboard
    // and custom scoreboard.
    QStringList TimerPortItems;
    QStringList TimerPort2Items;
    QStringList SBPortItems;
    QStringList CustomSBPortComboItems;

    // Names of the serial ports present ("COM" and a number). None until the
    // serial ports are built.
    QStringList SerialPortNames() const;

    // Applies TimingData to the window at start. The saved ports are kept;
    // nothing is opened until the timer connections are built.
    void Initialize();
    // Starts the LAN timer connection (nothing until LAN timers are built).
    void LANConnectButtonClick();

    // The timer in use for the error report at exit: "Timer: Serial, ",
    // "Timer: LAN, " or "Timer: USB, " with the timer type and CR, or
    // "Timer : none!?\r" while no timer is connected.
    QString TimerDataForErrorLog() const;
};

// Set while the judges' keypad window is open; the timer of the timing set-up
// window reads it.
bool KeyPadWindowOpen();
void SetKeyPadWindowOpen(bool open);

// The window of the run; nullptr before it is created and after it is gone.
TTimingTestForm* TimingTestForm();
