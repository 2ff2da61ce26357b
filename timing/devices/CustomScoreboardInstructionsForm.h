#pragma once
// Help on the custom scoreboard's templates: a fixed text about the template
// language (literals, keywords, joining and adding, fields, character codes).

#include <QDialog>
#include <QString>

class QPlainTextEdit;

class TCustomScoreboardInstructionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TCustomScoreboardInstructionsForm(QWidget* parent = nullptr);
    ~TCustomScoreboardInstructionsForm() override;

    // The text the window shows.
    static QString InstructionText();

    QPlainTextEdit* Memo1 = nullptr;
};

// The window of the run; nullptr before it is created and after it is gone.
TCustomScoreboardInstructionsForm* CustomScoreboardInstructionsForm();
