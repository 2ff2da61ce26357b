#pragma once
// Masters: the options of the second-run sort of the Sort pop-up. The window
// exists from start-up to the end of the program and keeps its choices
// between uses.

#include <QDialog>

class QLabel;
class TRadioGroup;

class TMasters2ndRunOptionsSortOnlyForm : public QDialog {
    Q_OBJECT

public:
    explicit TMasters2ndRunOptionsSortOnlyForm(QWidget* parent = nullptr);
    ~TMasters2ndRunOptionsSortOnlyForm() override;

    // Shows the window modally; true for OK, with the item indexes of the
    // two groups.
    bool Execute(int& timeOrder, int& dnfPlacement);

    QLabel* Label1 = nullptr;
    // 0 Bibbo reversing the top 5, 1 fastest to slowest, 2 slowest to fastest.
    TRadioGroup* TimeOrderRadio = nullptr;
    // 0 at the end of their class, 1 after all competitors with times.
    TRadioGroup* DNFRadio = nullptr;
};

// The window of the run; nullptr before it is created and after it is gone.
TMasters2ndRunOptionsSortOnlyForm* Masters2ndRunOptionsSortOnlyForm();
