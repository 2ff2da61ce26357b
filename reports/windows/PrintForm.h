#pragma once
// The text report preview and printing window.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TPrintForm : public QDialog {
    Q_OBJECT

public:
    explicit TPrintForm(QWidget* parent = nullptr);
    ~TPrintForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TPrintForm* PrintForm();
