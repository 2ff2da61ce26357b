#pragma once
// The digital scoreboard's time-of-day display.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TDSTODForm : public QDialog {
    Q_OBJECT

public:
    explicit TDSTODForm(QWidget* parent = nullptr);
    ~TDSTODForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TDSTODForm* DSTODForm();
