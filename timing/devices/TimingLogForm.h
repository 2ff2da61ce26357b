#pragma once
// The timing log window (its lines are kept with the race logs).
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TTimingLogForm : public QDialog {
    Q_OBJECT

public:
    explicit TTimingLogForm(QWidget* parent = nullptr);
    ~TTimingLogForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TTimingLogForm* TimingLogForm();
