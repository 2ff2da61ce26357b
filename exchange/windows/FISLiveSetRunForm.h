#pragma once
// FIS Live: the window that sets the run.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TFISLiveSetRunForm : public QDialog {
    Q_OBJECT

public:
    explicit TFISLiveSetRunForm(QWidget* parent = nullptr);
    ~TFISLiveSetRunForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TFISLiveSetRunForm* FISLiveSetRunForm();
