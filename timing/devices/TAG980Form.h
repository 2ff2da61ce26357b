#pragma once
// "TAG HL 980 Options": the brightness and the display option of the TAG HL
// 980 boards. Every change of a list goes into the timing set-up at once
// (there is no cancel). Created for each opening from the "Scoreboard" page
// and freed afterwards.

#include <QDialog>

#include "core/Defaults.h"

class QComboBox;
class QLabel;

class TTAG980Form : public QDialog {
    Q_OBJECT

public:
    // data: the working timing set-up, whose TAG980output and
    // TAG980intensity the lists show and store.
    explicit TTAG980Form(TimingDataType& data, QWidget* parent = nullptr);

    void OutputComboChange();
    void IntensityComboChange();

    TimingDataType& TimingData;
    // "Display Option": its only choice "One Display - Times only"; hidden
    // with its caption.
    QLabel* OutputLabel = nullptr;
    QComboBox* OutputCombo = nullptr;
    // "3 Brightest", "2 Medium", "1 Low".
    QLabel* IntensityLabel = nullptr;
    QComboBox* IntensityCombo = nullptr;
    QLabel* Note1Label = nullptr;
    QLabel* Note2Label = nullptr;
};
