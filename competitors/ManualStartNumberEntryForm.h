#pragma once
// The manual start-number entry window.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TManualStartNumberEntryForm : public QDialog {
    Q_OBJECT

public:
    explicit TManualStartNumberEntryForm(QWidget* parent = nullptr);
    ~TManualStartNumberEntryForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TManualStartNumberEntryForm* ManualStartNumberEntryForm();
