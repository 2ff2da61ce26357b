#pragma once
// The national federation results file window.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TSkiDataForm : public QDialog {
    Q_OBJECT

public:
    explicit TSkiDataForm(QWidget* parent = nullptr);
    ~TSkiDataForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TSkiDataForm* SkiDataForm();
