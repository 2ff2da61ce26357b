#pragma once
// The timer simulator window "Input": eight buttons "1" to "8", each one
// impulse on that input of the 1st timer, fed through the set-up window's
// simulator link and the receive path into the timing event queue
// (timing/devices/input/TimerSimulator.h).
// The main window shows it, not modally, when the 1st timer is a TAG Heuer
// PTB 605 on a serial port. It exists from start-up to the end of the program.

#include <QDialog>

#include "core/FixedArray.h"
#include "timing/devices/input/TimerSimulator.h"

class QPushButton;

class TTimerSimulatorForm : public QDialog {
    Q_OBJECT

public:
    explicit TTimerSimulatorForm(QWidget* parent = nullptr);
    ~TTimerSimulatorForm() override;

    // Button n: one impulse on input n.
    void SimulateImpulse(int n);
    QString SimulatedTimeText() const;

    void SpeedButton1Click() { SimulateImpulse(1); }
    void SpeedButton2Click() { SimulateImpulse(2); }
    void SpeedButton3Click() { SimulateImpulse(3); }
    void SpeedButton4Click() { SimulateImpulse(4); }
    void SpeedButton5Click() { SimulateImpulse(5); }
    void SpeedButton6Click() { SimulateImpulse(6); }
    void SpeedButton7Click() { SimulateImpulse(7); }
    void SpeedButton8Click() { SimulateImpulse(8); }

    // SpeedButton1 .. SpeedButton8.
    FixedArray<QPushButton*, 8> SpeedButtons;
    // The clock, random source and link it uses.
    TimerSimulator Simulator;
};

// The window of the run; nullptr before it is created and after it is gone.
TTimerSimulatorForm* TimerSimulatorForm();
