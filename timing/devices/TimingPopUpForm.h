#pragma once
// The pop-up action panel of a timing row.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TTimingPopUpForm : public QDialog {
    Q_OBJECT

public:
    explicit TTimingPopUpForm(QWidget* parent = nullptr);
    ~TTimingPopUpForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TTimingPopUpForm* TimingPopUpForm();
