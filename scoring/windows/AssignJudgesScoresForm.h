#pragma once
// The judges' scores entry window.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TAssignJudgesScoresForm : public QDialog {
    Q_OBJECT

public:
    explicit TAssignJudgesScoresForm(QWidget* parent = nullptr);
    ~TAssignJudgesScoresForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TAssignJudgesScoresForm* AssignJudgesScoresForm();
