#pragma once
// The SRT1000 options window: sets the clocks of the Summit Systems SRT1000
// units, to an hour and minute or to the computer's time. The set-up
// window's options button shows it modally for timer type 17. It exists from
// start-up to the end of the program.

#include <QDialog>
#include <QTime>
#include <functional>

class QPushButton;
class QShowEvent;
class QSpinBox;

class TSRT1000OptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TSRT1000OptionsForm(QWidget* parent = nullptr);
    ~TSRT1000OptionsForm() override;

    // Hour 0..23 and minute 0..59, without leading zeros; the arrows wrap.
    QSpinBox* HourEdit = nullptr;
    QSpinBox* MinuteEdit = nullptr;
    QPushButton* SendButton = nullptr;
    QPushButton* SyncToComputerButton = nullptr;
    QPushButton* OKButton = nullptr;

    // The time of day the edits start from (the computer's clock).
    std::function<QTime()> Clock;

    // Showing: the edits get the current hour and minute.
    void FormShow();
    // The units' clocks to hour:minute:00 (method 1).
    void SendButtonClick();
    // The units' clocks to the computer's (method 0).
    void SyncToComputerButtonClick();
    void OKButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
};

// The window of the run; nullptr before it is created and after it is gone.
TSRT1000OptionsForm* SRT1000OptionsForm();
