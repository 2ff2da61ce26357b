#include "scoring/windows/AssignJudgesScoresForm.h"

namespace {
TAssignJudgesScoresForm* instance = nullptr;
}

TAssignJudgesScoresForm::TAssignJudgesScoresForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AssignJudgesScoresForm"));
    setWindowTitle(QStringLiteral("Judges' Scores"));
    instance = this;
}

TAssignJudgesScoresForm::~TAssignJudgesScoresForm()
{
    if (instance == this)
        instance = nullptr;
}

TAssignJudgesScoresForm* AssignJudgesScoresForm() { return instance; }
