#pragma once
// The input mapping window: for one timer, what each input is used for (a
// single-course channel and a dual-course channel), which inputs start and
// end the three speed traps, and whether a dual-course start starts both
// courses. A modal dialog made each time it is opened (OpenInputMappingForm)
// and freed when it closes. The mapping is edited on a copy (Map) that OK
// takes over; the speed-trap inputs and "Simultaneous Start" are written at
// once. The lists change by the mouse only.

#include <QDialog>

#include "core/Defaults.h"
#include "core/FixedArray.h"
#include "timing/devices/input/TimingSetup.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

class TInputMappingForm : public QDialog {
    Q_OBJECT

public:
    // mapTimerNum 1: the 1st timer (serial, LAN or USB by SerialLAN), 2: the
    // 2nd timer. The caption and the copy of the mapping come from the
    // working set-up.
    explicit TInputMappingForm(int mapTimerNum, QWidget* parent = nullptr);

    int MapTimerNum = 1;
    TimerMappingType Map;
    int MaxInputs = 0;
    InputDescriptionType InputDescription;

    // [1][n]: Label1..16 / ComboBox1..16 on "Start / Finish / Intermediates";
    // [2][n]: Label201..216 / ComboBox201..216 on "Dual Timing".
    FixedArray<FixedArray<QLabel*, 16>, 2> MyLabel;
    FixedArray<FixedArray<QComboBox*, 16>, 2> MyComboBox;
    // The headings above inputs 9..16 of the first page.
    QLabel* InputHeading2 = nullptr;
    QLabel* FunctionHeading2 = nullptr;

    // [trap][1] start, [trap][2] end: STCombo1Start .. STCombo3End.
    FixedArray<FixedArray<QComboBox*, 2>, 3> STCombo;
    QCheckBox* DualSimultaneousStartCheckBox = nullptr;
    QPushButton* MixedGenderInfoButton = nullptr;
    QTabWidget* PageControl = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void FormShow();
    // A mapping list chosen by the user: row 1 single, row 2 dual.
    void ComboBox1Change(int row, int input, int item);
    void STCombo1StartChange(int trap, bool end, int item);
    void DualSimultaneousStartCheckBoxClick();
    void MixedGenderInfoButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Opens the window for timer 1 or 2 over the working set-up and shows it
// modally. On OK the mapping goes into the working and the saved set-up and
// the defaults file is written; on Cancel the mapping stays as it was. For
// the timing set-up window's and the main window's mapping buttons. True on
// OK.
bool OpenInputMappingForm(int mapTimerNum, QWidget* parent = nullptr);
