#include "timing/devices/SRT1000OptionsForm.h"

namespace {
TSRT1000OptionsForm* instance = nullptr;
}

TSRT1000OptionsForm::TSRT1000OptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SRT1000OptionsForm"));
    setWindowTitle(QStringLiteral("SRT1000 Options"));
    instance = this;
}

TSRT1000OptionsForm::~TSRT1000OptionsForm()
{
    if (instance == this)
        instance = nullptr;
}

TSRT1000OptionsForm* SRT1000OptionsForm() { return instance; }
