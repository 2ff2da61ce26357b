#pragma once
// The manual time entry window.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TTimeEntryForm : public QDialog {
    Q_OBJECT

public:
    explicit TTimeEntryForm(QWidget* parent = nullptr);
    ~TTimeEntryForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TTimeEntryForm* TimeEntryForm();
