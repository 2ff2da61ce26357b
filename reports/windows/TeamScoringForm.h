#pragma once
// "Team Scoring": how many members count for a team, which column makes the
// team and the format, with a short explanation of the two formats. The
// window exists from start-up to the end of the program and is never reset,
// so the items chosen for one report are chosen for the next. While it
// exists the report command reaches it through ShowTeamScoringOptions().

#include <QDialog>

#include "reports/TeamScoringChoices.h"

class QButtonGroup;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

class TTeamScoringForm : public QDialog {
    Q_OBJECT

public:
    explicit TTeamScoringForm(QWidget* parent = nullptr);
    ~TTeamScoringForm() override;

    // Shown modally; on "Continue" the checked items go to choices and true
    // comes back. Cancel leaves choices alone.
    bool Execute(TeamScoringChoices& choices);

    // 0 "3 Competitors", 1 "4 Competitors", 2 "5 Competitors".
    QGroupBox* BasedOnRadioGroup = nullptr;
    QButtonGroup* BasedOnItems = nullptr;
    // 0 "Team/Area/Nation", 1 "Club/Quota".
    QGroupBox* TeamFieldRadioGroup = nullptr;
    QButtonGroup* TeamFieldItems = nullptr;
    // 0 "Participation-based", 1 "Performance-based (Championship)".
    QGroupBox* FormatRadioGroup = nullptr;
    QButtonGroup* FormatItems = nullptr;
    QPlainTextEdit* ExplanationMemo = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

// The window of the run; nullptr before it is created and after it is gone.
TTeamScoringForm* TeamScoringForm();
