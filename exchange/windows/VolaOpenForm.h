#pragma once
// The Vola event chooser.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TVolaOpenForm : public QDialog {
    Q_OBJECT

public:
    explicit TVolaOpenForm(QWidget* parent = nullptr);
    ~TVolaOpenForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TVolaOpenForm* VolaOpenForm();
