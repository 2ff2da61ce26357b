#include "timing/devices/TimingTestForm.h"

#include "core/ErrorLog.h"

namespace {
TTimingTestForm* instance = nullptr;
}

TTimingTestForm::TTimingTestForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TimingTestForm"));
    setWindowTitle(QStringLiteral("Setup and Test"));
    instance = this;
}

TTimingTestForm::~TTimingTestForm()
{
    if (instance == this)
        instance = nullptr;
}

QStringList TTimingTestForm::SerialPortNames() const { return QStringList(); }

void TTimingTestForm::Initialize() {}

void TTimingTestForm::LANConnectButtonClick() {}

QString TTimingTestForm::TimerDataForErrorLog() const
{
    // No timer connection exists yet.
    return QStringLiteral("Timer : none!?\r");
}

namespace {
bool keyPadWindowOpen = false;
}

bool KeyPadWindowOpen() { return keyPadWindowOpen; }
void SetKeyPadWindowOpen(bool open) { keyPadWindowOpen = open; }

TTimingTestForm* TimingTestForm() { return instance; }
