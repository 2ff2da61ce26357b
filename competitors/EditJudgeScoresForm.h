#pragma once
// "Edit Judge Scores": the judges' scores and statuses of one judged round
// (up to three runs of six judges), on a copy the caller takes back on OK.

#include <QDialog>

#include "core/FixedArray.h"
#include "core/RaceRecords.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TEditJudgeScoresForm : public QDialog {
    Q_OBJECT

public:
    explicit TEditJudgeScoresForm(QWidget* parent = nullptr);
    ~TEditJudgeScoresForm() override;

    HalfPipeScoresType HPScores;

    // Score field of run 1..3 and judge 1..6 (A..F).
    QLineEdit* ScoreEdit(int run, int judge) const { return scores_[run][judge]; }
    QLabel* JudgeLabel(int run, int judge) const { return judgeLabels_[run][judge]; }
    QComboBox* StatusCombo(int run) const { return status_[run]; }
    QLabel* ResultLabel(int run) const { return results_[run]; }
    QGroupBox* RunBox(int run) const { return boxes_[run]; }
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void ShowScores();
    void ReadScores();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FixedArray<FixedArray<QLineEdit*, 6>, 3> scores_;
    FixedArray<FixedArray<QLabel*, 6>, 3> judgeLabels_;
    FixedArray<QComboBox*, 3> status_;
    FixedArray<QLabel*, 3> results_;
    FixedArray<QGroupBox*, 3> boxes_;
};

// The open judge-score editor; nullptr while none is open.
TEditJudgeScoresForm* EditJudgeScoresForm();
