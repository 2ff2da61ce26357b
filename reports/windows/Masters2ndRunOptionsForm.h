#pragma once
// "Masters - 2nd Run Start List - Options": what the masters second-run start
// list does before it is written (sort first, where the run-1 non-finishers
// go, full header, the order within each class). The window exists from
// start-up to the end of the program and is never reset, so the choices
// made for one report are preselected for the next. While it exists the
// reports reach it through the report context.

#include <QDialog>

#include "reports/ReportContext.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TMasters2ndRunOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TMasters2ndRunOptionsForm(QWidget* parent = nullptr);
    ~TMasters2ndRunOptionsForm() override;

    // The controls from choices, the window shown modally; on OK the
    // controls go back to choices. True for OK; Cancel leaves choices alone.
    bool Execute(Masters2ndRunChoices& choices);
    void ChoicesToControls(const Masters2ndRunChoices& choices);
    Masters2ndRunChoices ControlsToChoices() const;

    QLabel* Label1 = nullptr;
    QCheckBox* SortCheckBox = nullptr;
    // 0 "Will run at the end of their class", 1 "Will run after all
    // competitors with times", 2 "Don't get a 2nd run".
    QGroupBox* DNFRadio = nullptr;
    QButtonGroup* DNFItems = nullptr;
    QCheckBox* FullHeaderCheckBox = nullptr;
    // 0 "Bibbo reversing the top 5", 1 "Fastest to Slowest", 2 "Slowest to
    // Fastest".
    QGroupBox* TimeOrderRadio = nullptr;
    QButtonGroup* TimeOrderItems = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

// The window of the run; nullptr before it is created and after it is gone.
TMasters2ndRunOptionsForm* Masters2ndRunOptionsForm();
