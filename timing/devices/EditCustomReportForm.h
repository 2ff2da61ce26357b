#pragma once
// The custom report and scoreboard template editor.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TEditCustomReportForm : public QDialog {
    Q_OBJECT

public:
    explicit TEditCustomReportForm(QWidget* parent = nullptr);
    ~TEditCustomReportForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TEditCustomReportForm* EditCustomReportForm();
