#pragma once
// Masters: the second-run sort options.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TMasters2ndRunOptionsSortOnlyForm : public QDialog {
    Q_OBJECT

public:
    explicit TMasters2ndRunOptionsSortOnlyForm(QWidget* parent = nullptr);
    ~TMasters2ndRunOptionsSortOnlyForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TMasters2ndRunOptionsSortOnlyForm* Masters2ndRunOptionsSortOnlyForm();
