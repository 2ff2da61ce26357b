#include "reports/windows/TeamScoringForm.h"

namespace {
TTeamScoringForm* instance = nullptr;
}

TTeamScoringForm::TTeamScoringForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TeamScoringForm"));
    setWindowTitle(QStringLiteral("Team Scoring"));
    instance = this;
}

TTeamScoringForm::~TTeamScoringForm()
{
    if (instance == this)
        instance = nullptr;
}

TTeamScoringForm* TeamScoringForm() { return instance; }
