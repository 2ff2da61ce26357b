#pragma once
// The digital scoreboard's posting board.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TDSPostingBoardForm : public QDialog {
    Q_OBJECT

public:
    explicit TDSPostingBoardForm(QWidget* parent = nullptr);
    ~TDSPostingBoardForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TDSPostingBoardForm* DSPostingBoardForm();
