#pragma once
// The boarder-cross and ski-cross heat ranks window.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TAssignBXRanksForm : public QDialog {
    Q_OBJECT

public:
    explicit TAssignBXRanksForm(QWidget* parent = nullptr);
    ~TAssignBXRanksForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TAssignBXRanksForm* AssignBXRanksForm();
