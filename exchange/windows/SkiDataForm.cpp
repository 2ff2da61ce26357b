#include "exchange/windows/SkiDataForm.h"

namespace {
TSkiDataForm* instance = nullptr;
}

TSkiDataForm::TSkiDataForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SkiDataForm"));
    setWindowTitle(QStringLiteral("Results Transmittal"));
    instance = this;
}

TSkiDataForm::~TSkiDataForm()
{
    if (instance == this)
        instance = nullptr;
}

TSkiDataForm* SkiDataForm() { return instance; }
