#pragma once
// "RTNM Custom Output": the two lines of a custom RTNM screen, at most 16
// characters each. A timing screen shows it modally when the custom screen
// is chosen; the lines keep their text for the run and are not saved. It
// exists from start-up to the end of the program.

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

class TRTNMCustomForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int LineLength = 16;

    explicit TRTNMCustomForm(QWidget* parent = nullptr);
    ~TRTNMCustomForm() override;

    // Empties both lines and puts the cursor into the first.
    void ClearButtonClick();
    void OKButtonClick();
    // Line 1 and line 2 as typed.
    QStringList Lines() const;

    QLabel* Label1 = nullptr;
    QLineEdit* Line1Edit = nullptr;
    QLineEdit* Line2Edit = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* OKButton = nullptr;
};

// The window of the run; nullptr before it is created and after it is gone.
TRTNMCustomForm* RTNMCustomForm();
