#include "app/CaptureDiagnosticsForm.h"

namespace {
TCaptureDiagnosticsForm* instance = nullptr;
}

TCaptureDiagnosticsForm::TCaptureDiagnosticsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CaptureDiagnosticsForm"));
    setWindowTitle(QStringLiteral("Capture Diagnostics"));
    instance = this;
}

TCaptureDiagnosticsForm::~TCaptureDiagnosticsForm()
{
    if (instance == this)
        instance = nullptr;
}

TCaptureDiagnosticsForm* CaptureDiagnosticsForm() { return instance; }
