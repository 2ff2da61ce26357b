#pragma once
// The new-race defaults window.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TDefaultsForm : public QDialog {
    Q_OBJECT

public:
    explicit TDefaultsForm(QWidget* parent = nullptr);
    ~TDefaultsForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TDefaultsForm* DefaultsForm();
