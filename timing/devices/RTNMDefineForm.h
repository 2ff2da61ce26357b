#pragma once
// The ALGE RTNM screen definitions window.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TRTNMDefineForm : public QDialog {
    Q_OBJECT

public:
    explicit TRTNMDefineForm(QWidget* parent = nullptr);
    ~TRTNMDefineForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TRTNMDefineForm* RTNMDefineForm();
