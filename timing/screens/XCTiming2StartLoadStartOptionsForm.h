#pragma once
// "Load Start Options....": what "Load Start...." of the cross-country
// screens loads. The lane choice shows on the two-lane screen only.

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;

class TXCTiming2StartLoadStartOptionsForm : public QDialog {
    Q_OBJECT

public:
    TXCTiming2StartLoadStartOptionsForm(bool showLanes, QWidget* parent = nullptr);

    // 0 "Load Odd Bibs in Start and Even Bibs in Start2", 1 the other way round.
    int LoadOption() const;
    // 0 "Load this Sex and then the other Sex", 1 "Load the other Sex first",
    // 2 "Load Only This Sex".
    int LoadOrder() const;
    void SetLoadOption(int item);
    void SetLoadOrder(int item);

    QGroupBox* LoadOptionsRadio = nullptr;
    QGroupBox* LoadOrderRadio = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    QButtonGroup* options_ = nullptr;
    QButtonGroup* order_ = nullptr;
};
