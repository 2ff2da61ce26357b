#pragma once
// "Set Published Start Times": published start times for the competitors
// FirstComp..LastComp from a first start, an interval and a number of
// competitors per interval. Created for each use and shown modally; the
// caller sets FirstComp, LastComp and NumComps and, on OK, stamps the block.

#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TAssignedStartForm : public QDialog {
    Q_OBJECT

public:
    explicit TAssignedStartForm(QWidget* parent = nullptr);

    int32_t StartTime = 0;       // ms of the day
    int32_t CustomInterval = 0;  // ms
    int FirstComp = 0;
    int LastComp = 0;
    int NumComps = 0;

    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* FirstStartTimeEdit = nullptr;
    QLineEdit* NumPerInterval = nullptr;
    QRadioButton* Button15 = nullptr;
    QRadioButton* Button30 = nullptr;
    QRadioButton* Button45 = nullptr;
    QRadioButton* Button60 = nullptr;
    QRadioButton* ButtonCustom = nullptr;
    QLineEdit* CustomTimeEdit = nullptr;
    QLabel* CustomFormatLabel = nullptr;
    QPushButton* BitBtn1 = nullptr;  // OK
    QPushButton* CancelButton = nullptr;

    void FirstStartTimeEditExit();
    void CustomTimeEditExit();
    void NumPerIntervalExit();
    void ButtonCustomClick();
    void Button15Click();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
