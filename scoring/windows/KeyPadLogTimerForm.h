#pragma once
// The judges' keypad-log timer window: an invisible window with one timer.
// While the judges' keypad scoring window is open, each tick of KeyPadTimer
// (100 ms) takes at most one record of the cross-country timer library and
// writes it as a row of the keypad log (TakeKeyPadRecord of
// core/KeyPadRecords.h), from where the keypad scoring window takes it.
// One window at a time: the opener of the keypad scoring window makes it and
// starts its timer; the main window's clock frees it once that window is
// closed. Ticks catch and log (unit "KeyPadLogTimer") and the timer goes on.

#include <QDateTime>
#include <QDialog>
#include <functional>

class ISrtTimerLibrary;
class QTimer;

class TKeyPadLogTimerForm : public QDialog {
    Q_OBJECT

public:
    explicit TKeyPadLogTimerForm(QWidget* parent = nullptr);
    ~TKeyPadLogTimerForm() override;

    // 100 ms, off until the opener starts it.
    QTimer* KeyPadTimer = nullptr;
    // One record into the keypad log.
    void KeyPadTimerTimer();

    // The library read; nullptr: the program's (SrtTimerLibrary()).
    ISrtTimerLibrary* Library = nullptr;
    // The arrival time of a record; empty: the system's time of day.
    std::function<QDateTime()> Now;

    // Told after a row was written, so the keypad log window shows it; the
    // program installs it.
    static inline std::function<void()> KeyPadLogChanged;
};

// The window of the run; nullptr before it is created and after it is gone.
TKeyPadLogTimerForm* KeyPadLogTimerForm();
