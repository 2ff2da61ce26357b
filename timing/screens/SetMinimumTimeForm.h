#pragma once
// "Minimum Time": the minimum elapsed time before a finish is accepted, typed
// as seconds (sss) or minutes and seconds (m:ss), or 0 for none. Opened
// modally by the timing screen's "&Min. Time" with an empty edit; the screen
// reads the text on OK and the session checks it.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class TSetMinimumTimeForm : public QDialog {
    Q_OBJECT

public:
    explicit TSetMinimumTimeForm(QWidget* parent = nullptr);

    // The text typed (trimmed).
    QString MinimumTimeText() const;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* MinimumTimeEdit = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};
