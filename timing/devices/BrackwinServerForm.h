#pragma once
// The companion server for Brackwin: the change queue that clients read and the
// server timer that keeps the current half's header entry up to date.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>
#include <QString>
#include <cstdint>

class QTimer;

class TBrackwinServerForm : public QDialog {
    Q_OBJECT

public:
    explicit TBrackwinServerForm(QWidget* parent = nullptr);
    ~TBrackwinServerForm() override;

    // Puts a change record into the companion change queue (keyed by
    // description; new data takes a new stamp).
    static void UpdateChangeQueue(const QString& description, const QString& data);
    // The current half's race header in pipe form as the entry
    // ("Header" + sex, "Header" + sex + "|" + text); called every 2 s by
    // ServerTimer and once at start-up.
    void ServerTimerTimer();

    // The server timer (2000 ms), off until start-up starts it.
    QTimer* ServerTimer = nullptr;

    // The TCP server's state: active from start-up on, on the port the
    // defaults file gives. No connection is accepted until the server is
    // built.
    bool IdTCPServer1Active = false;
    uint16_t Port() const;
};

// The window of the run; nullptr before it is created and after it is gone.
TBrackwinServerForm* BrackwinServerForm();
