#pragma once
// The diagnostics capture window (its "Capture Diagnostics" box is kept with the defaults file's peripheral settings).
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TCaptureDiagnosticsForm : public QDialog {
    Q_OBJECT

public:
    explicit TCaptureDiagnosticsForm(QWidget* parent = nullptr);
    ~TCaptureDiagnosticsForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TCaptureDiagnosticsForm* CaptureDiagnosticsForm();
