#pragma once
// "Course Colors for Duals": the display colours of the two courses of a
// dual race. The names live in the peripheral settings (DualLeftColor,
// DualRightColor, kept in the defaults file), which the dual-course screen,
// the main window's competitor grid, the input-mapping window and the
// parallel reports read; this window only edits them. It exists from
// start-up to the end of the program and is shown modally from the main
// window's command and from the dual-course screen.
//
// The left box offers only its four colours; the right box also takes a
// typed name, and a name that is not one of the four (typed, or from an older
// defaults file) is shown as it is and gives that course the button face.

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

class TEditCourseForm : public QDialog {
    Q_OBJECT

public:
    explicit TEditCourseForm(QWidget* parent = nullptr);
    ~TEditCourseForm() override;

    // "Swap": the two names change places.
    void SpeedButton1Click();
    // OK: the names go to the peripheral settings, the defaults file is
    // saved, the dual-course screen recolours when it shows and the main
    // window's competitor grid is refreshed in a parallel race.
    void OKButtonClick();
    // Cancel: the boxes get back the names shown at open; nothing is saved.
    void CancelButtonClick();

    QLabel* Label1 = nullptr;  // "Left Course"
    QLabel* Label2 = nullptr;  // "Right Course"
    QComboBox* LeftComboBox = nullptr;
    QComboBox* RightComboBox = nullptr;
    QPushButton* SpeedButton1 = nullptr;  // "Swap"
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void ShowNames(const QString& left, const QString& right);
    QString shownLeft_;
    QString shownRight_;
};

// The window of the run; nullptr before it is created and after it is gone.
TEditCourseForm* EditCourseForm();
