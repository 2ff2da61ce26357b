#include "timing/devices/DSTODForm.h"

namespace {
TDSTODForm* instance = nullptr;
}

TDSTODForm::TDSTODForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DSTODForm"));
    setWindowTitle(QStringLiteral("Time of Day Display"));
    instance = this;
}

TDSTODForm::~TDSTODForm()
{
    if (instance == this)
        instance = nullptr;
}

TDSTODForm* DSTODForm() { return instance; }
