#pragma once
// The report header and footer graphics window.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TReportHeadersForm : public QDialog {
    Q_OBJECT

public:
    explicit TReportHeadersForm(QWidget* parent = nullptr);
    ~TReportHeadersForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TReportHeadersForm* ReportHeadersForm();
