#pragma once
// The officials match window.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TOfficialsMatchForm : public QDialog {
    Q_OBJECT

public:
    explicit TOfficialsMatchForm(QWidget* parent = nullptr);
    ~TOfficialsMatchForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TOfficialsMatchForm* OfficialsMatchForm();
