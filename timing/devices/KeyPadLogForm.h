#pragma once
// The judges' keypad log window (its grid and read position are kept with the race logs).
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TKeyPadLogForm : public QDialog {
    Q_OBJECT

public:
    explicit TKeyPadLogForm(QWidget* parent = nullptr);
    ~TKeyPadLogForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TKeyPadLogForm* KeyPadLogForm();
