#pragma once
// "How to use Quorvane": a plain explanation, for race organisers, of
// publishing a race live on the Quorvane results service. Made for each
// use, shown modally and freed.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TQuorvaneExplanationForm : public QDialog {
    Q_OBJECT

public:
    explicit TQuorvaneExplanationForm(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;  // read-only, with a vertical scroll bar
    QPushButton* OKButton = nullptr;
};
