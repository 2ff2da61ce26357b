#include "timing/devices/DSLogosForm.h"

namespace {
TDSLogosForm* instance = nullptr;
}

TDSLogosForm::TDSLogosForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DSLogosForm"));
    setWindowTitle(QStringLiteral("Logos"));
    instance = this;
}

TDSLogosForm::~TDSLogosForm()
{
    if (instance == this)
        instance = nullptr;
}

TDSLogosForm* DSLogosForm() { return instance; }
