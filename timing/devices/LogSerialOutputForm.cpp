#include "timing/devices/LogSerialOutputForm.h"

namespace {
TLogSerialOutputForm* instance = nullptr;
}

TLogSerialOutputForm::TLogSerialOutputForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LogSerialOutputForm"));
    setWindowTitle(QStringLiteral("Timing Log to Serial Port"));
    instance = this;
}

TLogSerialOutputForm::~TLogSerialOutputForm()
{
    if (instance == this)
        instance = nullptr;
}

void TLogSerialOutputForm::OpenLogSerialPort(int port) { (void)port; }

TLogSerialOutputForm* LogSerialOutputForm() { return instance; }
