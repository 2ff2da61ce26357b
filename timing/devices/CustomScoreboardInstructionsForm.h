#pragma once
// Help on the custom scoreboard template language.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TCustomScoreboardInstructionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TCustomScoreboardInstructionsForm(QWidget* parent = nullptr);
    ~TCustomScoreboardInstructionsForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TCustomScoreboardInstructionsForm* CustomScoreboardInstructionsForm();
