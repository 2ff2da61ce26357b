#include "competitors/NewSeasonForm.h"

namespace {
TNewSeasonForm* instance = nullptr;
}

TNewSeasonForm::TNewSeasonForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewSeasonForm"));
    setWindowTitle(QStringLiteral("New Season"));
    instance = this;
}

TNewSeasonForm::~TNewSeasonForm()
{
    if (instance == this)
        instance = nullptr;
}

int TNewSeasonForm::ShowModal() { return QDialog::Rejected; }

TNewSeasonForm* NewSeasonForm() { return instance; }
