#include "scoring/windows/KeyPadLogTimerForm.h"

namespace {
TKeyPadLogTimerForm* instance = nullptr;
}

TKeyPadLogTimerForm::TKeyPadLogTimerForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KeyPadLogTimerForm"));
    setWindowTitle(QStringLiteral("Key Pad Log Timer"));
    instance = this;
}

TKeyPadLogTimerForm::~TKeyPadLogTimerForm()
{
    if (instance == this)
        instance = nullptr;
}

TKeyPadLogTimerForm* KeyPadLogTimerForm() { return instance; }
