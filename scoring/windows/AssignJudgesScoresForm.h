#pragma once
// "Scores": the judges' score entry window. The operator types the scores of
// judges A..E and the status of run RunNumber of one rider; leaving a judge
// field or the status list stores them at once (StoreJudgeScores) and shows
// them again (ShowJudgeScores), which also moves the main window's
// competitor grid to the rider and refreshes it. A tool window that stays on
// top; it exists from start-up to the end of the program, and the main
// window's "HP / SS Judges Scores" items set RunNumber and show it.
//
// The rules are the plain functions of scoring/JudgeScoreEntry.h. Handlers
// catch and log (unit "AssignJudgesScores").

#include <QDialog>
#include <functional>

#include "scoring/JudgeScoreEntry.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class TAssignJudgesScoresForm : public QDialog {
    Q_OBJECT

public:
    explicit TAssignJudgesScoresForm(QWidget* parent = nullptr);
    ~TAssignJudgesScoresForm() override;

    // The run 1..3 the window edits; set before showing.
    int RunNumber = 1;

    // Moves the main window's competitor grid to the rider's slot; the main
    // window installs it (nothing happens without it). The grid's refresh goes
    // through MainWindowViewsInUse().
    std::function<void(int row)> MoveGridToRow;

    QGroupBox* GroupBox1 = nullptr;  // "Run " + RunNumber
    // Judges A..E.
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLabel* Label5 = nullptr;  // "- E -"
    // The bib.
    QLineEdit* Edit6 = nullptr;
    // "Status": the pick list of JudgeStatusTexts.
    QComboBox* ComboBox1 = nullptr;
    // "Result:  " and the run's result.
    QLabel* Label7 = nullptr;

    // The judge fields A..E in order.
    QLineEdit* JudgeEdit(int judge) const;
    // What the controls hold.
    JudgeScoresEntry Entry() const;

    // The controls into the rider's run (see StoreJudgeScores of
    // JudgeScoreEntry.h).
    // True when stored (false: no rider with the bib, or a field that is
    // not a score).
    bool StoreJudgeScores();
    // The warning for a judge field that is not a score.
    static const QString InvalidScoreText;
    // The rider's run into the controls, the grid moved to the rider and
    // refreshed; "- E -" shown for five judges or more.
    void ShowJudgeScores();

    // Leaving the bib field; leaving a judge field or the status list.
    void Edit6Exit();
    void Edit1Exit();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEField();
};

// The window of the run; nullptr before it is created and after it is gone.
TAssignJudgesScoresForm* AssignJudgesScoresForm();
