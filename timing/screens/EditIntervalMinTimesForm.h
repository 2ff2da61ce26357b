#pragma once
// "Intermediate / Speed Trap Timing Setting": the run's minimum times of the
// intermediates (seconds) and each speed trap's minimum time and speed
// limits, on two pages. Opened modally by the timing screen's "&Int / Sp Trp
// Settings"; on OK the screen hands the 15 texts to the session, which keeps
// a value whose text is not a whole number.

#include <QDialog>
#include <QStringList>

#include "core/FixedArray.h"
#include "core/RaceRecords.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TEditIntervalMinTimesForm : public QDialog {
    Q_OBJECT

public:
    // Filled from the half's header (NumIntervals, the speed traps) and the
    // run's data; edits beyond the half's intermediates and traps are
    // disabled.
    TEditIntervalMinTimesForm(const HeaderDataType& header, const RunDataType& run, QWidget* parent = nullptr);

    // Edit1..Edit6, then EditS11, EditS12, EditS13, EditS21 .. EditS33.
    QStringList Texts() const;

    QTabWidget* PageControl1 = nullptr;
    FixedArray<QLineEdit*, 6> IntervalEdit;  // Edit1 .. Edit6
    FixedArray<QLabel*, 6> IntervalLabel;
    // [trap][1] minimum time, [2] minimum speed, [3] maximum speed: EditS11 ..
    FixedArray<FixedArray<QLineEdit*, 3>, 3> SpeedTrapEdit;
    FixedArray<QLabel*, 3> SpeedTrapLabel;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};
