#pragma once
// The condensed report options (their choices are kept with the defaults file's peripheral settings).
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TCondensedReportOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TCondensedReportOptionsForm(QWidget* parent = nullptr);
    ~TCondensedReportOptionsForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TCondensedReportOptionsForm* CondensedReportOptionsForm();
