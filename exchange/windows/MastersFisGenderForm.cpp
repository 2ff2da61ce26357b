#include "exchange/windows/MastersFisGenderForm.h"

namespace {
TMastersFisGenderForm* instance = nullptr;
}

TMastersFisGenderForm::TMastersFisGenderForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MastersFisGenderForm"));
    setWindowTitle(QStringLiteral("Masters FIS Gender for XML"));
    instance = this;
}

TMastersFisGenderForm::~TMastersFisGenderForm()
{
    if (instance == this)
        instance = nullptr;
}

TMastersFisGenderForm* MastersFisGenderForm() { return instance; }
