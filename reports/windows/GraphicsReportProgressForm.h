#pragma once
// The progress window of graphic reports.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TGraphicsReportProgressForm : public QDialog {
    Q_OBJECT

public:
    explicit TGraphicsReportProgressForm(QWidget* parent = nullptr);
    ~TGraphicsReportProgressForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TGraphicsReportProgressForm* GraphicsReportProgressForm();
