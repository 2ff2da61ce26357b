#pragma once
// The window that moves a block of competitors.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TMoveForm : public QDialog {
    Q_OBJECT

public:
    explicit TMoveForm(QWidget* parent = nullptr);
    ~TMoveForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TMoveForm* MoveForm();
