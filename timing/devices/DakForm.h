#pragma once
// "Dak Control": the window of the Dak scoreboard controller. It sends one
// text at a time to one of the board's RTD frames 1 to 9, over a serial port
// and/or two UDP targets, and runs a small programme of its own once a
// second (the time of day or a blank on frame 1, a test message on frame 2,
// a custom text on a chosen frame, a rotating series of pages). The timing
// screens and the judges' keypad window send through SendToDak and the
// series calls.
//
// The rules live in DakOutput (timing/devices/output/DakOutput.h); the
// window mirrors its values into the controls and hands user actions back.
// The port is refused when another function holds it (SerialPortOwners()).
// The UDP targets are kept with the defaults file's peripheral settings
// (PeripheralSettings().DakUDP): the window copies every change there, and
// RestoreUDPOutputs takes them back at start-up. An edit of a checked
// target's address or port unchecks it: it must be checked again to send to
// the new one.
//
// The window exists from start-up to the end of the program.

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "timing/devices/output/DakOutput.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTimer;
class UdpDatagramSender;

class TDakForm : public QDialog {
    Q_OBJECT

public:
    // The clock is not owned; nullptr uses the system clock (tests script
    // one).
    explicit TDakForm(QWidget* parent = nullptr, DakClock* clock = nullptr);
    ~TDakForm() override;

    // ---------------------------------------------------------------- port
    // The port number the port box shows (0 "none"); the user's choice in
    // the box sets it, the start-up puts the saved number here.
    int32_t DakPortNum = 0;
    // The port box's change: shows DakPortNum in the box, closes the Dak
    // port and opens DakPortNum when it is above 0 (9600, even, 8, 1). A port
    // another function holds is refused with a warning and the box goes to
    // "none"; a port that does not open stays closed without a message.
    void DakPortBoxChange();
    // The serial ports present ("none" first, then numbers as text): the
    // items of the port box. The set-up window's presence poll calls it as
    // ports come and go; the port chosen stays listed while it is chosen.
    void SetPortItems(const QStringList& items);

    // ---------------------------------------------------------------- UDP
    // The saved UDP targets (PeripheralSettings().DakUDP) into the boxes;
    // each saved checked goes through the check box's rule.
    void RestoreUDPOutputs();

    // ---------------------------------------------------------------- callers
    // Sends s to a frame (1..9; another number sends to frame 1).
    void SendToDak(int Frame, const QString& s);
    // The series list: emptied, a page appended, started on a frame from its
    // first page (nothing happens without a page).
    void ClearSeries();
    void AddToSeries(const QString& s);
    void StartSeries(int FrameNum);
    // The display choice ("Display (frame)", DakDisplayChoice) as the
    // program sets it; the program may choose Single Page and Series, which
    // the user cannot.
    void SetDisplayChoice(int choice);
    int DisplayChoice() const;
    // "Fast Output (same data, don't use serial)" is checked: the timing
    // screens refresh the board on every tick of their poll.
    bool FastData() const;

    // The logic behind the window (tests read its values).
    DakOutput& Output() { return *output_; }

    // ---------------------------------------------------------------- controls
    QComboBox* DakPortBox = nullptr;
    QLineEdit* UDPIPEdit1 = nullptr;
    QLineEdit* UDPPortEdit1 = nullptr;
    QCheckBox* UDPCheckBox1 = nullptr;
    QLineEdit* UDPIPEdit2 = nullptr;
    QLineEdit* UDPPortEdit2 = nullptr;
    QCheckBox* UDPCheckBox2 = nullptr;
    QCheckBox* FastDataRadio = nullptr;
    QGroupBox* DisplayTypeRadio = nullptr;
    QButtonGroup* DisplayTypeButtons = nullptr;
    QTableWidget* SeriesGrid = nullptr;
    QSpinBox* SecondsPerPageEdit = nullptr;
    QLabel* SeriesFrameLabel = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* SetCustomFrameButton = nullptr;
    QPushButton* SetCustomTextButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QTimer* DakTimer = nullptr;

    // The 1000 ms timer's step (tests call it on a scripted clock).
    void DakTimerTimer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void UDPCheckBoxClick(int target);
    // Typing into a target's address or port box.
    void UDPEditChange(int target);
    void StoreUDPSettings(int target);
    void DisplayTypeRadioClick(int choice);
    void SeriesGridClick(int row);
    // The controls from the logic's values.
    void ShowOutput();
    void ShowSeries();
    void FillPortBox();

    std::unique_ptr<UdpDatagramSender> sender_;
    std::unique_ptr<DakOutput> output_;
    QStringList portItems_;
};

// The window of the run; nullptr before it is created and after it is gone.
TDakForm* DakForm();
