#include "app/CaptureDiagnosticsSendForm.h"

namespace {
TCaptureDiagnosticsSendForm* instance = nullptr;
}

TCaptureDiagnosticsSendForm::TCaptureDiagnosticsSendForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CaptureDiagnosticsSendForm"));
    setWindowTitle(QStringLiteral("Send Diagnostics"));
    instance = this;
}

TCaptureDiagnosticsSendForm::~TCaptureDiagnosticsSendForm()
{
    if (instance == this)
        instance = nullptr;
}

TCaptureDiagnosticsSendForm* CaptureDiagnosticsSendForm() { return instance; }
