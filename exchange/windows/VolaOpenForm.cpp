#include "exchange/windows/VolaOpenForm.h"

namespace {
TVolaOpenForm* instance = nullptr;
}

TVolaOpenForm::TVolaOpenForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VolaOpenForm"));
    setWindowTitle(QStringLiteral("Open Vola Event"));
    instance = this;
}

TVolaOpenForm::~TVolaOpenForm()
{
    if (instance == this)
        instance = nullptr;
}

TVolaOpenForm* VolaOpenForm() { return instance; }
