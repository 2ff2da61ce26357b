#pragma once
// The host window of the ALGE Timy USB driver.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TUSBTimyForm : public QDialog {
    Q_OBJECT

public:
    explicit TUSBTimyForm(QWidget* parent = nullptr);
    ~TUSBTimyForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TUSBTimyForm* USBTimyForm();
