#include "app/MastersSkiDataSelectForm.h"

namespace {
TMastersSkiDataSelectForm* instance = nullptr;
}

TMastersSkiDataSelectForm::TMastersSkiDataSelectForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MastersSkiDataSelectForm"));
    setWindowTitle(QStringLiteral("Masters - Select Gender"));
    instance = this;
}

TMastersSkiDataSelectForm::~TMastersSkiDataSelectForm()
{
    if (instance == this)
        instance = nullptr;
}

TMastersSkiDataSelectForm* MastersSkiDataSelectForm() { return instance; }
