#pragma once
// The SRT1000 options window (clock synchronisation).
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TSRT1000OptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TSRT1000OptionsForm(QWidget* parent = nullptr);
    ~TSRT1000OptionsForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TSRT1000OptionsForm* SRT1000OptionsForm();
