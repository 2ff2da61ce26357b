/*
 * Edits the scores and statuses of up to three runs in HPScores, a copy that the caller fills
 * before the dialog is shown. ShowScores writes the copy into the fields and ReadScores takes the
 * fields back. Leaving a field or choosing a status runs ReadScores and then ShowScores, so the
 * result line follows each finished entry. The copy therefore changes while the dialog is open,
 * and Cancel does not restore it: the caller must drop it unless the dialog was accepted. The
 * number of judges and runs shown comes from the current half's header.
 */
#include "competitors/EditJudgeScoresForm.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "competitors/DialogButtons.h"
#include "competitors/logic/JudgeScoreRules.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/Judged.h"

namespace {
// Set by the constructor and cleared by the destructor; EditJudgeScoresForm() hands it out.
TEditJudgeScoresForm* instance = nullptr;
const QString Unit = QStringLiteral("EditJudgeScores.pas");
const char* const Judges[] = {"- A -", "- B -", "- C -", "- D -", "- E -", "- F -"};
}  // namespace

TEditJudgeScoresForm::TEditJudgeScoresForm(QWidget* parent) : QDialog(parent)
{
    // Set before the controls are built, so the accessor already finds the form while the rest of
    // the constructor runs.
    instance = this;
    try {
        setObjectName(QStringLiteral("EditJudgeScoresForm"));
        setWindowTitle(QStringLiteral("Edit Judge Scores"));
        setModal(true);
        auto* layout = new QVBoxLayout(this);
        for (int r = 1; r <= 3; ++r) {
            auto* box = new QGroupBox(QStringLiteral("Run %1").arg(r), this);
            box->setObjectName(QStringLiteral("Run%1Box").arg(r));
            boxes_[r] = box;
            auto* grid = new QGridLayout(box);
            for (int j = 1; j <= 6; ++j) {
                // The control arrays count from 1, but Judges and the grid columns count from 0,
                // hence j - 1: judge 4 gets "- D -" in column 3.
                auto* label = new QLabel(QLatin1String(Judges[j - 1]), box);
                label->setAlignment(Qt::AlignCenter);
                judgeLabels_[r][j] = label;
                auto* edit = new QLineEdit(box);
                edit->setObjectName(QStringLiteral("Run%1Judge%2Edit").arg(r).arg(j));
                edit->setMaxLength(6);
                edit->setFixedWidth(60);
                edit->installEventFilter(this);
                scores_[r][j] = edit;
                grid->addWidget(label, 0, j - 1);
                grid->addWidget(edit, 1, j - 1);
                // Typing a score puts the run back to OK: a digit typed into a run that shows DNF
                // switches its list to OK, and ReadScores picks that up when the field is left.
                // textEdited reports user input only, so the setText calls in ShowScores do not
                // reset a DNS, DNF or DSQ.
                connect(edit, &QLineEdit::textEdited, this, [this, r] {
                    try {
                        status_[r]->setCurrentText(QStringLiteral("OK"));
                    }
                    // The run is part of the logged code: 11, 12 or 13.
                    LOG_CATCH(Unit, 10 + r)
                });
            }
            grid->addWidget(new QLabel(QStringLiteral("Status"), box), 0, 6);
            auto* combo = new QComboBox(box);
            combo->setObjectName(QStringLiteral("Run%1StatusCombo").arg(r));
            combo->addItems(
                {QStringLiteral("OK"), QStringLiteral("DNS"), QStringLiteral("DNF"), QStringLiteral("DSQ")});
            combo->installEventFilter(this);
            status_[r] = combo;
            grid->addWidget(combo, 1, 6);
            auto* result = new QLabel(box);
            result->setObjectName(QStringLiteral("Run%1ResultLabel").arg(r));
            results_[r] = result;
            grid->addWidget(result, 2, 0, 1, 7);
            layout->addWidget(box);
            // The chosen status takes effect at once, as when the list is left.
            connect(combo, &QComboBox::activated, this, [this] {
                try {
                    ReadScores();
                    ShowScores();
                }
                LOG_CATCH(Unit, 20)
            });
        }
        // Fills in OKButton and CancelButton, so the connections below have to come after it.
        AddOkCancelRow(this, layout, QStringLiteral("OKButton"), QStringLiteral("CancelButton"), OKButton,
                       CancelButton);
        connect(OKButton, &QPushButton::clicked, this, [this] {
            try {
                // A click on OK leaves the field being edited.
                ReadScores();
                accept();
            }
            LOG_CATCH(Unit, 21)
        });
        connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    }
    LOG_CATCH(Unit, 1)
}

