#pragma once
// "Scoreboard Text Formats": a help window that describes the columns of the
// two fixed-column text outputs ("Text Output 1 (ALGE RTNM)" and "Text
// Output 2 (ALGE RTNM)"). Created for each opening from the "Scoreboard"
// page, shown modally and freed.

#include <QDialog>
#include <QString>

class QPlainTextEdit;

class TTextScoreboardFormatForm : public QDialog {
    Q_OBJECT

public:
    explicit TTextScoreboardFormatForm(QWidget* parent = nullptr);

    // The text the window shows.
    static QString HelpText();

    QPlainTextEdit* Memo1 = nullptr;
};
