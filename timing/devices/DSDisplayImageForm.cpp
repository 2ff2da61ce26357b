#include "timing/devices/DSDisplayImageForm.h"

namespace {
TDSDisplayImageForm* instance = nullptr;
}

TDSDisplayImageForm::TDSDisplayImageForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DSDisplayImageForm"));
    setWindowTitle(QStringLiteral("Display Image"));
    instance = this;
}

TDSDisplayImageForm::~TDSDisplayImageForm()
{
    if (instance == this)
        instance = nullptr;
}

TDSDisplayImageForm* DSDisplayImageForm() { return instance; }
