#include "timing/devices/DSTimingForm.h"

namespace {
TDSTimingForm* instance = nullptr;
}

TDSTimingForm::TDSTimingForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DSTimingForm"));
    setWindowTitle(QStringLiteral("Digital Scoreboard"));
    instance = this;
}

TDSTimingForm::~TDSTimingForm()
{
    if (instance == this)
        instance = nullptr;
}

TDSTimingForm* DSTimingForm() { return instance; }
