#include "timing/devices/DSTimeForm.h"

namespace {
TDSTimeForm* instance = nullptr;
}

TDSTimeForm::TDSTimeForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DSTimeForm"));
    setWindowTitle(QStringLiteral("Time of Day"));
    instance = this;
}

TDSTimeForm::~TDSTimeForm()
{
    if (instance == this)
        instance = nullptr;
}

TDSTimeForm* DSTimeForm() { return instance; }
