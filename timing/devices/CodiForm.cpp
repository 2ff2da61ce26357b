#include "timing/devices/CodiForm.h"

#include "core/NotThereYet.h"

namespace {
TCodiForm* instance = nullptr;
}

TCodiForm::TCodiForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CodiForm"));
    setWindowTitle(QStringLiteral("CODI"));
    instance = this;
}

TCodiForm::~TCodiForm()
{
    if (instance == this)
        instance = nullptr;
}

void TCodiForm::CodiPortBoxChange()
{
    LogNotThereYet(QStringLiteral("TCodiForm"), QStringLiteral("CodiPortBoxChange"));
}

void TCodiForm::ResetButtonClick() { LogNotThereYet(QStringLiteral("TCodiForm"), QStringLiteral("ResetButtonClick")); }

TCodiForm* CodiForm() { return instance; }