TEditJudgeScoresForm::~TEditJudgeScoresForm()
{
    // A form created later may have taken the pointer over; only the form it still names clears
    // it.
    if (instance == this)
        instance = nullptr;
}

void TEditJudgeScoresForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        // The fields must be filled from HPScores before any ReadScores, which would otherwise
        // read the controls' initial contents.
        ShowScores();
        // Judge A of run 1 is shown whatever the header says, so it can take the focus.
        scores_[1][1]->setFocus();
    }
    LOG_CATCH(Unit, 2)
}

// Watches the score fields and the status lists. Leaving one stores all the fields and then shows
// them again, which also replaces a rejected entry with the stored score. Key presses on a status
// list end here; other events continue to the control.
bool TEditJudgeScoresForm::eventFilter(QObject* watched, QEvent* event)
{
    try {
        if (event->type() == QEvent::FocusOut) {
            ReadScores();
            ShowScores();
        } else if (event->type() == QEvent::KeyPress) {
            // The status is chosen from the drop-down list only.
            for (int r = 1; r <= 3; ++r)
                if (watched == status_[r])
                    return true;
        }
    }
    LOG_CATCH(Unit, 3)
    return QDialog::eventFilter(watched, event);
}

// Refreshes the fields, the result lines and what is visible from HPScores. Neither setText nor
// setCurrentText sets off the handlers for typed scores and chosen statuses, so calling it from
// those handlers does not loop.
void TEditJudgeScoresForm::ShowScores()
{
    try {
        const HeaderDataType& h = CurrentHalf().NonComp.Header;
        for (int r = 1; r <= 3; ++r) {
            const JudgedRunType& run = HPScores.Run[r];
            for (int j = 1; j <= 6; ++j) {
                scores_[r][j]->setText(JudgeScoreText(run.Score[j]));
                // Judge F shows with judge E, from five judges on.
                const bool shown = j <= 3 || (j == 4 ? h.SnowboardNumJudges >= 4 : h.SnowboardNumJudges >= 5);
                scores_[r][j]->setVisible(shown);
                judgeLabels_[r][j]->setVisible(shown);
                judgeLabels_[r][j]->setEnabled(shown);
            }
            status_[r]->setCurrentText(JudgeStatusItem(run.Status));
            results_[r]->setText(QStringLiteral("Result:  ") + JudgedRunStatusText(run));
        }
        // Run 1 stays visible: a best-of value of 1 shows one box, 2 shows two, and 3 or more
        // shows all of them.
        boxes_[2]->setVisible(h.SnowboardBestOf >= 2);
        boxes_[3]->setVisible(h.SnowboardBestOf >= 3);
    }
    LOG_CATCH(Unit, 4)
}

// Takes in all three runs and six judges, hidden ones included. Hidden fields hold the text
// ShowScores gave them, so their stored scores pass through the parser as well.
void TEditJudgeScoresForm::ReadScores()
{
    try {
        for (int r = 1; r <= 3; ++r) {
            JudgedRunType& run = HPScores.Run[r];
            for (int j = 1; j <= 6; ++j) {
                uint16_t score = run.Score[j];
                // A score that does not fit its slot is not stored; the
                // field then shows the stored score again.
                if (ParseJudgeScore(scores_[r][j]->text(), score))
                    run.Score[j] = score;
            }
            // The old status goes in together with the list's text, so the rule can take both into
            // account.
            run.Status = ReadJudgeStatus(run.Status, status_[r]->currentText());
        }
    }
    LOG_CATCH(Unit, 5)
}

TEditJudgeScoresForm* EditJudgeScoresForm() { return instance; }
