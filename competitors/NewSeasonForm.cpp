#include "competitors/NewSeasonForm.h"

#include "core/NotThereYet.h"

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

int TNewSeasonForm::ShowModal()
{
    LogNotThereYet(QStringLiteral("TNewSeasonForm"), QStringLiteral("ShowModal"));
    return NotShown;
}

TNewSeasonForm* NewSeasonForm() { return instance; }
