#include "reports/windows/CompetitorListsOptionsForm.h"

namespace {
TCompetitorListsOptionsForm* instance = nullptr;
}

TCompetitorListsOptionsForm::TCompetitorListsOptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CompetitorListsOptionsForm"));
    setWindowTitle(QStringLiteral("Competitor Lists Options"));
    instance = this;
}

TCompetitorListsOptionsForm::~TCompetitorListsOptionsForm()
{
    if (instance == this)
        instance = nullptr;
}

TCompetitorListsOptionsForm* CompetitorListsOptionsForm() { return instance; }
