#pragma once
// FIS Live: the window that sets a run up on the FIS display. Shown modally
// with RunNum written by the caller, it queues the run's race information
// (with its schedule), its start list and its activation, then watches the
// queue every two seconds until nothing of this race is pending and says
// whether every message was confirmed. It refuses to start while FIS Live is
// off, for a run the race does not have, and while messages of this race are
// still pending. It exists from start-up to the end of the program.

#include <QDialog>

class FISLiveSender;
class FISLiveRaceMessages;
class QLabel;
class QPushButton;
class QTimer;

class TFISLiveSetRunForm : public QDialog {
    Q_OBJECT

public:
    explicit TFISLiveSetRunForm(QWidget* parent = nullptr);
    ~TFISLiveSetRunForm() override;

    // What the main window gives before showing: the program's sender and
    // its race messages.
    FISLiveSender* Sender = nullptr;
    FISLiveRaceMessages* Messages = nullptr;
    // The run being set up (1, 2 or 3).
    int RunNum = 1;
    // The sender's skipped count when the set-up started.
    int FSkippedAtStart = 0;

    QLabel* StatusLabel = nullptr;    // "Sending, please wait...." at first
    QLabel* FinishedLabel = nullptr;  // replaces the status label at the end
    QLabel* Step1Label = nullptr;
    QLabel* Step2Label = nullptr;
    QLabel* Step3Label = nullptr;
    QLabel* Step4Label = nullptr;
    QLabel* Check1 = nullptr;  // the step check marks, shown at the end
    QLabel* Check2 = nullptr;
    QLabel* Check3 = nullptr;
    QLabel* Check4 = nullptr;
    QPushButton* RetryButton = nullptr;  // starts the sequence again
    QPushButton* OKButton = nullptr;     // closes
    QTimer* Timer1 = nullptr;            // 2000 ms

    // The sequence: refuse, or queue the three messages and start the timer.
    void StartSetup();
    // One look at the queue.
    void Timer1Timer();

protected:
    // Titles the window for its run and starts the sequence.
    void showEvent(class QShowEvent* event) override;

private:
    void RetryButtonClick();
    void OKButtonClick();
    // Stops the watch, however the window closes.
    void FormClose();
};

// The window of the run; nullptr before it is created and after it is gone.
TFISLiveSetRunForm* FISLiveSetRunForm();
