#include "timing/devices/USBTimyForm.h"

namespace {
TUSBTimyForm* instance = nullptr;
}

TUSBTimyForm::TUSBTimyForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("USBTimyForm"));
    setWindowTitle(QStringLiteral("ALGE Timy USB"));
    instance = this;
}

TUSBTimyForm::~TUSBTimyForm()
{
    if (instance == this)
        instance = nullptr;
}

TUSBTimyForm* USBTimyForm() { return instance; }
