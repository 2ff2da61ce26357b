#pragma once
// The digital scoreboard's time-of-day window.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TDSTimeForm : public QDialog {
    Q_OBJECT

public:
    explicit TDSTimeForm(QWidget* parent = nullptr);
    ~TDSTimeForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TDSTimeForm* DSTimeForm();
