#pragma once
// The digital scoreboard's timing window.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TDSTimingForm : public QDialog {
    Q_OBJECT

public:
    explicit TDSTimingForm(QWidget* parent = nullptr);
    ~TDSTimingForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TDSTimingForm* DSTimingForm();
