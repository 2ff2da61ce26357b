#pragma once
// The diagnostics capture window: its "Capture Diagnostics" box switches the
// capture on and off (kept with the defaults file's peripheral settings),
// and it holds the captured text until the program ends, when the shut-down
// offers to send it. It exists from start-up to the end of the program; while
// it exists the timer ports add their received characters through it.

#include <QDialog>

#include "app/logic/Diagnostics.h"

class QCheckBox;
class QLabel;
class QPushButton;

class TCaptureDiagnosticsForm : public QDialog {
    Q_OBJECT

public:
    explicit TCaptureDiagnosticsForm(QWidget* parent = nullptr);
    ~TCaptureDiagnosticsForm() override;

    // Appends the line and CR while the box is checked.
    void AddToDiagnostics(const QString& line);
    // The send window and, on "Send", the post and its reply in an
    // information box. Nothing when the box is unchecked or nothing was
    // captured.
    void SendDiagnostics(const QString& software);
    // The box from the peripheral settings (after the defaults file is read).
    void ShowCaptureSetting();
    bool Capturing() const { return Capture.Capturing; }
    QString Diagnostics() const { return Capture.Text(); }

    DiagnosticsCapture Capture;

    QCheckBox* CaptureCheckBox = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The window of the run; nullptr before it is created and after it is gone.
TCaptureDiagnosticsForm* CaptureDiagnosticsForm();
