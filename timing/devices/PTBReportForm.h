#pragma once
// "Report to PTB - Preview": a list for the TAG Heuer PTB 605's printer in
// an editable memo, printed 1..10 times on OK (on the box while it is open,
// else on the timer's printer, which prints only while "Enable Timer
// Printing" is checked). Created for one command, filled by one of the three
// lists, shown modally and freed.
//
// Errors are logged (unit "PTBReport").

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TimerPortController;

class TPTBReportForm : public QDialog {
    Q_OBJECT

public:
    // ports: the timers' controller of the set-up window (nullptr: none,
    // nothing is printed).
    explicit TPTBReportForm(TimerPortController* ports, QWidget* parent = nullptr);

    // The memo gets the list of the positions Start..Fini of the current
    // race half.
    void PTBStartList(int start, int fini, bool sortFirst);
    void PTB2ndRunStartList(int start, int fini, bool sortFirst);
    void PTBFinalResults(int start, int fini, bool sortFirst);

    // Prints the memo's lines as many times as the copies edit says
    // (nothing when that is not above 0) and closes the window.
    void OKButtonClick();

    QPlainTextEdit* Memo = nullptr;
    QLabel* LinesLabel = nullptr;
    QLineEdit* CopiesEdit = nullptr;
    QToolButton* CopiesUp = nullptr;
    QToolButton* CopiesDown = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill(const QStringList& lines);
    QStringList memoLines() const;
    TimerPortController* ports_;
};
