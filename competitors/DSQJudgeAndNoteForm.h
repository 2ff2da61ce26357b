#pragma once
// "Edit Judge and Note": the disqualification judge and note of one run, the
// extra fields the referee report prints for a DSQ. The caller fills the
// labels and fields, shows it modally and on OK takes the two fields as they
// stand. It checks nothing and keeps nothing; it exists from start-up to the
// end of the program.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TDSQJudgeAndNoteForm : public QDialog {
    Q_OBJECT

public:
    explicit TDSQJudgeAndNoteForm(QWidget* parent = nullptr);
    ~TDSQJudgeAndNoteForm() override;

    QLabel* BibLabel = nullptr;
    QLabel* NameLabel = nullptr;
    QLabel* ResultLabel = nullptr;
    QLineEdit* JudgeEdit = nullptr;
    QLineEdit* NoteEdit = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The window of the run; nullptr before it is created and after it is gone.
TDSQJudgeAndNoteForm* DSQJudgeAndNoteForm();
