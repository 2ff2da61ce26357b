#include "timing/devices/TimingPopUpForm.h"

namespace {
TTimingPopUpForm* instance = nullptr;
}

TTimingPopUpForm::TTimingPopUpForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TimingPopUpForm"));
    setWindowTitle(QStringLiteral("Timing"));
    instance = this;
}

TTimingPopUpForm::~TTimingPopUpForm()
{
    if (instance == this)
        instance = nullptr;
}

TTimingPopUpForm* TimingPopUpForm() { return instance; }
