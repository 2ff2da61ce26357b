#pragma once
// The report by the referee.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TRefereeReportForm : public QDialog {
    Q_OBJECT

public:
    explicit TRefereeReportForm(QWidget* parent = nullptr);
    ~TRefereeReportForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TRefereeReportForm* RefereeReportForm();
