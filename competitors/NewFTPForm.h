#pragma once
// The window that downloads points lists.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TNewFTPForm : public QDialog {
    Q_OBJECT

public:
    explicit TNewFTPForm(QWidget* parent = nullptr);
    ~TNewFTPForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TNewFTPForm* NewFTPForm();
