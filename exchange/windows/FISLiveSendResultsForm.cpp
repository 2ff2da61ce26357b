#include "exchange/windows/FISLiveSendResultsForm.h"

namespace {
TFISLiveSendResultsForm* instance = nullptr;
}

TFISLiveSendResultsForm::TFISLiveSendResultsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FISLiveSendResultsForm"));
    setWindowTitle(QStringLiteral("FIS Live - Send Results"));
    instance = this;
}

TFISLiveSendResultsForm::~TFISLiveSendResultsForm()
{
    if (instance == this)
        instance = nullptr;
}

TFISLiveSendResultsForm* FISLiveSendResultsForm() { return instance; }
void TFISLiveSendResultsForm::showEvent(QShowEvent* e) { QDialog::showEvent(e); }
void TFISLiveSendResultsForm::OKButtonClick() {}
