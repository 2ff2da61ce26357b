#pragma once
// The options of the TAG Heuer boxes "PTB605 / CP705" (timer types 1, 2 and
// 15): clear the box's memory and set its clock. The printing timer box
// (type 15, open through its library) gets the library's calls; the serial
// boxes get "C" and the "BDMY" command on the 1st timer's port.
//
// Created, shown modally and freed by the set-up window's options button.
// Errors are logged (unit "PTBOptions").

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TimerPortController;

// The value an up-down button gives: one step up or down from the edit's
// number, wrapping around within 0..max (a text that is no number counts as
// 0).
int PtbWrappedStep(const QString& text, int step, int max);

class TPTBOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TPTBOptionsForm(TimerPortController& ports, QWidget* parent = nullptr);

    // "&Clear Memory": the box's memory, or "C" on the 1st timer's port.
    void ClearMemoryButtonClick();
    // "&Send": the box's clock record, or the "BDMY" command on the port.
    void SendButtonClick();

    QLineEdit* HourEdit = nullptr;
    QLineEdit* MinuteEdit = nullptr;
    QToolButton* HourUp = nullptr;
    QToolButton* HourDown = nullptr;
    QToolButton* MinuteUp = nullptr;
    QToolButton* MinuteDown = nullptr;
    QLabel* Label = nullptr;
    QPushButton* ClearMemoryButton = nullptr;
    QPushButton* SendButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TimerPortController& ports_;
};
