#include "timing/devices/TimerSimulatorForm.h"

namespace {
TTimerSimulatorForm* instance = nullptr;
}

TTimerSimulatorForm::TTimerSimulatorForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TimerSimulatorForm"));
    setWindowTitle(QStringLiteral("Timer Simulator"));
    instance = this;
}

TTimerSimulatorForm::~TTimerSimulatorForm()
{
    if (instance == this)
        instance = nullptr;
}

TTimerSimulatorForm* TimerSimulatorForm() { return instance; }
