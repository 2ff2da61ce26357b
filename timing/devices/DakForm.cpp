#include "timing/devices/DakForm.h"

#include "core/NotThereYet.h"

namespace {
TDakForm* instance = nullptr;
}

TDakForm::TDakForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DakForm"));
    setWindowTitle(QStringLiteral("Dak"));
    instance = this;
}

TDakForm::~TDakForm()
{
    if (instance == this)
        instance = nullptr;
}

void TDakForm::DakPortBoxChange() { LogNotThereYet(QStringLiteral("TDakForm"), QStringLiteral("DakPortBoxChange")); }

TDakForm* DakForm() { return instance; }
