#include "timing/devices/DSTODEditForm.h"

namespace {
TDSTODEditForm* instance = nullptr;
}

TDSTODEditForm::TDSTODEditForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DSTODEditForm"));
    setWindowTitle(QStringLiteral("Time of Day Text"));
    instance = this;
}

TDSTODEditForm::~TDSTODEditForm()
{
    if (instance == this)
        instance = nullptr;
}

TDSTODEditForm* DSTODEditForm() { return instance; }
