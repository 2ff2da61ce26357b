#include "timing/devices/TimingLogForm.h"

namespace {
TTimingLogForm* instance = nullptr;
}

TTimingLogForm::TTimingLogForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TimingLogForm"));
    setWindowTitle(QStringLiteral("Timing Log"));
    instance = this;
}

TTimingLogForm::~TTimingLogForm()
{
    if (instance == this)
        instance = nullptr;
}

TTimingLogForm* TimingLogForm() { return instance; }
