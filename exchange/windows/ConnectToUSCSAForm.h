#pragma once
// The window that sends a race to the collegiate association.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TConnectToUSCSAForm : public QDialog {
    Q_OBJECT

public:
    explicit TConnectToUSCSAForm(QWidget* parent = nullptr);
    ~TConnectToUSCSAForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TConnectToUSCSAForm* ConnectToUSCSAForm();
