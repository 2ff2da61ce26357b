#include "timing/devices/RTNMCustomForm.h"

namespace {
TRTNMCustomForm* instance = nullptr;
}

TRTNMCustomForm::TRTNMCustomForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RTNMCustomForm"));
    setWindowTitle(QStringLiteral("RTNM Custom Output"));
    instance = this;
}

TRTNMCustomForm::~TRTNMCustomForm()
{
    if (instance == this)
        instance = nullptr;
}

TRTNMCustomForm* RTNMCustomForm() { return instance; }
