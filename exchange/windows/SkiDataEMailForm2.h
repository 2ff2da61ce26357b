#pragma once
// The window that e-mails a federation transmittal.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TSkiDataEMailForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TSkiDataEMailForm2(QWidget* parent = nullptr);
    ~TSkiDataEMailForm2() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TSkiDataEMailForm2* SkiDataEMailForm2();
