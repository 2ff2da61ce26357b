#include "exchange/windows/ConnectToUSCSAForm.h"

namespace {
TConnectToUSCSAForm* instance = nullptr;
}

TConnectToUSCSAForm::TConnectToUSCSAForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConnectToUSCSAForm"));
    setWindowTitle(QStringLiteral("Connect to USCSA"));
    instance = this;
}

TConnectToUSCSAForm::~TConnectToUSCSAForm()
{
    if (instance == this)
        instance = nullptr;
}

TConnectToUSCSAForm* ConnectToUSCSAForm() { return instance; }
