#pragma once
// The window that sends the diagnostics.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TCaptureDiagnosticsSendForm : public QDialog {
    Q_OBJECT

public:
    explicit TCaptureDiagnosticsSendForm(QWidget* parent = nullptr);
    ~TCaptureDiagnosticsSendForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TCaptureDiagnosticsSendForm* CaptureDiagnosticsSendForm();
