#pragma once
// The window that loads points lists from disk.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TLoadPointsListForm : public QDialog {
    Q_OBJECT

public:
    explicit TLoadPointsListForm(QWidget* parent = nullptr);
    ~TLoadPointsListForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TLoadPointsListForm* LoadPointsListForm();
