#pragma once
// The timer simulator input window.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TTimerSimulatorForm : public QDialog {
    Q_OBJECT

public:
    explicit TTimerSimulatorForm(QWidget* parent = nullptr);
    ~TTimerSimulatorForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TTimerSimulatorForm* TimerSimulatorForm();
