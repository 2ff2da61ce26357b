#pragma once
// "Which run ?": the small question of "Enter Times (Elapsed)" in a race of
// more than one run.

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TWhichCourseForm : public QDialog {
    Q_OBJECT

public:
    explicit TWhichCourseForm(QWidget* parent = nullptr);
    ~TWhichCourseForm() override;

    // The item chosen (0 "1st Run", 1 "2nd Run").
    int ItemIndex() const;

    QGroupBox* RunRadioGroup = nullptr;
    QRadioButton* Run1Radio = nullptr;
    QRadioButton* Run2Radio = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

// Asks over parent; the run chosen (1 or 2), 0 on Cancel.
int AskWhichRun(QWidget* parent);
