#pragma once
// FIS Live: the window that sends results.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TFISLiveSendResultsForm : public QDialog {
    Q_OBJECT

public:
    explicit TFISLiveSendResultsForm(QWidget* parent = nullptr);
    ~TFISLiveSendResultsForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TFISLiveSendResultsForm* FISLiveSendResultsForm();
