#pragma once
// The ALGE RTNM custom output window.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TRTNMCustomForm : public QDialog {
    Q_OBJECT

public:
    explicit TRTNMCustomForm(QWidget* parent = nullptr);
    ~TRTNMCustomForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TRTNMCustomForm* RTNMCustomForm();
