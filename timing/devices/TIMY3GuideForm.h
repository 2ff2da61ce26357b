#pragma once
// The ALGE Timy3 quick-start guide.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TTIMY3GuideForm : public QDialog {
    Q_OBJECT

public:
    explicit TTIMY3GuideForm(QWidget* parent = nullptr);
    ~TTIMY3GuideForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TTIMY3GuideForm* TIMY3GuideForm();
