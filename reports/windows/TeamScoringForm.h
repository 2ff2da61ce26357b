#pragma once
// The team scoring options.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TTeamScoringForm : public QDialog {
    Q_OBJECT

public:
    explicit TTeamScoringForm(QWidget* parent = nullptr);
    ~TTeamScoringForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TTeamScoringForm* TeamScoringForm();
