#pragma once
// The text report options dialog.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TReportOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TReportOptionsForm(QWidget* parent = nullptr);
    ~TReportOptionsForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TReportOptionsForm* ReportOptionsForm();
