#pragma once
// "Intermediate / Speed Trap Timing Setting": the run's minimum times of the
// intermediates (seconds) and each speed trap's minimum and maximum speed,
// on two pages. Opened modally by the timing screen's "&Int / Sp Trp
// Settings"; on OK the screen hands the 15 texts to the session. Each box
// takes at most three digits, typed or pasted. The traps' minimum times have
// boxes that never show: their values go back as they came.

#include <QDialog>
#include <QStringList>

#include "core/FixedArray.h"
#include "core/RaceRecords.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TEditIntervalMinTimesForm : public QDialog {
    Q_OBJECT

public:
    // Filled from the half's header (NumIntervals, the speed traps, their
    // unit) and the run's data; boxes beyond the half's intermediates and
    // traps are disabled (the first of each always enabled).
    TEditIntervalMinTimesForm(const HeaderDataType& header, const RunDataType& run, QWidget* parent = nullptr);

    // Edit1..Edit6, then EditS11, EditS12, EditS13, EditS21 .. EditS33,
    // disabled and hidden boxes included.
    QStringList Texts() const;

    QTabWidget* PageControl1 = nullptr;
    FixedArray<QLineEdit*, 6> IntervalEdit;  // Edit1 .. Edit6
    FixedArray<QLabel*, 6> IntervalLabel;
    // [trap][1] minimum time (hidden), [2] minimum speed, [3] maximum speed:
    // EditS11 ..
    FixedArray<FixedArray<QLineEdit*, 3>, 3> SpeedTrapEdit;
    FixedArray<QLabel*, 3> SpeedTrapLabel;  // "Speed 1" .. "Speed 3"
    QLabel* SpeedUnitsLabel = nullptr;      // "KM per hour" / "Miles per hour"
    QPlainTextEdit* ExplanationMemo = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};
