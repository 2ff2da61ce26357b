#pragma once
// The disqualification judge and note of a run.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TDSQJudgeAndNoteForm : public QDialog {
    Q_OBJECT

public:
    explicit TDSQJudgeAndNoteForm(QWidget* parent = nullptr);
    ~TDSQJudgeAndNoteForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TDSQJudgeAndNoteForm* DSQJudgeAndNoteForm();
