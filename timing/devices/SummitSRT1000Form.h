#pragma once
// The initialisation window of the Summit Systems SRT1000 cross-country timer
// units (timer type 17). The set-up window shows it modally whenever its port
// set-up gives timer 1 the type 17. It starts the units through the
// set-up window's link (Srt1000Link::RunInitialization), the button's caption
// showing each step, or sets the timer to none. It exists from start-up to
// the end of the program.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QShowEvent;

// The information after "No Timer or Different Timer".
inline const QString SRT1000NoTimerText = QStringLiteral(
    "The Timer and Serial Port have been set to 'none'\rTo set to a different timer use the menu and "
    "go to Timer | Setup and Test");

class TSummitSRT1000Form : public QDialog {
    Q_OBJECT

public:
    explicit TSummitSRT1000Form(QWidget* parent = nullptr);
    ~TSummitSRT1000Form() override;

    QLabel* TitleLabel = nullptr;
    QLabel* ResetNoteLabel = nullptr;
    // "Number of Devices (Timers)" and "Serial Port": "1" .. "9", picked only.
    QComboBox* NumberOfTimersCombo = nullptr;
    QComboBox* SerialPortCombo = nullptr;
    QCheckBox* ResetTimersCheckBox = nullptr;
    QPushButton* InitializeButton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* NoTimerButton = nullptr;

    // Showing: the caption with the program's version, the port box with the
    // set-up window's timer port.
    void FormShow();
    // A port picked: it becomes the set-up window's timer port.
    void SerialPortComboChange();
    // The initialisation steps; "Running": OK enabled, "No Timer or
    // Different Timer" disabled.
    void InitializeButtonClick();
    // Timer 1 set to none, the information, the window closed.
    void NoTimerButtonClick();
    void OKButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
};

// The window of the run; nullptr before it is created and after it is gone.
TSummitSRT1000Form* SummitSRT1000Form();
