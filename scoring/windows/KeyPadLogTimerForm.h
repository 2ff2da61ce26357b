#pragma once
// The judges' keypad-log timer window; the main window creates it at start-up.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TKeyPadLogTimerForm : public QDialog {
    Q_OBJECT

public:
    explicit TKeyPadLogTimerForm(QWidget* parent = nullptr);
    ~TKeyPadLogTimerForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TKeyPadLogTimerForm* KeyPadLogTimerForm();
