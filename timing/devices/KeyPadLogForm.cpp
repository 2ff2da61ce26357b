#include "timing/devices/KeyPadLogForm.h"

namespace {
TKeyPadLogForm* instance = nullptr;
}

TKeyPadLogForm::TKeyPadLogForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KeyPadLogForm"));
    setWindowTitle(QStringLiteral("Key Pad Log"));
    instance = this;
}

TKeyPadLogForm::~TKeyPadLogForm()
{
    if (instance == this)
        instance = nullptr;
}

TKeyPadLogForm* KeyPadLogForm() { return instance; }
