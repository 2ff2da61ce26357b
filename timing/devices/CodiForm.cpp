#include "timing/devices/CodiForm.h"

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

void TCodiForm::CodiPortBoxChange() {}

void TCodiForm::ResetButtonClick() {}

TCodiForm* CodiForm() { return instance; }
